// Small integer helpers of the drone movement code: saturation, binary
// angle differences and amounts per simulation step.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "library/maths/fixed.h"
#include "source/fxgloop.h"

// v held within lo .. hi.
inline int32_t clamp32(int64_t v, int64_t lo, int64_t hi)
{
    return (int32_t)(v < lo ? lo : v > hi ? hi : v);
}

// a - b, wrapping as binary angles do.
inline int32_t wrap_sub(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a - (uint32_t)b);
}

// |v|; the most negative value gives the largest positive one.
inline int32_t abs32(int32_t v)
{
    return v == INT32_MIN ? INT32_MAX : std::abs(v);
}

// An amount per second times the step's duration (1.31, rounded).
inline int32_t per_step(int32_t value)
{
    return fixed_mul(value, frame_dt_fixed);
}
