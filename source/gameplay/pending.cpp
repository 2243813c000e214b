// Stand-ins for the gameplay sector grid, not built yet: each does nothing
// and gives the neutral answer until its module replaces it.
#include "source/gameplay/gameplay.h"

// The gameplay sector grid.
void gameplay_clear_sectors()
{
}

int32_t gameplay_side_at(int32_t, int32_t)
{
    return 0;
}

void gameplay_set_side(int32_t, int32_t, int32_t)
{
}

void gameplay_add_object(int32_t, int32_t, int32_t)
{
}

const gameplay_object *gameplay_slot_object(int32_t, int32_t, int32_t, int32_t)
{
    return nullptr;
}

void gameplay_front_distance_build()
{
}

void gameplay_build_map()
{
}

void gameplay_apply_sides()
{
}

int32_t gameplay_friendly_landing(int32_t, int32_t, waypoint *)
{
    return 0;
}

void gameplay_mark_ground_objects() {}
