// Flight model 1, the default: six degrees of freedom with quaternion
// attitude, table-driven lift and drag, the jet engine, control surfaces
// driven by simple control laws, and body rates that follow first-order
// lags toward target rates set by the dynamic pressure, the deflections and
// the load-factor limit. Ten equal sub-steps per simulation step.
#pragma once
#include <cstdint>

// One simulation step: ten sub-steps of frame_dt / 10 (0.0001 s when
// frame_dt is at most 0.001 s), with touchdown, take-off and the
// friendly-landing check after each.
void model1_step();
// One sub-step of h seconds: control laws, mass, dynamics, integration.
void model1_substep(double h);
// The g limit (9, or 5 with an overweight pylon); 9 whatever is passed with
// unlimited weapons or an invulnerable player.
void model1_set_g_limit(int32_t limit);
// Clears the take-off time and the friendly-landing check time.
void model1_reset_timers();
// The model's roll, pitch and yaw coefficients.
void model1_set_coefficients();

// The sub-step's parts.
void model1_control_laws(double h);
void model1_dynamics(double h);
void model1_integrate(double h);
