// Soldier action states and their targets. The war model's searches and the
// drone weapons' fire are called from here.
#pragma once
#include <cstdint>

struct drone;
struct target_record;
struct weapon_round;

// Defined by the war model's searches: a random aircraft, a visible ground
// target of the side between the two ranges, or null.
target_record *war_search_random_object(const int32_t position[3], int32_t side, int32_t minimum, int32_t maximum);
target_record *war_search_visible_ground(const int32_t position[3], int32_t side, int32_t minimum,
                                         int32_t maximum);
// Defined by the drone weapons: one shot of the type at the target.
int32_t drone_fire_weapon(target_record *shooter, target_record *target, int32_t type, drone *shooter_drone,
                          weapon_round **round);
// Defined by the drone weapons: the target's drone learns it is seen.
void drone_target_seen(drone *d, target_record *target);
