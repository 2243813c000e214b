// The shared random generator: the C library's linear congruential formula
// (seed x 1103515245 + 12345) on one 32-bit seed. This is the system's own
// copy so that every platform draws the same numbers; game code calls these
// and never the platform's rand or srand (a test checks the built libraries
// for references to them).
#pragma once
#include <cstdint>

// The shared seed. Several generators copy it, step it and leave it stepped.
extern uint32_t random_seed;

// Start-up: random_seed = 0 (the standard library's srand(0)).
void random_init();

// Steps random_seed once and returns the new seed.
inline uint32_t random_seed_step()
{
    random_seed = random_seed * 1103515245u + 12345u;
    return random_seed;
}

// The C library's rand: steps the seed and returns bits 16-30 of the new
// seed (0..32767).
inline int32_t random_rand()
{
    return (int32_t)((random_seed_step() >> 16) & 0x7FFF);
}

// The C library's srand: the seed becomes the given value.
inline void random_srand(uint32_t seed)
{
    random_seed = seed;
}
