/*
 * Fakes for the 3D frame tests, linked through the linker's wrap option. Each wrapped routine has
 * a __wrap_ definition that forwards to its __real_ counterpart while scene_fakes.on is false, and
 * otherwise answers from the shared scene_fakes state. Loading, clearing, updating and listing
 * routines only append their name to scene_fakes.log, so a test can check which ran and in what
 * order. Cell and tile routines log their coordinates, visibility routines return ranges and box
 * results the test set up, and object drawing is recorded instead of done. The fixtures turn the
 * fakes on in SetUp and off in TearDown, so other code reaches the real routines.
 */
#include "scene_fakes.h"

#include <cstdlib>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"

// The one state all fakes read and write; fixtures reset it with an empty initializer before
// turning it on.
scene_fakes_state scene_fakes;

namespace {
// Builds a log line such as "tile 3 -2" from a label and two coordinates.
std::string place(const char *what, int32_t x, int32_t z) { return std::string(what) + " " + std::to_string(x) + " " + std::to_string(z); }

// Compares a corner the frame computed with a fresh transform of the same world point at altitude
// zero.
void check_corner(const int32_t corner[3], int32_t x, int32_t z)
{
    int32_t direct[3];
    view3d_world_to_view(x, z, 0, direct);
    for (int a = 0; a < 3; a++) {
        // Keeps only the largest per-axis error seen since the last reset, so one bad corner still
        // shows among many good ones. For example, a corner value of 100 against a direct value of
        // 97 records 3, unless a larger error is already stored.
        const int32_t error = std::abs(corner[a] - direct[a]);
        if (error > scene_fakes.corner_error)
            scene_fakes.corner_error = error;
    }
    // Counted so a test can tell the check ran at all, since an error of zero would also result
    // from no corner being checked.
    scene_fakes.corners_checked++;
}
} // namespace

// A routine without arguments: answered here while the fakes are on, else
// passed on.
#define FRAME_FAKE_RETURNING(type, length, name, ...)                                                              \
    extern "C" type __real__Z##length##name##v();                                                                  \
    extern "C" type __wrap__Z##length##name##v()                                                                   \
    {                                                                                                              \
        static_assert(sizeof(#name) - 1 == length);                                                                \
        if (!scene_fakes.on)                                                                                       \
            return __real__Z##length##name##v();                                                                   \
        __VA_ARGS__;                                                                                               \
    }
// The wrapped names use Itanium mangling: _Z, the name's length, the name, and v for no
// parameters. The length passed must equal the name's length, which the static_assert in the macro
// checks at compile time.
#define FRAME_FAKE(length, name, ...) FRAME_FAKE_RETURNING(void, length, name, __VA_ARGS__)
// Stringizes the argument, so the log entry is exactly the routine's name.
#define LOGGED(name) scene_fakes.log.push_back(#name)

// terrain_load has 12 characters, giving the symbols __wrap__Z12terrain_loadv and
// __real__Z12terrain_loadv.
FRAME_FAKE(12, terrain_load, LOGGED(terrain_load))
FRAME_FAKE(12, feature_load, LOGGED(feature_load))
FRAME_FAKE(17, obj3d_load_shapes, LOGGED(obj3d_load_shapes))
FRAME_FAKE(11, mobobj_init, LOGGED(mobobj_init))
FRAME_FAKE(11, gndobj_load, LOGGED(gndobj_load))
FRAME_FAKE(8, sky_init, LOGGED(sky_init))
FRAME_FAKE(12, starmap_load, LOGGED(starmap_load))
FRAME_FAKE(15, groundmark_init, LOGGED(groundmark_init))
FRAME_FAKE(14, explosion_init, LOGGED(explosion_init))
FRAME_FAKE(10, smoke_init, LOGGED(smoke_init))
FRAME_FAKE(9, haze_init, LOGGED(haze_init))
FRAME_FAKE(13, fragment_init, LOGGED(fragment_init))
FRAME_FAKE(11, pal3d_build, LOGGED(pal3d_build))
FRAME_FAKE(18, mobobj_clear_hooks, LOGGED(mobobj_clear_hooks))
FRAME_FAKE(15, explosion_clear, LOGGED(explosion_clear))
FRAME_FAKE(11, smoke_clear, LOGGED(smoke_clear))
FRAME_FAKE(10, haze_clear, LOGGED(haze_clear))
FRAME_FAKE(14, fragment_clear, LOGGED(fragment_clear))
FRAME_FAKE(17, pal3d_effects_off, LOGGED(pal3d_effects_off))
FRAME_FAKE(14, groundmark_age, LOGGED(groundmark_age))
FRAME_FAKE(16, explosion_update, LOGGED(explosion_update))
FRAME_FAKE(12, smoke_update, LOGGED(smoke_update))
FRAME_FAKE(11, haze_update, LOGGED(haze_update))
FRAME_FAKE(15, fragment_update, LOGGED(fragment_update))
FRAME_FAKE(18, pal3d_select_remap, LOGGED(pal3d_select_remap))
FRAME_FAKE(18, pal3d_frame_update, LOGGED(pal3d_frame_update))
FRAME_FAKE(8, sky_draw, LOGGED(sky_draw))
FRAME_FAKE(16, sky_draw_objects, LOGGED(sky_draw_objects); pal3d_sun_glare = scene_fakes.sky_glare)
FRAME_FAKE(28, groundmark_add_to_depth_list, LOGGED(groundmark_add_to_depth_list))
FRAME_FAKE(27, explosion_add_to_depth_list, LOGGED(explosion_add_to_depth_list))
FRAME_FAKE(23, smoke_add_to_depth_list, LOGGED(smoke_add_to_depth_list))
FRAME_FAKE(22, haze_add_to_depth_list, LOGGED(haze_add_to_depth_list))
FRAME_FAKE(26, fragment_add_to_depth_list, LOGGED(fragment_add_to_depth_list))
FRAME_FAKE(15, mobobj_add_cell, scene_fakes.log.push_back(place("mobile", world3d_cell.x, world3d_cell.z)))
FRAME_FAKE(15, gndobj_add_cell, scene_fakes.log.push_back(place("ground", world3d_cell.x, world3d_cell.z)))
FRAME_FAKE(19, terrain_cache_posts, LOGGED(terrain_cache_posts))
FRAME_FAKE(23, terrain_draw_tile_glide,
           scene_fakes.log.push_back(place("tile-glide", world3d_tile.x, world3d_tile.z) +
                                     (world3d_tile.far ? " far" : "")))
FRAME_FAKE(22, terrain_draw_tile_soft,
           scene_fakes.log.push_back(place("tile", world3d_tile.x, world3d_tile.z) + (world3d_tile.far ? " far" : "")))
FRAME_FAKE(17, feature_draw_tile, scene_fakes.log.push_back(place("features", world3d_tile.x, world3d_tile.z)))
FRAME_FAKE(22, feature_draw_supercell,
           scene_fakes.log.push_back(place("super", world3d_supercell.x, world3d_supercell.z)))

// The visibility: the ranges and box tests set by the test; every corner the
// frame computed is checked against the direct transform.
FRAME_FAKE_RETURNING(int32_t, 21, terrain_visible_tiles, LOGGED(terrain_visible_tiles); near_tile_range = scene_fakes.near_tiles;
                  return near_tile_range.count)
FRAME_FAKE_RETURNING(int32_t, 26, terrain_visible_supercells, LOGGED(terrain_visible_supercells);
                  far_cell_range = scene_fakes.far_cells; return far_cell_range.count)
FRAME_FAKE_RETURNING(int32_t, 20, terrain_tile_visible, check_corner(world3d_tile.corner, world3d_tile.x << 22, world3d_tile.z << 22);
                  return tile_box_state = scene_fakes.tile_visible(world3d_tile.x - view3d_camera_cell.tile_x,
                                                                   world3d_tile.z - view3d_camera_cell.tile_z))
FRAME_FAKE_RETURNING(int32_t, 25, terrain_supercell_visible,
                  check_corner(world3d_supercell.corner, (world3d_supercell.x << 26) - 0x18000000,
                               (world3d_supercell.z << 26) - 0x18000000);
                  return cell_box_state = scene_fakes.cell_visible(world3d_supercell.x - view3d_camera_cell.cell_x,
                                                                   world3d_supercell.z - view3d_camera_cell.cell_z))

extern "C" int32_t __real__Z19obj3d_shape_is_flati(int32_t shape);
extern "C" int32_t __wrap__Z19obj3d_shape_is_flati(int32_t shape)
{
    if (!scene_fakes.on)
        return __real__Z19obj3d_shape_is_flati(shape);
    // Shape numbers in flat_shapes are flat and all others are not; the depth list tests use this
    // to make shape 77 flat and 78 standing.
    return scene_fakes.flat_shapes.count(shape) ? 1 : 0;
}

extern "C" void __real__Z10obj3d_drawP12obj_instance(obj_instance *instance);
extern "C" void __wrap__Z10obj3d_drawP12obj_instance(obj_instance *instance)
{
    if (!scene_fakes.on)
        return __real__Z10obj3d_drawP12obj_instance(instance);
    // The instance pointer is only stored, never dereferenced, so tests can compare it with what
    // they listed.
    scene_fakes.objects_drawn.push_back(instance);
}

extern "C" int32_t __real__Z14terrain_heightii(int32_t x, int32_t z);
extern "C" int32_t __wrap__Z14terrain_heightii(int32_t x, int32_t z)
{
    if (!scene_fakes.on)
        return __real__Z14terrain_heightii(x, z);
    // Every ground point is at altitude zero while the fakes are on, the same altitude
    // check_corner transforms corners at.
    return 0;
}
