// Drone weapons, targets and decoys.
#pragma once
#include <cstdint>

struct drone;
struct target_record;
struct weapon_round;

// The weapon set-up of a new drone: its own target record, no target, no
// decoys, empty slots and ranges.
void drone_weapons_init(drone *d);
// The drone's weapon slots from its object type's loadout, its weapon
// choice and its attack ranges.
void drone_load_weapons(drone *d);
// Once only: the drone is destroyed, hidden and stopped, and its task's live
// count goes down.
void drone_destroyed(drone *d);
// The drone's own target record (everything that aims at it points here),
// and its current target.
target_record *drone_target_record(drone *d);
target_record *drone_target(drone *d);
// A round the drone launched has ended: its decoy or missile reference goes.
void drone_weapon_gone(drone *d, weapon_round *round);
// 1 when weapons may take the drone as a live target.
int32_t drone_is_live_target(drone *d);

// The drones' radio-call timers: the last target-acquisition call and the
// two times before which no further sighting call is made.
extern int32_t dweapon_acquire_call_time;
extern int32_t dweapon_sighting_call_time[2];
// The game time of the last radio call of an allied ship under fire.
extern int32_t dweapon_ship_call_time;
// Flight start: the drones' weapon loads, and the drone weapons' state.
void drones_load_weapons();
void dweapons_reset();
// 1 while the drone's chaff (flares) is out: its decoy record is in use and
// the decoy was dropped within 1000 ticks. The records themselves are the
// drone's chaff_decoy and flare_decoy.
int32_t drone_chaff_active(drone *d);
int32_t drone_flares_active(drone *d);
// A guided round homes on the drone: the player's drone tells the threat
// warning; a computer drone may drop decoys.
void drone_missile_warning(drone *d, weapon_round *round);
// The weapon type the drone uses on its target, 0 for none.
int32_t drone_pick_weapon(drone *d);

// Every drone but the player's loads its slots again and drops its target,
// decoys and missile as a new drone does (a second flight of a mission
// starts as the first did).
void drones_rearm_for_flight();
// The selected slot's rounds (0 without one), set, use one (returns the
// count left; unlimited slots stay) and its next-fire tick (0x7fffffff
// without one).
int32_t drone_rounds(drone *d);
void drone_set_rounds(drone *d, int32_t rounds);
int32_t drone_use_round(drone *d);
int32_t drone_next_fire_time(drone *d);
void drone_set_next_fire_time(drone *d, int32_t tick);
// The maximum (minimum) range of the weapons for the target's class, 0
// for no target.
int32_t drone_target_range(drone *d);
int32_t drone_attack_distance(drone *d);
// 1 when the drone may fire the weapon at its target now.
int32_t drone_may_fire(drone *d, int32_t weapon);
// Fires the picked weapon at the target when it may.
void drone_fire(drone *d);
// A laser-guided bomb release; 1 when a bomb went.
int32_t drone_bomb_release(drone *d);
// Decoys of aircraft: a check releases one when it is due (1 when
// released); a launch always drops one.
int32_t drone_chaff_check(drone *d);
int32_t drone_flare_check(drone *d);
void drone_chaff_launch(drone *d);
void drone_flare_launch(drone *d);
// Reactions: fired at by the target; a target sighted; a target taken.
void drone_acquire_reaction(drone *d, target_record *target);
void drone_target_seen(drone *d, target_record *target);
void drone_take_target(drone *d, target_record *target);
