// Round motion: the speed update and the step vector of a round by class.
#pragma once
#include <cstdint>

struct weapon_round;

// Motor, burn-out and air drag for one step.
void round_speed_update(weapon_round *round);
// The round's step vector (x, z, altitude) for this step.
void round_move(weapon_round *round, int32_t step[3]);
