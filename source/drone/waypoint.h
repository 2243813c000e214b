// Drone waypoints and their debug checks.
#pragma once
#include <cstdint>

struct drone;

// The waypoint debug dump of a drone; with check_target its current target
// record is checked too.
void waydebug_dump_drone(drone *d, int32_t check_target);
