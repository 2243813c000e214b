// Round impacts, expiry and mines: after the motion step has produced a step
// vector, round_collide tests it against the edge of the world, the mobile
// and ground objects, the round's expiry and the ground, hands each hit to
// the damage rules and frees the round. Indirect-fire rounds burst at their
// impact time. Two mission scores live here: runway damage by the player's
// rounds near a target waypoint, and minefields laid on mine waypoints.
#pragma once
#include <cstdint>

struct weapon_round;

// Collision scratch, valid during one collision test: the round's position
// at the start of the step, the end of the step (2560 units higher for the
// minefield) and the ground impact point found.
extern int32_t collide_start[3];
extern int32_t collide_end[3];
extern int32_t collide_impact[3];

// Mission scores, cleared at each flight start.
extern int32_t runway_damage;
extern int32_t runway_destroyed;
extern int32_t mine_waypoint_count;
extern int32_t mines_good;

// Tests a round's step; 1 when the round ended (it has been freed), 0 when it
// flies on. The edge of the world and expiry free the round without damage.
int32_t round_collide(weapon_round *round, const int32_t step[3]);
// 1 when the step from collide_start reaches the ground, with collide_impact
// set (refined twice over eight sub-steps).
int32_t round_ground_hit(const int32_t step[3], weapon_round *round);
// An indirect-fire round: at or after its impact time the damage at the
// impact point and the round freed; 1 then, else 0.
int32_t shell_update(weapon_round *round);
// Flight start: the runway score cleared; the mine waypoints of the player's
// route counted and their done flags cleared.
void mines_reset();
// A minefield round that has just landed: the mine waypoints within reach
// are covered ("GOOD MINES  "), or "OFF TARGET  " when none is near.
void mines_result(weapon_round *round);
