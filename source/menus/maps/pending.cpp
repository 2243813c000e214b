// Stand-ins for the map planner, not built yet: neutral answers only.
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapview.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/maps/umaptask.h"
#include "source/menus/maps/wayinfo.h"

int32_t map_world_to_screen(int32_t, int32_t, int32_t *)
{
    return 0;
}

// Map screen.
ui_object *map_screen;
ui_object *map_save_button;

// Waypoint drawing lists and tool box.
void map_rebuild_waypoints()
{
}

void waypoint_tool_refresh()
{
}

// Waypoint information box.
void waypoint_info_refresh()
{
}

// Task box.
void umaptask_fill(int32_t)
{
}
