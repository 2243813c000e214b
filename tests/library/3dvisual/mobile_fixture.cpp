/*
 * Records what the grid hooks and the depth-list flush see, for the mobile-object tests.
 * record_grid_hooks installs insert and remove hooks that log each call with the cell of the
 * instance's position (x and z shifted down 22 bits) and answer with hook_answer. list_and_flush
 * lists one cell and replaces the mobile and shadow drawers with a recorder for the flush only. It
 * puts the saved drawers back afterwards, so later drawing is unaffected.
 */
#include "mobile_fixture.h"

#include "library/3dvisual/scene.h"

std::vector<hook_call> hook_calls;
obj_instance hook_answer;

namespace {

obj_instance *record(const char *what, obj_instance *instance)
{
    const obj_position *p = instance->position;
    hook_calls.push_back({what, instance, p->x >> 22, p->z >> 22});
    return &hook_answer;
}

std::vector<listed_entry> listed;

void record_entry(depth_entry *e)
{
    listed.push_back({e->type, static_cast<obj_instance *>(e->object.pointer), e->distance});
}

} // namespace

void record_grid_hooks()
{
    hook_calls.clear();
    mobobj_set_insert_hook([](obj_instance *i) { return record("insert", i); });
    mobobj_set_remove_hook([](obj_instance *i) { return record("remove", i); });
}

std::vector<listed_entry> list_and_flush(int32_t cell_x, int32_t cell_z)
{
    listed.clear();
    depthlist_reset();
    world3d_cell.x = cell_x;
    world3d_cell.z = cell_z;
    mobobj_add_cell();
    const depth_drawer mobile = depthlist_drawers[DEPTH_MOBILE_OBJECT], shadow = depthlist_drawers[DEPTH_SHADOW];
    depthlist_drawers[DEPTH_MOBILE_OBJECT] = record_entry;
    depthlist_drawers[DEPTH_SHADOW] = record_entry;
    depthlist_flush();
    depthlist_drawers[DEPTH_MOBILE_OBJECT] = mobile;
    depthlist_drawers[DEPTH_SHADOW] = shadow;
    return listed;
}
