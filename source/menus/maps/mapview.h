// The map view of the planner: which part of the war zone the map shows, at
// which scale and rotation.
#pragma once
#include <cstdint>

// The screen point (x, y) of the world point (x, z) through the map view's
// transform; 1, or 0 when no map view is set up (nothing written).
int32_t map_world_to_screen(int32_t x, int32_t z, int32_t screen[2]);
