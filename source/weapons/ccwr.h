// Bomb release computations: where a store released now would strike (free
// fall, cluster bombs, the dispenser, the loft manoeuvre), how long the
// aircraft must fly until a release puts it on the designated surface
// target (the time to release), whether that point is reached, and whether
// a gun burst now would hit the designated air target. Positions are world
// units (x, z, altitude); times out are ticks of whole seconds.
#pragma once
#include <cstdint>

// 1 when the last time-to-release computation found the release point
// reached or passed; lives for the program's run.
extern int32_t ccwr_passed;

// The predicted impact point of the current free-fall store.
void bomb_impact_point(int32_t out[3]);
// Seconds to release (limited to -100..3600); out gets whole seconds x 200.
// Each needs a designated surface target, else fatal "Incorrect target type
// for bomb time to release (CCWR)".
double ccwr_time_to_release(int32_t *out_ticks);
double ccwr_loft_release(int32_t *out_ticks);
double ccwr_cluster_time(int32_t *out_ticks);
// Seconds to the pull-up point of a 45-degree loft; clears ccwr_passed.
double ccwr_loft_time(int32_t *out_ticks);
int32_t release_point_reached();
// Impact points of the bomblets of types 39 and 40, and of the dispenser.
void cluster_impact_point(int32_t out[3]);
void dispenser_impact_point(int32_t out[3]);
// 1 when a gun burst now would hit the designated air target (always 1
// with the head-up display failed).
int32_t gun_hit_solution();
