// The links between machines: game-mode state and the front-end exchange.
#pragma once
#include <cstdint>

#include "library/system/input.h"
#include "source/apnet/apnet.h"

// The open network transport (0 none, 1 IPX); net_active is apnet.h's.
extern int32_t net_type;
// This machine's number in a two-player link game (1 or 2); link_game is
// apnet.h's.
extern int32_t link_player_number;
// The last carrier check of a modem link: 1 present (and at start), 0 lost.
extern int32_t link_frontend_carrier;

// Passes a front-end press to the other machine.
void links_frontend_event(int32_t sub_code, input_event *event);
// Start-up: the radio message texts.
void radio_load_messages();
