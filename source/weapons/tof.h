// Time of flight and aim point: where a ray reaches altitude 0, and the
// whole seconds the player's last round still needs to reach the
// designated target. The head-up display draws on both.
#pragma once
#include <cstdint>

// The ray parameter t at which point + t x direction reaches altitude 0
// (-1.0 for a horizontal direction); that point (truncated) goes to out.
double aim_ray_to_ground(const int32_t point[3], const int32_t direction[3], int32_t out[3]);
// Whole seconds at the round type's top speed, or 0 without a last round or
// a designated target.
int32_t weapon_time_of_flight();
