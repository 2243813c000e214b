// Ground and artillery drone targets, and the one routine every drone uses
// to drop its target.
#pragma once

struct drone;

// Drops the drone's target: a fixed-point target is released; its target
// flags are cleared.
void drone_clear_target(drone *d);
