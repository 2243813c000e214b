// Stand-ins for the map view, not built yet: neutral answers only.
#include "source/menus/maps/mapview.h"

int32_t map_world_to_screen(int32_t, int32_t, int32_t *)
{
    return 0;
}
