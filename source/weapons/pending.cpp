// Stand-ins for the weapon parts that are not built yet: each holds or gives
// the neutral value until its module replaces it.

// Drone weapon firing.
#include "source/weapons/dronefire.h"
int32_t drone_reaction_delay(int32_t)
{
    return 0;
}
