// The actions of the front-end buttons: moving between screens, the back
// button and its veto, the quick-start launches, the training, single
// mission and campaign entries, the war-zone choice, the campaign's
// "Load Mission", the movie button and the quit button. Each is a UI
// callback run on the object manager's thread.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

using back_check_routine = int32_t (*)();
// The veto the back button consults; null lets it go back.
extern back_check_routine back_check;
void notify_set_back_check(back_check_routine check);
// Fades out, goes to the "Map Screen" with switching forbidden, waits until
// every thread has been at rest once, repaints all and fades back in.
void notify_enter_map_screen();
// The main screen's veto: going back is always allowed.
int32_t notify_back_allowed();

// The next movie of the "Small Anims Button" (0-7).
extern int32_t animation_index;
enum : int32_t { ANIMATION_COUNT = 8 };
extern const char *const animation_movies[ANIMATION_COUNT];

// How long a flight's start is given before the button returns.
enum : int32_t { FLIGHT_START_SLEEP_TICKS = 200 };

// Navigation.
void notify_back_button(ui_object *object, input_event *event);
void notify_help_button(ui_object *object, input_event *event);
void notify_quick_button(ui_object *object, input_event *event);
void notify_combat_button(ui_object *object, input_event *event);
void notify_recog_button(ui_object *object, input_event *event);
void notify_prefs_button(ui_object *object, input_event *event);
void notify_show_logs(ui_object *object, input_event *event);
void notify_main_button(ui_object *object, input_event *event);
void quit_button(ui_object *object, input_event *event);
void notify_pop_button(ui_object *object, input_event *event);
void notify_main_display(ui_object *object, input_event *event);
void notify_combat_display(ui_object *object, input_event *event);
void notify_quickstart_display(ui_object *object, input_event *event);
void notify_tv_display(ui_object *object, input_event *event);
// The four help pages' buttons (the page is the button's screen).
void help_forward_button(ui_object *object, input_event *event);
void help_back_button(ui_object *object, input_event *event);
void help_exit_button(ui_object *object, input_event *event);

// Game types.
void quickstart_warzone1(ui_object *object, input_event *event);
void quickstart_warzone2(ui_object *object, input_event *event);
void quickstart_warzone3(ui_object *object, input_event *event);
void notify_invincible_toggle(ui_object *object, input_event *event);
void notify_quickstart_kind(ui_object *object, input_event *event);
void notify_training_button(ui_object *object, input_event *event);
void notify_single_missions_button(ui_object *object, input_event *event);
void notify_campaign_button(ui_object *object, input_event *event);
void map_select_warzone1(ui_object *object, input_event *event);
void map_select_warzone2(ui_object *object, input_event *event);
void map_select_warzone3(ui_object *object, input_event *event);
void mission_start(ui_object *object, input_event *event);
void notify_training_weapons_toggle(ui_object *object, input_event *event);
void notify_training_crashes_toggle(ui_object *object, input_event *event);
void animation_button(ui_object *object, input_event *event);

// This machine drives the menus itself again: the controls a linked
// machine had taken over are shown and the "Remote Controlled" labels go.
void restore_local_control();
// Starts the quick-start flight of a war zone (1-3).
void quickstart_launch(int32_t zone);
