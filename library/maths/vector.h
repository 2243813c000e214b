// Integer vectors: three signed 32-bit components (world units, or 1.31 for
// directions), lengths, normalising and integer square roots.
#pragma once
#include <cstdint>

// out = a - b (wrapping).
void vec_sub(const int32_t a[3], const int32_t b[3], int32_t out[3]);

// Scales v in place to a 1.31 unit vector and returns its length + 1. A
// vector with a component beyond 0x3FFFFFFF is halved once first; a zero
// vector stays zero and returns 1.
int32_t vec_normalise(int32_t v[3]);

// out = a - b, or out = a / 2 + b / 2 (each halved toward zero), then
// normalised; both return what vec_normalise returns. No callers.
int32_t vec_sub_normalise(const int32_t a[3], const int32_t b[3], int32_t out[3]);
int32_t vec_mid_normalise(const int32_t a[3], const int32_t b[3], int32_t out[3]);

// The length of (x, y, z), computed in extended precision and truncated.
// A length beyond the 32-bit range gives 0x80000000, as the floating-point
// unit's store did.
int32_t vec_length(int32_t x, int32_t y, int32_t z);

// Floor of the square root; 0 for 0.
uint32_t isqrt32(uint32_t n);
uint32_t isqrt64(uint64_t n);

// Heading and pitch of a minus those of b (each vector taken >> 16 first).
void vec_angles_between(const int32_t a[3], const int32_t b[3], uint32_t *heading, uint32_t *pitch);
