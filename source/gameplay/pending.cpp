// Stand-ins for the gameplay sector grid, not built yet: neutral answers
// only.
#include "source/gameplay/gameplay.h"

int32_t gameplay_friendly_landing(int32_t, int32_t, waypoint *)
{
    return 0;
}

void gameplay_apply_sides() {}
void gameplay_mark_ground_objects() {}
