// Fire and release of the player's weapons.
#pragma once
#include <cstdint>

// 1 while the current release waits for an automatic solution.
extern int32_t release_auto;
// 1 when the designated target is in range of the current weapon.
extern int32_t weapon_in_range;
// Each simulation step: weapon_in_range for the designated target and the
// current weapon; weapon_in_range_get reads it.
void weapon_in_range_update();
int32_t weapon_in_range_get();
// The game time before which "WHEEL IN WAY" is not shown again.
extern int32_t gun_message_time;
