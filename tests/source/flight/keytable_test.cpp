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
#include "tools/datakit/menu_art.h"
#include "tools/datakit/menu_draw.h"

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

// Each help page holds its lines inside its panel, above the buttons: no
// key runs into its action, no action past its column, no line below the
// panel; the lines of a page do not overlap. The stick, rudder and throttle
// lead the first page.
TEST(FlightKeyTable, HelpPagesFitTheirPanels)
{
    constexpr int GLYPH_HEIGHT = 15;
    const menu_art::rect panel = menu_draw::HELP_PANEL;
    for (int32_t page = 0; page < flight_keys::PAGE_COUNT; page++) {
        SCOPED_TRACE(page);
        const std::vector<flight_keys::help_line> lines = flight_keys::help_lines(page);
        const std::vector<menu_draw::help_place> places = menu_draw::help_layout(page);
        ASSERT_EQ(places.size(), lines.size());
        for (size_t i = 0; i < lines.size(); i++) {
            const menu_draw::help_place &p = places[i];
            SCOPED_TRACE(lines[i].key);
            EXPECT_GE(p.x, panel.x1);
            EXPECT_GE(p.y, panel.y1);
            EXPECT_LE(p.action_y + GLYPH_HEIGHT - 1, panel.y2);
            EXPECT_LE(p.x + menu_art::text_width(lines[i].key) - 1, p.right);
            if (p.action_y == p.y)
                EXPECT_LT(p.x + menu_art::text_width(lines[i].key), p.action_x);
            else
                EXPECT_EQ(p.action_y, p.y + GLYPH_HEIGHT) << "the action on the next row";
            EXPECT_LE(p.action_x + menu_art::text_width(lines[i].action) - 1, p.right) << lines[i].action;
            EXPECT_LE(p.right, panel.x2);
            // No row of another line in the same column.
            for (size_t j = 0; j < i; j++) {
                const menu_draw::help_place &q = places[j];
                const bool same_column = q.right >= p.x && p.right >= q.x;
                EXPECT_FALSE(same_column && p.y <= q.action_y && q.y <= p.action_y)
                    << "shares its rows with " << lines[j].key;
            }
        }
    }
    const std::vector<flight_keys::help_line> first = flight_keys::help_lines(flight_keys::PAGE_FLYING);
    ASSERT_GE(first.size(), 3u);
    EXPECT_STREQ(first[0].action, "stick forward / back");
    EXPECT_STREQ(first[2].action, "rudder left / right");
}

} // namespace
