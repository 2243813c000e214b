// Stand-ins for the mission select screen and its filter, not built yet:
// each does nothing and gives the neutral answer until its module replaces
// it.
#include "source/menus/missions/mselect.h"

int32_t mission_number;
mission *mission_selected;

void mission_filter_clear()
{
}

void mission_filter_set_zone(int32_t)
{
}

void mission_filter_flow2()
{
}

void mission_filter_flow3()
{
}

void mission_filter_flow4()
{
}

void mission_filter_flow8()
{
}

void mission_filter_set_level(int32_t)
{
}

int32_t mission_filter_zone()
{
    return 0;
}

int32_t mission_filter_flow()
{
    return 0;
}

int32_t mission_filter_level()
{
    return 0;
}

int32_t mission_filter_excludes(const mission *)
{
    return 0;
}

mission *mission_first()
{
    return nullptr;
}

mission *mission_next(mission *)
{
    return nullptr;
}

mission *mission_selected_get()
{
    return mission_selected;
}

void mission_selected_set(mission *)
{
}

// The mission select screen's objects.
ui_object *mselect_screen;
ui_object *mselect_background;
ui_object *mselect_load_button;
ui_object *mselect_list;
ui_object *mselect_remote_message;
ui_object *mselect_bottom[MSELECT_BOTTOM_BUTTONS];

void mission_select_create()
{
}
