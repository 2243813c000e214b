/*
 * Normalises vectors by dividing each component by the extended-precision length plus one, and
 * supplies the length itself, two integer square roots, and heading and pitch differences read
 * through atan2_angle. The sub and mid variants only prepare the input for vec_normalise.
 */
#include "library/maths/vector.h"

#include <cmath>
#include <cstdlib>

#include "library/maths/distance.h"
#include "library/maths/trig.h"

void vec_sub(const int32_t a[3], const int32_t b[3], int32_t out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = (int32_t)((uint32_t)a[i] - (uint32_t)b[i]);
}

int32_t vec_normalise(int32_t v[3])
{
    // After one halving every component is at most 2^30, so the length stays below about 1.86 x
    // 2^30 and length + 1 fits the int32 return.
    if (std::llabs(v[0]) > 0x3FFFFFFF || std::llabs(v[1]) > 0x3FFFFFFF || std::llabs(v[2]) > 0x3FFFFFFF) {
        v[0] /= 2;
        v[1] /= 2;
        v[2] /= 2;
    }
    // The + 1 keeps each quotient below 2^31 and makes a zero vector divide by 1. Example: (3, 4,
    // 0) gives length 6 and becomes (0x40000000, 1431655765, 0).
    int64_t length = (int64_t)vec_length(v[0], v[1], v[2]) + 1;
    for (int i = 0; i < 3; i++) {
        int64_t c = v[i];
        if (std::llabs(c) < length)
            v[i] = (int32_t)((c * ((int64_t)1 << 31)) / length);
        else
            v[i] = c > 0 ? 0x7FFFFFFF : (int32_t)0x80000001;
    }
    return (int32_t)length;
}

int32_t vec_sub_normalise(const int32_t a[3], const int32_t b[3], int32_t out[3])
{
    vec_sub(a, b, out);
    return vec_normalise(out);
}

int32_t vec_mid_normalise(const int32_t a[3], const int32_t b[3], int32_t out[3])
{
    for (int i = 0; i < 3; i++)
        out[i] = a[i] / 2 + b[i] / 2;
    return vec_normalise(out);
}

int32_t vec_length(int32_t x, int32_t y, int32_t z)
{
    // Each square and the sum stay below 2^64 and are exact in the 64-bit
    // mantissa; only the root rounds.
    long double sum = (long double)x * x + (long double)y * y + (long double)z * z;
    long double root = std::trunc(std::sqrt(sum));
    if (root > 2147483647.0L)
        return INT32_MIN;
    return (int32_t)root;
}

uint32_t isqrt32(uint32_t n)
{
    uint32_t root = 0;
    uint32_t bit = 0x40000000u;  // the highest pair of bits
    // Starts at the largest power of four not above n. Example n = 10: bit 4 takes root to 4, then
    // bit 1 takes it to 3.
    while (bit > n)
        bit >>= 2;
    while (bit != 0) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

uint32_t isqrt64(uint64_t n)
{
    uint32_t root = 0;
    for (uint32_t bit = 0x80000000u; bit != 0; bit >>= 1) {
        uint64_t trial = root | bit;
        // trial is below 2^32, so its square fits in 64 bits.
        if (trial * trial <= n)
            root = (uint32_t)trial;
    }
    return root;
}

void vec_angles_between(const int32_t a[3], const int32_t b[3], uint32_t *heading, uint32_t *pitch)
{
    // The shift keeps approx_dist2's sum far inside the int32 range.
    int32_t ax = a[0] >> 16, ay = a[1] >> 16, az = a[2] >> 16;
    int32_t bx = b[0] >> 16, by = b[1] >> 16, bz = b[2] >> 16;
    *heading = atan2_angle(ax, ay) - atan2_angle(bx, by);
    *pitch = atan2_angle(az, approx_dist2(ax, ay)) - atan2_angle(bz, approx_dist2(bx, by));
}
