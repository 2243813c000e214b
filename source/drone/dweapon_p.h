// What the drone weapon files share: the object and weapon types and task
// types they name, and the range computation.
#pragma once
#include <cstdint>

struct drone;

enum : int32_t {
    DRONE_TYPE_WINGMAN = 1232,       // the Z44 wingman, armed by its stores
    DRONE_WEAPON_WINGMAN_AAM_A = 23, // the wingman's air-to-air stores
    DRONE_WEAPON_WINGMAN_AAM_B = 24,
    DRONE_WEAPON_LASER_BOMB = 59,
    DRONE_WEAPON_DRONE_BOMB = 58,
    TASK_STRIKE_OPS = 5,
    TASK_PRECISION_BOMBING = 13, // "Bombing - Strategic"
    TASK_BOMBING_TACTICAL = 14
};

// "Bombs Away" was said since the last release left the window.
extern int32_t dweapon_bombs_away_said;

// The four attack ranges from the slots with rounds.
void drone_compute_ranges(drone *d);
