#include "library/animplay/animio.h"

#include "library/system/timer.h"

int32_t (*anim_clock_hook)();
int32_t (*anim_input_hook)();

int32_t anim_ticks()
{
    return anim_clock_hook ? anim_clock_hook() : ticks_now();
}

int32_t anim_take_stop_event()
{
    return anim_input_hook ? anim_input_hook() : 0;
}
