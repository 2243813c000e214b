// The war model core.
#pragma once

#include <cstdint>

struct drone;
struct obj_instance;

// The mobile-object grid's insert and remove hooks: a drone's object that
// enters or leaves a cell enters or leaves the war data of its sector.
obj_instance *war_drone_enter(obj_instance *object);
obj_instance *war_drone_leave(obj_instance *object);

// The war model: set-up at flight start, one step per simulation step, and
// release at flight end.
void war_initialise();
void war_update();
void war_release_all();
// Battle cells at take-off; the air drones' target acquisition reset.
void battle_cells_init();
void atarget_reset();
// The war model's random numbers (0..32767); link games share the state.
int32_t war_random();
// The per-step air-target check of an aircraft by its task.
void atarget_check_task(drone *d);
// A ship arriving before a "Target" waypoint: it moves on to that waypoint
// and fires once at a ground target of the other side in its sector.
void dronewar_water_drone(drone *ship);
