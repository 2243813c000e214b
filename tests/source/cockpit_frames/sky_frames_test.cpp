// Golden frames of the sky as the player meets it in every sample war zone:
// the settings a flight renders with from the game's defaults (clear
// weather, the clouds switch on), on the 3D board, from the end of the first airfield's runway a few feet over it
// and from 40,000 ft. Besides the stored pictures, two properties that the
// eye catches at once are checked on every frame: the sky above the horizon
// runs from the horizon's colour to the top of the gradient without a hard
// step, and from high up the ground under the horizon is the terrain, not
// one flat colour.
//
// The stored pictures are golden/<name>.png beside this file;
// Z44_GOLDEN_UPDATE=1 with Z44_SOURCE_DIR set writes them again (look at
// them before committing them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/golden_fixture.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/world_fixture.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/draw_fixture.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "source/initgame.h"
#include "tools/datakit/zone_layout.h"

namespace {
constexpr int32_t FOOT = 256;
constexpr int W = 200, H = 150;
const char FOLDER[] = "tests/source/cockpit_frames";

uint32_t degrees(double d) { return (uint32_t)(int32_t)std::llround(d * 4294967296.0 / 360.0); }

// Where the camera stands: feet over the runway (or above sea level), and
// its pitch.
struct sky_camera {
    const char *name;
    double height_ft;
    bool over_ground;
    double pitch;
};
const sky_camera cameras[] = {
    {"runway", 20, true, 8},
    {"40000", 40000, false, -12},
};

class SkyGolden : public ::testing::TestWithParam<int> {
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
        const std::string folder = std::string(zone().folder) + "\\";
        setup = test_world(folder.c_str());
        game_world_setup = setup;
        world3d_load(&setup);
        glide_init();
        gfx_glide_mode = 1;
        golden_board_state();
        view3d_set_viewport(0, 0, W, H);
    }

    void TearDown() override
    {
        gfx_glide_mode = 0;
        glide_shutdown();
        view3d_set_settings(&view3d_default_settings);
        game_view_settings = view3d_default_settings;
    }

    static const zone_layout::zone &zone() { return zone_layout::zones[GetParam()]; }

    // The game's default view settings as a flight renders them; the camera
    // short of the first airfield's runway, looking along it.
    static void place(const sky_camera &k, camera3d &c)
    {
        game_view_settings = view3d_default_settings;
        game_view_settings.terrain_detail = 2;
        game_view_settings.sun_azimuth = (int32_t)degrees(-90);
        game_view_settings.sun_elevation = (int32_t)degrees(-50);
        const view_settings v = game_view_in_force();
        view3d_set_settings(&v);
        poly_set_depth_range(v.visual_range);
        const zone_layout::airfield &a = zone().airfields[0];
        const double heading = a.heading_deg * M_PI / 180.0;
        c = camera3d{};
        c.x = (int32_t)std::lround((a.centre.x - 6000 * std::sin(heading)) * FOOT);
        c.z = (int32_t)std::lround((a.centre.z - 6000 * std::cos(heading)) * FOOT);
        const int32_t base = k.over_ground ? terrain_height(c.x, c.z) : 0;
        c.altitude = base + (int32_t)std::lround(k.height_ft * FOOT);
        matrix_from_angles(degrees(a.heading_deg), degrees(k.pitch), 0, &c.matrix);
    }

    static std::vector<uint32_t> board_picture() { return golden_board_picture(W, H); }
};

int channel_step(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs((int)(a >> shift & 255) - (int)(b >> shift & 255)));
    return most;
}

TEST_P(SkyGolden, RunwayLevelAndFortyThousandFeet)
{
    for (const sky_camera &k : cameras) {
        camera3d c;
        place(k, c);
        grBufferClear(0, 0, 0xFFFF);
        world3d_render(&c);
        const std::vector<uint32_t> picture = board_picture();
        const std::string name = std::string("board-sky-") + zone().title + "-" + k.name;

        // Down the middle column of the upper third (all sky in both
        // views): the sky changes by small steps.
        constexpr int SMOOTH_STEP = 24;
        int biggest = 0;
        for (int y = 1; y < H / 3; y++)
            biggest = std::max(biggest, channel_step(picture[(size_t)(y - 1) * W + W / 2], picture[(size_t)y * W + W / 2]));
        EXPECT_LE(biggest, SMOOTH_STEP) << name << ": a hard edge in the upper sky";

        // From high up the lower third shows the terrain: many colours, not
        // one flat fill.
        if (!k.over_ground) {
            std::set<uint32_t> ground;
            for (int y = H * 2 / 3; y < H; y++)
                for (int x = 0; x < W; x++)
                    ground.insert(picture[(size_t)y * W + x]);
            EXPECT_GT(ground.size(), 100u) << name << ": the ground is one flat colour";
        }

        golden_expect(FOLDER, name, picture, W, H, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryZone, SkyGolden, ::testing::Range(0, zone_layout::ZONE_COUNT),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(zone_layout::zones[i.param].title);
                         });

} // namespace
