// Stand-ins for the weapon parts that are not built yet: each holds or gives
// the neutral value until its module replaces it.
#include "source/weapons/decoys.h"
#include "source/weapons/select.h"
#include "source/weapons/fire.h"

// Fire and release.
int32_t release_auto;
int32_t weapon_in_range;
int32_t gun_message_time;

// Weapon selection and keys.
int32_t fire_key_latch;
void apweapon_register_keys() {}

// Decoys and reconnaissance.
int32_t recon_sent_count;
void recon_reset() {}
