// Golden frames of the views over the sample world (Korea), headless on the
// 3D board: every view but the unused 12, with a faked aircraft, a watched
// drone_object, a followed round and a designated target; and the cockpit view
// with its live instruments, centred, over each side, up and down. Each
// frame is rendered twice and must come out the same bytes; it is kept as
// block means (tests/source/cockpit_frames/golden/, Z44_UPDATE_GOLDEN=1
// writes them; Z44_FRAMES_DIR=folder also writes the whole frames as PNG).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fragment.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxsmoke.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/maths/random.h"
#include "platform/board/glide.h"
#include "platform/board/board.h"
#include "platform/image/png_read.h"
#include "platform/image/png_write.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/instrum.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/drone/userdr.h"
#include "source/drone/userdr_p.h"
#include "source/initgame.h"
#include "source/keypoll.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/weapons/rounds.h"
#include "tools/terrainshot/golden.h"

namespace {

constexpr const char *FOLDER = "tests/source/cockpit_frames";
constexpr int32_t FEET = 256;

obj_position aircraft, drone_place;
obj_instance drone_object;
weapon_round round_fake;

// The aircraft climbing gently north-east over the hills at 1,200 ft; a
// drone_object 2,000 ft ahead and to the right; a round ahead of the nose.
void place_the_world()
{
    aircraft = {0x6000000, 0x6000000, 1200 * FEET, {}};
    matrix_from_angles(0x20000000, 0x02000000, 0, &aircraft.matrix);
    player_position = &aircraft;
    player_object = nullptr;
    drone_place = {0x6000000 + 1600 * FEET, 0x6000000 + 1200 * FEET, 1300 * FEET, {}};
    matrix_from_angles(0x30000000, 0, 0, &drone_place.matrix);
    drone_object = {};
    drone_object.position = &drone_place;
    round_fake = {};
    round_fake.type = 1;
    round_fake.position = {0x6000000 + 300 * FEET, 0x6000000 + 300 * FEET, 1190 * FEET, aircraft.matrix};
    designated_target = {};
    designated_target.kind = TARGET_MOBILE;
    designated_target.object = &drone_object;
    // The flight's view settings: full terrain detail, six tiles, daylight.
    game_view_settings = view3d_default_settings;
    game_view_settings.terrain_detail = 3;
    game_view_settings.visual_range = 6;
    game_view_settings.flags = 0;
}

// The instruments' inputs of the cockpit frames.
void sample_cockpit_data()
{
    cockpit_data = {};
    cockpit_data.heading = 0x20000000;
    cockpit_data.pitch = 0x02000000;
    cockpit_data.altitude = 1200 * FEET;
    cockpit_data.height_above_ground = 900 * FEET;
    cockpit_data.climb_rate = 500 * FEET;
    cockpit_data.angle_of_attack = 5 * 11930465;
    cockpit_data.airspeed = cockpit_data.equivalent_airspeed = 350;
    cockpit_data.mach = 0.55;
    cockpit_data.reheat = 40;
    cockpit_data.engine = 85;
    cockpit_data.engine_temperature = 750;
    cockpit_data.internal_fuel = 5200;
    cockpit_data.external_fuel = 2100;
    cockpit_data.fuel_flow = 4300;
    cockpit_data.waypoint_bearing = 0x30000000;
    cockpit_data.waypoint_range = 24 * 1555456;
    cockpit_warnings = COCKPIT_LAMP_CAUTION | COCKPIT_LAMP_AIRBRAKE;
    time_accel = 4;
}

class CockpitFrames : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test_enter_temp_dir();
        terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
        // One terrain picture leaves the view settings, the viewport and the
        // depth range of a full-detail frame for the views to render with.
        terrainshot_render({"settings", 0, 0, 1000, 0, 0}, terrainshot_view{});
        screen = screen_create(640, 480);
        screen_select(screen);
        place_the_world();
        view_init();
        vcockpit_init();
        cockpit_load();
        instruments_reset();
    }
    static void TearDownTestSuite()
    {
        view_shutdown();
        vcockpit_shutdown();
        screen_free(screen);
        terrainshot_close();
    }
    static screen_record *screen;

    // One frame of the current view, as the frame loop draws it: the
    // camera and the world, the panel's instruments, the cockpit over it
    // and the badge.
    static std::vector<uint32_t> frame()
    {
        random_seed = 1;
        grBufferClear(terrainshot_haze() << 8, 0, 0xFFFF);
        gfx_glide_mode = 1;
        view_update_camera();
        if (view_mode == VIEW_COCKPIT) {
            screen_select(vcockpit_screen);
            cockpit_refresh();
            instrument_panel_first();
            instrument_panel_second();
            screen_select(screen);
        }
        vcockpit_draw();
        GrLfbInfo_t info;
        if (grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                      &info)) {
            lfb_pixels = static_cast<uint8_t *>(info.lfbPtr);
            lfb_stride = info.strideInBytes;
            time_accel_badge();
            grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        }
        view_run_pending_change();
        return terrainshot_pixels();
    }

    // The picture the window shows: the board's front buffer through the
    // gamma and the picture level of the fades.
    static std::vector<uint32_t> shown()
    {
        EXPECT_TRUE(board_dump_png("shown.png"));
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(png_read_xrgb("shown.png", pixels, w, h));
        EXPECT_EQ(w, GOLDEN_W);
        EXPECT_EQ(h, GOLDEN_H);
        return pixels;
    }

    // The mean of all channels of a picture.
    static double brightness(const std::vector<uint32_t> &pixels)
    {
        double sum = 0;
        for (uint32_t p : pixels)
            sum += (p >> 16 & 255) + (p >> 8 & 255) + (p & 255);
        return sum / (3.0 * (double)pixels.size());
    }

    static void expect_golden(const std::string &name, const std::vector<uint32_t> &pixels)
    {
        compare_with_golden(name, block_means(pixels), FOLDER);
        if (const char *dir = std::getenv("Z44_FRAMES_DIR"))
            png_write_xrgb((std::string(dir) + "/" + name + ".png").c_str(), pixels.data(), GOLDEN_W, GOLDEN_H,
                           GOLDEN_W);
    }

    // The frame from its set-up, twice over.
    static void expect_frame(const std::string &name, const std::function<void()> &setup)
    {
        setup();
        const std::vector<uint32_t> first = frame();
        setup();
        const std::vector<uint32_t> second = frame();
        ASSERT_EQ(first.size(), (size_t)GOLDEN_W * GOLDEN_H);
        // The pixels that differ and the box round them, for the message.
        int differ = 0, x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
        for (int i = 0; i < (int)first.size(); i++)
            if (first[i] != second[i]) {
                differ++;
                x1 = std::min(x1, i % GOLDEN_W);
                x2 = std::max(x2, i % GOLDEN_W);
                y1 = std::min(y1, i / GOLDEN_W);
                y2 = std::max(y2, i / GOLDEN_W);
            }
        EXPECT_EQ(differ, 0) << name << ": the same frame twice gives other pixels " << x1 << "," << y1 << " " << x2
                             << "," << y2;
        compare_with_golden(name, block_means(first), FOLDER);
        if (const char *dir = std::getenv("Z44_FRAMES_DIR"))
            png_write_xrgb((std::string(dir) + "/" + name + ".png").c_str(), first.data(), GOLDEN_W, GOLDEN_H,
                           GOLDEN_W);
    }
};
screen_record *CockpitFrames::screen;
} // namespace

TEST_F(CockpitFrames, EveryView)
{
    struct {
        int32_t mode;
        const char *name;
    } views[] = {
        {VIEW_CHASE, "chase"},        {VIEW_OBJECT, "object"},       {VIEW_FREE, "free"},
        {VIEW_PARKED, "parked"},      {VIEW_WEAPON, "weapon"},       {VIEW_TARGET_LOOK, "target-look"},
        {VIEW_FLYBY, "flyby"},        {VIEW_EJECT, "eject"},         {VIEW_FIXED, "fixed"},
        {VIEW_TARGET, "target"},      {VIEW_CRASH, "crash"},         {VIEW_SHOULDER_RIGHT, "shoulder-right"},
        {VIEW_SHOULDER_LEFT, "shoulder-left"},
    };
    sample_cockpit_data();
    for (const auto &v : views) {
        SCOPED_TRACE(v.name);
        expect_frame(std::string("view-") + v.name, [&] {
            place_the_world();
            random_seed = 1;
            explosion_init();
            fragment_init();
            view_init();
            view_set_watched_object(&drone_object);
            view_set_followed_weapon(&round_fake);
            game_time = 1000;
            frame_time_set(2); // 1/100 s
            ASSERT_EQ(view_set_mode(VIEW_COCKPIT), 1);
            ASSERT_EQ(view_set_mode(v.mode), 1);
            view_state.shoulder_shift = 1; // as if pressed with Shift: the shoulder views stay
        });
    }
}

TEST_F(CockpitFrames, CockpitFaces)
{
    struct {
        const char *name;
        int32_t x, y;
    } faces[] = {
        {"centre", 0, -117 + 117}, {"left", -600, 61}, {"far-left", -900, 61}, {"right", 600, 61},
        {"far-right", 900, 61},    {"up", 0, -640},     {"down", 0, 100},
    };
    for (const auto &f : faces) {
        SCOPED_TRACE(f.name);
        expect_frame(std::string("cockpit-") + f.name, [&] {
            place_the_world();
            view_init();
            ASSERT_EQ(view_set_mode(VIEW_COCKPIT), 1);
            sample_cockpit_data();
            vcockpit.pan_x = f.x;
            vcockpit.pan_y = f.y;
            vcockpit.redraw = 1;
        });
    }
}

// The cockpit with the gear down on the approach: the player's own jet, its
// legs and doors lowered, stands in the world round the pilot's eye, and
// none of it is drawn across the windscreen and the head-up display's glass;
// the three gear lights burn.
TEST_F(CockpitFrames, TheCockpitWithTheGearDown)
{
    const int32_t saved_gear = gear_state, saved_doors = gear_door_pos, saved_legs = gear_leg_pos;
    obj_instance own{};
    expect_frame("cockpit-gear-down", [&] {
        place_the_world();
        aircraft.altitude = terrain_height(aircraft.x, aircraft.z) + 300 * FEET;
        gear_state = GEAR_DOWN;
        gear_door_pos = gear_leg_pos = GEAR_TRAVEL;
        if (own.shape == 0) {
            int32_t parts[USERDR_PART_LIST_SIZE];
            userdr_build_part_list(parts);
            const obj3d_part_list list = {parts, USERDR_PART_LIST_SIZE};
            obj3d_build_instance(USERDR_SHAPE, &own, &aircraft, &list);
            own.shape = USERDR_SHAPE;
            own.position = &aircraft;
            userdr_turn_gear_parts(&own);
            mobobj_insert(&own);
        }
        player_object = &own;
        view_init();
        ASSERT_EQ(view_set_mode(VIEW_COCKPIT), 1);
        sample_cockpit_data();
        for (int32_t &lit : cockpit_data.gear_lights)
            lit = 1;
        vcockpit.pan_x = 0;
        vcockpit.pan_y = 0;
        vcockpit.redraw = 1;
    });
    mobobj_remove(&own);
    player_object = nullptr;
    obj3d_free_instance(&own);
    gear_state = saved_gear;
    gear_door_pos = saved_doors;
    gear_leg_pos = saved_legs;
    view_init();
}

// The crash's fire: the ground blast of a crash on the ground ages a picture
// a frame through its 32 pictures, so at 15 frames a second (13 ticks) it
// still burns 1 s after the impact, its dome of fire under the earth and
// dust it throws up (the frame's seed picks that set), with the fragments
// thrown round the wreck.
TEST_F(CockpitFrames, TheCrashBurnsAtOneSecond)
{
    place_the_world();
    time_accel = 1;
    aircraft.altitude = terrain_height(aircraft.x, aircraft.z);
    int32_t parts[USERDR_PART_LIST_SIZE];
    userdr_build_part_list(parts);
    const obj3d_part_list list = {parts, USERDR_PART_LIST_SIZE};
    obj_instance wreck{};
    obj3d_build_instance(USERDR_SHAPE, &wreck, &aircraft, &list);
    wreck.shape = USERDR_SHAPE;
    wreck.position = &aircraft;
    player_object = &wreck;
    explosion_init();
    smoke_init();
    fragment_init();
    view_init();
    game_time = 1000;
    constexpr int32_t FRAME_TICKS = 13;
    frame_time_set(FRAME_TICKS);
    random_seed = 5;
    ASSERT_EQ(view_set_mode(VIEW_COCKPIT), 1);
    ASSERT_EQ(view_set_mode(VIEW_CRASH), 1);
    std::vector<uint32_t> picture;
    for (int32_t ticks = 0; ticks < 200; ticks += FRAME_TICKS) {
        world3d_tick_effects(frame_dt_fixed);
        picture = frame();
    }
    const explosion_record &blast = explosion_ring.slots[0];
    EXPECT_EQ(blast.type, EXPLOSION_GROUND);
    EXPECT_LT(blast.frame, 16) << "the fire dome burns for the blast's first 16 pictures";
    expect_golden("crash-fire-1s", picture);
    player_object = nullptr;
    obj3d_free_instance(&wreck);
    explosion_init();
    smoke_init();
    fragment_init();
    view_init();
}

// The crash on the ground (mode 11): the aircraft, shape 606 with its parts,
// breaks into fragments in an explosion and the camera circles the point.
// After 1 s the wreck burns in full light; after 3 s the fade to black has
// reached half, and the board's picture as shown is half as bright as the
// frame drawn.
TEST_F(CockpitFrames, TheCrashSequenceAtOneAndThreeSeconds)
{
    place_the_world();
    time_accel = 1;
    aircraft.altitude = terrain_height(aircraft.x, aircraft.z);
    int32_t parts[USERDR_PART_LIST_SIZE];
    userdr_build_part_list(parts);
    const obj3d_part_list list = {parts, USERDR_PART_LIST_SIZE};
    obj_instance wreck{};
    obj3d_build_instance(USERDR_SHAPE, &wreck, &aircraft, &list);
    wreck.shape = USERDR_SHAPE;
    wreck.position = &aircraft;
    player_object = &wreck;
    explosion_init();
    smoke_init();
    fragment_init();
    view_init();
    game_time = 1000;
    frame_time_set(4); // 1/50 s
    random_seed = 5;
    ASSERT_EQ(view_set_mode(VIEW_COCKPIT), 1);
    ASSERT_EQ(view_set_mode(VIEW_CRASH), 1);
    constexpr int FRAMES_PER_SECOND = 50;
    int frames = 0;
    for (int seconds : {1, 3}) {
        for (; frames < seconds * FRAMES_PER_SECOND; frames++) {
            world3d_tick_effects(frame_dt_fixed);
            frame();
            palette_update();
        }
        grBufferSwap(1);
        const std::vector<uint32_t> picture = shown();
        // The same frame without the fade (the next frame sets it again).
        const int32_t level = view_crash_fade->level;
        palette_effect_set_level(view_crash_fade, 0, 1);
        const double ratio = brightness(picture) / brightness(shown());
        palette_effect_set_level(view_crash_fade, level, 1);
        EXPECT_NEAR(ratio, seconds == 1 ? 1.0 : 0.5, 0.01) << seconds << " s";
        expect_golden("crash-" + std::to_string(seconds) + "s", picture);
    }
    palette_effect_set_level(view_crash_fade, 0, 1);
    player_object = nullptr;
    obj3d_free_instance(&wreck);
    explosion_init();
    smoke_init();
    fragment_init();
    view_init();
}

// The pause at its darkest: the fade the pause key sets after its 51 steps
// darkens the board's picture to half.
TEST_F(CockpitFrames, ThePauseAtHalfDarkness)
{
    place_the_world();
    time_accel = 1;
    view_init();
    game_time = 1000;
    frame_time_set(4); // 1/50 s
    ASSERT_EQ(view_set_mode(VIEW_CHASE), 1);
    frame();
    grBufferSwap(1);
    const std::vector<uint32_t> full = shown();
    palette_effect *fade = palette_effect_new(0, 0, 0, 256, 0, 0, 0, 0);
    palette_effect_set_level(fade, pause_fade_level(PAUSE_DARKEN_STEPS - 1), 1);
    const std::vector<uint32_t> picture = shown();
    palette_effect_set_level(fade, 0, 1);
    palette_effect_free(fade);
    palette_update();
    EXPECT_NEAR(brightness(picture) / brightness(full), 0.5, 0.01);
    expect_golden("pause-half", picture);
}
