// The drone war: keeps the war sector records in step with where the drones
// are (a drone linked into a cell of the mobile grid enters its side's
// record of that sector as an aircraft or a ground vehicle; unlinked, it
// leaves) and, once per simulation step, lets every armed drone choose a
// target on its turn and fire.
#pragma once

#include <cstdint>

struct drone;

// The results of dronewar_fire.
enum : int32_t { DRONEWAR_NOTHING = 0, DRONEWAR_NO_TARGET = 1, DRONEWAR_FIRED = 2 };

// A drone enters or leaves its side's record of a sector. A drone entering
// off the map is destroyed.
void dronewar_enter(drone *d, int32_t sector_x, int32_t sector_z);
void dronewar_leave(drone *d, int32_t sector_x, int32_t sector_z);
// The firing pass of every task's drones.
void dronewar_update();
// One drone's target step (on its turn) and firing step.
int32_t dronewar_fire(drone *d);
// A ship arriving before a "Target" waypoint: it moves on to that waypoint
// and fires once at a ground target of the other side in its sector; its
// previous target is kept.
void dronewar_water_drone(drone *ship);
// The bomb run's free-fall time, seconds, from an altitude in world units
// (below 0 counts as 0).
double dronewar_fall_time(int32_t altitude);
