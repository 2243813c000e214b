// The intercept point: exactly, from the quadratic of the meeting time, or
// by rounds of fixed-point refinement.
#include "source/drone/intercept.h"

#include <cmath>
#include <cstdint>

#include "library/maths/fixed.h"
#include "source/drone/dgeom.h"

namespace {
// Limits of the exact solution's aim point.
constexpr double MAP_LIMIT = 0x0FFFFFFF;
constexpr double ALTITUDE_LIMIT = 25600000; // 100000 ft

void copy_target(const int32_t target[3], int32_t out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = target[i];
}

// The value held to lo..hi before it is truncated to an integer, so that no
// conversion leaves the 32-bit range.
int32_t clamp_truncate(double value, double lo, double hi)
{
    if (!(value >= lo))
        value = lo;
    if (value > hi)
        value = hi;
    return (int32_t)value;
}

void exact_solution(const int32_t shooter[3], int32_t speed, const int32_t target[3], const int32_t velocity[3],
                    int32_t scale, int32_t out[3])
{
    double d[3], v[3];
    for (int i = 0; i < 3; i++) {
        d[i] = (double)((int64_t)target[i] - shooter[i]);
        v[i] = (double)fixed_mul(velocity[i], scale);
    }
    double s = speed;
    double a = v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - s * s;
    double b = 2 * (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]);
    double c = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    copy_target(target, out);
    if (b * b < 4 * a * c)
        return;
    double t;
    if (a != 0)
        t = (-b - sqrt(b * b - 4 * a * c)) / (2 * a);
    else if (b != 0)
        t = -c / b;
    else
        return;
    if (t < 0)
        return;
    out[0] = clamp_truncate(target[0] + v[0] * t, 0, MAP_LIMIT);
    out[1] = clamp_truncate(target[1] + v[1] * t, 0, MAP_LIMIT);
    out[2] = clamp_truncate(target[2] + v[2] * t, 0, ALTITUDE_LIMIT);
}

uint32_t magnitude(int32_t value)
{
    return value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
}

void refine(const int32_t shooter[3], int32_t speed, const int32_t target[3], const int32_t velocity[3],
            int32_t scale, int32_t rounds, int32_t out[3])
{
    uint32_t s = magnitude(speed);
    uint32_t k = magnitude(scale);
    copy_target(target, out);
    for (int32_t r = 0; r < rounds; r++) {
        // A projectile without speed never arrives: the target's position.
        if (s == 0) {
            copy_target(target, out);
            return;
        }
        unsigned __int128 q = (unsigned __int128)drone_distance(out, shooter) * k / s;
        if (q > UINT32_MAX) {
            copy_target(target, out);
            return;
        }
        int64_t t = (int64_t)q;
        for (int i = 0; i < 3; i++)
            out[i] = (int32_t)((uint32_t)target[i] + (uint32_t)fixed_reduce((uint64_t)(velocity[i] * t)));
    }
}
} // namespace

int32_t intercept_point(const int32_t shooter[3], int32_t speed, const int32_t target[3], const int32_t velocity[3],
                        int32_t scale, int32_t rounds, int32_t out[3])
{
    // Copies, so that out may be one of the inputs.
    int32_t from[3], at[3], moving[3], aim[3];
    for (int i = 0; i < 3; i++) {
        from[i] = shooter[i];
        at[i] = target[i];
        moving[i] = velocity[i];
    }
    if (rounds == INTERCEPT_EXACT)
        exact_solution(from, speed, at, moving, scale, aim);
    else
        refine(from, speed, at, moving, scale, rounds, aim);
    copy_target(aim, out);
    return out[2];
}
