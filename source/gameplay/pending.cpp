// Stand-ins for the dynamic ground objects, not built yet: each does
// nothing and gives the neutral answer until its module replaces it.
#include "source/gameplay/dynamic.h"

void *dynamic_lists[DYNAMIC_SECTORS * DYNAMIC_SECTORS];
int32_t dynamic_capacity[DYNAMIC_SECTORS * DYNAMIC_SECTORS];

void dynamic_free_lists()
{
}

gndobj_entry *dynamic_play_object(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return nullptr;
}

gndobj_entry *dynamic_find_exact(const int32_t *)
{
    return nullptr;
}

gndobj_entry *ground_object_nearest(int32_t, int32_t)
{
    return nullptr;
}

gndobj_entry *ground_object_nearest_of_type(int32_t, int32_t, int32_t, int32_t *)
{
    return nullptr;
}
