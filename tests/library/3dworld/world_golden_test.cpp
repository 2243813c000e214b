// Golden frames of the sample world (Korea) as the player meets it: the sky
// at noon, at dusk and at night, the cloud layer from above and from below,
// the features over an airfield, on the 3D board and on the 8-bit screen;
// and an explosion sequence on the board. Everything runs headless on the
// program's own clock (the effects are ticked, never timed).
//
// The stored pictures are golden/<name>.png beside this file; see
// golden/README.md for how to make them again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxsmoke.h"
#include "library/3dvisual/golden_fixture.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/world_fixture.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/palette.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "tools/datakit/zone_layout.h"

namespace {
constexpr int32_t FOOT = 256;
constexpr int W = 200, H = 150;
constexpr int32_t TICK = 10737418; // 1/200 s in 1.31
const char FOLDER[] = "tests/library/3dworld";

uint32_t degrees(double d) { return (uint32_t)(int32_t)std::llround(d * 4294967296.0 / 360.0); }

// A scene: where the camera is and how it looks, the sun (the moon at
// night), darkness and clouds.
struct scene {
    const char *name;
    double x_ft, z_ft, altitude_ft, heading, pitch;
    double sun_azimuth, sun_elevation;
    int32_t darkness;
    int32_t cloud_mode;
    int32_t flags; // VIEW_CLOUDS: the cloud deck is drawn (and hides the sun from below)
};

// Osan's runway runs east; the cameras stand west of it.
const zone_layout::airfield &osan() { return zone_layout::zones[zone_layout::KOREA].airfields[0]; }

const scene scenes[] = {
    {"noon", -18000, 0, 3000, 90, 10, -90, -35, 0, CLOUD_CLEAR, 0},
    {"dusk", -18000, 0, 3000, 90, 4, -90, -11, 0x1999999A, CLOUD_CLEAR, 0},
    {"night", -18000, 0, 3000, 90, 14, -80, -25, 0x70000000, CLOUD_CLEAR, 0},
    {"clouds-above", -30000, 0, 20000, 90, -12, -90, -50, 0, CLOUD_LAYER, VIEW_CLOUDS},
    {"clouds-below", -18000, 0, 4000, 90, 25, -90, -50, 0, CLOUD_LAYER, VIEW_CLOUDS},
    {"airfield", -9000, -600, 900, 90, -6, -90, -50, 0, CLOUD_CLEAR, 0},
};

class WorldGolden : public ::testing::Test {
protected:
    world3d_setup setup{};

    void SetUp() override
    {
        debug_init();
        test_enter_temp_dir();
        trig_init();
        use_sample_cd();
        shade_table_identity();
        random_srand(7);
        setup = test_world("korea.wz\\");
        game_world_setup = setup;
        world3d_load(&setup);
    }

    void place(const scene &s, camera3d &c)
    {
        view_settings v = view3d_default_settings;
        v.flags = s.flags;
        v.terrain_detail = 2;
        v.sun_azimuth = (int32_t)degrees(s.sun_azimuth);
        v.sun_elevation = (int32_t)degrees(s.sun_elevation);
        v.darkness = s.darkness;
        v.cloud_mode = s.cloud_mode;
        view3d_set_settings(&v);
        poly_set_depth_range(v.visual_range);
        c = camera3d{};
        c.x = (int32_t)std::lround((osan().centre.x + s.x_ft) * FOOT);
        c.z = (int32_t)std::lround((osan().centre.z + s.z_ft) * FOOT);
        c.altitude = (int32_t)std::lround(s.altitude_ft * FOOT);
        matrix_from_angles(degrees(s.heading), degrees(s.pitch), 0, &c.matrix);
    }

    // The viewport of the board's back buffer.
    static std::vector<uint32_t> board_picture() { return golden_board_picture(W, H); }

    // The 8-bit screen through the working palette.
    static std::vector<uint32_t> screen_picture(sentinel_screen &s)
    {
        std::vector<uint32_t> out;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                out.push_back(working_rgb(s.at(x, y)));
        return out;
    }
};

// The board opened by the game's set-up (its slots hold the sample
// textures and effect pictures) over a screen of the viewport's size.
struct world_board {
    sentinel_screen screen{W, H, 0};
    world_board()
    {
        glide_init();
        gfx_glide_mode = 1;
        golden_board_state();
        view3d_set_viewport(0, 0, W, H);
    }
    ~world_board()
    {
        gfx_glide_mode = 0;
        glide_shutdown();
    }
};

TEST_F(WorldGolden, TheSkyCloudsAndFeaturesOnTheBoard)
{
    world_board board;
    for (const scene &s : scenes) {
        camera3d c;
        place(s, c);
        grBufferClear(0, 0, 0xFFFF);
        world3d_render(&c);
        golden_expect(FOLDER, std::string("board-") + s.name, board_picture(), W, H, 0.01);
    }
}

TEST_F(WorldGolden, TheSkyCloudsAndFeaturesOnTheScreen)
{
    sentinel_screen screen(W, H, 0);
    view3d_set_viewport(0, 0, W, H);
    for (const scene &s : scenes) {
        camera3d c;
        place(s, c);
        screen.fill(0);
        world3d_render(&c);
        EXPECT_TRUE(screen.border_intact()) << s.name;
        golden_expect(FOLDER, std::string("screen-") + s.name, screen_picture(screen), W, H, 0.005);
    }
}

// A ground explosion on the runway, an air explosion above it and a smoke
// trail across, seen after 3, 12 and 24 ticks.
TEST_F(WorldGolden, AnExplosionSequenceOnTheBoard)
{
    world_board board;
    camera3d c;
    place(scenes[5], c);
    const int32_t x = (int32_t)(osan().centre.x * FOOT), z = (int32_t)(osan().centre.z * FOOT);
    const int32_t ground[3] = {x - 7500 * FOOT, z - 600 * FOOT, 0};
    const int32_t air[3] = {x - 7000 * FOOT, z - 350 * FOOT, 500 * FOOT};
    const int32_t from[3] = {x - 7800 * FOOT, z - 1000 * FOOT, 150 * FOOT};
    const int32_t to[3] = {x - 6500 * FOOT, z + 200 * FOOT, 450 * FOOT};
    random_srand(3);
    explosion_spawn(ground, 400 * FOOT);
    explosion_spawn_moving(air, 300 * FOOT, nullptr, 1);
    smoke_trail(from, to, 40 * FOOT, 600, 5);
    int32_t ticks = 0;
    for (int32_t at : {3, 12, 24}) {
        for (; ticks < at; ticks++)
            world3d_tick_effects(TICK);
        grBufferClear(0, 0, 0xFFFF);
        world3d_render(&c);
        golden_expect(FOLDER, "board-explosion-" + std::to_string(at), board_picture(), W, H, 0.01);
    }
}

} // namespace
