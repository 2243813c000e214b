// Drone weapons, targets and decoys.
#pragma once
#include <cstdint>

struct drone;
struct weapon_round;

// A round the drone launched has ended: its decoy or missile reference goes.
void drone_weapon_gone(drone *d, weapon_round *round);
// 1 when weapons may take the drone as a live target.
int32_t drone_is_live_target(drone *d);
