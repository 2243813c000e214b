// Stand-ins for the front end's parts that are not built yet: each does
// nothing and answers the neutral value until its module replaces it.
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/network.h"
#include "source/menus/takeoff.h"
#include "source/menus/twoplayer.h"

// Network lobby and two-player screen.
void netlobby_return() {}
void twoplayer_screen_build() {}
void twoplayer_enter(ui_object *, input_event *) {}
void twoplayer_connection_buttons_show() {}
void twoplayer_dial_release() {}
void twoplayer_hangup_release() {}
void twoplayer_command_release() {}
void twoplayer_start_show() {}
void twoplayer_screens_close(int32_t) {}
void twoplayer_messages_changed() {}
void twoplayer_press_zone(int32_t) {}
void twoplayer_press_mission_list() {}
void twoplayer_click_mission(int32_t) {}
void twoplayer_press_takeoff() {}
void twoplayer_press_start() {}
void twoplayer_leave_debrief() {}

// The front end around a flight.
void twoplayer_game_mode_reset() {}
