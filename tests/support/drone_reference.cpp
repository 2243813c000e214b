// The drone steering reference.
#include "support/drone_reference.h"

#include <algorithm>
#include <cmath>

namespace drone_reference {

turn_state turn_step(turn_state s, double desired, double turn_rate, double bank_limit, double dt)
{
    double error = std::remainder(desired - s.heading, 360.0);
    if (error == 0) {
        s.roll = 0;
        return s;
    }
    double limit = std::min(std::fabs(s.roll) + 2.0, turn_rate);
    double command = std::clamp(error, -limit, limit);
    s.roll = std::clamp(s.roll + 2.0 * (command - s.roll) * dt, -bank_limit, bank_limit);
    s.heading = std::fmod(s.heading + s.roll * dt + 360.0, 360.0);
    return s;
}

double follow_speed_knots(double r_miles, double v_knots)
{
    if (r_miles > 4 || v_knots >= 800)
        return 800;
    if (r_miles < 2)
        return v_knots;
    return v_knots + (800 - v_knots) * (r_miles - 2) / 2;
}

double engage_speed_knots(double r_feet, double target_knots, double attack_knots, bool target_is_drone)
{
    if (r_feet < 800)
        return target_is_drone ? target_knots : -1;
    if (r_feet <= 1.5 * 5280)
        return attack_knots;
    return -1;
}

double landing_descent_limit(double height_feet)
{
    return height_feet > 30 ? 5 : 2.5;
}

} // namespace drone_reference
