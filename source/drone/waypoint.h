// Drone waypoints and their debug checks.
#pragma once
#include <cstdint>

struct drone;
struct waypoint;

// The waypoint debug dump of a drone; with check_target its current target
// record is checked too.
void waydebug_dump_drone(drone *d, int32_t check_target);

// A waypoint's x and z (the map position, world units).
int32_t waypoint_x(const waypoint *wp);
int32_t waypoint_y(const waypoint *wp);
// The last waypoint of wp's list.
waypoint *waypoint_last(waypoint *wp);
