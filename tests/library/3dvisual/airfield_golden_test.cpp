// A golden frame of the sample world: Osan airfield in Korea with its
// ground objects, and a C130 on short final casting its shadow on the
// ground, from a fixed camera on the 3D board, headless. The same frame
// drawn twice gives the same bytes. The stored picture is
// golden/airfield-shadow.png (see golden/README.md).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "golden_fixture.h"
#include "support/tempdir.h"
#include "tools/datakit/zone_layout.h"

namespace {

constexpr int32_t FOOT = 256;
constexpr int32_t C130 = 34;

uint32_t degrees(double d) { return (uint32_t)(int64_t)std::llround(d * 4294967296.0 / 360.0); }

// The world, the board, the aircraft and the settings of the frame.
struct airfield_frame {
    world3d_setup setup{};
    obj_instance aircraft{};
    obj_position position{};
    camera3d camera{};

    airfield_frame()
    {
        debug_init();
        test_enter_temp_dir();
        trig_init();
        shade_table_identity();
        cd_find_drive("z44.rop");
        obj3d_free_shapes();
        setup.flags = WORLD3D_LOAD_DATA | WORLD3D_BUILD_PALETTES;
        std::snprintf(setup.shapes_folder, sizeof setup.shapes_folder, "3DDATA\\");
        std::snprintf(setup.world_folder, sizeof setup.world_folder, "korea.wz\\");
        game_world_setup = setup;
        world3d_load(&setup);
        glide_init();
        gfx_glide_mode = 1;

        // Osan's runway runs east from (385000, 540000) ft; the C130 comes
        // in 200 ft up, 1,500 ft short of it.
        const zone_layout::airfield &osan = zone_layout::zones[zone_layout::KOREA].airfields[0];
        position.x = (osan.centre.x - 6500) * FOOT;
        position.z = osan.centre.z * FOOT;
        position.altitude = 200 * FOOT;
        matrix_from_angles(degrees(osan.heading_deg), degrees(-3), 0, &position.matrix);
        obj3d_build_instance(C130, &aircraft, &position, nullptr);
        mobobj_insert(&aircraft);

        camera.x = position.x - 900 * FOOT;
        camera.z = position.z - 500 * FOOT;
        camera.altitude = 450 * FOOT;
        matrix_from_angles(degrees(75), degrees(-12), 0, &camera.matrix);
    }
    ~airfield_frame()
    {
        mobobj_remove(&aircraft);
        obj3d_free_instance(&aircraft);
        gfx_glide_mode = 0;
        glide_shutdown();
        obj3d_free_shapes();
    }

    std::vector<uint32_t> render()
    {
        view3d_set_viewport(0, 0, 640, 480);
        view_settings s = view3d_default_settings;
        s.terrain_detail = 3;
        s.object_level = 3;
        s.flags = VIEW_SHADOWS;
        s.sun_azimuth = (int32_t)degrees(200);
        s.sun_elevation = (int32_t)degrees(-35);
        view3d_set_settings(&s);
        poly_set_depth_range(s.visual_range);
        palette_dirty = 1;
        palette_update();
        const uint8_t *haze = palette_working[166];
        grBufferClear((uint32_t)haze[0] << 24 | (uint32_t)haze[1] << 16 | (uint32_t)haze[2] << 8, 0, 0xFFFF);
        world3d_render(&camera);
        return golden_board_picture(640, 480);
    }
};

} // namespace

TEST(AirfieldFrame, TheSampleAirfieldWithAShadowMatchesItsGoldenPictureTwice)
{
    airfield_frame frame;
    const std::vector<uint32_t> first = frame.render();
    EXPECT_TRUE(view3d_shadows_on);
    golden_expect("tests/library/3dvisual", "airfield-shadow", first, 640, 480, 0.005);
    const std::vector<uint32_t> second = frame.render();
    EXPECT_EQ(first, second);
}
