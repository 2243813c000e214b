// The gameplay sector grid.
#pragma once
#include <cstdint>

struct waypoint;

// 1 when the sector at (x, z) is friendly (side 1 or 3) and the surface there
// is a runway (type 6); else 0. A null waypoint is fatal.
int32_t gameplay_friendly_landing(int32_t x, int32_t z, waypoint *last);

// Ground objects take the side of their sector; the route's ground objects
// are marked at take-off.
void gameplay_apply_sides();
void gameplay_mark_ground_objects();
