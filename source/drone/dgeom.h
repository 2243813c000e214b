// Distances between world positions for the drone code.
#pragma once
#include <cmath>
#include <cstdint>

// The exact length of a - b in extended precision, truncated; the
// differences are taken in 64 bits, so no position is too far apart.
inline int64_t drone_distance(const int32_t a[3], const int32_t b[3])
{
    long double sum = 0;
    for (int i = 0; i < 3; i++) {
        long double d = (long double)((int64_t)a[i] - b[i]);
        sum += d * d;
    }
    return (int64_t)sqrtl(sum);
}
