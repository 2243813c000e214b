// Stand-ins for the weapon parts that are not built yet: each holds or gives
// the neutral value until its module replaces it.

// Drone weapon firing.
#include "source/weapons/dronefire.h"
int32_t drone_reaction_delay(int32_t)
{
    return 0;
}

// Drone weapon firing (declared here until its header lands).
struct drone;
struct target_record;
struct weapon_round;
int32_t drone_fire_weapon(target_record *, target_record *, int32_t, drone *, weapon_round **);
int32_t drone_fire_weapon(target_record *, target_record *, int32_t, drone *, weapon_round **)
{
    return 0;
}

int32_t drone_fire_interval(int32_t, int32_t, target_record *);
int32_t drone_fire_interval(int32_t, int32_t, target_record *)
{
    return 0;
}
