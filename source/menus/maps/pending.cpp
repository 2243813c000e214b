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

// The map screen.
ui_object *map_screen;
ui_object *map_save_button;
ui_object *map_tool_box;
ui_object *map_takeoff_button;
ui_object *map_exit_button;
ui_object *debrief_exit_button;
ui_object *map_remote_message;
ui_object *subtitles_box;
ui_object *subtitles_title;
ui_object *briefing_buttons[BRIEFING_BUTTON_COUNT];
ui_object *log_question_box;
ui_object *subtitles_text;
ui_object *subtitles_scrollbar;

void map_screen_create() {}
void map_fit_route() {}
void map_tools_reset() {}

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
