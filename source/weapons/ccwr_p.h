// The bomb computations' pieces, shared with their tests.
#pragma once
#include <cstdint>

// What the computations read of the world: the aircraft's world velocity
// (units per second) and the terrain height. A test may put its own in
// place.
struct ccwr_routines {
    void (*velocity)(int32_t out[3]);
    int32_t (*terrain_height)(int32_t x, int32_t z);
};
extern ccwr_routines ccwr_world;

// The horizontal speed of a velocity in whole feet per second, times 256.
int32_t ccwr_horizontal_speed(const int32_t w[3]);
// Ticks of free fall from a vertical speed (units per second, up positive)
// and a height in whole feet.
int32_t ccwr_fall_ticks(int32_t vz, int32_t h);
// The point a range ahead along the track, at the terrain height (or the
// aircraft's altitude when it is not above the ground).
void ccwr_ground_point(int64_t range, int32_t out[3]);
// Time to release of an impact point and a velocity against the designated
// target; sets ccwr_passed.
double ccwr_time(const int32_t impact[3], const int32_t w[3], int32_t *out_ticks);
