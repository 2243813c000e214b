// Stand-ins for the map planner's waypoints and boxes, not built yet:
// neutral answers only.
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/maps/umaptask.h"
#include "source/menus/maps/wayinfo.h"

void map_fit_route() {}

// Waypoint drawing lists and tool box.
void map_rebuild_waypoints()
{
}

void waypoint_tool_refresh()
{
}

void map_waypoint_notify(input_event *, int32_t, int32_t) {}
void map_waypoint_redraw(int32_t) {}
void waypoint_draw_clear() {}
void map_insert_waypoint() {}
void map_delete_waypoint() {}
void waypoint_info_toggled(ui_object *, input_event *) {}

// Waypoint information box.
void waypoint_info_build(ui_object *) {}
void waypoint_info_refresh()
{
}

// Task box.
void task_box_build(ui_object *) {}
void umaptask_fill(int32_t)
{
}
