// Fire and release of the player's weapons: the fire key releases the
// selected weapon (a ripple of stores alternating between mirror stations,
// a gun burst sized to the frame time, bombs at the computed release point
// in the automatic modes), the launch point of a store on the aircraft, and
// the in-range test the head-up display shows.
#pragma once
#include <cstdint>

struct obj_position;
struct weapon_round;

// 1 while the current release waits for an automatic solution.
extern int32_t release_auto;
// 1 when the designated target is in range of the current weapon.
extern int32_t weapon_in_range;
// The game times before which "WHEEL IN WAY" and "WEAPON RELEASED" are not
// shown again (both restart with each flight).
extern int32_t gun_message_time;
extern int32_t release_message_time;
// The round the player launched last, or null.
extern weapon_round *weapon_last_round;

// The fire key (Space, also while held): 1 when the key was used.
int32_t weapon_fire(int32_t code);
// Where a store of the type leaves the aircraft (overwritten by the next
// call): flares and chaff 5 ft below the player; guns and stores the model
// part of the type's first station, or the player's position when the model
// has no such part. Another type is fatal.
const obj_position *weapon_launch_viewpoint(int32_t type);
// Where a pod of a sensor slot leaves the aircraft (its model part, or the
// player's position).
const obj_position *pod_viewpoint(int32_t slot);
// Each simulation step: whether the designated target is in range.
void weapon_in_range_update();
int32_t weapon_in_range_get();
// 1 when the designated target is within 0.9 of the current weapon's
// effective range and ahead within 90 degrees in heading and pitch.
int32_t weapon_in_range_check();
weapon_round *weapon_last_round_get();
// A round is freed: it is no longer the player's last round.
void weapon_round_forget(const weapon_round *round);
// Flight start: the release state and the message timers.
void weapon_fire_reset();
