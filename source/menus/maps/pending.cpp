// Stand-ins for the map view, not built yet: neutral answers only.
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapview.h"

int32_t map_world_to_screen(int32_t, int32_t, int32_t *)
{
    return 0;
}

// The map screen.
ui_object *map_screen;
ui_object *map_tool_box;
ui_object *map_takeoff_button;
ui_object *map_exit_button;
ui_object *debrief_exit_button;
ui_object *map_remote_message;
ui_object *subtitles_title;
ui_object *subtitles_text;
ui_object *subtitles_scrollbar;

void map_screen_create() {}
void map_fit_route() {}
