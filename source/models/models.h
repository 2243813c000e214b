// The flight model front end: the player's flight state.
#pragma once
#include <cstdint>

struct obj_instance;
struct obj_position;

// True airspeed in knots.
extern int32_t player_airspeed;
// The player's 3D object and its position block (the user drone's), or null
// before a flight.
extern obj_instance *player_object;
extern obj_position *player_position;
// Set while the wheels or the belly touch the ground.
extern int32_t player_on_ground;

// The aircraft's velocity in world axes (x, z, altitude), units per second.
void models_get_world_velocity(int32_t out[3]);

// The integer mass counter sent to a link peer: 8500, and stores added and
// released.
void models_mass_count_reset();
void models_mass_count_add(int32_t n);
