// Stand-ins for the renderer's parts that are not built yet: each does
// nothing and answers the neutral value (no terrain height, empty visible
// ranges, no flat shapes). Each goes when its module is built.
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/terrlos.h"

// Mobile-object grid, ground objects and shadows.
void mobobj_init() {}
void mobobj_clear_hooks() {}
void mobobj_add_cell() {}
void mobobj_draw_entry(depth_entry *) {}
void mobobj_draw_shadow_entry(depth_entry *) {}
void mobobj_remove(obj_instance *) {}
obj_instance *mobobj_insert(obj_instance *) { return nullptr; }
void mobobj_move_by(obj_instance *, int32_t, int32_t, int32_t) {}
void mobobj_move_to(obj_instance *, int32_t, int32_t, int32_t) {}
obj_instance *mobobj_point_hit(const int32_t *, const obj_instance *, const obj_instance *) { return nullptr; }
obj_instance *mobobj_point_in_tree(obj_instance *, const int32_t *) { return nullptr; }
obj_instance *mobobj_segment_hit(const int32_t *, const int32_t *, const obj_instance *, const obj_instance *)
{
    return nullptr;
}
void gndobj_load() {}
void gndobj_add_cell() {}
void gndobj_draw(depth_entry *) {}
gndobj_entry *gndobj_point_hit(const int32_t *, int32_t *, const gndobj_entry *) { return nullptr; }
void gndobj_map_symbols() {}
void gndobj_set_damaged_shape(gndobj_entry *) {}
gndobj_entry *gndobj_segment_hit(const int32_t *, const int32_t *, int32_t *, const gndobj_entry *)
{
    return nullptr;
}

// Line of sight over the terrain.
int32_t terrain_los(const int32_t *, const int32_t *, int32_t) { return 0; }
