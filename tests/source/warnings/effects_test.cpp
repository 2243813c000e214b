// G effects and hypoxia, the head look angles, the display keys and the
// frame statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "library/graphics/palette.h"
#include "library/maths/random.h"
#include "library/system/key.h"
#include "source/avionics/gforce.h"
#include "source/avionics/view.h"
#include "source/avionics/viewlook.h"
#include "source/dispkeys.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/menus/menus.h"
#include "source/models/models.h"
#include "source/radar/nightvis.h"
#include "source/weapons/damage.h"
#include "source/weapons/rounds.h"
#include "warnings_fixture.h"

namespace {

// ---- G effects ----

struct GEffects : testing::Test {
    // Resets the shared flight state and the G state, then fixes 0.05 s frames at normal speed, so
    // frames() turns seconds into whole frame counts: 1.0 s is 20 updates.
    void SetUp() override
    {
        warnings_start();
        gforce_init();
        frame_dt = 0.05;
        time_accel = 1;
    }
    // Feeds a constant G load through slot 10 of cockpit_flight_data and runs one gforce_update
    // per frame. lround is used instead of truncation, so a quotient landing a hair under a whole
    // number still gives that number of frames.
    static void frames(double g, double seconds)
    {
        cockpit_flight_data[10] = g;
        for (int32_t n = 0; n < (int32_t)std::lround(seconds / frame_dt); n++)
            gforce_update();
    }
    // Read the current level of each fade; tests compare these with gforce_fade_level of a
    // fraction.
    static int32_t blackout_level() { return gforce_state.blackout_fade->level; }
    static int32_t redout_level() { return gforce_state.redout_fade->level; }
};

// The blackout value starts at -0.6 and rises about 0.1 a second at 9 G, so it reaches 0 near 6 s.
// The fade level stays 0 while the value is below 0 and turns on just after.
TEST_F(GEffects, SteadyNineGDarkensAfterSixSeconds)
{
    frames(9.0, 1.0);
    EXPECT_NEAR(gforce_state.blackout, -0.5, 1e-3) << "0.1 a second at 9 G";
    frames(9.0, 4.9);
    EXPECT_EQ(blackout_level(), 0) << "not dark yet at 5.9 s";
    frames(9.0, 0.2);
    EXPECT_GT(blackout_level(), 0) << "darkening from about 6 s";
    // It builds to 1.4 at most, and the fade stops at 0.95.
    frames(9.0, 30.0);
    EXPECT_NEAR(gforce_state.blackout, 1.4, 0.01);
    EXPECT_EQ(blackout_level(), gforce_fade_level(0.95));
    EXPECT_EQ(redout_level(), 0);
}

// At 7 G the value gains only 1.001/90, about 0.011 a second. After 10 s it is about -0.489, still
// below 0, so there is no fade.
TEST_F(GEffects, SevenGTakesMuchLonger)
{
    frames(7.0, 10.0);
    EXPECT_NEAR(gforce_state.blackout, -0.6 + 10.0 * 1.001 / 90.0, 1e-3);
    EXPECT_EQ(blackout_level(), 0);
}

// Eight seconds at 9 G leaves the value near 0.2, and a single 1 G frame must already pull it
// below that. A minute at 1 G must land it exactly on GFORCE_REST_LEVEL rather than close to it.
TEST_F(GEffects, RecoveryRedOutAndTheSwitch)
{
    frames(9.0, 8.0);
    frames(1.0, 0.05);
    EXPECT_LT(gforce_state.blackout, 0.2);
    frames(1.0, 60.0);
    EXPECT_FLOAT_EQ(gforce_state.blackout, GFORCE_REST_LEVEL) << "a large step back puts it at rest";
    // Negative G drives redout instead: 2 s at -3 G expects -0.6 + 2 × 1.001/40, about -0.55, and
    // 30 s more brings the red fade on.
    frames(-3.0, 2.0);
    EXPECT_NEAR(gforce_state.redout, -0.6 + 2.0 * 1.001 / 40.0, 1e-3);
    frames(-3.0, 30.0);
    EXPECT_GT(redout_level(), 0);
    // Alt+8: G has no effect; hypoxia still darkens.
    gforce_toggle_key(GFORCE_KEY, nullptr);
    frames(9.0, 10.0);
    EXPECT_FLOAT_EQ(gforce_state.blackout, GFORCE_REST_LEVEL);
    EXPECT_FLOAT_EQ(gforce_state.redout, GFORCE_REST_LEVEL);
    EXPECT_EQ(redout_level(), 0);
    // With G effects switched off, bit 0x04 of failure_flags[3] set, and the aircraft at 22,000 ft
    // (3072000 is 12,000 ft and each 256000 adds 1,000 ft), hypoxia must still build and darken
    // the blackout fade by itself.
    failure_flags[3] = 0x04;
    test_player.altitude = 3072000 + 10 * 256000;
    frames(9.0, 60.0);
    EXPECT_GT(gforce_state.hypoxia, 0.0f);
    EXPECT_GT(blackout_level(), 0);
}

// At time_accel 8, half a second of frames counts as 4 s of build: -0.6 + 4 × 9.001/90, about
// -0.2.
TEST_F(GEffects, AccelerationEightBuildsEightTimesAsFast)
{
    time_accel = 8;
    frames(9.0, 0.5);
    EXPECT_NEAR(gforce_state.blackout, -0.6 + 8 * 0.5 * 9.001 / 90.0, 1e-3);
}

// After 2 s at 9 G, a second each of NaN and infinite load must leave both values exactly as they
// were, so a bad reading neither moves nor poisons them.
TEST_F(GEffects, AGLoadThatIsNotANumberLeavesTheLevels)
{
    frames(9.0, 2.0);
    const float b = gforce_state.blackout, r = gforce_state.redout;
    frames(std::numeric_limits<double>::quiet_NaN(), 1.0);
    frames(std::numeric_limits<double>::infinity(), 1.0);
    EXPECT_EQ(gforce_state.blackout, b);
    EXPECT_EQ(gforce_state.redout, r);
}

// Reseeding to the same value before gforce_update makes its random_rand draw equal to the one
// taken here. That lets the test predict the onset as game_time 1000 + 24000 + draw; the bounds
// below expect the draw to lie in 0..32767.
TEST_F(GEffects, HypoxiaOnsetAndLevels)
{
    random_seed = 12345;
    uint32_t seed = random_seed;
    random_seed = seed;
    const int32_t draw = random_rand();
    random_seed = seed;
    game_time = 1000;
    failure_flags[3] = 0x10; // pressure loss
    gforce_update();
    const int32_t onset = 1000 + 24000 + draw;
    EXPECT_EQ(gforce_state.onset_time, onset);
    EXPECT_GE(onset - 1000, 24000);
    EXPECT_LE(onset - 1000, 56767);
    // At game_time equal to the onset nothing happens; the 0x04 bit appears one tick later, so the
    // onset must be strictly passed.
    game_time = onset;
    gforce_update();
    EXPECT_EQ(failure_flags[3] & 0x04, 0) << "not before the onset has passed";
    game_time = onset + 1;
    gforce_update();
    EXPECT_NE(failure_flags[3] & 0x04, 0);
    // 30,000 ft: 18 thousand feet above 12,000: 0.05 x 324 / 9720 a frame,
    // held at 1.6; below 12,000 ft it falls back to 0.
    test_player.altitude = 3072000 + 18 * 256000;
    gforce_update();
    EXPECT_NEAR(gforce_state.hypoxia, 0.05 * 324 / 9720, 1e-6);
    // 2000 s is 40000 frames. At about 0.00167 a frame the 1.6 limit is reached in about 960
    // frames, so the value must be held at the limit from then on.
    frames(1.0, 2000.0);
    EXPECT_FLOAT_EQ(gforce_state.hypoxia, GFORCE_HYPOXIA_LIMIT);
    test_player.altitude = 3072000;
    frames(1.0, 10.0);
    EXPECT_FLOAT_EQ(gforce_state.hypoxia, GFORCE_HYPOXIA_LIMIT) << "exactly 12,000 ft: no change";
    // At altitude 0 the value falls, and 2000 s is long enough for it to reach 0 and stop there
    // rather than go negative.
    test_player.altitude = 0;
    frames(1.0, 2000.0);
    EXPECT_FLOAT_EQ(gforce_state.hypoxia, 0.0f);
    // The pressure loss cleared: the onset is forgotten.
    failure_flags[3] = 0;
    gforce_update();
    EXPECT_EQ(gforce_state.onset_set, 0);
}

// The level is a fraction of 2^31, so 0.5 gives 0x40000000. Large inputs such as 5 and infinity
// are held at 0.999 × 2^31, while negatives and NaN give 0.
TEST(GForceFade, LevelLimits)
{
    EXPECT_EQ(gforce_fade_level(-1.0), 0);
    EXPECT_EQ(gforce_fade_level(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(gforce_fade_level(0.5), 0x40000000);
    EXPECT_EQ(gforce_fade_level(5.0), (int32_t)(0.999 * 2147483648.0));
    EXPECT_EQ(gforce_fade_level(std::numeric_limits<double>::infinity()), (int32_t)(0.999 * 2147483648.0));
}

// ---- Head look ----

TEST(HeadLook, LimitsByView)
{
    struct look_case {
        int32_t view;
        int32_t limit; // 0: not limited
    };
    // For each view the external look is pushed to the int32 extremes. The free and parked views
    // clamp pan and tilt to one symmetric limit each, and the chase view keeps the extremes.
    for (const look_case &c : {look_case{VIEW_FREE, VIEWLOOK_FREE_LIMIT}, look_case{VIEW_PARKED, 0x20000000},
                               look_case{VIEW_CHASE, 0}}) {
        // A reset per case, so no case starts from the previous case's clamped values.
        warnings_start();
        view_mode = c.view;
        viewlook_set_external(INT32_MAX, INT32_MIN);
        EXPECT_EQ(viewlook_state.external_pan, c.limit ? c.limit : INT32_MAX) << c.view;
        EXPECT_EQ(viewlook_state.external_tilt, c.limit ? -c.limit : INT32_MIN) << c.view;
    }
    // The cockpit look clamps its two axes differently: pan to -0x40000000, and tilt up to
    // 0x20000000.
    viewlook_set_cockpit(INT32_MIN, INT32_MAX);
    int32_t pan, tilt;
    viewlook_get_cockpit(&pan, &tilt);
    EXPECT_EQ(pan, -0x40000000);
    EXPECT_EQ(tilt, 0x20000000);
}

// frame_dt_fixed counts 0x80000000 per second (0x40000000 is half), so half a second of Alt with
// the right key turns the free camera by 0x20000000. That turn also clears the target lock exactly
// once.
TEST(HeadLook, AltF1TurnsTheFreeCameraAndDropsTheTarget)
{
    warnings_start();
    viewlook_state = {};
    view_mode = VIEW_FREE;
    fake.keys_down[SCAN_ALT] = true;
    fake.keys_down[0x3e] = true; // F4: right
    frame_dt_fixed = 0x40000000; // half a second
    viewlook_update();
    EXPECT_EQ(viewlook_state.external_pan, 0x20000000) << "a quarter turn a second";
    EXPECT_EQ(calls_of("target_lock_clear"), 1);
    // In the cockpit view the cockpit pan turns, the target stays and the
    // external pair returns to 0; without Alt nothing turns.
    view_mode = VIEW_COCKPIT;
    // Same frame length with Alt still held, now in the cockpit view: cockpit_pan gains 0x20000000
    // and the target_lock_clear count stays at 1.
    viewlook_update();
    EXPECT_EQ(viewlook_state.cockpit_pan, 0x20000000);
    EXPECT_EQ(viewlook_state.external_pan, 0);
    EXPECT_EQ(calls_of("target_lock_clear"), 1);
    fake.keys_down[SCAN_ALT] = false;
    viewlook_update();
    EXPECT_EQ(viewlook_state.cockpit_pan, 0x20000000);
    // Four more half-second turns would take the pan to 0xA0000000, past INT32_MAX; the test
    // expects it stopped at VIEWLOOK_PAN_LIMIT instead.
    for (int32_t n = 0; n < 4; n++) {
        fake.keys_down[SCAN_ALT] = true;
        viewlook_update();
    }
    EXPECT_EQ(viewlook_state.cockpit_pan, VIEWLOOK_PAN_LIMIT);
}

// ---- Display keys ----

struct display_case {
    const char *name;
    int32_t code;
    bool viewkey;
    view_settings before;
    int32_t want_range, want_flags, want_textures, want_detail, want_far;
};

TEST(DisplayKeys, ChangeTheViewSettings)
{
    // Settings: range, flags, textures, detail, object range.
    auto settings = [](int32_t range, int32_t flags, int32_t textures, int32_t detail, int32_t far) {
        view_settings v{};
        v.visual_range = range;
        v.flags = flags;
        v.object_level = textures;
        v.terrain_detail = detail;
        v.far_limit = far;
        return v;
    };
    // Alt+F2 cycles the texture level 0 → 3 → 2 → 0 and leaves 1 alone. Alt+F4 swaps far_limit
    // from 0x200000 to 0x400000 and puts any other value to 0x200000. The shadow keys toggle flag
    // 8 and the cloud keys toggle flag 2.
    const display_case cases[] = {
        {"Shift+Alt+1", 0x5002, false, settings(7, 0, 0, 0, 0), 1, 0, 0, 0, 0},
        {"Shift+Alt+6", 0x5007, false, settings(7, 0, 0, 0, 0), 6, 0, 0, 0, 0},
        {"Shift+Alt+7 past the limit", 0x5008, false, settings(7, 0, 0, 0, 0), 11, 0, 0, 0, 0},
        {"Shift+Alt+8 clouds", 0x5009, false, settings(7, 2, 0, 0, 0), 7, 0, 0, 0, 0},
        {"Shift+Alt+9 textures", 0x500a, false, settings(7, 0, 1, 0, 0), 7, 0, 3, 0, 0},
        {"Shift+Alt+0 textures", 0x500b, false, settings(7, 0, 2, 0, 0), 7, 0, 3, 0, 0},
        {"Shift+Alt+9 beyond 3 stays", 0x500a, false, settings(7, 0, 9, 0, 0), 7, 0, 9, 0, 0},
        {"Shift+Alt+F1", 0x503b, false, settings(7, 0, 0, 3, 0), 7, 0, 0, 0, 0},
        {"Shift+Alt+F2", 0x503c, false, settings(7, 0, 0, 3, 0), 7, 0, 0, 1, 0},
        {"Shift+Alt+F3 from 2", 0x503d, false, settings(7, 0, 0, 2, 0), 7, 0, 0, 3, 0},
        {"Shift+Alt+F3 from 0", 0x503d, false, settings(7, 0, 0, 0, 0), 7, 0, 0, 2, 0},
        {"Shift+Alt+F3 beyond 3 stays", 0x503d, false, settings(7, 0, 0, -4, 0), 7, 0, 0, -4, 0},
        {"Shift+Alt+F4 shadows", 0x503e, false, settings(7, 0, 0, 0, 0), 7, 8, 0, 0, 0},
        {"Alt+1", 0x1002, true, settings(7, 0, 0, 0, 0), 4, 0, 0, 0, 0},
        {"Alt+7", 0x1008, true, settings(7, 0, 0, 0, 0), 10, 0, 0, 0, 0},
        {"Alt+F1 shadows", 0x103b, true, settings(7, 8, 0, 0, 0), 7, 0, 0, 0, 0},
        {"Alt+F3 shadows", 0x103d, true, settings(7, 0, 0, 0, 0), 7, 8, 0, 0, 0},
        {"Alt+F2 0 to 3", 0x103c, true, settings(7, 0, 0, 0, 0), 7, 0, 3, 0, 0},
        {"Alt+F2 3 to 2", 0x103c, true, settings(7, 0, 3, 0, 0), 7, 0, 2, 0, 0},
        {"Alt+F2 2 to 0", 0x103c, true, settings(7, 0, 2, 0, 0), 7, 0, 0, 0, 0},
        {"Alt+F2 1 stays", 0x103c, true, settings(7, 0, 1, 0, 0), 7, 0, 1, 0, 0},
        {"Alt+F4 near to far", 0x103e, true, settings(7, 0, 0, 0, 0x200000), 7, 0, 0, 0, 0x400000},
        {"Alt+F4 other to near", 0x103e, true, settings(7, 0, 0, 0, 12345), 7, 0, 0, 0, 0x200000},
        {"Alt+F5 clouds", 0x103f, true, settings(7, 0, 0, 0, 0), 7, 2, 0, 0, 0},
    };
    // Every case resets the settings, the range limit, night vision and glide mode, so no case
    // sees what an earlier key left behind.
    for (const display_case &c : cases) {
        game_view_settings = c.before;
        max_visual_range = c.before.visual_range;
        night_vision_word = 0;
        gfx_glide_mode = 0;
        if (c.viewkey)
            viewkeys_handler(c.code, nullptr);
        else
            display_key_handler(c.code, nullptr);
        const view_settings &v = game_view_settings;
        EXPECT_EQ(v.visual_range, c.want_range) << c.name;
        // Only checked when the key changed the range, because the loop already set
        // max_visual_range to the starting range.
        if (c.want_range != c.before.visual_range) {
            EXPECT_EQ(max_visual_range, c.want_range) << c.name;
        }
        EXPECT_EQ(v.flags, c.want_flags) << c.name;
        EXPECT_EQ(v.object_level, c.want_textures) << c.name;
        EXPECT_EQ(v.terrain_detail, c.want_detail) << c.name;
        EXPECT_EQ(v.far_limit, c.want_far) << c.name;
    }
    // Alt+F2 at 3 under night vision stays 3; two Alt+F5 give the clouds back.
    game_view_settings.object_level = 3;
    night_vision_word = NIGHT_VISION_REQUESTED;
    viewkeys_handler(0x103c, nullptr);
    EXPECT_EQ(game_view_settings.object_level, 3);
    game_view_settings.flags = 2;
    viewkeys_handler(0x103f, nullptr);
    viewkeys_handler(0x103f, nullptr);
    EXPECT_EQ(game_view_settings.flags, 2);
}

TEST(DisplayKeys, WeaponSmoke)
{
    struct smoke_case {
        int32_t code, before, after;
    };
    // Code 0x1040 sets round_smoke_b to 600 only from 400, and to 400 from anything else. Code
    // 0x1041 steps round_smoke_count 1 → 2 → 3 → 1 and puts out-of-range values such as -7 back to
    // 1.
    for (const smoke_case &c : {smoke_case{0x1040, 600, 400}, smoke_case{0x1040, 700, 400}, smoke_case{0x1040, 400, 600},
                                smoke_case{0x1041, 1, 2}, smoke_case{0x1041, 2, 3}, smoke_case{0x1041, 3, 1},
                                smoke_case{0x1041, -7, 1}}) {
        // Binds a reference to the word each code changes, so one loop checks both.
        int32_t &word = c.code == 0x1040 ? round_smoke_b : round_smoke_count;
        word = c.before;
        viewkeys_handler(c.code, nullptr);
        EXPECT_EQ(word, c.after) << std::hex << c.code;
    }
}

// Key 0x21 with Alt switches the overlay on only at debug level 5 or above. The same key with Ctrl
// switches it off, and debug_watch_register leaves it off.
TEST(FramesOverlay, DebugPilotsSwitchItAndTheLineIsBounded)
{
    warnings_start();
    frames_overlay_on = 0;
    debug_level = 4;
    fake.keys_down[0x21] = true;
    fake.keys_down[SCAN_ALT] = true;
    debug_frames_overlay();
    EXPECT_EQ(frames_overlay_on, 0) << "below level 5 nothing shows";
    debug_level = 5;
    debug_frames_overlay();
    EXPECT_EQ(frames_overlay_on, 1);
    fake.keys_down[SCAN_ALT] = false;
    fake.keys_down[SCAN_CTRL] = true;
    debug_frames_overlay();
    EXPECT_EQ(frames_overlay_on, 0);
    debug_watch_register();
    EXPECT_EQ(frames_overlay_on, 0);

    // Extreme rates test the bound: with a 30-byte buffer the text is cut to 29 characters and
    // terminated at index 29, however long the numbers would print.
    frame_rate = 1e300;
    average_frame_rate = -1e-300;
    char text[40];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(debug_frames_text(text, 30), 29);
    EXPECT_EQ(text[29], '\0');
    // The full line prints the frame rate to one decimal and the average as a whole number, each
    // right-aligned in six characters.
    frame_rate = 12.5;
    average_frame_rate = 10;
    char line[128];
    debug_frames_text(line, sizeof line);
    EXPECT_STREQ(line, "FRAMES=  12.5 : AVERAGE=    10 : POLYGONS=0 : OBJECTS=0 : BEHIND=0");
}

} // namespace
