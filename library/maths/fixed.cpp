/*
 * Library start-up: the trig tables are loaded or built before the random seed resets.
 */
#include "library/maths/fixed.h"

#include "library/maths/random.h"
#include "library/maths/trig.h"

void maths_init()
{
    trig_init();
    random_init();
}

int32_t fpu_zero()
{
    return 0;
}
