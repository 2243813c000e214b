// Ground and artillery drone targets, and the one routine every drone uses
// to drop its target.
#pragma once

#include <cstdint>

struct drone;
struct task;

// The target step of an artillery drone (class 5), by its task type.
void dtarget_acquire(drone *d);
// The target step of ground vehicles and ships (classes 4 and 7).
void dtarget_ground(drone *d);
// Drops the drone's target: a fixed point of the target pool is released
// (other records are only let go); its next-search time and its target
// flags are cleared.
void drone_clear_target(drone *d);
