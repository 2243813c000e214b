// Minimal tick clock; the timer thread and the virtual clock replace this.
#include "library/system/timer.h"

int32_t ticks_now()
{
    return 0;
}

void (*timer_tick_handler)(int32_t) = nullptr;
