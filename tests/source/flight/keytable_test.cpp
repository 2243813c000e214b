// The table of the flight's keys that the in-flight help pages are drawn
// from, against the key handlers a flight registers: every registered key
// has its row and every row's key is registered.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "library/system/key.h"
#include "source/avionics/gforce.h"
#include "source/control.h"
#include "source/keypoll.h"
#include "source/radar/radar.h"
#include "tools/datakit/flight_keys.h"

extern "C" {
void __real__Z21display_keys_registerv();
void __real__Z18view_register_keysv();
}

namespace {

constexpr int32_t HELD = 0x20000;

std::string codes_text(const std::set<int32_t> &codes)
{
    std::string text;
    char word[16];
    for (int32_t code : codes) {
        std::snprintf(word, sizeof word, " %#x", code);
        text += word;
    }
    return text;
}

TEST(FlightKeyTable, RowsAndRegisteredHandlersMatchBothWays)
{
    key_handlers_push_level();
    // As a flight's start registers them (the display and view keys through
    // their own registrations, which this test binary stands in for).
    radar_initialise();
    control_init();
    hotkeys_register_all();
    __real__Z21display_keys_registerv();
    __real__Z18view_register_keysv();
    gforce_init();
    std::set<int32_t> registered;
    for (key_handler *node = key_handlers; node != nullptr && node->code != KEY_LEVEL; node = node->next)
        registered.insert(node->code);
    key_handlers_pop_level();

    std::set<int32_t> listed;
    for (int32_t i = 0; i < flight_keys::row_count; i++) {
        const flight_keys::row &r = flight_keys::rows[i];
        ASSERT_LE(r.first, r.last) << r.key;
        ASSERT_GE(r.page, 0) << r.key;
        ASSERT_LT(r.page, flight_keys::PAGE_COUNT) << r.key;
        for (int32_t code = r.first; code <= r.last; code++) {
            EXPECT_TRUE(listed.insert(code).second) << r.key << " is listed twice";
            if (r.held)
                listed.insert(code | HELD);
        }
        if (r.also != 0) {
            EXPECT_TRUE(listed.insert(r.also).second) << r.key << " is listed twice";
        }
    }

    std::set<int32_t> unlisted, unregistered;
    for (int32_t code : registered)
        if (!listed.count(code))
            unlisted.insert(code);
    for (int32_t code : listed)
        if (!registered.count(code))
            unregistered.insert(code);
    EXPECT_TRUE(unlisted.empty()) << "keys a flight registers without a row on the help pages:" << codes_text(unlisted);
    EXPECT_TRUE(unregistered.empty()) << "rows of the help pages whose key no flight registers:"
                                      << codes_text(unregistered);
}

} // namespace
