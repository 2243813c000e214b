// Stand-ins for the map planner's boxes, not built yet: neutral answers
// only.
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/maps/umaptask.h"
#include "source/menus/maps/wayinfo.h"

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
