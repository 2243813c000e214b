// Wingman and group commands: Ctrl+1-4 order the wingman (the drone after
// the player's in its task), Shift+1-4 every drone after the player's: home,
// into formation, at the player's target, back to the route.
#pragma once
#include <cstdint>

struct drone;
struct key_handler;
struct waypoint;

enum : int32_t {
    WINGMAN_KEY_HOME = 0x2002,
    WINGMAN_KEY_FOLLOW = 0x2003,
    WINGMAN_KEY_ATTACK = 0x2004,
    WINGMAN_KEY_RESUME = 0x2005,
    GROUP_KEY_HOME = 0x4002,
    GROUP_KEY_FOLLOW = 0x4003,
    GROUP_KEY_ATTACK = 0x4004,
    GROUP_KEY_RESUME = 0x4005
};

// Binds the wingman and group command keys.
void wingman_bind_keys();
// Runs the order of a key code, then its radio reply and its message. Any
// other code is fatal "attempting to pass UNKNOWN message to wingman!".
int32_t wingman_command_key(int32_t code, key_handler *node);
// The waypoint of the player's route nearest the drone (horizontally), the
// first on a tie; null when the player has no route.
waypoint *nearest_leader_waypoint(const drone *d);
