// Object drawing runs for every aircraft, vehicle and building in view each
// frame: the sample Z44 with its parts (a rotating shape with children and
// Gouraud faces) and a fixed-axis building (table lookups only), fully in
// view on the 8-bit screen, and the building's bounds alone (off the view).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/colour.h"
#include "library/graphics/screen.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "library/os/file.h"

namespace {

// Built once through bench(), so every benchmark here shares one screen, viewport, shape set and
// camera.
struct object_bench {
    camera3d camera{};

    object_bench()
    {
        debug_init();
        trig_init();
        obj3d_load_shapes_from((std::string(cd_sample_folder()) + "/3DDATA/").c_str());
        // An identity remap and shade table pass every colour index through unchanged.
        for (int i = 0; i < 256; i++)
            pal3d_remap[i] = (uint8_t)i;
        shade_table_identity();
        screen_select(screen_create(640, 480));
        view3d_set_viewport(0, 0, 640, 480);
        view_settings settings = view3d_default_settings;
        view3d_set_settings(&settings);
        // The camera sits at 0x8000000 on x and z and 0x100000 up, with an identity matrix;
        // ahead() places objects relative to this.
        camera.x = 0x8000000;
        camera.z = 0x8000000;
        camera.altitude = 0x100000;
        matrix_identity(&camera.matrix);
        view3d_set_camera(&camera);
    }

    // Offsets the object from the camera by depth on z and right on x, at the camera's altitude,
    // always with the same fixed orientation.
    obj_position ahead(int32_t depth, int32_t right = 0) const
    {
        obj_position p{};
        p.x = camera.x + right;
        p.z = camera.z + depth;
        p.altitude = camera.altitude;
        matrix_from_angles(0x30000000, 0x08000000, 0, &p.matrix);
        return p;
    }
};

// A function-local static, so the setup runs on the first call only and the object lives until the
// program ends.
object_bench &bench()
{
    static object_bench b;
    return b;
}

void draw_repeatedly(benchmark::State &state, int32_t shape, const std::vector<int32_t> &parts, int32_t depth,
                     int32_t right)
{
    obj_position position = bench().ahead(depth, right);
    obj_instance node{};
    obj3d_part_list list{parts.data(), (int32_t)parts.size()};
    // An empty parts vector passes no part list (nullptr) rather than one of zero length.
    obj3d_build_instance(shape, &node, &position, parts.empty() ? nullptr : &list);
    for (auto _ : state) {
        // Reset before each draw so every iteration starts from the same instance state.
        node.distance = 0;
        obj3d_draw(&node);
        benchmark::ClobberMemory();
    }
    obj3d_free_instance(&node);
}

void BM_draw_z44(benchmark::State &state)
{
    // Shape 606 with a 20-entry part list, 30000 ahead of the camera.
    draw_repeatedly(state, 606, {1022, 0, 0, 0, 1083, 1096, 1094, 1107, 1101, 0, 0, 0, 1107, 1101, 0, 0, 0, 0, 0, 1210},
                    30000, 0);
}
BENCHMARK(BM_draw_z44);

void BM_draw_fixed_axis_building(benchmark::State &state) { draw_repeatedly(state, 156, {}, 60000, 0); }
BENCHMARK(BM_draw_fixed_axis_building);

// The building case shifted 400000 on x, so the two times compare the same shape in view and
// outside it.
void BM_bounds_off_the_view(benchmark::State &state) { draw_repeatedly(state, 156, {}, 60000, 400000); }
BENCHMARK(BM_bounds_off_the_view);

} // namespace
