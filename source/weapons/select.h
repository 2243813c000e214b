// Weapon selection and keys.
#pragma once
#include <cstdint>

// Set by the fire key; the frame loop clears it when the fire keys are up.
extern int32_t fire_key_latch;
// Selects the next weapon of a type (-1 any); 1 when one is selected.
int32_t weapon_select_next(int32_t filter);
// Switches between the air and the ground weapons (and the radar's mode).
void air_ground_mode_toggle();
// Binds the weapon selection and fire keys.
void apweapon_register_keys();
