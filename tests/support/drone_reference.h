// A reference of the drone steering in double precision, written from the
// steering rules alone in degrees, feet, knots and seconds, sharing no code
// with the program: the tests run both from the same state and compare.
#pragma once

namespace drone_reference {

// The bank-and-turn law of one step in the air: the turn command is the
// heading error limited to min(|roll| + 2, turn rate); the roll moves
// toward it at twice the difference per second, limited to the bank limit;
// the heading turns at the roll's rate. Angles in degrees, heading error
// in -180..180.
struct turn_state {
    double heading, roll;
};
turn_state turn_step(turn_state s, double desired, double turn_rate, double bank_limit, double dt);

// The speed (knots) a drone flying the task's formation wants at r statute
// miles from its point with the player at v knots.
double follow_speed_knots(double r_miles, double v_knots);

// The speed (knots) an engaging aircraft wants at r feet from its target:
// the target drone's speed inside 800 ft, the attack speed up to 1.5 miles,
// else -1 (no rule of engagement).
double engage_speed_knots(double r_feet, double target_knots, double attack_knots, bool target_is_drone);

// The vertical limits of a helicopter over its landing point, feet per
// second: climb and descent at 15 and 5 above 30 ft, 7.5 and 2.5 below.
double landing_descent_limit(double height_feet);

// The angles (radians) of the world vector v (x, z, altitude) seen from an
// aircraft of that heading, pitch and roll (radians; heading from north
// toward east, pitch nose-up, roll right wing down): off the nose to the
// right and up, signed by the side, and the roll that brings it overhead.
struct angles {
    double lr, ud, roll_to;
};
angles target_angles(double heading, double pitch, double roll, const double v[3]);

// The throttle of the pursuit (-1..1) at `range_ft` with the target
// `off_nose` radians off the nose, before the shaping; 2 for "not handled"
// (too close); match is the speed-matching throttle between 600 and
// 1600 ft.
double pursuit_throttle(double range_ft, double off_nose, double match);

} // namespace drone_reference

namespace drone_reference {

// The turn rate (degrees per second) a fixed-wing airframe allows at v feet
// per second with that greatest load factor (0: the airframe has no row,
// its lift ratio floored at 0.188); in air combat scaled by the enemy skill
// of "Forces Type" f.
double airframe_turn_rate(double v_fps, double max_load, bool combat, int f);

// The flare's wanted pitch (degrees) at d feet from touchdown.
double flare_pitch_deg(double d_feet);

// The approach's floor speed (knots) at d feet from touchdown.
double approach_floor_knots(double d_feet);

// The glide: the altitude (feet) after a step of e feet toward the
// touchdown point r feet away.
double glide_altitude(double altitude_ft, double e_feet, double r_feet);

} // namespace drone_reference
