// The player's aircraft as a drone: its gear, air brake and wheel brakes.
#pragma once
#include <cstdint>

struct drone;

// Landing-gear states.
enum : int32_t {
    GEAR_UP = 0,
    GEAR_DOORS_OPENING = 1,
    GEAR_LOWERING = 2,
    GEAR_DOWN = 3,
    GEAR_RAISING = 4,
    GEAR_DOORS_CLOSING = 5
};
// Air-brake states.
enum : int32_t { AIRBRAKE_IN = 0, AIRBRAKE_EXTENDING = 1, AIRBRAKE_OUT = 2, AIRBRAKE_RETRACTING = 3 };

extern int32_t gear_state;
extern int32_t airbrake_state;
// The air brake's angle, a binary angle from 0 to its speed limit.
extern int32_t airbrake_angle;
extern int32_t wheelbrake_on;

// Makes the drone the player's aircraft and rebuilds its object.
void userdr_set(drone *d);
