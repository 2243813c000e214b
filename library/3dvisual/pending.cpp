// Stand-ins for the renderer's parts that are not built yet: each does
// nothing and answers the neutral value (no terrain height, empty visible
// ranges, no flat shapes). Each goes when its module is built.
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fireball.h"
#include "library/3dvisual/fragment.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxhaze.h"
#include "library/3dvisual/fxsmoke.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/sky.h"
#include "library/3dvisual/starmap.h"
#include "library/3dvisual/terrlos.h"

// Sky, horizon, sun, moon and stars.
void sky_init() {}
// With this empty body, world3d_render and world3d_render_basic draw no sky before the terrain.
void sky_draw() {}
void sky_draw_objects() {}
// world3d_load calls this only when WORLD3D_LOAD_DATA is set, and here nothing is loaded.
void starmap_load() {}
void horizon_draw_in_view(int32_t, int32_t, int32_t, int32_t, const obj_position *, int32_t, int32_t) {}
void horizon_draw_in_view_ext(int32_t, int32_t, int32_t, int32_t, const obj_position *, int32_t, int32_t) {}

// Clouds and ground marks.
void groundmark_init() {}
// world3d_tick_effects calls this each tick, and here nothing changes.
void groundmark_age() {}
void groundmark_add_to_depth_list() {}
void groundmark_draw(depth_entry *) {}
// Both ground-mark hit tests return 0 for every point and segment.
int32_t groundmark_point_hit(const int32_t *) { return 0; }
int32_t groundmark_segment_hit(const int32_t *, const int32_t *) { return 0; }
void cloud_poly_draw(depth_entry *) {}

// Explosions, smoke and haze.
void explosion_init() {}
void explosion_clear() {}
// Spawning records nothing, and the add-to-depth-list call in this file queues nothing, so
// world3d_render lists no explosions.
void explosion_spawn(const int32_t *, int32_t) {}
void explosion_spawn_moving(const int32_t *, int32_t, const int32_t *, int32_t) {}
void explosion_update() {}
void explosion_add_to_depth_list() {}
void explosion_draw(depth_entry *) {}
void smoke_init() {}
void smoke_clear() {}
void smoke_update() {}
void smoke_add_to_depth_list() {}
void smoke_draw(depth_entry *) {}
void smoke_trail(const int32_t *, const int32_t *, int32_t, int32_t, int32_t) {}
void haze_init() {}
void haze_clear() {}
void haze_update() {}
void haze_add_to_depth_list() {}
void haze_draw(depth_entry *) {}
void haze_trail(const int32_t *, int32_t, int32_t, const obj_position *) {}

// Fireballs and fragments.
void fragment_init() {}
void fragment_clear() {}
void fragment_spawn_tree(const obj_instance *) {}
void fragment_update() {}
void fragment_add_to_depth_list() {}
void fireball_draw(depth_entry *) {}

// Mobile-object grid, ground objects and shadows.
void mobobj_init() {}
void mobobj_clear_hooks() {}
void mobobj_add_cell() {}
void mobobj_draw_entry(depth_entry *) {}
void mobobj_draw_shadow_entry(depth_entry *) {}
// Returns null for any instance, whatever hooks are set.
obj_instance *mobobj_insert(obj_instance *) { return nullptr; }
void mobobj_remove(obj_instance *) {}
// Returns null for a new search and a continued one alike, so a caller's loop over results ends on
// the first call.
obj_instance *mobobj_search(const int32_t *, int32_t, int32_t) { return nullptr; }
void mobobj_move_by(obj_instance *, int32_t, int32_t, int32_t) {}
void mobobj_move_to(obj_instance *, int32_t, int32_t, int32_t) {}
// The point, tree and segment tests below all return null for every input.
obj_instance *mobobj_point_hit(const int32_t *, const obj_instance *, const obj_instance *) { return nullptr; }
obj_instance *mobobj_point_in_tree(obj_instance *, const int32_t *) { return nullptr; }
obj_instance *mobobj_segment_hit(const int32_t *, const int32_t *, const obj_instance *, const obj_instance *)
{
    return nullptr;
}
void gndobj_load() {}
void gndobj_add_cell() {}
void gndobj_draw(depth_entry *) {}
// Returns null and leaves the int32_t it is given untouched; the segment test below does the same.
gndobj_entry *gndobj_point_hit(const int32_t *, int32_t *, const gndobj_entry *) { return nullptr; }
void gndobj_map_symbols() {}
void gndobj_set_damaged_shape(gndobj_entry *) {}
gndobj_entry *gndobj_segment_hit(const int32_t *, const int32_t *, int32_t *, const gndobj_entry *)
{
    return nullptr;
}

// Line of sight over the terrain.
int32_t terrain_los(const int32_t *, const int32_t *, int32_t) { return 0; }

// Features.
void feature_load() {}
void feature_draw_tile() {}
void feature_draw_supercell() {}
// Returns 0 for every x and z.
int32_t feature_type_at(int32_t, int32_t) { return 0; }
void feature_draw_tile_map() {}
void feature_draw_supercell_map() {}
