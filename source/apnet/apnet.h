// Multiplayer: the game mode, the link state, the network session with its
// player table, and the session's messages.
#pragma once
#include <cstdint>

#include "library/3dvisual/view.h"

struct drone;

enum : int32_t {
    GAME_SINGLE = 0,
    GAME_HEAD_TO_HEAD = 1,
    GAME_LEADER_WINGMAN = 2,
    GAME_PILOT_GUNNER = 3,
    GAME_DEATH_MATCH = 4,
    GAME_CAPTURE_FLAG = 5,
    GAME_LINK_LEADER_WINGMAN = 6   // played as leader and wingman
};
enum : int32_t { CONNECTION_NONE = 0, CONNECTION_SERIAL = 1, CONNECTION_MODEM = 2, CONNECTION_NETWORK = 3 };
enum : int32_t { CONTROL_PILOT = 0, CONTROL_GUNNER = 1, CONTROL_BOTH = 2 };

enum : int32_t { NET_PLAYERS_MAX = 16, NET_NAME_SIZE = 9 };

extern int32_t game_mode;
extern int32_t connection_type;
// This machine's part of the aircraft: 0 pilot, 1 gunner, 2 both.
extern int32_t control_mode;
// A network session is active.
extern int32_t net_active;
// This machine's player index, -1 none.
extern int32_t net_self_index;

// One player of a network or link game.
struct net_player {
    int32_t drone_key;          // (task number << 16) | drone number
    drone *flown;               // the drone this player flies, or null
    char name[NET_NAME_SIZE];   // 8 characters and a zero
    obj_position position;      // as last reported
    int32_t speed;              // knots, as last reported
    int32_t aircraft_type;      // object type, 0 for an empty slot
    double client_time;
    int32_t launch_weapon;
    int32_t launch_aux;
    int32_t launch_target_kind;
    int32_t launch_target[3];
    double receive_time;
    uint32_t flags;             // bits 8-15: the player index (the slot state)
};

// The flags' byte of the player index.
enum : uint32_t { NET_PLAYER_INDEX_SHIFT = 8, NET_PLAYER_INDEX_MASK = 0xFF00 };

extern net_player net_player_table[NET_PLAYERS_MAX];
// Other players found on the network channel, and each player's score.
extern int32_t net_player_count;
extern int32_t net_scores[NET_PLAYERS_MAX];

// Sends message 21 (this player crashed), in network games only.
void net_send_crash();
// Sends message 28 with one state bit (capture the flag).
void net_send_flag_state(int32_t state);

// Non-zero in a two-machine link game.
extern uint8_t link_game;
// The player's aircraft is out (crashed or ejected in a two-player game):
// the views no longer change and the flight model does not run.
extern int32_t net_spectator;
// Sends the mission end, the leave message; respawns the player's aircraft
// (death match, capture the flag).
void links_send_mission_end();
void net_send_leave();
void links_respawn_user();
// Shows a line on the message line.
void msgline_add(const char *text);

struct weapon_round;
// Kill reports: a kill report (message 16) and score update for a player.
void net_send_kill(int32_t player_index);
// This frame's kill list (the drone's task number and number, the damage
// kind) and ground-object hit list (position and side code).
void killpass_add_kill(int32_t task_number, int32_t drone_number, int32_t kind);
void killpass_add_gob(const int32_t position[3], int32_t side_code);
// The network hook on a weapon impact.
void links_weapon_hook(weapon_round *round);
