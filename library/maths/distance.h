// Distances: quick approximations and the distance from a point to a segment.
#pragma once
#include <cstdint>

// The larger absolute component plus a quarter of the smaller, rounded down.
int32_t approx_dist2(int32_t x, int32_t y);

// The largest absolute component + min(|x|, |y|) / 4 + min(max(|x|, |y|), |z|) / 4.
int32_t approx_dist3(int32_t x, int32_t y, int32_t z);

// The perpendicular distance from q to the segment p0-p1, or 0x7FFFFFFF when
// the foot of the perpendicular lies outside the segment.
int32_t dist_point_to_segment(const int32_t p0[3], const int32_t p1[3], const int32_t q[3]);

// The foot of the perpendicular from q on the segment into out (p1 when it
// lies outside); returns dist_point_to_segment.
int32_t closest_point_on_segment(const int32_t p0[3], const int32_t p1[3], const int32_t q[3], int32_t out[3]);
