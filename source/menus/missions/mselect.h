// The mission select screen and the mission list filter: the front end sets
// the filter before the screen shows the missions of one game flow and war
// zone; the campaign choice uses it too.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct mission;
struct ui_object;

// The number of the chosen mission (its line on the screen + 1).
extern int32_t mission_number;
// The mission highlighted on the screen (also the campaign's choice and the
// one the planner saves); null when none.
extern mission *mission_selected;

// The filter: zone 0 any; flow 0 every mission, 2, 3 or 8 that game flow,
// 4 the campaign missions of the filter level.
void mission_filter_clear();
void mission_filter_set_zone(int32_t zone);
void mission_filter_flow2();
void mission_filter_flow3();
void mission_filter_flow4();
void mission_filter_flow8();
void mission_filter_set_level(int32_t level);
int32_t mission_filter_zone();
int32_t mission_filter_flow();
int32_t mission_filter_level();
// 1 when the filter hides the mission.
int32_t mission_filter_excludes(const mission *m);
// The shown missions of the list in order; null at the end.
mission *mission_first();
mission *mission_next(mission *m);

mission *mission_selected_get();
void mission_selected_set(mission *m);

// Builds the "Missions Select Screen" (at start-up).
void mission_select_create();

// The screen and the objects the front end dresses and shows; null until
// the screen is built.
extern ui_object *mselect_screen;
extern ui_object *mselect_background;
extern ui_object *mselect_load_button;
extern ui_object *mselect_list;
extern ui_object *mselect_remote_message;
// Help, Prefs, Log, Recog, Back and Quit along the bottom.
enum : int32_t { MSELECT_BOTTOM_BUTTONS = 6 };
extern ui_object *mselect_bottom[MSELECT_BOTTOM_BUTTONS];

// The "Small Quit Button" of every screen: goes to the "Exit Screen".
void menu_quit_button(ui_object *object, input_event *event);
