// Stand-ins for the flight model, not built yet: each does nothing and gives
// the neutral answer until its module replaces it.
#include "source/models/models.h"

int32_t player_airspeed;
obj_instance *player_object;
obj_position *player_position;
int32_t player_on_ground;

void models_get_world_velocity(int32_t out[3])
{
    out[0] = 0;
    out[1] = 0;
    out[2] = 0;
}

void models_mass_count_reset()
{
}

void models_mass_count_add(int32_t)
{
}
