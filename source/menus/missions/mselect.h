// The mission select screen and the mission list filter.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// The number of the chosen mission.
extern int32_t mission_number;

void mission_filter_clear();
void mission_filter_set_zone(int32_t zone);
void mission_filter_flow2();
void mission_filter_flow3();
void mission_filter_flow4();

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
