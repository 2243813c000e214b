// Line of sight over the terrain: whether the straight line between two
// world positions (x, z, altitude) clears the ground. The test samples the
// terrain height along the segment and compares it with the segment's
// altitude there (a sample is blocked when the ground is higher; level
// counts as clear). It is cheap and approximate: dense near the first end,
// sparse further out, and the end b itself is not tested. A segment whose
// ends both lie above the highest post is clear without a sample.
//
// Steps per axis are the differences (b - a), formed in 64 bits and shifted
// right arithmetically by the shift n (so they round toward minus
// infinity); callers pass n = 3. A shift outside 0..15 is fatal.
#pragma once
#include <cstdint>

constexpr int32_t TERRAIN_LOS_MAX_SHIFT = 15;

// 1 when clear: 2^n samples 1/4^n of the segment apart from a, then 2^n - 1
// samples 1/2^n apart (15 in all for n = 3); 0 at the first blocked one.
int32_t terrain_los(const int32_t a[3], const int32_t b[3], int32_t n);
// The same; when blocked, the last clear sample goes to point ((0, 0, 0)
// when the very first is blocked).
int32_t terrain_los_hit(const int32_t a[3], const int32_t b[3], int32_t point[3], int32_t n);
// The single-rate forms: n samples a, a + s, ..., a + (n - 1) s with s = (b -
// a) >> n, the sample before a blocked one to point.
int32_t terrain_los_linear(const int32_t a[3], const int32_t b[3], int32_t n);
int32_t terrain_los_linear_hit(const int32_t a[3], const int32_t b[3], int32_t point[3], int32_t n);
