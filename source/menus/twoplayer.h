// The two-player connection screen.
#pragma once

#include "library/system/input.h"

struct ui_object;

void twoplayer_screen_build();
// The "Two player Button" of the "Combat Screen".
void twoplayer_enter(ui_object *object, input_event *event);

// What the modem dialogue asks of the screen: the connection buttons shown
// again, a pressed button let go, "Start Game" shown, up to count screens
// opened over this one closed, the message list redrawn.
void twoplayer_connection_buttons_show();
void twoplayer_dial_release();
void twoplayer_hangup_release();
void twoplayer_command_release();
void twoplayer_start_show();
void twoplayer_screens_close(int32_t count);
void twoplayer_messages_changed();
// The link test (opens the port, command 7) and one step of the menu
// exchange that the modem worker runs.
void link_test_start();
void link_exchange_step();
