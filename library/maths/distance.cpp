/*
 * Gives cheap length estimates from absolute components, and the perpendicular distance from a
 * point to a segment found from the angle between unit vectors through the arccosine and sine
 * tables. closest_point_on_segment calls the distance first and, when the foot lies on the
 * segment, recovers how far along it lies by Pythagoras.
 */
#include "library/maths/distance.h"

#include <algorithm>
#include <cstdlib>

#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"

namespace {

uint32_t distance_abs(int32_t v)
{
    // Negates in unsigned arithmetic, so INT32_MIN gives 0x80000000 instead of overflowing.
    return v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
}

} // namespace

int32_t approx_dist2(int32_t x, int32_t y)
{
    uint32_t ax = distance_abs(x), ay = distance_abs(y);
    // Example: (40, -100) gives 100 + 10 = 110, against a true length near 108.
    return (int32_t)(std::max(ax, ay) + (std::min(ax, ay) >> 2));
}

int32_t approx_dist3(int32_t x, int32_t y, int32_t z)
{
    uint32_t ax = distance_abs(x), ay = distance_abs(y), az = distance_abs(z);
    uint32_t largest = std::max({ax, ay, az});
    return (int32_t)(largest + (std::min(ax, ay) >> 2) + (std::min(std::max(ax, ay), az) >> 2));
}

int32_t dist_point_to_segment(const int32_t p0[3], const int32_t p1[3], const int32_t q[3])
{
    int32_t d[3], e[3];
    vec_sub(p1, p0, d);
    vec_sub(q, p0, e);
    int32_t ld = vec_normalise(d);
    int32_t le = vec_normalise(e);
    int32_t c = fixed_dot3(d, e);
    // c < 0 puts q behind p0; ld < le x c means the projection of p0-q on the segment is longer
    // than the segment, so the foot lies past p1.
    if (c < 0 || ld < fixed_mul(le, c))
        return 0x7FFFFFFF;
    uint32_t angle = trig_arccos((uint32_t)c);
    return fixed_mul(le, trig_sine(angle));
}

int32_t closest_point_on_segment(const int32_t p0[3], const int32_t p1[3], const int32_t q[3], int32_t out[3])
{
    int32_t dist = dist_point_to_segment(p0, p1, q);
    if (dist != 0x7FFFFFFF) {
        int32_t d[3], e[3];
        vec_sub(p0, p1, d);
        vec_sub(p0, q, e);
        int64_t a = vec_length(d[0], d[1], d[2]);
        int64_t b = vec_length(e[0], e[1], e[2]);
        // The distance carries the rounding of the tables and of the length
        // + 1 of the normalising, so it can exceed b by a little when the
        // foot lies at p0: the foot is then p0, not a wrapped-around value.
        int64_t square = b * b - (int64_t)dist * dist;
        int64_t c = isqrt64(square > 0 ? (uint64_t)square : 0);
        // a > 0 keeps the division defined for a zero-length segment; t is c / a in 1.31, so a =
        // 100 and c = 25 give 0x20000000, a quarter of the way from p0.
        if (a > 0 && c < a) {
            int32_t t = (int32_t)((c * ((int64_t)1 << 31)) / a);
            for (int i = 0; i < 3; i++)
                out[i] = (int32_t)((uint32_t)p0[i] + (uint32_t)fixed_mul((int32_t)((uint32_t)p1[i] - (uint32_t)p0[i]), t));
            return dist;
        }
    }
    out[0] = p1[0];
    out[1] = p1[1];
    out[2] = p1[2];
    return dist;
}
