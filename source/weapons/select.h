// Weapon selection and keys.
#pragma once
#include <cstdint>

// Set by the fire key; the frame loop clears it when the fire keys are up.
extern int32_t fire_key_latch;
// Binds the weapon selection and fire keys.
void apweapon_register_keys();
