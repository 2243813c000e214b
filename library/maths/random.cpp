/*
 * Holds the shared seed and resets it to zero at start-up.
 */
#include "library/maths/random.h"

uint32_t random_seed;

void random_init()
{
    random_seed = 0;
    random_srand(0);
}
