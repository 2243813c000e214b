// Stand-ins for the drone parts that are not built yet: each does nothing
// and gives the neutral answer until its module replaces it.
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/notify.h"
#include "source/drone/ship.h"
#include "source/drone/skill.h"
#include "source/drone/userdr.h"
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

int32_t drone_get_flags(const drone *)
{
    return 0;
}

waypoint *drone_current_waypoint(const drone *)
{
    return nullptr;
}

int32_t drone_get_object_type(const drone *)
{
    return 0;
}

const obj_position *drone_get_position(const drone *)
{
    return nullptr;
}

drone *drone_next(const drone *)
{
    return nullptr;
}

task *task_first()
{
    return nullptr;
}

task *task_next(const task *)
{
    return nullptr;
}

drone *task_first_drone(const task *)
{
    return nullptr;
}

int32_t waypoint_x(const waypoint *)
{
    return 0;
}

int32_t waypoint_y(const waypoint *)
{
    return 0;
}

waypoint *waypoint_last(waypoint *)
{
    return nullptr;
}

int32_t gear_state;
int32_t airbrake_state;
int32_t airbrake_angle;
int32_t wheelbrake_on;

void userdr_set(drone *)
{
}

int32_t ship_on_deck(drone *, obj_instance *, const int32_t *)
{
    return 0;
}

int32_t ship_park_user(obj_instance *)
{
    return 0;
}

drone *ship_carrier_of_user(drone *)
{
    return nullptr;
}

void notify_send(drone *, int32_t)
{
}
