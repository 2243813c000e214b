// Drone movement.
#pragma once
#include <cstdint>

// Drone movement: every drone at its start waypoint, and one step of every
// drone.
void movement_start();
void movement_update();
