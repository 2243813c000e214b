/*
 * Supplies the movie players' tick clock, which a hook can override, and drains the input ring to
 * find out whether the player asked to stop.
 */
#include "library/animplay/animio.h"

#include "library/system/input.h"
#include "library/system/timer.h"

int32_t (*anim_clock_hook)();

int32_t anim_ticks()
{
    return anim_clock_hook ? anim_clock_hook() : ticks_now();
}

int32_t anim_take_stop_event()
{
    int32_t stop = 0;
    input_event event;
    while (event_get(&event)) {
        if ((event.type == EV_KEY && (event.code & 0x80) == 0) || event.type == EV_MOUSE_CLICK)
            stop = 1;
    }
    return stop;
}
