// 1.31 fixed-point arithmetic and the maths start-up.
//
// A 1.31 value v stands for v / 2^31: 0x7FFFFFFF is 1.0, 0x80000001 is -1.0.
// A product, and every sum of products, is formed exactly in 64 bits and
// reduced once: (sum >> 31) plus bit 30 of the sum, so halves round up.
// Sums wrap modulo 2^64 and results modulo 2^32.
#pragma once
#include <cstdint>

// Reduces an exact 64-bit sum of 1.31 products to a 1.31 value.
inline int32_t fixed_reduce(uint64_t sum)
{
    uint64_t shifted = (uint64_t)((int64_t)sum >> 31);
    return (int32_t)(uint32_t)(shifted + ((sum >> 30) & 1));
}

// The exact product of two 32-bit values, as a wrapping 64-bit word.
inline uint64_t fixed_product(int32_t a, int32_t b)
{
    return (uint64_t)((int64_t)a * (int64_t)b);
}

// a x b in 1.31.
inline int32_t fixed_mul(int32_t a, int32_t b)
{
    return fixed_reduce(fixed_product(a, b));
}

// a0 x b0 + a1 x b1, rounded once.
inline int32_t fixed_dot2(int32_t a0, int32_t b0, int32_t a1, int32_t b1)
{
    return fixed_reduce(fixed_product(a0, b0) + fixed_product(a1, b1));
}

// a[0] x b[0] + a[1] x b[1] + a[2] x b[2], rounded once.
inline int32_t fixed_dot3(const int32_t a[3], const int32_t b[3])
{
    return fixed_reduce(fixed_product(a[0], b[0]) + fixed_product(a[1], b[1]) + fixed_product(a[2], b[2]));
}

// Negation that wraps (the negation of 0x80000000 is itself).
inline int32_t fixed_neg(int32_t a)
{
    return (int32_t)(0u - (uint32_t)a);
}

// Library start-up of the maths: the trigonometric tables, then the random
// seed.
void maths_init();

// Returns 0; no callers.
int32_t fpu_zero();
