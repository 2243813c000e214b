// Multiplayer: the game mode, the link state and the network session's
// messages.
#pragma once
#include <cstdint>

enum : int32_t {
    GAME_SINGLE = 0,
    GAME_HEAD_TO_HEAD = 1,
    GAME_LEADER_WINGMAN = 2,
    GAME_PILOT_GUNNER = 3,
    GAME_DEATH_MATCH = 4,
    GAME_CAPTURE_FLAG = 5
};
enum : int32_t { CONNECTION_NONE = 0, CONNECTION_SERIAL = 1, CONNECTION_MODEM = 2, CONNECTION_NETWORK = 3 };
enum : int32_t { CONTROL_PILOT = 0, CONTROL_GUNNER = 1, CONTROL_BOTH = 2 };

extern int32_t game_mode;
extern int32_t connection_type;
// This machine's part of the aircraft: 0 pilot, 1 gunner, 2 both.
extern int32_t control_mode;

// Sends message 21 (this player crashed), in network games only.
void net_send_crash();
// Sends message 28 with one state bit (capture the flag).
void net_send_flag_state(int32_t state);
