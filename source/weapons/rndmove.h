// Round motion: the speed update (motor, burn-out and air drag with
// altitude) and the step vector of a round by class - straight flight, free
// fall with gravity, the staged retarded bombs, cluster bombs and the
// rocket-boosted dispenser, guided bomb and missile steering.
#pragma once
#include <cstdint>

struct weapon_round;

enum : int32_t { AIR_DENSITY_STEPS = 71 };

// The density ratio of the standard atmosphere at 0, 1000, ... 70000 ft.
extern const double air_density_table[AIR_DENSITY_STEPS];
// 1.0 at or below 0, 0.058 from 70000 ft (17920000 units) up, otherwise the
// ratio of the thousand-foot step below (no interpolation).
double air_density_ratio(int32_t altitude);

// Motor, burn-out and air drag for one step.
void round_speed_update(weapon_round *round);
// The round's step vector (x, z, altitude) for this step. A class outside
// 1-6 is fatal "Unknown weapon round type.".
void round_move(weapon_round *round, int32_t step[3]);
// Gun rounds fired with no target and unguided missiles past their arming
// distance turn down under gravity (nothing below 256 units per second).
void round_gravity_turn(weapon_round *round);
// Free fall: decoys sink, bombs fall and open by stage.
void round_fall(weapon_round *round, int32_t step[3]);
// Flight start: type 29's motor acceleration (its rocket stage raises it)
// and the submunition speed go back to their start values.
void round_motion_reset();
