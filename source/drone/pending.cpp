// Stand-ins for the drone parts that are not built yet: each does nothing
// and gives the neutral answer until its module replaces it.
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/skill.h"
#include "source/drone/waypoint.h"

drone *user_drone;
int32_t forces_type;

int32_t drone_get_speed(const drone *)
{
    return 0;
}

int32_t drone_get_class(const drone *)
{
    return 0;
}

int32_t drone_is_laser_designated(const drone *)
{
    return 0;
}

const char *drone_player_name(const drone *)
{
    return nullptr;
}

void drone_weapon_gone(drone *, weapon_round *)
{
}

int32_t drone_is_live_target(drone *)
{
    return 0;
}

void waydebug_dump_drone(drone *, int32_t)
{
}
