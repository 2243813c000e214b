// The headless script: what each line means and how a bad line is reported.
#include <gtest/gtest.h>

#include "platform/host/clock.h"
#include "platform/host/mmtimer.h"
#include "platform/host/script.h"

namespace {

// Checks host_script_parse on sample scripts: each event kind and the fields it fills, hat
// directions as point-of-view angles, the message for each malformed line, frame_ticks lists and
// how the host clock hands them out, and the error for an unreadable file. Parsed events come back
// sorted by time in script.events, with flags for joystick and hat use. The frame_ticks test
// switches the timer to virtual, so it clears the tick list and turns the virtual timer back off
// before it ends.
TEST(HostScript, ParsesEveryEventKind)
{
    host_script script;
    std::string error;
    ASSERT_TRUE(host_script_parse("# a comment\n"
                                  "\n"
                                  "100 key_down 0x1e\n"
                                  "100 key_up 0x48 ext vk=0x26   # up arrow\n"
                                  "50 mouse_move 320 200\n"
                                  "60 mouse_down left\n"
                                  "70 mouse_up right\n"
                                  "80 joy_axis 1 65535\n"
                                  "90 joy_button 3 1\n"
                                  "95 focus out\n"
                                  "96 focus in\n"
                                  "200 shot frame.png\n"
                                  "300 quit\n",
                                  script, error))
        << error;
    // Thirteen lines give eleven events, because the comment line and the blank line add none.
    ASSERT_EQ(script.events.size(), 11u);
    EXPECT_TRUE(script.uses_joystick);
    // In time order; lines of the same time keep their order.
    const host_script_kind kinds[] = {SCRIPT_MOUSE_MOVE, SCRIPT_MOUSE_DOWN, SCRIPT_MOUSE_UP, SCRIPT_JOY_AXIS,
                                      SCRIPT_JOY_BUTTON, SCRIPT_FOCUS,     SCRIPT_FOCUS,    SCRIPT_KEY_DOWN,
                                      SCRIPT_KEY_UP,     SCRIPT_SHOT,      SCRIPT_QUIT};
    for (size_t i = 0; i < 11; i++)
        EXPECT_EQ(script.events[i].kind, kinds[i]) << "event " << i;
    // After sorting, the two 100 ms lines come last before shot and quit, key_down ahead of
    // key_up, so index 8 is the key_up; its line field still counts the comment and blank lines,
    // giving 4.
    const host_script_event &up = script.events[8];
    EXPECT_EQ(up.time_ms, 100);
    EXPECT_EQ(up.scan, 0x48u);
    EXPECT_TRUE(up.extended);
    EXPECT_EQ(up.virtual_key, 0x26u);
    EXPECT_EQ(up.line, 4);
    // mouse_move 320 200 fills a and b; below, mouse_up right gives a of 1, the first focus event
    // (focus out) gives a of 0, and joy_axis puts its value in b.
    EXPECT_EQ(script.events[0].a, 320);
    EXPECT_EQ(script.events[0].b, 200);
    EXPECT_EQ(script.events[2].a, 1);
    EXPECT_EQ(script.events[3].b, 65535);
    EXPECT_EQ(script.events[5].a, 0);
    EXPECT_EQ(script.events[9].path, "frame.png");
}

TEST(HostScript, HatDirectionsArePointsOfView)
{
    host_script script;
    std::string error;
    ASSERT_TRUE(host_script_parse("1 joy_hat up\n2 joy_hat right\n3 joy_hat down\n4 joy_hat left\n"
                                  "5 joy_hat centre\n6 joy_hat 4500\n",
                                  script, error))
        << error;
    // Named directions become hundredths of a degree (up 0, right 9000, down 18000, left 27000),
    // centre becomes 0xFFFF, and a number passes through unchanged.
    const int32_t povs[] = {0, 9000, 18000, 27000, 0xFFFF, 4500};
    ASSERT_EQ(script.events.size(), 6u);
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(script.events[i].kind, SCRIPT_JOY_HAT);
        EXPECT_EQ(script.events[i].a, povs[i]);
    }
    EXPECT_TRUE(script.uses_joystick);
    EXPECT_TRUE(script.uses_joystick_hat);
}

struct bad_line {
    const char *text;
    const char *error;
};

TEST(HostScript, BadLinesAreReportedWithTheirNumber)
{
    const bad_line cases[] = {
        {"key_down 0x1e", "line 1: a line starts with its time in milliseconds"},
        {"-5 quit", "line 1: a line starts with its time in milliseconds"},
        {"10", "line 1: no event after the time"},
        {"\n10 key_down 0x80", "line 2: a key needs a scan code 1 to 0x7f"},
        {"10 key_down 0x1e shift", "line 1: unknown key option \"shift\""},
        {"10 key_down 0x1e vk=300", "line 1: unknown key option \"vk=300\""},
        {"10 mouse_move 10", "line 1: mouse_move needs x and y from 0 to 32767"},
        {"10 mouse_down middle", "line 1: a mouse button is left or right"},
        {"10 joy_axis 6 0", "line 1: joy_axis needs an axis 0 to 5 and a value 0 to 65535"},
        {"10 joy_button 1 2", "line 1: joy_button needs a button 0 to 31 and 0 or 1"},
        {"10 joy_hat", "line 1: joy_hat is up, right, down, left, centre or 0 to 35999"},
        {"10 joy_hat 36000", "line 1: joy_hat is up, right, down, left, centre or 0 to 35999"},
        {"10 joy_hat forward", "line 1: joy_hat is up, right, down, left, centre or 0 to 35999"},
        {"10 focus sideways", "line 1: focus is in or out"},
        {"10 shot", "line 1: shot needs one file name"},
        {"10 quit now", "line 1: quit takes nothing more"},
        {"10 jump", "line 1: unknown event \"jump\""},
        {"10 frame_ticks", "line 1: frame_ticks needs 1 to 64 tick counts"},
        {"10 frame_ticks 5 -1", "line 1: a frame's ticks are a number from 0 to 1000000"},
        {"99999999999999999999 quit", "line 1: a line starts with its time in milliseconds"},
    };
    for (const bad_line &c : cases) {
        host_script script;
        std::string error;
        EXPECT_FALSE(host_script_parse(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A script gives the frames of a flight their ticks, in turn, clamped to
// 1..200; a new list starts from its first count.
TEST(HostScript, FrameTicksInTurnAndClamped)
{
    host_script script;
    std::string error;
    // The parser keeps the counts as written, 0 and 300 included; clamping happens only when the
    // clock hands them out.
    ASSERT_TRUE(host_script_parse("0 frame_ticks 5 0 300 101\n", script, error)) << error;
    ASSERT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.events[0].kind, SCRIPT_FRAME_TICKS);
    EXPECT_EQ(script.events[0].frame_ticks, (std::vector<int32_t>{5, 0, 300, 101}));
    // Sixty-five counts, one more than the 64 allowed.
    std::string too_many = "0 frame_ticks";
    for (int i = 0; i < 65; i++)
        too_many += " 1";
    EXPECT_FALSE(host_script_parse(too_many, script, error));

    // With the real timer the clock gives 0; once virtual, it gives the default until a list is
    // set.
    EXPECT_EQ(host_clock_next_frame_ticks(), 0); // the real clock
    host_timer_set_virtual(true);
    EXPECT_EQ(host_clock_next_frame_ticks(), (int32_t)HOST_FRAME_TICKS_DEFAULT);
    const int32_t list[] = {5, 0, 300, 101};
    host_clock_set_frame_ticks(list, 4);
    // 0 is raised to 1 and 300 lowered to 200, then the list wraps back to its start: 5, 1.
    const int32_t want[] = {5, 1, 200, 101, 5, 1};
    for (int32_t w : want)
        EXPECT_EQ(host_clock_next_frame_ticks(), w);
    // A new one-item list starts from its first count, so 300 is clamped to 200 at once.
    host_clock_set_frame_ticks(list + 2, 1);
    EXPECT_EQ(host_clock_next_frame_ticks(), 200);
    // A null list of length 0 clears the ticks before the timer goes back to real.
    host_clock_set_frame_ticks(nullptr, 0);
    host_timer_set_virtual(false);
}

TEST(HostScript, MissingFileIsReported)
{
    host_script script;
    std::string error;
    EXPECT_FALSE(host_script_load("/nonexistent/z44-script", script, error));
    // The message is the path followed by ": cannot read".
    EXPECT_EQ(error, "/nonexistent/z44-script: cannot read");
}

} // namespace
