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
// A mission has been prepared for the map planner.
extern int32_t mission_prepared;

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

// Sorts the list by ascending number (equal numbers keep their order);
// swaps a record with its successor.
void mission_list_sort();
void mission_swap_with_next(mission *m);

mission *mission_selected_get();
void mission_selected_set(mission *m);
// The planner's "Restore": deletes the highlighted mission's saved data
// file, so that it loads as the CD has it; the mission stays in the list.
void mission_delete_selected();

// Builds the "Missions Select Screen" (at start-up).
void mission_select_create();
// The screen's handlers: the list filled from the filter, shown or hidden,
// a line clicked (or chosen on the first machine of a link), "Load Mission"
// and the campaign level buttons.
void mission_select_fill();
void mission_select_display(ui_object *object, input_event *event);
void mission_select_click(ui_object *object, input_event *event);
void mission_select_load(ui_object *object, input_event *event);
void mission_level_click(ui_object *object, input_event *event);
// Highlights the n-th shown mission (from 0) and shows its description; 1
// when there is one.
int32_t mission_select_nth(int32_t n);
// Loads the mission, hands its result texts to the debriefing and opens the
// map planner with its title, description and briefing (also the
// debriefing's fly-again).
void mission_prepare(mission *m);
// The Back buttons' veto while a mission is prepared: refuses once when the
// prepared mission has unsaved changes, then takes itself out.
int32_t mission_back_check();

// The screen and the objects the front end dresses and shows; null until
// the screen is built.
extern ui_object *mselect_screen;
extern ui_object *mselect_background;
extern ui_object *mselect_load_button;
extern ui_object *mselect_list;
extern ui_object *mselect_remote_message;
extern ui_object *mselect_numbers;
extern ui_object *mselect_ticks;
extern ui_object *mselect_info_text;
enum : int32_t { MSELECT_LEVEL_BUTTONS = 10 };
extern ui_object *mselect_level_buttons[MSELECT_LEVEL_BUTTONS];
// Help, Prefs, Log, Recog, Back and Quit along the bottom.
enum : int32_t { MSELECT_BOTTOM_BUTTONS = 6 };
extern ui_object *mselect_bottom[MSELECT_BOTTOM_BUTTONS];

// The "Small Quit Button" of every screen: goes to the "Exit Screen".
void menu_quit_button(ui_object *object, input_event *event);
