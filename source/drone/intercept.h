// The intercept point: where a projectile of a given speed meets a moving
// target.
#pragma once
#include <cstdint>

enum : int32_t { INTERCEPT_EXACT = -1 };

// shooter, target: world positions; velocity: the target's, units per
// second; speed: the projectile's; scale: a 1.31 time factor on the
// velocity; rounds: INTERCEPT_EXACT for the solution of the quadratic, else
// that many rounds of refinement. The aim point goes to out; returns its
// altitude.
int32_t intercept_point(const int32_t shooter[3], int32_t speed, const int32_t target[3], const int32_t velocity[3],
                        int32_t scale, int32_t rounds, int32_t out[3]);
