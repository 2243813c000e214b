/*
 * Builds and draws the 3D world for a camera. world3d_load keeps the set-up record, loads terrain,
 * features, shapes, ground objects and stars when the set-up asks for data, and starts every
 * effect module; world3d_free and world3d_reset take it down to two depths. Each tick
 * world3d_tick_effects ages the effects by dt. world3d_render then sets the camera, draws the sky,
 * draws terrain when the sky state allows, queues the effects and the mobile objects of the 3 x 3
 * cells around the camera into the depth list, and flushes that list. The tile, super-cell and
 * cell records are shared globals that the drawing routines read while each place is visited.
 */
#include "library/3dvisual/scene.h"

#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fragment.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxhaze.h"
#include "library/3dvisual/fxsmoke.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/sky.h"
#include "library/3dvisual/starmap.h"
#include "library/3dvisual/visibility.h"
#include "library/debug/assert.h"
#include "library/debug/fatal.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"
#include "library/os/file.h"
#include "library/system/thread.h"

namespace {
// Passed with __LINE__ to fatal_error and assert_fail as the place of a failure.
const char *const SCENE_PATH = "\\library\\3dvisual\\scene";

// The same count as MOBOBJ_CELLS: world3d_mobile_objects skips neighbour cells outside 0..63 on
// either axis.
constexpr int32_t MAP_CELLS = 64;          // tiles (mobile-grid cells) per axis
constexpr int TILE_SHIFT = 22;
// A tile of 2^22 units therefore holds 16384 ground-object steps on each axis.
constexpr int32_t UNITS_PER_CELL_UNIT = 256; // a ground object's x and z step
// Heading word 0x4000 becomes the angle 0x40000000.
constexpr int HEADING_SHIFT = 16;          // a ground object's heading word is the angle's upper half
// A near tile at offset (4, 0) from the camera's tile is marked far; one at (3, -3) is not.
constexpr int32_t FAR_TILE = 3;            // tiles farther than this are marked far
// Only the 3 x 3 tiles centred on the camera's tile get their ground objects listed.
constexpr int32_t GROUND_OBJECT_TILES = 1; // ground objects are listed this close
constexpr int32_t CLOUD_OFFSET_DIVISOR = 11;
constexpr int32_t SENSOR_CLEAR_COLOUR = 2;
constexpr int32_t OBJECT_CLEAR_COLOUR = 0xD0;
constexpr int32_t SENSOR_TERRAIN_DETAIL = 1;
constexpr int32_t SENSOR_OBJECT_LEVEL = 2;

// Starts from the defaults with the reduced view type and clouds as the only flag;
// world3d_render_with_settings replaces the whole record and world3d_apply_picture_sun replaces
// its sun and darkness.
view_settings view3d_picture_settings_initial()
{
    view_settings s = view3d_default_settings;
    s.view_type = VIEW_TYPE_REDUCED;
    s.flags = VIEW_CLOUDS;
    return s;
}

// Used on tile offsets from the camera, tested against FAR_TILE and GROUND_OBJECT_TILES.
int32_t magnitude(int32_t v) { return v < 0 ? -v : v; }

// A folder of the set-up record, checked to end within its 100 characters.
const char *world3d_folder(const char *folder)
{
    // memchr looks for the terminator only within the field's size, so a name with none there is
    // fatal instead of being joined into a path.
    if (std::memchr(folder, 0, WORLD3D_FOLDER_SIZE) == nullptr)
        fatal_error("World set-up folder name is not ended within %d characters.", SCENE_PATH, __LINE__,
                    WORLD3D_FOLDER_SIZE);
    return folder;
}

// A tile offset i in sixteenths of a tile, o = 16 i, split for the
// super-cell and sixteenth tables.
view3d_split_record world3d_split_offset(int32_t tiles)
{
    // For tiles = 2 this splits 32 sixteenths; a result whose cell part lies outside plus or minus
    // VIEW3D_CELL_STEPS fails the assertion.
    const view3d_split_record split = view3d_split_sixteenths(16 * tiles);
    if (split.cells < -VIEW3D_CELL_STEPS || split.cells > VIEW3D_CELL_STEPS)
        assert_fail("tile offset within the multiple tables", SCENE_PATH, __LINE__);
    return split;
}

// The view coordinates of the corner of the tile (i, j) from the camera's.
void world3d_tile_corner(int32_t i, int32_t j, int32_t corner[3])
{
    view3d_tile_point(world3d_split_offset(i), world3d_split_offset(j), corner);
}

// The view coordinates of the corner of the super cell (i, j) from the
// camera's.
void world3d_supercell_corner(int32_t i, int32_t j, int32_t corner[3])
{
    // The bounds are checked before i and j index the step tables.
    if (i < -VIEW3D_CELL_STEPS || i > VIEW3D_CELL_STEPS || j < -VIEW3D_CELL_STEPS || j > VIEW3D_CELL_STEPS)
        assert_fail("super-cell offset within the multiple tables", SCENE_PATH, __LINE__);
    // Coordinate a is the cell base plus table 3a's step for i and table 3a + 1's step for j; for
    // a = 1 that is tables 3 and 4.
    for (int a = 0; a < 3; a++)
        corner[a] = view3d_add(view3d_add(view3d_cell_base[a], view3d_cell_step(3 * a, i)), view3d_cell_step(3 * a + 1, j));
}

// Runs after each row of tiles or super cells, so with VIEW_YIELD set the thread may give way
// between rows.
void world3d_row_done()
{
    if (view3d_settings.flags & VIEW_YIELD)
        thread_yield_if_due();
}

// Visits every super cell in far_cell_range about the camera's cell, fills world3d_supercell with
// its cell, corner and far = 0, and draws its features only when the terrain test passes.
void world3d_far_terrain()
{
    if (terrain_visible_supercells() <= 0)
        return;
    const tile_range range = far_cell_range;
    for (int32_t i = range.first_x; i <= range.last_x; i++) {
        for (int32_t j = range.first_z; j <= range.last_z; j++) {
            world3d_supercell.x = view3d_camera_cell.cell_x + i;
            world3d_supercell.z = view3d_camera_cell.cell_z + j;
            world3d_supercell.far = 0;
            world3d_supercell_corner(i, j, world3d_supercell.corner);
            if (terrain_supercell_visible())
                feature_draw_supercell();
        }
        world3d_row_done();
    }
}

void world3d_near_terrain()
{
    if (terrain_visible_tiles() <= 0)
        return;
    // Posts are cached once, before any near tile is visited.
    terrain_cache_posts();
    const tile_range range = near_tile_range;
    for (int32_t i = range.first_x; i <= range.last_x; i++) {
        for (int32_t j = range.first_z; j <= range.last_z; j++) {
            world3d_tile.x = view3d_camera_cell.tile_x + i;
            world3d_tile.z = view3d_camera_cell.tile_z + j;
            world3d_tile_corner(i, j, world3d_tile.corner);
            // An invisible tile gets no far value, so world3d_tile.far keeps the value from the
            // last visible tile.
            if (!terrain_tile_visible())
                continue;
            world3d_tile.far = magnitude(i) > FAR_TILE || magnitude(j) > FAR_TILE;
            if (gfx_glide_mode)
                terrain_draw_tile_glide();
            else
                terrain_draw_tile_soft();
            feature_draw_tile();
            // gndobj_add_cell reads world3d_cell, so the cell is set from the tile first;
            // ground-object cells are the same tiles.
            if (magnitude(i) <= GROUND_OBJECT_TILES && magnitude(j) <= GROUND_OBJECT_TILES) {
                world3d_cell.x = world3d_tile.x;
                world3d_cell.z = world3d_tile.z;
                gndobj_add_cell();
            }
        }
        world3d_row_done();
    }
}

void world3d_terrain(bool drawn)
{
    if (!drawn)
        return;
    world3d_far_terrain();
    world3d_near_terrain();
}

// The mobile objects of the 3 x 3 cells around the camera's that lie on the
// map, x outer.
void world3d_mobile_objects()
{
    for (int32_t x = view3d_camera_cell.tile_x - 1; x <= view3d_camera_cell.tile_x + 1; x++) {
        for (int32_t z = view3d_camera_cell.tile_z - 1; z <= view3d_camera_cell.tile_z + 1; z++) {
            // With the camera in tile (0, 5), every x = -1 cell is skipped and only 6 of the 9
            // cells are listed.
            if (x < 0 || x >= MAP_CELLS || z < 0 || z >= MAP_CELLS)
                continue;
            world3d_cell.x = x;
            world3d_cell.z = z;
            mobobj_add_cell();
        }
    }
}

// Each axis difference goes through view3d_sub before approx_dist3 combines the three.
int32_t world3d_distance_to(int32_t x, int32_t z, int32_t altitude)
{
    return approx_dist3(view3d_sub(x, view3d_camera.x), view3d_sub(z, view3d_camera.z),
                        view3d_sub(altitude, view3d_camera.altitude));
}

// An object picture's settings: the picture settings with the caller's sun
// and darkness.
void world3d_apply_picture_sun(const view_settings *settings)
{
    view3d_picture_settings.sun_azimuth = settings->sun_azimuth;
    view3d_picture_settings.sun_elevation = settings->sun_elevation;
    view3d_picture_settings.darkness = settings->darkness;
    // Making these settings current is what lets the single-object draw that follows use them.
    view3d_set_settings(&view3d_picture_settings);
}
} // namespace

const world3d_setup *world3d_current_setup;
world3d_frame_hook_routine world3d_frame_hook;
world3d_object_hook_routine world3d_object_hook;
// Both are written only by world3d_tick_effects and set to zero by world3d_reset.
int32_t world3d_dt;
int32_t world3d_dt_ticks;
view_settings view3d_picture_settings = view3d_picture_settings_initial();
// Filled per place by the terrain and object loops and reset to zero by world3d_reset.
world3d_place_record world3d_tile;
world3d_place_record world3d_supercell;
world3d_cell_record world3d_cell;

// Reads world3d_current_setup, so it needs a world3d_load first; world3d_reset clears that pointer
// to null.
char *world3d_shapes_path(char *out, size_t out_size, const char *name)
{
    return str_join(out, out_size, world3d_folder(world3d_current_setup->shapes_folder), name);
}

char *world3d_world_path(char *out, size_t out_size, const char *name)
{
    return str_join(out, out_size, world3d_folder(world3d_current_setup->world_folder), name);
}

// world3d_load, world3d_free and world3d_reset all clear both hooks, so a hook has to be set again
// after each of them.
void world3d_set_frame_hook(world3d_frame_hook_routine hook) { world3d_frame_hook = hook; }
void world3d_set_object_hook(world3d_object_hook_routine hook) { world3d_object_hook = hook; }

void world3d_load(const world3d_setup *setup)
{
    // Only the pointer is kept; the set-up record has to stay valid while the path routines can
    // read it.
    world3d_current_setup = setup;
    view3d_reset_cells();
    // Without WORLD3D_LOAD_DATA nothing is loaded from disk, but every module is still started and
    // the settings are still reset.
    const bool data = setup->flags & WORLD3D_LOAD_DATA;
    if (data) {
        terrain_load();
        feature_load();
        obj3d_load_shapes();
    }
    // The grid is emptied after the shapes load and before the ground objects load.
    mobobj_init();
    if (data)
        gndobj_load();
    sky_init();
    if (data)
        starmap_load();
    groundmark_init();
    explosion_init();
    smoke_init();
    haze_init();
    fragment_init();
    if (setup->flags & WORLD3D_BUILD_PALETTES)
        pal3d_build();
    view3d_cloud_offset = random_rand() / CLOUD_OFFSET_DIVISOR;
    view3d_set_settings(&view3d_default_settings);
    world3d_frame_hook = nullptr;
    world3d_object_hook = nullptr;
}

// Loaded terrain, features, shapes and ground objects stay; only the hooks, live effects and
// palette effects are cleared.
void world3d_free()
{
    mobobj_clear_hooks();
    explosion_clear();
    smoke_clear();
    haze_clear();
    fragment_clear();
    pal3d_effects_off();
    world3d_frame_hook = nullptr;
    world3d_object_hook = nullptr;
}

// Runs world3d_free first, then frees the loaded data, restarts the modules and puts the settings,
// sun, dt values and place records back to defaults or zero.
void world3d_reset()
{
    world3d_free();
    pal3d_reset();
    world3d_current_setup = nullptr;
    terrain_reset();
    feature_free_all();
    gndobj_free();
    starmap_free();
    obj3d_free_shapes();
    mobobj_init();
    groundmark_init();
    explosion_init();
    smoke_init();
    haze_init();
    fragment_init();
    view3d_reset_cells();
    view3d_settings = view3d_default_settings;
    view3d_reset_sun();
    world3d_dt = 0;
    world3d_dt_ticks = 0;
    world3d_tile = {};
    world3d_supercell = {};
    world3d_cell = {};
}

void world3d_tick_effects(int32_t dt)
{
    // The 64-bit product keeps 200 x dt from overflowing: dt = 2^24 gives 1.5625, which rounds to
    // 2 ticks, and dt = 0 gives 0.
    world3d_dt = dt;
    // 200 x dt / 2^31, the bit below the integer part rounding up.
    world3d_dt_ticks = (int32_t)((200 * (int64_t)dt + ((int64_t)1 << 30)) >> 31);
    // Every effect update runs after both dt values have been written.
    groundmark_age();
    explosion_update();
    smoke_update();
    haze_update();
    fragment_update();
}

void world3d_render(const camera3d *camera)
{
    view3d_set_camera(camera);
    depthlist_reset();
    pal3d_select_remap();
    pal3d_frame_update();
    // The palette is marked dirty and pushed every frame, after the remap and frame update.
    palette_dirty = 1;
    palette_update();
    sky_draw();
    // Inside the layer with clouds on, or above a cloud deck, no terrain.
    const view_settings &s = view3d_settings;
    // Sky state 0 always gets terrain; state 2 gets it with clear clouds; any other state needs
    // clear clouds with VIEW_CLOUDS off.
    world3d_terrain(view3d_sky_state == 0 ||
                    (s.cloud_mode == CLOUD_CLEAR && (view3d_sky_state == 2 || !(s.flags & VIEW_CLOUDS))));
    sky_draw_objects();
    groundmark_add_to_depth_list();
    explosion_add_to_depth_list();
    smoke_add_to_depth_list();
    haze_add_to_depth_list();
    fragment_add_to_depth_list();
    // The frame hook runs after the effects are queued and before the mobile objects, and before
    // the flush draws anything.
    if (world3d_frame_hook != nullptr)
        world3d_frame_hook();
    world3d_mobile_objects();
    depthlist_flush();
    sky_frame_end();
}

// A leaner frame: no palette update, no ground marks, smoke, haze or fragments, and no frame hook.
void world3d_render_basic(const camera3d *camera)
{
    view3d_set_camera(camera);
    depthlist_reset();
    pal3d_select_remap();
    sky_draw();
    const view_settings &s = view3d_settings;
    world3d_terrain(view3d_sky_state == 0 || (!(s.flags & VIEW_CLOUDS) && s.cloud_mode == CLOUD_CLEAR));
    // pal3d_sun_glare is saved and written back, so drawing the sky objects leaves the glare as it
    // was in this view.
    const int32_t glare = pal3d_sun_glare;
    sky_draw_objects();
    pal3d_sun_glare = glare;
    explosion_add_to_depth_list();
    world3d_mobile_objects();
    depthlist_flush();
    sky_frame_end();
}

void world3d_render_with_settings(const camera3d *camera, const view_settings *settings)
{
    view3d_clear_viewport(SENSOR_CLEAR_COLOUR);
    // The caller's settings replace the whole picture record, and then detail 1, object level 2
    // and no clouds or shadows are forced.
    view3d_picture_settings = *settings;
    view3d_picture_settings.terrain_detail = SENSOR_TERRAIN_DETAIL;
    view3d_picture_settings.object_level = SENSOR_OBJECT_LEVEL;
    view3d_picture_settings.flags &= ~(VIEW_CLOUDS | VIEW_SHADOWS);
    view3d_set_settings(&view3d_picture_settings);
    world3d_render_basic(camera);
}

void world3d_render_object(const camera3d *camera, obj_instance *instance, const view_settings *settings)
{
    view3d_clear_viewport(OBJECT_CLEAR_COLOUR);
    world3d_apply_picture_sun(settings);
    view3d_set_camera(camera);
    // The instance's distance is set from its root position before obj3d_draw, because no depth
    // list runs here.
    const obj_position *p = instance->position;
    instance->distance = world3d_distance_to(p->x, p->z, p->altitude);
    obj3d_draw(instance);
}

void world3d_render_ground_object(const camera3d *camera, const gndobj_entry *entry, int32_t cell_x, int32_t cell_z,
                                  const view_settings *settings)
{
    view3d_clear_viewport(OBJECT_CLEAR_COLOUR);
    world3d_apply_picture_sun(settings);
    view3d_set_camera(camera);
    // The cell corner plus 256 per step: cell 3 with entry x 100 gives 12582912 + 25600 =
    // 12608512.
    const int32_t x = view3d_add((int32_t)((uint32_t)cell_x << TILE_SHIFT), entry->x * UNITS_PER_CELL_UNIT);
    const int32_t z = view3d_add((int32_t)((uint32_t)cell_z << TILE_SHIFT), entry->z * UNITS_PER_CELL_UNIT);
    // The entry is built by hand and handed straight to the ground-object drawer, so no depth list
    // is involved.
    depth_entry e{};
    e.type = DEPTH_GROUND_OBJECT;
    // The distance is taken at altitude 0.
    e.distance = world3d_distance_to(x, z, 0);
    e.object.value = entry->shape;
    e.words[0].value = x;
    e.words[1].value = z;
    e.words[2].value = (int32_t)((uint32_t)entry->heading << HEADING_SHIFT);
    e.words[3].value = 0;
    e.words[4].value = entry->state;
    depthlist_drawers[DEPTH_GROUND_OBJECT](&e);
}
