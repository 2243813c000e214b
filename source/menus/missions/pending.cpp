// Stand-ins for the missions, not built yet: each does nothing and gives the
// neutral answer until its module replaces it.
#include "source/menus/missions/campaign.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/mwriter.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"

int32_t mission_number;
int32_t current_war_zone;

int32_t get_war_zone() { return current_war_zone; }
void set_war_zone(int32_t) {}

// Mission list, load and writer.
void mission_list_load() {}
char *mission_text_path(int32_t, int32_t, int32_t) { return nullptr; }
void mission_load(mission *) {}
void mission_load_quick_start() {}
void mission_mark_unchanged() {}
int32_t campaign_choose_mission(mission **chosen)
{
    *chosen = nullptr;
    return 0;
}

// Mission select screen and filter.
ui_object *mselect_screen;
ui_object *mselect_background;
ui_object *mselect_load_button;
ui_object *mselect_list;
ui_object *mselect_remote_message;
ui_object *mselect_bottom[MSELECT_BOTTOM_BUTTONS];
void mission_filter_clear() {}
void mission_filter_set_zone(int32_t) {}
void mission_filter_flow2() {}
void mission_filter_flow3() {}
void mission_filter_flow4() {}
void mission_select_create() {}

// Payload.
void pylon_load() {}
void wpn_load() {}

void payload_apply()
{
}

int32_t payload_check_weights()
{
    return 0;
}

int32_t wpn_weight_first()
{
    return 0;
}
