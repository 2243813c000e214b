// Recording stand-ins for the renderer's parts around the frame (terrain,
// visibility, features, sky, palettes, effects, objects), reached through
// link-time wrapping (tests/CMakeLists.txt). While `on` is set each call is
// logged and answered from here; otherwise it passes on to the library's own
// routine.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "library/3dvisual/visibility.h"

struct obj_instance;

struct scene_fakes_state {
    bool on = false;
    std::vector<std::string> log;
    // What the visibility answers: the ranges, and the box tests of a tile or
    // super cell by its offset from the camera's.
    tile_range near_tiles{0x7FFFFFFF, (int32_t)0x80000000, 0x7FFFFFFF, (int32_t)0x80000000, 0};
    tile_range far_cells{0x7FFFFFFF, (int32_t)0x80000000, 0x7FFFFFFF, (int32_t)0x80000000, 0};
    std::function<int32_t(int32_t, int32_t)> tile_visible = [](int32_t, int32_t) { return 2; };
    std::function<int32_t(int32_t, int32_t)> cell_visible = [](int32_t, int32_t) { return 2; };
    // The largest distance between a tile's or super cell's corner as the
    // frame gave it and the corner transformed directly.
    int32_t corner_error = 0;
    int32_t corners_checked = 0;
    // The sun glare the sky sets while drawing the sun.
    int32_t sky_glare = 0;
    std::set<int32_t> flat_shapes;
    std::vector<obj_instance *> objects_drawn;
};
extern scene_fakes_state scene_fakes;

// An empty range, or one of first..last in both axes.
inline tile_range fake_range(int32_t first_x, int32_t last_x, int32_t first_z, int32_t last_z)
{
    return {first_x, last_x, first_z, last_z, (last_x - first_x + 1) * (last_z - first_z + 1)};
}
