// Drones of remote players: what the weapons tell them.
#pragma once
#include <cstdint>

struct drone;
struct weapon_round;

// The player's round destroyed a drone: in a link or network game a drone
// flown by a player is destroyed and the kill reported.
void multidr_kill(drone *d);
// The player launched a round, chaff or a flare: the other players hear.
void multidr_send_launch(weapon_round *round);
void multidr_send_chaff();
void multidr_send_flare();
// A remote player's drone is destroyed; rebuilt for an aircraft type.
void multidr_drone_killed(drone *d);
void multidr_drone_respawn(drone *d, int32_t aircraft_type);
// Clears the drones that stand for the other players.
void multidr_clear();
// Flight start of a link or network game: each other player flies the
// lead drone numbered by his index.
void multidr_allocate();
