#include "source/models/model0.h"

#include <cstdint>

#include "source/models/atmos.h"
#include "source/models/model_p.h"
#include "source/models/models.h"

namespace {

// Full stick: 180, 90 and 45 degrees per second; full lever: 4000 ft/s.
constexpr double ROLL_RATE_FULL = 3.14159265359;
constexpr double PITCH_RATE_FULL = 1.570796326795;
constexpr double YAW_RATE_FULL = 0.7853981633975;

} // namespace

void model0_dynamics(double h)
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    const control_inputs &c = fm.controls;
    air_data_update(&fm.air, &s, fm.ground_contact);
    // One sub-step brings the speed to the lever's.
    s.velocity_dot[0] = (model_limit(c.power, 0.0, 1.0) * MODEL_SPEED_LIMIT - fm.air.vt) / h;
    s.velocity_dot[1] = 0.0;
    s.velocity_dot[2] = 0.0;
    quaternion_rates(s.quaternion_dot, s.quaternion, s.rate[0], s.rate[1], s.rate[2]);
    s.rate_dot[0] = (c.roll * ROLL_RATE_FULL - s.rate[0]) / h;
    s.rate_dot[1] = (c.pitch * PITCH_RATE_FULL - s.rate[1]) / h;
    s.rate_dot[2] = (c.yaw * YAW_RATE_FULL - s.rate[2]) / h;
    quaternion_to_euler(fm.body_matrix, s.quaternion, &s.heading, &s.pitch, &s.roll);
    body_to_ned(fm.body_matrix, s.velocity, s.ned_velocity);
}

void model0_integrate(double h)
{
    flight_state &s = flight_model.state;
    for (int32_t i = 0; i < 3; i++)
        s.velocity[i] += s.velocity_dot[i] * h;
    speed_limit(s.velocity);
    quaternion_step(s.quaternion, s.quaternion_dot, h);
    for (int32_t i = 0; i < 3; i++) {
        s.rate[i] += s.rate_dot[i] * h;
        s.position[i] += s.ned_velocity[i] * h;
    }
    // The test keeps the aircraft inside the world and on or above the
    // ground; its answer is not kept: ground_contact stays as it was at the
    // flight start.
    ground_contact_test(&s);
}

void model0_substep(double h)
{
    model0_dynamics(h);
    model0_integrate(h);
}

void model0_step()
{
    const double h = model_sub_step();
    for (int32_t i = 0; i < MODEL_SUB_STEPS; i++)
        model0_substep(h);
}
