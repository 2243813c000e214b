// Soldier groups: soldier drones (class 9) keep a state of their own.
#pragma once

struct drone;
struct human_state;

// A vehicle the soldier waits for reports a landing: the soldier boards it
// or gets out.
void human_vehicle_event(drone *soldier, drone *vehicle);
// The next soldier of the soldier's group, or null.
drone *human_group_next(drone *soldier);
// Frees a soldier's state.
void human_state_free(human_state *state);
