// Doubles to 32-bit integers: every conversion of the simulation (axes,
// 1.31 matrix entries, angles, knots, fuel, table indexes) goes through here.
#pragma once
#include <cmath>
#include <cstdint>

// The value truncated toward zero. NaN gives 0 and a value beyond the 32-bit
// range gives the nearer end, so no unusual value reaches the processor's
// conversion (whose answer for those is not defined).
inline int32_t truncate_int32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return (int32_t)v;
}
