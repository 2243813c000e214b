// Stand-ins for the weapon parts that are not built yet: each holds or gives
// the neutral value until its module replaces it.
#include "source/weapons/damage.h"
#include "source/weapons/decoys.h"
#include "source/weapons/select.h"
#include "source/weapons/fire.h"

// Fire and release.
int32_t release_auto;
int32_t weapon_in_range;
int32_t gun_message_time;

// Damage and failures.
uint8_t failure_flags[FAILURE_FLAG_BYTES];
int32_t player_invulnerable;

void damage_mobile(obj_instance *, weapon_round *)
{
}

void damage_ground_object(gndobj_entry *, const int32_t *, weapon_round *)
{
}

void damage_mobile_hit(obj_instance *, weapon_round *, const int32_t *)
{
}

void damage_ground_hit(gndobj_entry *, const int32_t *, weapon_round *, const int32_t *)
{
}

void damage_blast(const int32_t *, weapon_round *)
{
}

// The failure record's other words.
int32_t electric_fail_time[2];
int32_t failure_word;
int32_t friendly_fire_count;
int32_t failure_damage_remembered;

// Weapon selection and keys.
int32_t fire_key_latch;
void apweapon_register_keys() {}

// Decoys and reconnaissance.
int32_t recon_sent_count;
void recon_reset() {}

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
