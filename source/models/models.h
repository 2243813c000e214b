// The flight model front end: the player's flight state.
#pragma once
#include <cstdint>

// True airspeed in knots.
extern int32_t player_airspeed;

// The aircraft's velocity in world axes (x, z, altitude), units per second.
void models_get_world_velocity(int32_t out[3]);

// The integer mass counter sent to a link peer: 8500, and stores added and
// released.
void models_mass_count_reset();
void models_mass_count_add(int32_t n);

// The player's world position (x, z, altitude), followed by its 1.31
// orientation matrix; null before a flight.
extern const int32_t *player_position;
