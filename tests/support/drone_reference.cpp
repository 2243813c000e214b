// The drone steering reference.
#include "support/drone_reference.h"

#include <algorithm>
#include <cmath>

namespace drone_reference {

turn_state turn_step(turn_state s, double desired, double turn_rate, double bank_limit, double dt)
{
    // std::remainder wraps the error into -180..180: desired 350 from heading 10 gives -20, a turn
    // to the left.
    double error = std::remainder(desired - s.heading, 360.0);
    // With no error the roll drops to level at once and the heading is kept.
    if (error == 0) {
        s.roll = 0;
        return s;
    }
    // The command may exceed the current bank by at most 2 degrees, up to the turn rate: at roll 5
    // with turn rate 20 the limit is 7.
    double limit = std::min(std::fabs(s.roll) + 2.0, turn_rate);
    double command = std::clamp(error, -limit, limit);
    // The roll closes twice the gap per second: roll 5, command 7 and dt 0.1 give 5.4, then
    // bounded by the bank limit.
    s.roll = std::clamp(s.roll + 2.0 * (command - s.roll) * dt, -bank_limit, bank_limit);
    // Adding 360 before fmod keeps a small negative heading inside 0..360.
    s.heading = std::fmod(s.heading + s.roll * dt + 360.0, 360.0);
    return s;
}

double follow_speed_knots(double r_miles, double v_knots)
{
    // Beyond 4 miles, or with the player at 800 knots or more, the full 800 is wanted.
    if (r_miles > 4 || v_knots >= 800)
        return 800;
    if (r_miles < 2)
        return v_knots;
    // Between 2 and 4 miles the speed blends linearly: at 3 miles with the player at 400 it is
    // 600.
    return v_knots + (800 - v_knots) * (r_miles - 2) / 2;
}

double engage_speed_knots(double r_feet, double target_knots, double attack_knots, bool target_is_drone)
{
    // -1 means no rule applies; inside 800 ft only a drone target's speed is matched.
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

angles target_angles(double heading, double pitch, double roll, const double v[3])
{
    // The body axes: forward from heading and pitch; right and up turned by
    // the roll about it.
    double sh = std::sin(heading), ch = std::cos(heading);
    double sp = std::sin(pitch), cp = std::cos(pitch);
    double forward[3] = {sh * cp, ch * cp, sp};
    double right0[3] = {ch, -sh, 0};
    double up0[3] = {-sh * sp, -ch * sp, cp};
    double sr = std::sin(roll), cr = std::cos(roll);
    double right[3], up[3];
    for (int i = 0; i < 3; i++) {
        right[i] = right0[i] * cr - up0[i] * sr;
        up[i] = up0[i] * cr + right0[i] * sr;
    }
    // A zero vector has no direction, so all three angles come back zero.
    double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len == 0)
        return {0, 0, 0};
    double r = 0, f = 0, u = 0;
    for (int i = 0; i < 3; i++) {
        r += right[i] * v[i] / len;
        f += forward[i] * v[i] / len;
        u += up[i] * v[i] / len;
    }
    // a is the angle off the nose; lr and ud both carry that full angle, signed only by the right
    // and up components.
    double a = std::acos(std::clamp(f, -1.0, 1.0));
    angles out{r < 0 ? -a : a, u < 0 ? -a : a, 0};
    double side = std::hypot(r, u);
    // With the target dead ahead or dead astern, side is near zero and roll_to stays zero.
    if (side > 1e-12) {
        double l = r / side, h = u / side;
        double s = std::asin(l);
        // Above the wings asin(l) suffices; below them it folds to pi - s or -pi - s so the whole
        // -pi..pi range is reached: l 0.6, h -0.8 gives pi - 0.6435, about 2.498.
        out.roll_to = h >= 0 ? s : (l >= 0 ? M_PI - s : -M_PI - s);
    }
    return out;
}

double pursuit_throttle(double range_ft, double off_nose, double match)
{
    // A target 90 degrees or more off the nose gives -1 whatever the range.
    if (std::fabs(off_nose) >= M_PI / 2)
        return -1;
    if (range_ft >= 3200)
        return 1;
    // From 1600 to 3200 ft the throttle rises from 0 to 1: 2400 ft gives 0.5.
    if (range_ft >= 1600)
        return (range_ft - 1600) / 1600;
    if (range_ft >= 600)
        return match;
    // From 80 to 600 ft the throttle is negative: 300 ft gives -0.5.
    if (range_ft >= 80)
        return (range_ft - 600) / 600;
    return 2;
}

} // namespace drone_reference

namespace drone_reference {

double airframe_turn_rate(double v_fps, double max_load, bool combat, int f)
{
    // The lift coefficient the weight needs at this dynamic pressure, at
    // most the wing's 1.7 and at least 1.7 / n.
    double floor = max_load > 0 ? 1.7 / max_load : 0.188;
    double n = 1;
    if (v_fps != 0) {
        // cl lies between the floor and 1.7, so n = 1.7 / cl lies between 1 and the greatest load:
        // at 400 ft/s, 20000 / 48000 = 0.4167 gives n of about 4.08.
        double cl = std::clamp(20000 / (0.3 * v_fps * v_fps), floor, 1.7);
        n = 1.7 / cl;
    }
    // g x n / v in radians per second, the speed at least 170 ft/s.
    double rate = 32.2 * n / std::clamp(v_fps, 170.0, 10000.0) * 57.3;
    // At 400 ft/s with n 4.08 the rate is 32.2 x 4.08 / 400 x 57.3, about 18.8 degrees per second.
    // In combat it is scaled by 0.25 at f -1 up to 0.625 at f 6 or more, so f 2 gives about 0.41.
    if (combat)
        rate *= 0.25 + 0.375 * std::clamp((f + 1) / 7.0, 0.0, 1.0);
    return rate;
}

double flare_pitch_deg(double d_feet)
{
    double three_miles = 3 * 5280;
    // The pitch falls linearly from 15 at touchdown to 0 at three miles and stays 0 beyond.
    return d_feet < three_miles ? 15 * (1 - d_feet / three_miles) : 0;
}

double approach_floor_knots(double d_feet)
{
    double three_miles = 3 * 5280;
    // The floor runs linearly from 120 / knot at touchdown to 610 / knot at three miles and holds
    // there beyond; since 120 + 490 = 610, the two pieces meet.
    double knot = 432.0 / 256; // feet per second
    double at_threshold = 120 / knot, rise = 490 / knot;
    return d_feet < three_miles ? at_threshold + rise * d_feet / three_miles : 610 / knot;
}

double glide_altitude(double altitude_ft, double e_feet, double r_feet)
{
    // A step that reaches or passes the point ends the glide at zero altitude.
    if (r_feet <= e_feet)
        return 0;
    // The altitude drops by the share of the distance covered: 1000 ft with a step of 100 out of
    // 1000 gives 900.
    return altitude_ft - altitude_ft * e_feet / r_feet;
}

} // namespace drone_reference
