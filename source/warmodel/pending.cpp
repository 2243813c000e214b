// Stand-ins for the war model, not built yet: each does nothing and gives
// the neutral answer until its module replaces it.
#include "source/warmodel/dtarget.h"
#include "source/warmodel/war.h"

void drone_clear_target(drone *)
{
}

obj_instance *war_drone_enter(obj_instance *)
{
    return nullptr;
}

obj_instance *war_drone_leave(obj_instance *)
{
    return nullptr;
}

void war_initialise() {}
void war_update() {}
void war_release_all() {}
void atarget_reset() {}
int32_t war_random()
{
    return 0;
}

void atarget_check_task(drone *)
{
}

void dronewar_water_drone(drone *)
{
}
