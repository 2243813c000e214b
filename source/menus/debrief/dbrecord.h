// The debriefing's records of the flight.
#pragma once
#include <cstdint>

// Adds a position record when x or z moved 128000 units or more since the
// last one.
void dbrecord_position(int32_t x, int32_t z);
// Adds a landing record with its rating 1-6 at (x, z).
void dbrecord_landing(int32_t rating, int32_t x, int32_t z);

struct waypoint;
// A waypoint of the player's route reached.
void dbrecord_waypoint_reached(const waypoint *wp);

// The flight time of each simulation step.
void dbrecord_time(int32_t ticks);
