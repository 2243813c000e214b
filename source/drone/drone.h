// Drones: every computer-controlled vehicle, and the player's aircraft.
#pragma once
#include <cstdint>

struct drone;
struct weapon_round;

// The drone that stands for the player's aircraft; null before a flight.
extern drone *user_drone;

// Speed in world units per second (the player's drone: the flight model's).
int32_t drone_get_speed(const drone *d);
// The drone class, 0-9 (1 helicopter, 2 fixed-wing aircraft).
int32_t drone_get_class(const drone *d);
// 1 when the drone is marked as laser designated.
int32_t drone_is_laser_designated(const drone *d);
// The name of the network player who flies the drone, or null when none
// does.
const char *drone_player_name(const drone *d);
