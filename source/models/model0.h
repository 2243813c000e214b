// Flight model 0 ("Model ID" 0): direct control without aerodynamics,
// engine, fuel or landing assessment. The lever sets the forward speed, the
// stick and pedals the body rates; attitude, position and the published
// values are handled as under model 1.
#pragma once

// One simulation step: ten sub-steps as under model 1.
void model0_step();
// One sub-step of h seconds.
void model0_substep(double h);
void model0_dynamics(double h);
void model0_integrate(double h);
