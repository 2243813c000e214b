// The head-up display's frame: its projection against the renderer's view of
// the cockpit camera in double precision (at rest, on each face, with the
// glass cut), the mode table, the keys, the colour at a flight start, the
// failure flicker and the fatal texts.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "avionics_fixture.h"
#include "hud_recorder.h"
#include "library/graphics/view.h"
#include "library/maths/matrix.h"
#include "library/maths/random.h"
#include "source/avionics/ils.h"
#include "source/avionics/vcockpit.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/radar/hud_p.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

using testing::ExitedWithCode;

namespace {

// SetUp starts the avionics test world and then the HUD, and pins the failure bits, weapon, gear
// and radar modes. Each test then changes only the inputs it studies. look() and to_world() let a
// test compare the HUD's projection with the renderer's camera.
class HudFrame : public testing::Test {
protected:
    void SetUp() override
    {
        avionics_test_start();
        hud_init();
        // Both failure bytes are cleared here and again in TearDown, so a failure set by one test
        // never reaches hud_flicker in the next.
        failure_flags[FAILURE_HUD_BYTE] = 0;
        failure_flags[FAILURE_ELECTRIC_BYTE] = 0;
        weapon_current_type = 0;
        gear_state = GEAR_UP;
        radar_air_mode = 1;
        radar_ground_mode = 0;
    }
    void TearDown() override
    {
        failure_flags[FAILURE_HUD_BYTE] = 0;
        failure_flags[FAILURE_ELECTRIC_BYTE] = 0;
    }
    // Filled by look(), and to_world reads its matrix, so look must run before to_world.
    camera3d camera{};
    // The camera is rebuilt from test_aircraft, so the aircraft must be placed before the pan is
    // set.
    void look(int32_t pan_x, int32_t pan_y)
    {
        vcockpit.pan_x = pan_x;
        vcockpit.pan_y = pan_y;
        vcockpit_camera(&test_aircraft, &camera);
    }
    // The world direction (1.31) of a camera-axes direction.
    void to_world(const double axes[3], int32_t out[3]) const
    {
        // Normalising first lets axes of any length work: the screen-derived axes in the
        // projection test are far from unit length.
        const double length = std::sqrt(axes[0] * axes[0] + axes[1] * axes[1] + axes[2] * axes[2]);
        for (int w = 0; w < 3; w++) {
            double s = 0;
            for (int row = 0; row < 3; row++)
                s += axes[row] / length * camera.matrix.m[row][w] / 2147483648.0;
            // The result is scaled by 2^30, so a unit direction's components reach at most
            // 1073741824, below the int32 limit.
            out[w] = (int32_t)std::lround(s * 1073741824.0);
        }
    }
};

} // namespace

// A direction the renderer draws at screen (sx, sy) lies within 2 pixels of
// there on the HUD, wherever the glass shows; panned onto the side and back
// faces the glass is off the screen.
TEST_F(HudFrame, ProjectionFollowsTheRenderedWorld)
{
    test_aircraft_at(0x4000000, 0x5000000, 400000, 0x30000000, 0x05000000, 0x03000000);
    struct {
        int32_t pan_x, pan_y;
        bool visible;
    } pans[] = {{0, VCOCKPIT_REST_Y, true}, {0, 0, true},     {300, VCOCKPIT_REST_Y, true}, // cut at the left
                {-300, VCOCKPIT_REST_Y, true},                                              // cut at the right
                {0, 100, true},                                                             // cut at the top
                {0, -400, true},                                                            // cut at the bottom
                {600, VCOCKPIT_REST_Y, false}, {900, -300, false}, {-900, 0, false}, {0, -640, false}};
    // hud_clip_window runs after look() and before the viewport is read, so the clip and the glass
    // flag follow the current pan. Only visible pans go on to the pixel grid.
    for (const auto &p : pans) {
        look(p.pan_x, p.pan_y);
        hud_clip_window();
        ASSERT_EQ(hud_glass_visible, p.visible ? 1 : 0) << p.pan_x << "," << p.pan_y;
        if (!p.visible)
            continue;
        const view2d_record &v = view2d_state;
        int checked = 0;
        // The grid samples every 9 pixels across and 7 down, 2 pixels inside the viewport edges.
        // More than 100 samples are required, so a viewport cut by a pan still gets a real check.
        for (int sx = v.viewport_x1 + 2; sx <= v.viewport_x2 - 2; sx += 9)
            for (int sy = v.viewport_y1 + 2; sy <= v.viewport_y2 - 2; sy += 7) {
                // The renderer draws the camera-axes direction (a, 320, c) at
                // (320 + a, 240 - c).
                const double axes[3] = {(double)sx - 320, 320, 240 - (double)sy};
                int32_t direction[3];
                // For example, pixel (330, 230) gives axes (10, 320, 10), a little right of and
                // above straight ahead.
                to_world(axes, direction);
                int64_t x, y;
                // hud_project gives 64-bit HUD units. They are narrowed to int32 for
                // view2d_world_to_screen, which turns them back into pixels to compare with the
                // renderer's.
                ASSERT_TRUE(hud_project(direction, &x, &y));
                int32_t hx, hy;
                view2d_world_to_screen((int32_t)x, (int32_t)y, &hx, &hy);
                EXPECT_NEAR(hx, sx, 2) << "pan " << p.pan_x << "," << p.pan_y << " at " << sx << "," << sy;
                EXPECT_NEAR(hy, sy, 2) << "pan " << p.pan_x << "," << p.pan_y << " at " << sx << "," << sy;
                checked++;
            }
        EXPECT_GT(checked, 100) << p.pan_x << "," << p.pan_y;
    }
}

// Straight up, straight down and behind: held to the HUD's limit, off the
// glass; a zero direction is not projected.
TEST_F(HudFrame, ProjectionSaturatesOffTheGlass)
{
    test_aircraft_at(0x4000000, 0x5000000, 400000);
    look(0, VCOCKPIT_REST_Y);
    struct {
        int32_t d[3];
        bool beyond_x, beyond_y;
    } cases[] = {
        {{0, 1, 0x40000000}, false, true},   // nearly straight up
        {{0, 1, -0x40000000}, false, true},  // nearly straight down
        {{0, -0x40000000, 0}, true, false},  // straight aft
        {{0x7fffffff, 0, 0x7fffffff}, true, true},
    };
    // Every direction must still project, clamped to HUD_UNITS_LIMIT. It lies beyond the glass
    // edge only on the axis it points along, and the last case, with two huge components, lies
    // beyond both edges.
    for (const auto &c : cases) {
        int64_t x = 0, y = 0;
        ASSERT_TRUE(hud_project(c.d, &x, &y));
        EXPECT_LE(std::llabs(x), HUD_UNITS_LIMIT);
        EXPECT_LE(std::llabs(y), HUD_UNITS_LIMIT);
        EXPECT_EQ(std::llabs(x) > HUD_EDGE_X, c.beyond_x) << c.d[0] << " " << c.d[1] << " " << c.d[2];
        EXPECT_EQ(std::llabs(y) > HUD_EDGE_Y, c.beyond_y) << c.d[0] << " " << c.d[1] << " " << c.d[2];
    }
    // A zero vector has no direction. hud_project must return false and leave its outputs
    // untouched, which the preset 7 shows.
    const int32_t zero[3] = {0, 0, 0};
    int64_t x = 7, y = 7;
    EXPECT_FALSE(hud_project(zero, &x, &y));
    EXPECT_EQ(x, 7);
}

// Every weapon type 0-45 against gear, radar mode, designation and bomb
// mode; -1 in a row matches anything.
TEST_F(HudFrame, ModeFollowsWeaponGearRadarDesignationAndBombMode)
{
    // Rows are searched in order and the first match wins, so specific rows come before general
    // ones. For instance, type 21 with the air radar on and the ground radar off hits EEGS before
    // the catch-all RCKT row for 21-22, and the last row gives NAV to any type not matched
    // earlier.
    struct row {
        int32_t first, last, gear, air, ground, designated, bomb, mode;
    };
    const row table[] = {
        {0, 0, 1, -1, -1, -1, -1, HUD_ILS},   {0, 0, 2, -1, -1, -1, -1, HUD_ILS},
        {0, 0, 3, -1, -1, -1, -1, HUD_ILS},   {0, 0, -1, -1, -1, -1, -1, HUD_NAV},
        {21, 22, -1, 1, 0, -1, -1, HUD_EEGS}, {21, 22, -1, -1, -1, -1, -1, HUD_RCKT},
        {25, 26, -1, -1, -1, -1, -1, HUD_RCKT}, {23, 23, -1, -1, -1, -1, -1, HUD_SRM},
        {24, 24, -1, -1, -1, -1, -1, HUD_MRM}, {27, 28, -1, -1, -1, -1, -1, HUD_EO},
        {29, 29, -1, -1, -1, -1, -1, HUD_CCIP}, {39, 40, -1, -1, -1, -1, -1, HUD_CCIP},
        {41, 41, -1, -1, -1, -1, -1, HUD_ARM}, {30, 35, -1, -1, -1, -1, HUD_BOMB_LOFT, HUD_LOFT},
        {30, 35, -1, -1, -1, -1, -1, HUD_CCIP}, {36, 38, -1, -1, -1, 1, -1, HUD_EO},
        {36, 38, -1, -1, -1, -1, -1, HUD_CCIP}, {0, 45, -1, -1, -1, -1, -1, HUD_NAV},
    };
    auto matches = [](int32_t want, int32_t have) { return want < 0 || want == have; };
    int combinations = 0;
    // Six gear states from GEAR_UP to GEAR_DOORS_CLOSING, four radar codes, two designation states
    // and three bomb modes give 46*6*4*2*3 = 6624 combinations. The final count checks that
    // figure, so a changed enum range is noticed.
    for (int32_t type = 0; type <= 45; type++)
        for (int32_t gear = GEAR_UP; gear <= GEAR_DOORS_CLOSING; gear++)
            for (int32_t radar = 0; radar < 4; radar++)
                for (int32_t designated = 0; designated < 2; designated++)
                    for (int32_t bomb = HUD_BOMB_CCIP; bomb <= HUD_BOMB_LOFT; bomb++) {
                        // Bit 0 of the radar code is the air mode and bit 1 the ground mode, so
                        // code 3 has both on.
                        const int32_t air = radar & 1, ground = radar >> 1;
                        weapon_current_type = type;
                        gear_state = gear;
                        radar_air_mode = air;
                        radar_ground_mode = ground;
                        // The whole target is reset before kind is set, so no field from the
                        // previous combination survives.
                        designated_target = {};
                        designated_target.kind = designated ? TARGET_POINT : TARGET_NONE;
                        hud_bomb_mode = bomb;
                        hud_select_mode();
                        for (const row &r : table)
                            if (type >= r.first && type <= r.last && matches(r.gear, gear) && matches(r.air, air) &&
                                matches(r.ground, ground) && matches(r.designated, designated) &&
                                matches(r.bomb, bomb)) {
                                ASSERT_EQ(hud_mode, r.mode) << "type " << type << " gear " << gear << " air " << air
                                                            << " ground " << ground << " designated " << designated
                                                            << " bomb " << bomb;
                                break;
                            }
                        combinations++;
                    }
    EXPECT_EQ(combinations, 46 * 6 * 4 * 2 * 3);
}

// Key 0x17 cycles the colour 1 -> 208 -> 223 -> 1, leaves any other colour such as 7 as it is, and
// returns 1 every time.
TEST_F(HudFrame, ColourAndAirspeedKeys)
{
    struct {
        uint8_t from, to;
    } colours[] = {{1, 208}, {208, 223}, {223, 1}, {7, 7}};
    for (const auto &c : colours) {
        hud_colour = c.from;
        EXPECT_EQ(hud_key_colour(0x17, nullptr), 1);
        EXPECT_EQ(hud_colour, c.to) << (int)c.from;
    }
    // Key 0x1f toggles the airspeed mode between 0 and 1. An out-of-range 5 must become 1, which
    // neither xor with 1 (giving 4) nor logical not (giving 0) would produce.
    hud_airspeed_mode = 1;
    hud_key_airspeed_mode(0x1f, nullptr);
    EXPECT_EQ(hud_airspeed_mode, 0);
    hud_key_airspeed_mode(0x1f, nullptr);
    EXPECT_EQ(hud_airspeed_mode, 1);
    hud_airspeed_mode = 5;
    hud_key_airspeed_mode(0x1f, nullptr);
    EXPECT_EQ(hud_airspeed_mode, 1);
}

// The colour at a flight start follows the scene's light (0 night, full
// day 0x7fffffff); the start also resets the delivery modes a flight left.
TEST_F(HudFrame, FlightStartColourAndModes)
{
    // The night colour 208 holds while the darkness is at least 0x7fffffff - 0x29000000; one unit
    // less gives the day colour 223. A sensor view by day gives 1.
    struct {
        int32_t darkness, view_type;
        uint8_t colour;
    } cases[] = {
        {0x7fffffff, VIEW_TYPE_SENSOR, 208}, // night: the night colour even in night vision
        {0, VIEW_TYPE_SENSOR, 1},            // night vision by day
        {0x7fffffff - 0x29000000, VIEW_TYPE_NORMAL, 208},
        {0x7fffffff - 0x29000001, VIEW_TYPE_NORMAL, 223},
        {0, VIEW_TYPE_NORMAL, 223},
    };
    for (const auto &c : cases) {
        game_view_settings.darkness = c.darkness;
        game_view_settings.view_type = c.view_type;
        // Each case first dirties the delivery, flicker and ILS state, so the checks below show
        // hud_init resetting all of it.
        hud_bomb_mode = HUD_BOMB_LOFT;
        hud_gun_auto = 0;
        hud_flicker_state = HUD_FLICKER_DARK;
        ils_steering_cue = ils_localizer_flag = ils_glideslope_flag = 1;
        EXPECT_EQ(hud_init(), 1);
        EXPECT_EQ(hud_colour, c.colour) << c.darkness << " " << c.view_type;
        EXPECT_EQ(hud_bomb_mode, HUD_BOMB_CCIP);
        EXPECT_EQ(hud_gun_auto, 1);
        EXPECT_EQ(hud_flicker_state, HUD_FLICKER_NONE);
        EXPECT_EQ(ils_steering_cue + ils_localizer_flag + ils_glideslope_flag, 0);
    }
    // The view settings are global and are put back for the tests that follow.
    game_view_settings.darkness = 0;
    game_view_settings.view_type = VIEW_TYPE_NORMAL;
}

// A failed HUD is dark for good or blinks with periods of 400-1199 ticks;
// both happen over a range of random states.
TEST_F(HudFrame, FailedHudDarkOrBlinking)
{
    // For each of 40 seeds the flicker restarts from NONE, with the HUD shown and the next blink
    // due at once, and runs for 20000 ticks.
    failure_flags[FAILURE_HUD_BYTE] |= FAILURE_HUD_BIT;
    std::set<int32_t> states;
    for (uint32_t seed = 0; seed < 40; seed++) {
        random_srand(seed);
        hud_flicker_state = HUD_FLICKER_NONE;
        hud_blink_on = 1;
        hud_blink_next = 0;
        int32_t last_toggle = -1, state = -1;
        int8_t shown = hud_blink_on;
        for (game_time = 0; game_time < 20000; game_time++) {
            hud_flicker();
            // The state picked on the first tick must hold for the whole run.
            if (state < 0)
                state = hud_flicker_state;
            ASSERT_EQ(hud_flicker_state, state) << "a failure picks once";
            // A change of hud_blink_on is a toggle, and the gap between consecutive toggles must
            // be 400 to 1199 ticks. The first toggle has nothing before it, so only its time is
            // recorded.
            if (hud_blink_on != shown) {
                if (last_toggle >= 0) {
                    EXPECT_GE(game_time - last_toggle, 400);
                    EXPECT_LE(game_time - last_toggle, 1199);
                }
                last_toggle = game_time;
                shown = hud_blink_on;
            }
        }
        states.insert(state);
        // A blinking HUD must have toggled at least once in the 20000 ticks.
        if (state == HUD_FLICKER_BLINK)
            EXPECT_GE(last_toggle, 0);
    }
    // Both outcomes must occur across the seeds, and no third one.
    EXPECT_EQ(states, (std::set<int32_t>{HUD_FLICKER_DARK, HUD_FLICKER_BLINK}));
}

// An electrical failure flickers its first 10 s and from 10 minutes on.
TEST_F(HudFrame, ElectricalFailureWindows)
{
    // With both failure times at 1000, game_time = 1000 + since counts the ticks since the
    // failure. The first 10 s are ticks 0-1999, so 200 ticks a second, and 10 minutes is 120000
    // ticks: from 120001 on the window opens again.
    failure_flags[FAILURE_ELECTRIC_BYTE] |= FAILURE_ELECTRIC_BIT;
    electric_fail_time[0] = electric_fail_time[1] = 1000;
    struct {
        int32_t since;
        bool open;
    } cases[] = {{0, true}, {1999, true}, {2000, false}, {120000, false}, {120001, true}};
    // In an open window at least one of 20 seeds must flicker. In a closed one none may, and the
    // HUD stays shown.
    for (const auto &c : cases) {
        int dark_or_blink = 0;
        for (uint32_t seed = 0; seed < 20; seed++) {
            random_srand(seed);
            hud_flicker_state = HUD_FLICKER_NONE;
            hud_blink_on = 1;
            game_time = 1000 + c.since;
            hud_flicker();
            dark_or_blink += hud_flicker_state != HUD_FLICKER_NONE;
            if (!c.open) {
                EXPECT_EQ(hud_flicker_state, HUD_FLICKER_NONE) << c.since;
                EXPECT_EQ(hud_blink_on, 1) << c.since;
            }
        }
        EXPECT_EQ(dark_or_blink > 0, c.open) << c.since;
    }
}

// A repair in flight clears the failure bits: the HUD shows again at once.
TEST_F(HudFrame, RepairedHudShows)
{
    failure_flags[FAILURE_HUD_BYTE] |= FAILURE_HUD_BIT;
    hud_flicker_state = HUD_FLICKER_DARK;
    hud_blink_on = 0;
    game_time = 5000;
    // While the bit is set, the dark state is kept.
    hud_flicker();
    EXPECT_NE(hud_flicker_state, HUD_FLICKER_NONE);
    // Clearing the bit and calling hud_flicker once more must return the state to NONE and show
    // the HUD.
    failure_flags[FAILURE_HUD_BYTE] = 0;
    hud_flicker();
    EXPECT_EQ(hud_flicker_state, HUD_FLICKER_NONE);
    EXPECT_EQ(hud_blink_on, 1);
}

// Each painter is called with hud_mode set to a mode it does not serve. The process must exit with
// code 10 and print a text matching the regex, where the escaped backslashes match the source path
// in the message.
TEST_F(HudFrame, SymbolsOutsideTheirModesAreFatal)
{
    hud_recording recording;
    struct {
        int32_t mode;
        void (*painter)();
        const char *message;
    } cases[] = {
        {HUD_MODE_COUNT, hud_draw_mode_name, "Unknown HUD mode\\. \\(\\\\source\\\\avionics\\\\hud:[0-9]+\\)"},
        {HUD_NAV, hud_draw_missile_reticle,
         "None-missile hud mode attempting to use missile reticle \\(\\\\source\\\\avionics\\\\hudtarg:[0-9]+\\)"},
        {HUD_EEGS, hud_draw_range_scale, "None-missile hud mode attempting to use missile range scale"},
        {HUD_CCIP, hud_draw_time_to_impact, "Unknown missile type for time to impact"},
        {HUD_ILS, [] { hud_scale_range(); }, "Unknown missile type for radar range"},
        {HUD_SRM, hud_draw_bomb_steering, "Non-bomb hud mode using bomb steering line! \\(\\\\source\\\\avionics\\\\hudtarg"},
    };
    for (const auto &c : cases) {
        hud_mode = c.mode;
        // EXPECT_EXIT runs the painter in a child process, so the exit does not end the test run,
        // and the child still sees the hud_mode set just before.
        EXPECT_EXIT(c.painter(), ExitedWithCode(10), c.message);
    }
}
