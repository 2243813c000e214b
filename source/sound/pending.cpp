// Stand-ins for the step events of the simulator's sound, not built yet:
// neutral values only.
#include "source/sound/stepev.h"

int32_t gun_fired_last;
int32_t burst_fired_last;

int32_t game_random()
{
    return 0;
}

void step_events_init()
{
}
