/*
 * Checks the key handler stack and the key code tables. Handlers are added with key_add_handler
 * into levels that key_handlers_push_level opens and key_handlers_pop_level closes. key_dispatch
 * answers key events, while key_dispatch_held answers handlers flagged for held keys, using the
 * per-scan-code counts that key_post_event and input_timer_tick build. Each callback is a record
 * instantiation whose return value names it, so a dispatch result shows which handler fired, and
 * the shared calls vector shows the code it received. The last tests check assignable codes,
 * characters and virtual-key translation through plain tables of rows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "library/system/exit.h"
#include "library/system/input.h"
#include "library/system/key.h"

namespace {

// Every callback records (its tag, the code it got).
struct call {
    int tag;
    int32_t code;
};
// Shared by every record callback; the fixtures clear it in SetUp, and the KeyCodes tests never
// read it.
std::vector<call> calls;

// Returns Tag, so the value that key_dispatch or key_dispatch_held passes back identifies the
// handler that fired; the key_handler pointer is not used.
template <int Tag> int32_t record(int32_t code, key_handler *)
{
    calls.push_back({Tag, code});
    return Tag;
}

// Posts a raw scan code, which counts as held only after input_timer_tick has run; this is why the
// held-key tests tick before reading key_held_count.
void press(uint8_t scan)
{
    key_post_event(scan);
}

// Each test starts with no recorded call.
class KeyHandlers : public testing::Test {
protected:
    void SetUp() override { calls.clear(); }
};
using KeyEventHandle = KeyHandlers;

TEST_F(KeyHandlers, LevelsHideTheHandlersBelow)
{
    key_add_handler(0x1E, record<1>);
    EXPECT_EQ(key_dispatch(0x1E), 1);
    // A new level hides the handler below it, so the same code now finds nothing and dispatch
    // returns 0.
    key_handlers_push_level();
    EXPECT_EQ(key_dispatch(0x1E), 0);
    key_add_handler(0x1E, record<2>);
    EXPECT_EQ(key_dispatch(0x1E), 2);
    // Popping drops record<2> together with its level, and the older handler answers again.
    key_handlers_pop_level();
    EXPECT_EQ(key_dispatch(0x1E), 1);
}

TEST_F(KeyHandlers, NewestHandlerOfALevelWins)
{
    key_add_handler(0x1E, record<1>);
    key_add_handler(0x1E, record<2>);
    EXPECT_EQ(key_dispatch(0x1E), 2);
}

// One handler code tried against one event code. 0x1001E carries the low-byte flag, 0x2001E and
// 0x3001E carry the held flag, and the 0x4000, 0x2000 and 0x1000 bits are Shift, Ctrl and Alt, as
// in the key path cases.
struct match_case {
    int32_t handler_code;
    int32_t event_code;
    int32_t result;       // 0: no match
    int32_t passed_code;  // what the callback receives
};

void PrintTo(const match_case &c, std::ostream *os)
{
    *os << std::hex << c.handler_code << " " << c.event_code;
}

class KeyMatch : public testing::TestWithParam<match_case> {
protected:
    void SetUp() override { calls.clear(); }
};

TEST_P(KeyMatch, MatchesByFlags)
{
    const match_case &c = GetParam();
    // record<7> is the only handler, so any match returns 7.
    key_add_handler(c.handler_code, record<7>);
    EXPECT_EQ(key_dispatch(c.event_code), c.result);
    if (c.result != 0) {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].code, c.passed_code);
    } else {
        EXPECT_TRUE(calls.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KeyMatch,
    testing::Values(
        // Low-byte handlers take any modifiers and get the event's code.
        match_case{0x1001E, 0x1E, 7, 0x1E}, match_case{0x1001E, 0x401E, 7, 0x401E},
        match_case{0x1001E, 0x201E, 7, 0x201E}, match_case{0x1001E, 0x9E, 0, 0},
        // Exact handlers match the whole code and get their own.
        match_case{0x401E, 0x401E, 7, 0x401E}, match_case{0x401E, 0x1E, 0, 0}, match_case{0x1E, 0x401E, 0, 0},
        // Held-key handlers never answer events.
        match_case{0x2001E, 0x2001E, 0, 0}, match_case{0x3001E, 0x1E, 0, 0}),
    [](const testing::TestParamInfo<match_case> &info) {
        // Parameter names may hold only letters, digits and underscores, so both codes are printed
        // in hex, for example Handler1001E_Code401E.
        char name[64];
        std::snprintf(name, sizeof name, "Handler%X_Code%X", (unsigned)info.param.handler_code,
                      (unsigned)info.param.event_code);
        return std::string(name);
    });

TEST_F(KeyHandlers, HeldHandlerNeedsItsModifiersAndClearsTheCount)
{
    // 0x2202D combines the held flag 0x20000, Ctrl 0x2000 and scan code 0x2D.
    key_add_handler(0x2202D, record<3>);  // Ctrl+X held
    press(0x2D);
    input_timer_tick(1);
    ASSERT_EQ(key_held_count(0x2D), 1);
    // Ctrl is not held, so the handler is skipped, yet the count of 0x2D is still cleared; the key
    // must be counted again before it can fire.
    EXPECT_EQ(key_dispatch_held(0), 0);
    EXPECT_EQ(key_held_count(0x2D), 0);  // cleared although it did not fire
    EXPECT_TRUE(calls.empty());

    // After Ctrl is posted and a second tick runs, both keys are counted, so the same call now
    // fires and passes the handler's own full code.
    press(SCAN_CTRL);
    input_timer_tick(2);
    EXPECT_EQ(key_dispatch_held(0), 3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].code, 0x2202D);
    EXPECT_EQ(key_held_count(0x2D), 0);
    EXPECT_EQ(key_dispatch_held(0), 0);  // nothing held since
}

TEST_F(KeyHandlers, HeldDispatchFiresOneHandlerPerCall)
{
    key_add_handler(0x2002D, record<1>);
    key_add_handler(0x2001E, record<2>);
    press(0x2D);
    press(0x1E);
    input_timer_tick(1);
    // Both keys are held, but one call fires only the newest matching handler, record<2> on 0x1E,
    // and leaves the count of 0x2D for the next call.
    EXPECT_EQ(key_dispatch_held(0), 2);
    EXPECT_EQ(key_held_count(0x2D), 1);
    EXPECT_EQ(key_dispatch_held(0), 1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(KeyHandlers, RestrictionStopsAssignableHeldKeys)
{
    key_add_handler(0x2002D, record<1>);
    press(0x2D);
    input_timer_tick(1);
    // With the argument 1 the assignable handler on 0x2D does not fire, but its count is cleared
    // all the same.
    EXPECT_EQ(key_dispatch_held(1), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(key_held_count(0x2D), 0);
}

TEST_F(KeyHandlers, PushAndEmptyPopClearHeldCounts)
{
    press(0x1E);
    press(0x7F);
    input_timer_tick(1);
    // Pushing a level clears the held counts of scan codes 0 to 126, so 0x1E drops to 0 while
    // 0x7F, which is 127, keeps its count.
    key_handlers_push_level();
    EXPECT_EQ(key_held_count(0x1E), 0);
    EXPECT_EQ(key_held_count(0x7F), 1);  // scan codes 0 to 126 only

    // A second tick counts 0x1E again, because no release was posted for it.
    input_timer_tick(2);
    key_handlers_pop_level();  // pops the mark: counts stay
    EXPECT_EQ(key_held_count(0x1E), 1);
    key_handlers_pop_level();  // runs empty without a mark: counts cleared
    EXPECT_EQ(key_held_count(0x1E), 0);
    EXPECT_EQ(key_handlers, nullptr);
}

TEST_F(KeyHandlers, RemoveTakesTheFirstMatchOfTheCurrentLevel)
{
    key_add_handler(0x1E, record<1>);
    key_handlers_push_level();
    key_add_handler(0x1E, record<2>);
    key_add_handler(0x1E, record<3>);
    // Removal looks only at the current level and takes the newest entry first: record<3> goes, so
    // dispatch reaches record<2>.
    key_remove_handler(0x1E);
    EXPECT_EQ(key_dispatch(0x1E), 2);
    key_remove_handler(0x1E);
    EXPECT_EQ(key_dispatch(0x1E), 0);
    key_remove_handler(0x1E);  // the level below is out of reach
    key_handlers_pop_level();
    EXPECT_EQ(key_dispatch(0x1E), 1);
    // Freeing every level leaves the global list pointer null.
    key_handlers_free_all();
    EXPECT_EQ(key_handlers, nullptr);
}

TEST_F(KeyHandlers, TheExitListFreesThem)
{
    key_add_handler(0x1E, record<1>);
    key_handlers_push_level();
    key_add_handler(0x30, record<2>);
    // exit_run frees both levels and their handlers, as the null list pointer shows.
    exit_run();
    EXPECT_EQ(key_handlers, nullptr);
}

TEST_F(KeyEventHandle, SystemKeysAreConsumed)
{
    // record<1> and record<2> sit on codes that key_event_handle keeps for itself, so neither is
    // ever called; only record<3> on 0x1E runs.
    key_add_handler(0x1001D, record<1>);  // would match Ctrl
    key_add_handler(0x2057, record<2>);
    key_add_handler(0x1E, record<3>);
    struct {
        int32_t code, result;
    } rows[] = {
        {0x201D, 1}, {0x9D, 1}, {0x402A, 1}, {0x36, 1}, {0x1038, 1}, {0xB8, 1},  // modifiers
        {0x2057, 1}, {0x3057, 1}, {0x2058, 1}, {0x3058, 1},                      // debug monitor pages
        {0, 1}, {0x1E, 3}, {0x9E, 0},
    };
    // A result of 1 with no call means the code was consumed before any handler was asked; 0 means
    // no handler took it, as with the release 0x9E.
    for (const auto &row : rows) {
        input_event event = {EV_KEY, row.code, 0, 0, 0};
        EXPECT_EQ(key_event_handle(&event), row.result) << std::hex << row.code;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tag, 3);
}

TEST(KeyCodes, ReservedKeys)
{
    // The 0x10000 flag keeps 0x10047 and 0x1004F reserved, while the same scan code 0x47 without
    // it, and 0x1047, are assignable.
    const int32_t reserved[] = {0x0001, 0x000F, 0x0019, 0x003B, 0x0044, 0x0057, 0x0058, 0x1001, 0x1008,
                                0x100E, 0x103B, 0x1041, 0x200F, 0x2010, 0x2012, 0x400F, 0x4058, 0x5002,
                                0x500B, 0x503B, 0x503E, 0x10047, 0x1004F};
    const int32_t assignable[] = {0x0002, 0x0045, 0x0056, 0x1009, 0x1042, 0x2011, 0x4057, 0x500C,
                                  0x503F, 0x0047, 0x1047, 0x2001E, 0x20001, 0x0081};
    for (int32_t code : reserved)
        EXPECT_EQ(key_is_assignable(code), 0) << std::hex << code;
    for (int32_t code : assignable)
        EXPECT_EQ(key_is_assignable(code), 1) << std::hex << code;
}

TEST(KeyCodes, Characters)
{
    // Escape, Backspace and Enter give control characters, and Shift picks the shifted symbol.
    // Ctrl with a letter gives its control code, so 0x601E gives 0x01. Alt puts the scan code in
    // the high byte, so 0x1039 gives 0x3900. Releases, the 0xE0 prefix and some keys give 0.
    struct {
        int32_t code, character;
    } rows[] = {
        {0x01, 0x1B}, {0x0B, '0'}, {0x400B, ')'}, {0x0E, 0x08}, {0x1C, 0x0A}, {0x39, ' '},
        {0x28, '`'}, {0x4028, '"'}, {0x56, '\\'}, {0x4056, 0}, {0x2B, 0}, {0x3B, 0},
        {0x2032, 0x0D}, {0x601E, 0x01}, {0x1039, 0x3900}, {0x109E, 0}, {0xE0, 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(key_to_char(row.code), row.character) << std::hex << row.code;
}

TEST(KeyCodes, VirtualKeysToScanCodes)
{
    // Virtual keys with no scan code, such as 0x6C, 0xDE, 0xFE and 0x40, map to 0.
    struct {
        uint32_t virtual_key, scan;
    } rows[] = {
        {0x08, 0x0E}, {0x0D, 0x1C}, {0x13, 0x45}, {0x1B, 0x01}, {0x24, 0x47}, {0x28, 0x50}, {0x2E, 0x53},
        {0x30, 0x0B}, {0x31, 0x02}, {0x41, 0x1E}, {0x5A, 0x2C}, {0x60, 0x52}, {0x69, 0x49}, {0x6C, 0},
        {0x6F, 0x35}, {0x7A, 0x57}, {0x7B, 0x58}, {0x91, 0x46}, {0xA1, 0x36}, {0xA5, 0x38}, {0xDD, 0x1B},
        {0xDE, 0}, {0xFE, 0}, {0x40, 0},
    };
    for (const auto &row : rows)
        EXPECT_EQ(vk_to_scan(row.virtual_key), row.scan) << std::hex << row.virtual_key;
}

TEST(KeyCodes, KeyboardControllerCommandAnswersZero)
{
    // The command 0xED is answered with 0.
    EXPECT_EQ(keyboard_controller_command(0xED), 0);
}

} // namespace
