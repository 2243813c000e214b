// Line of sight over the terrain.
#pragma once
#include <cstdint>

// 1 when the segment from a to b stays at or above the terrain at every
// sample (dense near a, sparse further out; shift n, callers pass 3).
int32_t terrain_los(const int32_t a[3], const int32_t b[3], int32_t n);
