// Soldier groups: soldier drones (class 9) keep a state of their own.
#include <cstdint>
#pragma once
#include <cstdint>

struct drone;
struct human_state;

// A vehicle the soldier waits for reports a landing: the soldier boards it
// or gets out.
void human_vehicle_event(drone *soldier, drone *vehicle);
// The next soldier of the soldier's group, or null.
drone *human_group_next(drone *soldier);
// Frees a soldier's state.
void human_state_free(human_state *state);
// The state of a drone whose object type is a soldier's, made when the type
// is set: a soldier's (its figure's joints, its weapon), a gun's crew (the
// gun's weapon detached) or a plain one.
void human_state_create_soldier(drone *d);
void human_state_create_crew(drone *d);
void human_state_create_plain(drone *d);
// A soldier given no formation: its state is flagged so.
void human_state_no_formation(drone *soldier);
// A soldier made a formation member: its formation flag is cleared and the
// leader becomes its group leader.
void human_state_join_formation(drone *soldier, drone *leader);

// Flight start: the soldier groups.
void human_reset();
// The soldiers picked up by and set down from the player's aircraft this
// flight (the debriefing judges them); zeroed when the loop starts.
extern int32_t humans_picked_up;
extern int32_t humans_dropped_off;

// One step of a soldier drone and its group.
void human_update(drone *d);
// The soldiers riding in the drone wait to be set down at its "Deploy"
// waypoint.
void human_mark_deploy(drone *d);
// Flight start: a group waiting to be set down, linked to the carrier that
// brings it, rides aboard: out of sight (out of the mobile grid) and kept
// at the carrier's place until the carrier lands and lets it out.
void human_aboard(drone *soldier, drone *carrier);
// A soldier member placed at flight start: its slot in the group (0-15)
// and whether it starts inside a static object.
void human_set_start_slot(drone *soldier, int32_t slot, int32_t in_static);
// A soldier drone hit by the damage code: it falls, and passes the damage on
// to the gun or vehicle it crews or rides.
void human_hit(drone *soldier, int32_t damage);
