// Stand-ins for the front end's parts that are not built yet: each does
// nothing and answers the neutral value until its module replaces it.
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/network.h"
#include "source/menus/prefscrn.h"
#include "source/menus/recog.h"
#include "source/menus/takeoff.h"
#include "source/menus/topten.h"
#include "source/menus/twoplayer.h"

// Preferences screens.
int32_t pref_mission_planner;
int32_t pref_animations = 1;
int32_t pref_stick_device;
int32_t pref_throttle_device;
int32_t pref_rudder_device;
int32_t pref_control_deadband;
ui_object *prefs_screen;
void prefs_screens_build() {}
void prefs_refresh_texts() {}
void visual_detail_preset(int32_t) {}

// Vehicle recognition.
ui_object *recog_screen;
void recog_screen_build() {}

// Top ten.
void topten_load() {}
void topten_draw() {}
void topten_key_handler(ui_object *, input_event *) {}
void topten_screen_display(ui_object *, input_event *) {}

// Network lobby and two-player screen.
void netlobby_build() {}
void netlobby_enter(ui_object *, input_event *) {}
void twoplayer_screen_build() {}
void twoplayer_enter(ui_object *, input_event *) {}

// The front end around a flight.
int32_t debug_level;
int32_t quickstart_score;
void control_devices_apply() {}
void topten_clear_entry() {}
void topten_insert_score(int32_t) {}
void map_redraw() {}
void frontend_restore_objects() {}
void objective_init() {}
