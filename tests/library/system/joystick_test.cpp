// The joystick on the host's snapshot: calibration, scaling, the guarded bad
// calibrations, the hat in both hat modes, the response table, the axis
// modes and the pointer step.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "library/config/prefs.h"

#include "library/graphics/screen.h"
#include "library/system/input.h"
#include "library/system/joystick.h"
#include "library/system/mouse.h"
#include "library/system/timer.h"
#include "platform/host/joystick.h"
#include "support/tempdir.h"

namespace {

// A stick with a hat, at rest at raw (x, y) with the throttle and rudder
// centred.
void stick_at(uint32_t x, uint32_t y)
{
    host_joystick_set_present(true, 6, true);
    host_joystick_set_axis(0, x);
    host_joystick_set_axis(1, y);
}

void set_calibration(int32_t axis, int32_t minimum, int32_t centre, int32_t maximum)
{
    joy_calibration[JOY_CAL_MIN + axis] = minimum;
    joy_calibration[JOY_CAL_MID + axis] = centre;
    joy_calibration[JOY_CAL_MAX + axis] = maximum;
}

TEST(Joystick, CentreCalibrationAtRest)
{
    stick_at(1000, 1000);
    joy_init();
    EXPECT_EQ(joy_present, 1);
    EXPECT_EQ(joy_hat_mode, 3);
    EXPECT_EQ(joy_calibration[JOY_CAL_MIN + JOY_AX], 500);
    EXPECT_EQ(joy_calibration[JOY_CAL_MID + JOY_AX], 1000);
    EXPECT_EQ(joy_calibration[JOY_CAL_MAX + JOY_AX], 1500);
    // Bx is the R axis, By the Z axis; the hat at rest puts 122 on By.
    EXPECT_EQ(joy_calibration[JOY_CAL_MID + JOY_BX], 32768);
    EXPECT_EQ(joy_calibration[JOY_CAL_MIN + JOY_BY], 121);
    EXPECT_EQ(joy_calibration[JOY_CAL_MAX + JOY_BY], 123);
    EXPECT_EQ(joy_raw_range, 3 * 32768);
    EXPECT_EQ(joy_axes[JOY_AX], 128);
    ASSERT_EQ(joy_update(), 1);
    EXPECT_EQ(joy_axes[JOY_AX], 127);
    EXPECT_EQ(joy_axes[JOY_AY], 127);
    EXPECT_EQ(joy_hat, JOY_HAT_CENTRED);
    EXPECT_EQ(joy_state.missing_a + joy_state.missing_bx + joy_state.missing_by, 0);
    EXPECT_EQ(timer_joystick_pointer_handler.load(), nullptr);   // the mouse drives the pointer
}

TEST(Joystick, ScalingRows)
{
    struct row {
        uint32_t raw;
        int32_t scaled, missing;
    };
    // Ax calibrated 500 / 1000 / 1500.
    const row rows[] = {
        {1000, 127, 0}, {750, 63, 0},   {500, 0, 0},   {250, 0, 0},  // below the minimum: clamped
        {1250, 192, 0}, {1500, 255, 0}, {1800, 255, 0},             // 1.2 x the maximum is still there
        {1801, 255, 1}, {1900, 255, 1},                              // beyond: missing, clamped
        {0, 0, 1},                                                   // no axis reads -1: missing
    };
    for (const row &r : rows) {
        stick_at(1000, 1000);
        joy_init();
        host_joystick_set_axis(0, r.raw);
        joy_update();
        EXPECT_EQ(joy_axes[JOY_AX], r.scaled) << r.raw;
        EXPECT_EQ(joy_state.missing_a, r.missing) << r.raw;
        EXPECT_EQ(joy_state.missing_bx, 0) << r.raw;
    }
}

TEST(Joystick, UnpluggedStickReadsMinusOneEverywhere)
{
    stick_at(1000, 1000);
    joy_init();
    host_joystick_set_present(false);
    joy_read();
    for (int32_t axis = 0; axis < 4; axis++)
        EXPECT_EQ(joy_state.raw[axis], -1) << axis;
    EXPECT_EQ(joy_buttons, 0xFFFFFF0Bu);
    joy_update();
    EXPECT_EQ(joy_state.missing_a, 1);
    EXPECT_EQ(joy_state.missing_bx, 1);
    EXPECT_EQ(joy_state.missing_by, 1);
    // Started without a stick: a calibration of -1 readings, read without fault.
    joy_init();
    EXPECT_EQ(joy_update(), 1);
    joy_present = 0;
    EXPECT_EQ(joy_update(), 0);
}

TEST(Joystick, ButtonWord)
{
    stick_at(1000, 1000);
    host_joystick_set_button(0, true);
    host_joystick_set_button(3, true);
    joy_read();
    EXPECT_EQ(joy_buttons, 0xFFFFFF0Bu | 0x10u | 0x80u);
}

// Calibrations a preferences file or a centre call could leave: each read
// and each axis mode stays inside the scale and the response table (the
// sanitizers catch a division by zero).
TEST(Joystick, BadCalibrationsNeitherDivideByZeroNorLeaveTheTable)
{
    struct calibration {
        int32_t minimum, centre, maximum;
    };
    const calibration bad[] = {
        {1000, 1000, 1500}, // minimum equal to the centre
        {1000, 1500, 1500}, // centre equal to the maximum
        {1500, 1000, 500},  // minimum above the maximum
        {2000, 1000, 3000}, // minimum above the centre
        {999, 1000, 1000},  // a range of one: the middle is the minimum
        {5, 5, 5},          // a point
    };
    for (const calibration &c : bad)
        for (uint32_t raw : {1u, 500u, 1000u, 1250u, 1500u, 2500u, 65535u}) {
            stick_at(raw, 1000);
            joy_init();
            set_calibration(JOY_AX, c.minimum, c.centre, c.maximum);
            joy_update();
            EXPECT_GE(joy_axes[JOY_AX], 0);
            EXPECT_LE(joy_axes[JOY_AX], 255);
            for (int32_t mode = 1; mode <= 4; mode++) {
                set_calibration(JOY_AX, c.minimum, c.centre, c.maximum);
                joy_state.raw[JOY_AX] = (int32_t)raw;   // as read, before any clamp
                int32_t v = joy_axis(mode, JOY_AX);
                if (mode == 2 || mode == 4) {
                    EXPECT_GE(v, joy_response[0]);
                    EXPECT_LE(v, joy_response[255]);
                }
            }
        }
    // An empty side reads as its end: at a centre equal to the minimum the
    // stick is centred.
    stick_at(1000, 1000);
    joy_init();
    set_calibration(JOY_AX, 1000, 1000, 1500);
    joy_update();
    EXPECT_EQ(joy_axes[JOY_AX], 127);
    EXPECT_EQ(joy_axis(1, JOY_AX), 0x7FFFFFFF);
    EXPECT_EQ(joy_axis(2, JOY_AX), joy_response[127]);
}

TEST(Joystick, ResponseTable)
{
    joy_build_response(5);
    for (int32_t i = 122; i <= 133; i++)
        EXPECT_EQ(joy_response[i], 0) << i;
    const int32_t step = 46340 / 122;   // 379
    EXPECT_EQ(joy_response[134], step * step);
    EXPECT_EQ(joy_response[121], -step * step);
    EXPECT_EQ(joy_response[255], 122 * step * 122 * step);   // 2,137,952,644: close to 2^31
    EXPECT_EQ(joy_response[0], -122 * step * 122 * step);
    for (int32_t i = 134; i < 255; i++)
        EXPECT_LT(joy_response[i], joy_response[i + 1]);
    // Dead zones beyond the table are kept inside it.
    joy_build_response(-3);
    EXPECT_EQ(joy_response[127], 0);
    EXPECT_EQ(joy_response[128], 0);
    EXPECT_GT(joy_response[129], 0);
    joy_build_response(500);   // as wide as the table allows: only the two ends respond
    EXPECT_EQ(joy_response[1], 0);
    EXPECT_EQ(joy_response[254], 0);
    EXPECT_EQ(joy_response_value(255), 46340 * 46340);
    EXPECT_EQ(joy_response_value(0), -46340 * 46340);
    EXPECT_EQ(joy_response_value(256), 0);
    EXPECT_EQ(joy_response_value(-1), 0);
}

TEST(Joystick, AxisModes)
{
    stick_at(1000, 1000);
    joy_init();
    // Ax 500 / 1000 / 1500, but a centre of 800: modes 3 and 4 take 1000.
    set_calibration(JOY_AX, 500, 800, 1500);
    struct row {
        int32_t raw, mode, value;
    };
    const row rows[] = {
        {500, 1, 0},
        {800, 1, 0x7FFFFFFF},
        {801, 1, -(int32_t)((int64_t)699 * 0x7FFFFFFF / 700)},
        {1500, 1, 0},
        {650, 1, (int32_t)((int64_t)150 * 0x7FFFFFFF / 300)},
        {1000, 3, 0x7FFFFFFF},
        {800, 3, (int32_t)((int64_t)300 * 0x7FFFFFFF / 500)},
        {1250, 3, -(int32_t)((int64_t)250 * 0x7FFFFFFF / 500)},
        {800, 2, joy_response[127]},
        {1500, 2, joy_response[255]},
        {500, 4, joy_response[0]},
        {1250, 4, joy_response[255 - 250 * 127 / 500]},
        {1000, 0, 0},
        {1000, 5, 0},
    };
    for (const row &r : rows) {
        joy_state.raw[JOY_AX] = r.raw;
        EXPECT_EQ(joy_axis(r.mode, JOY_AX), r.value) << "raw " << r.raw << " mode " << r.mode;
    }
    joy_hat = JOY_HAT_LEFT;
    EXPECT_EQ(joy_axis(1, JOY_HAT), JOY_HAT_LEFT);
    EXPECT_EQ(joy_axis(1, 5), 0);
    EXPECT_EQ(joy_axis(1, -1), 0);
}

struct hat_case {
    uint32_t pov;
    int32_t hat, by_reading;
    uint32_t button_bits;
};
const hat_case hat_cases[] = {
    {0, JOY_HAT_FORWARD, 8, 0xF0},
    {9000, JOY_HAT_RIGHT, 32, 0xB0},
    {18000, JOY_HAT_BACK, 63, 0x70},
    {27000, JOY_HAT_LEFT, 95, 0x30},
    {HOST_JOY_POV_CENTRED, JOY_HAT_CENTRED, 122, 0},
};

// Hat mode 3: the calibration screen sees the hat go round, then every
// direction reads as itself.
TEST(Joystick, HatOnTheByAxisAfterCalibration)
{
    stick_at(32768, 32768);
    joy_init();
    for (const hat_case &c : hat_cases) {
        host_joystick_set_pov(c.pov);
        joy_calibrate_range();
    }
    EXPECT_EQ(joy_calibration[JOY_CAL_MIN + JOY_BY], 7);
    EXPECT_EQ(joy_calibration[JOY_CAL_MAX + JOY_BY], 123);
    for (const hat_case &c : hat_cases) {
        host_joystick_set_pov(c.pov);
        joy_update();
        EXPECT_EQ(joy_state.raw[JOY_BY], c.by_reading) << c.pov;
        EXPECT_EQ(joy_hat, c.hat) << c.pov;
        EXPECT_EQ(joy_axis(1, JOY_HAT), c.hat) << c.pov;
    }
}

// Before the hat has been calibrated the By range is two steps wide: every
// direction reads centred, as the stick at rest does.
TEST(Joystick, UncalibratedHatReadsCentred)
{
    stick_at(32768, 32768);
    joy_init();
    for (const hat_case &c : hat_cases) {
        host_joystick_set_pov(c.pov);
        joy_update();
        EXPECT_EQ(joy_hat, JOY_HAT_CENTRED) << c.pov;
    }
}

// Hat mode 2: the point of view goes into the button byte and the hat; By
// keeps the throttle.
TEST(Joystick, HatAsPointOfView)
{
    stick_at(32768, 32768);
    host_joystick_set_axis(2, 20000);
    joy_init();
    joy_hat_mode = 2;
    for (const hat_case &c : hat_cases) {
        host_joystick_set_pov(c.pov);
        joy_read();
        EXPECT_EQ(joy_hat, c.hat) << c.pov;
        EXPECT_EQ(joy_buttons & 0xF0u, c.button_bits) << c.pov;
        EXPECT_EQ(joy_state.raw[JOY_BY], 20000) << c.pov;
    }
    // A diagonal is none of the four: the hat keeps its last reading.
    host_joystick_set_pov(0);
    joy_read();
    host_joystick_set_pov(4500);
    joy_read();
    EXPECT_EQ(joy_hat, JOY_HAT_FORWARD);
    // Outside mode 2 a diagonal or a stick without a hat leaves the
    // throttle on By.
    joy_hat_mode = 3;
    joy_read();
    EXPECT_EQ(joy_state.raw[JOY_BY], 20000);
    host_joystick_set_pov(HOST_JOY_POV_NONE);
    joy_read();
    EXPECT_EQ(joy_state.raw[JOY_BY], 20000);
    // Modes 0 and 1 have no hat.
    joy_hat_mode = 1;
    host_joystick_set_pov(0);
    joy_update();
    EXPECT_EQ(joy_hat, JOY_HAT_CENTRED);
}

// The pointer step: the stick beyond 20 steps from the centre moves the
// pointer by 4% of its deflection a step, inside the display; button 1
// clicks once on each change.
TEST(Joystick, PointerStep)
{
    display_set_size(640, 480);
    display_set_clip(0, 0, 639, 479);
    stick_at(1000, 1000);
    joy_init();
    joystick_pointer_x = 320;
    joystick_pointer_y = 240;
    struct step {
        uint32_t x, y;
        int32_t px, py;
    };
    // Scaled = (raw - 500) x 127 / 500 below the centre, 255 - (1500 - raw) x 127 / 500 above.
    const step steps[] = {
        {1000, 1000, 320, 240}, // centred
        {1070, 1000, 320, 240}, // scaled 146: dx 18, inside the dead band
        {1080, 1000, 320, 240}, // scaled 149: dx 21 moves 0.84, taken as 0
        {1098, 1000, 321, 240}, // scaled 153: dx 25 moves 1
        {1500, 1000, 326, 240}, // scaled 255: dx 127 moves 5.08, taken as 5
        {1500, 500, 331, 235},  // dy -128 moves -5.12, taken as -5
    };
    input_event event;
    while (event_get(&event)) {
    }
    for (const step &s : steps) {
        host_joystick_set_axis(0, s.x);
        host_joystick_set_axis(1, s.y);
        joy_pointer_step();
        EXPECT_EQ(joystick_pointer_x, s.px) << s.x << "," << s.y;
        EXPECT_EQ(joystick_pointer_y, s.py) << s.x << "," << s.y;
        ASSERT_EQ(event_get(&event), 1);
        EXPECT_EQ(event.type, EV_MOUSE_MOVE);
        EXPECT_EQ(event.x, s.px);
        EXPECT_EQ(event.y, s.py);
        EXPECT_EQ(event_get(&event), 0);
    }
    // Held to the corner: the pointer stops at the display's edge.
    host_joystick_set_axis(0, 1);
    host_joystick_set_axis(1, 1);
    for (int i = 0; i < 200; i++)
        joy_pointer_step();
    EXPECT_EQ(joystick_pointer_x, 0);
    EXPECT_EQ(joystick_pointer_y, 0);
    while (event_get(&event)) {
    }
    // Button 1: one press while held, one release.
    host_joystick_set_axis(0, 1000);
    host_joystick_set_axis(1, 1000);
    std::vector<input_event> clicks;
    for (bool down : {true, true, true, false, false}) {
        host_joystick_set_button(0, down);
        joy_pointer_step();
        while (event_get(&event))
            if (event.type == EV_MOUSE_CLICK)
                clicks.push_back(event);
    }
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].code, 1);
    EXPECT_EQ(clicks[1].code, 0);
    EXPECT_EQ(clicks[0].x, 0);
    // Without a stick the step does nothing.
    joy_present = 0;
    host_joystick_set_axis(0, 1500);
    joy_pointer_step();
    EXPECT_EQ(event_get(&event), 0);
}

// The calibration from "prefs.cfg": each axis's three values are taken
// only when they make a usable range.
TEST(JoystickPrefs, CalibrationRowsLoadedOrRefused)
{
    test_enter_temp_dir();
    std::ofstream("prefs.cfg", std::ios::binary)
        << "Joystick Ax Min=100\r\nJoystick Ax Mid=900\r\nJoystick Ax Max=2000\r\n"   // taken
        << "Joystick Ay Min=900\r\nJoystick Ay Mid=900\r\nJoystick Ay Max=2000\r\n"   // minimum = centre
        << "Joystick Bx Min=3000\r\nJoystick Bx Mid=900\r\nJoystick Bx Max=2000\r\n"  // minimum above the maximum
        << "Joystick By Max=4000\r\n";                                                 // the others as held
    prefs_load("prefs.cfg");
    stick_at(1000, 1000);
    joy_init();
    EXPECT_EQ(joy_calibration_load(), 2);
    struct row {
        int32_t axis, minimum, centre, maximum;
    };
    const row rows[] = {
        {JOY_AX, 100, 900, 2000},
        {JOY_AY, 500, 1000, 1500},
        {JOY_BX, 16384, 32768, 49152},
        {JOY_BY, 121, 122, 4000},
    };
    for (const row &r : rows) {
        EXPECT_EQ(joy_calibration[JOY_CAL_MIN + r.axis], r.minimum) << r.axis;
        EXPECT_EQ(joy_calibration[JOY_CAL_MID + r.axis], r.centre) << r.axis;
        EXPECT_EQ(joy_calibration[JOY_CAL_MAX + r.axis], r.maximum) << r.axis;
    }
    // Read with the refused rows in place: nothing divides by zero.
    joy_update();
    EXPECT_EQ(joy_axes[JOY_AX], 255 - 1000 * 127 / 1100);
    EXPECT_EQ(joy_axes[JOY_AY], 127);
}

TEST(JoystickPrefs, StoredUnderTheTwelveKeys)
{
    test_enter_temp_dir();
    prefs_load("prefs.cfg");
    stick_at(1000, 1000);
    joy_init();
    joy_calibration_store();
    const int32_t want[JOY_CAL_WORDS] = {500, 500, 16384, 121, 1000, 1000, 32768, 122, 1500, 1500, 49152, 123};
    for (int32_t word = 0; word < JOY_CAL_WORDS; word++) {
        int32_t value = -7;
        ASSERT_EQ(prefs_get_int(joy_calibration_key(word), &value), 1) << joy_calibration_key(word);
        EXPECT_EQ(value, want[word]) << joy_calibration_key(word);
    }
    EXPECT_STREQ(joy_calibration_key(5), "Joystick Ay Mid");
    EXPECT_STREQ(joy_calibration_key(11), "Joystick By Max");
    // A calibration stored this way comes back as it was.
    joy_calibration[JOY_CAL_MAX + JOY_AX] = 1700;
    joy_calibration_store();
    joy_calibration[JOY_CAL_MAX + JOY_AX] = 1500;
    EXPECT_EQ(joy_calibration_load(), 4);
    EXPECT_EQ(joy_calibration[JOY_CAL_MAX + JOY_AX], 1700);
}

} // namespace
