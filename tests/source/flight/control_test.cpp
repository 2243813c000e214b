// Flight controls: keyboard ramps and saturation, reversal, the throttle's
// rate, Alt look in the chase view, joystick button modes and the repeat
// gate across two flights.
#include <gtest/gtest.h>

#include <algorithm>

#include "flight_fixture.h"
#include "library/debug/fatal.h"
#include "library/system/input.h"
#include "library/system/joystick.h"
#include "library/system/key.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/fxgloop.h"
#include "source/weapons/damage.h"

namespace {

enum : int32_t { RIGHT = 0x4d, LEFT = 0x4b, EQUALS = 0x0d, ALT = 0x38 };

void hold(int32_t scan, int32_t count)
{
    input_block.held_count[scan].store(count);
    input_block.key_down[scan].store(count > 0 ? 1 : 0);
}

std::vector<int32_t> posted_codes()
{
    std::vector<int32_t> codes;
    input_event event;
    while (event_get(&event))
        if (event.type == EV_KEY)
            codes.push_back(event.code);
    return codes;
}

struct ControlTest : testing::Test {
    void SetUp() override
    {
        key_handlers_push_level();
        control_init();
        control_type = CONTROL_KEYBOARD;
        control_button_mode = 0;
        view_mode = VIEW_COCKPIT;
        view_look_allowed = 0;
        failure_flags[FAILURE_ELECTRIC_BYTE] = 0;
        game_time = 0;
        for (auto &k : input_block.key_down)
            k.store(0);
        for (auto &k : input_block.held_count)
            k.store(0);
        posted_codes();
    }
    void TearDown() override { key_handlers_pop_level(); }
};

TEST_F(ControlTest, AxisStepTable)
{
    struct row {
        int32_t value, up, down;
        double rate;
        int32_t want;
    };
    for (row r : {row{0, 1, 0, CONTROL_AXIS_RATE, 0x2000000}, row{0, 64, 0, CONTROL_AXIS_RATE, 0x7fffffff},
                  row{0x7fffffff, 5, 0, CONTROL_AXIS_RATE, 0x7fffffff}, row{-0x7fffffff, 1, 0, CONTROL_AXIS_RATE, 0x2000000},
                  row{0x40000000, 0, 1, CONTROL_AXIS_RATE, -0x2000000}, row{0, 0, 1000000, CONTROL_AXIS_RATE, -0x7fffffff},
                  row{0x1234, 0, 0, CONTROL_AXIS_RATE, 0}, row{0, 160, 0, CONTROL_THROTTLE_RATE, 0x7fffffff},
                  row{0, 159, 0, CONTROL_THROTTLE_RATE, (int32_t)(159 * CONTROL_THROTTLE_RATE)}, row{0, 1, 0, CONTROL_THROTTLE_RATE, 13421772},
                  row{0, 0x7fffffff, 0, CONTROL_AXIS_RATE, 0x7fffffff}})
        EXPECT_EQ(control_axis_step(r.value, r.up, r.down, r.rate), r.want) << r.value << " " << r.up << " " << r.down;
    // A key down with no period counted: the value stays (a reversal still
    // starts from 0); the raising key wins over the lowering one.
    struct down_row {
        int32_t value;
        bool up, down;
        int32_t want;
    };
    for (down_row r : {down_row{0x1234, true, false, 0x1234}, down_row{-0x1234, false, true, -0x1234},
                       down_row{-0x1234, true, false, 0}, down_row{0x1234, false, true, 0},
                       down_row{-0x1234, true, true, 0}, down_row{0x1234, false, false, 0}})
        EXPECT_EQ(control_axis_step(r.value, 0, 0, CONTROL_AXIS_RATE, r.up, r.down), r.want) << r.value << " " << r.up;
}

TEST_F(ControlTest, RollRampsAndDropsWhenReleased)
{
    hold(RIGHT, 32);
    control_read();
    EXPECT_EQ(model_roll, 32 * CONTROL_AXIS_RATE);
    hold(RIGHT, 32);
    control_read();
    EXPECT_EQ(model_roll, 0x7fffffff);
    hold(RIGHT, 0);
    control_read();
    EXPECT_EQ(model_roll, 0);
    hold(RIGHT, 10);
    control_read();
    hold(RIGHT, 0);
    hold(LEFT, 1);
    control_read();
    EXPECT_EQ(model_roll, -CONTROL_AXIS_RATE); // reversal starts from 0
}

// Frames shorter than the timer's 10 ms period: every other step finds no
// period counted while the key is still down. The axis holds its value over
// such a step and keeps ramping, for the stick and the throttle alike; once
// the key is up it drops to 0.
TEST_F(ControlTest, AKeyDownHoldsItsAxisThroughAStepWithoutATimerPeriod)
{
    enum : int32_t { DOWN_ARROW = 0x50 };
    for (int step = 0; step < 128; step++) {
        hold(DOWN_ARROW, step % 2);
        hold(EQUALS, step % 2);
        input_block.key_down[DOWN_ARROW].store(1);
        input_block.key_down[EQUALS].store(1);
        control_read();
        EXPECT_EQ(model_pitch, std::min<int64_t>((int64_t)(step + 1) / 2 * CONTROL_AXIS_RATE, 0x7fffffff)) << step;
    }
    EXPECT_NEAR(model_throttle, 64 * CONTROL_THROTTLE_RATE, 64); // each step truncates
    hold(DOWN_ARROW, 0);
    control_read();
    EXPECT_EQ(model_pitch, 0);
    // A key pressed and released within one step still counts its periods.
    hold(RIGHT, 3);
    input_block.key_down[RIGHT].store(0);
    control_read();
    EXPECT_EQ(model_roll, 3 * CONTROL_AXIS_RATE);
}

TEST_F(ControlTest, ThrottleRampsSlowerAndNotUnderCtrl)
{
    hold(EQUALS, 100);
    control_read();
    EXPECT_EQ(model_throttle, (int32_t)(100 * CONTROL_THROTTLE_RATE));
    hold(EQUALS, 100);
    input_block.key_down[SCAN_CTRL].store(1);
    control_read();
    EXPECT_EQ(key_throttle, (int32_t)(100 * CONTROL_THROTTLE_RATE));
    EXPECT_EQ(model_throttle, 0);
    EXPECT_EQ(model_roll, 0);
}

TEST_F(ControlTest, AltInTheChaseViewLooksInsteadOfFlying)
{
    view_mode = VIEW_CHASE;
    view_look_allowed = 1;
    input_block.key_down[ALT].store(1);
    hold(RIGHT, 8);
    control_read();
    EXPECT_EQ(extrn_roll, 8 * CONTROL_AXIS_RATE);
    EXPECT_EQ(model_roll, 0);
    EXPECT_EQ(model_pitch, 0);
    // In a view without looking (the target view) the stick flies.
    view_mode = 10;
    view_look_allowed = 0;
    hold(RIGHT, 8);
    control_read();
    EXPECT_EQ(model_roll, 16 * CONTROL_AXIS_RATE);
    EXPECT_EQ(extrn_roll, 0);
}

TEST_F(ControlTest, NoPowerNoControls)
{
    failure_flags[FAILURE_ELECTRIC_BYTE] |= FAILURE_ELECTRIC_BIT;
    electric_fail_time[0] = electric_fail_time[1] = 0;
    game_time = 100;
    hold(RIGHT, 8);
    control_read();
    EXPECT_EQ(model_roll, 0);
    failure_flags[FAILURE_ELECTRIC_BYTE] = 0;
}

TEST_F(ControlTest, ButtonModes)
{
    struct row {
        int32_t mode;
        uint32_t buttons;
        std::vector<int32_t> codes;
    };
    for (const row &r : {row{0, 0x10, {0x39}}, row{0, 0x40, {0x0e}}, row{0, 0x80, {0x25}}, row{0, 0x20, {0x1001c}},
                         row{1, 0x10, {0x39}}, row{1, 0x40, {0x1201c}}, row{1, 0xf0, {0x03}}, row{1, 0xd0, {}},
                         row{2, 0x10, {0x0e}}, row{2, 0x40, {0x2e}}, row{2, 0x90, {0x1201c}}, row{2, 0x80, {0x1001c}}}) {
        control_repeat_next = 0;
        control_button_mode = r.mode;
        joy_buttons = r.buttons;
        control_buttons();
        EXPECT_EQ(posted_codes(), r.codes) << r.mode << " " << r.buttons;
    }
    joy_buttons = 0;
    control_button_mode = 0;
}

TEST_F(ControlTest, RepeatGateOverTwoFlights)
{
    control_button_mode = 1;
    joy_buttons = 0x80; // Enter through the gate
    game_time = 5000;
    control_buttons();
    game_time = 5059;
    control_buttons();
    game_time = 5060;
    control_buttons();
    EXPECT_EQ(posted_codes().size(), 2u);
    // The next flight starts at game time 0: the gate opens at once.
    control_init();
    game_time = 0;
    control_buttons();
    EXPECT_EQ(posted_codes().size(), 1u);
    joy_buttons = 0;
    control_button_mode = 0;
}

TEST(ControlDeathTest, UnknownButtonMode)
{
    debug_init();
    control_button_mode = 3;
    EXPECT_EXIT(control_buttons(), testing::ExitedWithCode(10), "Unknown joystick button mode\\.");
    control_button_mode = 0;
}

} // namespace
