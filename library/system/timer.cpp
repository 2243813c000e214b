// Minimal tick clock; the timer thread and the virtual clock replace this.
#include "library/system/timer.h"

int32_t ticks_now()
{
    return 0;
}
