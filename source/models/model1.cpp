/*
 * Steps flight model 1: model1_step runs MODEL_SUB_STEPS sub-steps. Each sub-step sets surface
 * deflections from the stick, updates mass, computes air data, forces, moments, engine thrust and
 * accelerations, then integrates attitude, rates, position and velocity against the ground. All
 * state lives in the global flight_model, and the order matters: model1_trig fills fm.trig for the
 * later code, model1_forces gives the force_z that the ground moment reads, and engine_update
 * gives the thrust that model1_translational uses. After each sub-step, model1_step handles
 * touchdown, lift-off and the periodic friendly-landing check.
 */
#include "source/models/model1.h"

#include <algorithm>
#include <cmath>

#include "library/maths/random.h"
#include "source/fxgloop.h"
#include "source/models/atmos.h"
#include "source/models/engine.h"
#include "source/models/model_p.h"
#include "source/models/touchdown.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

namespace {

// Control-surface limits (rad).
constexpr double AILERON_LIMIT = 0.375;
constexpr double STABILATOR_LIMIT = 0.436;
constexpr double RUDDER_LIMIT = 0.524;

// Single-precision tuning constants of the yaw law.
constexpr double YAW_DAMPING_SCALE = (double)250000.0f;
// Casting through float keeps single-precision rounding, so YAW_GAIN is not exactly 0.002 as a
// double.
constexpr double YAW_GAIN = (double)0.002f;

constexpr double DEGREES_TO_RADIANS = 0.01745329251994444;
constexpr double RADIANS_TO_DEGREES = 57.29577951307857;
constexpr double FEET_PER_SECOND_TO_KNOTS = 0.5924170616113744;
constexpr double NOSE_UP_LIMIT = 0.2443460952792222; // 14 degrees
constexpr double ALPHA_HIGH = 0.4363323129986112;     // 25 degrees
// These clamp the yaw-rate target (airborne only) and the roll-rate target in model1_rate_lag.
constexpr double YAW_RATE_LIMIT = 0.17278759594745;
constexpr double ROLL_RATE_LIMIT = 4.712388980385;
constexpr double HALF_PI = 1.570796326795;

// This is the game_time after lift-off during which a new contact is not assessed.
constexpr int32_t TAKEOFF_GRACE_TICKS = 200;
constexpr int32_t FRIENDLY_CHECK_TICKS = 1000;

int32_t failed(uint8_t byte, uint8_t bit)
{
    return failure_flags[byte] & bit;
}

int32_t gear_down()
{
    return flight_model.model_flags & MODEL_FLAG_GEAR_DOWN;
}

// The aileron law 106.875 / Qbar x roll x 0.375, limited. At a dynamic
// pressure too small for the quotient (0 at rest) it gives the limit with
// the input's sign, 0 when the stick is centred (see docs/choices.md).
double aileron_law(double qbar, double roll)
{
    // The test holds exactly where the quotient would reach the limit, that is where 106.875
    // |roll| / qbar >= 1. It also covers qbar 0 and so avoids the division. Example: qbar 213.75
    // and roll 1 give 0.1875.
    if (qbar <= 106.875 * std::fabs(roll))
        return roll > 0.0 ? AILERON_LIMIT : (roll < 0.0 ? -AILERON_LIMIT : 0.0);
    return model_limit((106.875 / qbar) * roll * 0.375, -AILERON_LIMIT, AILERON_LIMIT);
}

// Loss factors are drawn once per onset of the surfaces failure. While the failure is clear the
// draw is re-armed, and the first call that sees it set disarms and draws. Each factor changes
// only when random_rand() % 10 > 3, and factors that are not redrawn keep their old values.
void surface_losses_arm()
{
    flight_model_state &fm = flight_model;
    if (!failed(FAILURE_SURFACES_BYTE, FAILURE_SURFACES_BIT)) {
        fm.loss_armed = 1;
        return;
    }
    if (!fm.loss_armed)
        return;
    fm.loss_armed = 0;
    static const int32_t order[LOSS_FACTOR_COUNT] = {LOSS_RUDDER_POSITIVE,     LOSS_RUDDER_NEGATIVE,
                                                     LOSS_STABILATOR_POSITIVE, LOSS_STABILATOR_NEGATIVE,
                                                     LOSS_AILERON_POSITIVE,    LOSS_AILERON_NEGATIVE};
    for (int32_t i : order)
        if (random_rand() % 10 > 3)
            fm.loss_factor[i] = (random_rand() % 5) * 0.1;
}

double surface_loss(double deflection, int32_t positive)
{
    // Positive deflections use the given factor and all others use the next index, so each
    // negative entry must follow its positive one. Example: a factor of 0.3 leaves 70 percent of
    // the deflection.
    const double f = flight_model.loss_factor[deflection > 0.0 ? positive : positive + 1];
    return deflection - f * deflection;
}

void model1_trig()
{
    flight_model_state &fm = flight_model;
    attitude_trig &t = fm.trig;
    t.cos_roll = std::cos(fm.state.roll);
    t.sin_roll = std::sin(fm.state.roll);
    t.cos_pitch = std::cos(fm.state.pitch);
    t.sin_pitch = std::sin(fm.state.pitch);
    t.cos_heading = std::cos(fm.state.heading);
    t.sin_heading = std::sin(fm.state.heading);
    t.cos_alpha = std::cos(fm.air.alpha);
    t.sin_alpha = std::sin(fm.air.alpha);
    t.cos_beta = std::cos(fm.air.beta);
    t.sin_beta = std::sin(fm.air.beta);
}

void model1_forces(double wing_area)
{
    flight_model_state &fm = flight_model;
    air_data &air = fm.air;
    const attitude_trig &t = fm.trig;
    air.c_lift = lift_coefficient(air.alpha) * std::fabs(t.cos_beta);
    // With the flap failure set, the extension freezes at its last value but still adds lift.
    // Otherwise, below 510 ft/s it follows the speed: 340 gives 1.0, 408 gives 0.5 and 510 gives
    // 0. Above 510 the stored extension stays but adds nothing.
    if (failed(FAILURE_FLAPS_BYTE, FAILURE_FLAPS_BIT)) {
        air.c_lift += 0.4 * fm.flap_extension;
    } else if (air.vt < 510.0) {
        // Flaps fully out at rest: 1020 / vt grows without bound as vt
        // falls to 0.
        fm.flap_extension = air.vt == 0.0 ? 1.0 : model_limit(1020.0 / air.vt - 2.0, 0.0, 1.0);
        air.c_lift += 0.4 * fm.flap_extension;
    }
    double drag_zero;
    // Below Mach 0.4 a parabola replaces the table, so Mach 0.3 gives 0.16. The table's value is
    // negated when vt is negative.
    if (air.mach > 0.0 && air.mach < 0.4) {
        drag_zero = 0.34 - 2.0 * air.mach * air.mach;
    } else {
        drag_zero = drag_coefficient_zero(air.mach);
        if (air.vt < 0.0)
            drag_zero = -drag_zero;
    }
    air.c_drag = drag_zero + 0.117 * air.c_lift * air.c_lift;
    if (fm.air_brake_angle > 0.0)
        air.c_drag += 0.11 * std::cos(fm.air_brake_angle);
    if (gear_down())
        air.c_drag += 0.02;
    air.c_drag += fm.mass.stores_mass * 5e-05 * 0.01;

    air.sqbar = air.qbar * wing_area;
    air.c_side = -0.8 * t.sin_beta;
    air.lift = air.sqbar * air.c_lift;
    air.drag = air.sqbar * air.c_drag;
    // On the ground, wheel or belly friction adds drag in proportion to the load, weight minus
    // lift: 0.8 gear up, 0.1 gear down, plus 0.2 with the brakes on.
    if (fm.ground_contact) {
        const double load = fm.mass.weight - air.lift;
        if (!gear_down()) {
            air.drag += 0.8 * load;
        } else {
            air.drag += 0.1 * load;
            if (fm.model_flags & MODEL_FLAG_WHEEL_BRAKES)
                air.drag += 0.2 * load;
        }
    }
    air.force_x = air.lift * t.sin_alpha - air.drag * t.cos_alpha * t.cos_beta;
    air.force_y = air.sqbar * air.c_side;
    air.force_z = -air.lift * t.cos_alpha - air.drag * t.sin_alpha * t.cos_beta;
}

// The pitch target's limit from the load factor the aircraft may pull.
double pitch_limit(double target)
{
    flight_model_state &fm = flight_model;
    const air_data &air = fm.air;
    // c = W / (Qbar S), held to (9 / g limit) x 0.188 .. 1.7; at Qbar 0 the
    // quotient is unbounded and c is 1.7.
    const double qs = air.qbar * fm.mass.wing_area;
    double c = qs > 0.0 ? std::min(fm.mass.weight / qs, 1.7) : 1.7;
    double n;
    // Example: a g limit of 9 holds c to at least 0.188, so n is at most 9.04, and W / (Qbar S) of
    // 0.5 gives n 3.4. A g limit of 0 or less holds the pitch target to zero.
    if (fm.g_limit > 0.0) {
        c = std::max(c, (9.0 / fm.g_limit) * 0.188);
        n = 1.7 / c;
    } else {
        n = 0.0; // no g limit: nothing may be pulled
    }
    // Authority moves 1.5 percent per call, not per second: toward 1 at or below 8.8 g and toward
    // 0.8 above it.
    if (air.g_force <= 8.8)
        fm.pitch_authority += (1.0 - fm.pitch_authority) * 0.015;
    else
        fm.pitch_authority -= (fm.pitch_authority - 0.8) * 0.015;
    n *= fm.pitch_authority;
    if (target <= 0.0)
        n *= 0.4;
    const double u = model_limit(fm.state.velocity[0], 170.0, 10000.0);
    // Example: n 3.4 at u 600 gives 10.46 degrees, which is 0.1825 rad.
    return n * 1845.0 / u * DEGREES_TO_RADIANS;
}

double yaw_target(double previous)
{
    flight_model_state &fm = flight_model;
    const air_data &air = fm.air;
    const double rudder = fm.controls.rudder;
    // Airborne, k shrinks with speed, so vt 400 gives s 40 and k about 0.98. The alpha factor
    // falls from 1 at 14 degrees to 0 at 25, since 5.2087 is 1 over their gap.
    if (!fm.ground_contact) {
        const double s = 0.1 * std::max(air.vt, 1.0);
        const double k = std::max(YAW_DAMPING_SCALE * 10.0 / (s * s * s * s), 0.0);
        const double a = model_limit(std::fabs(air.alpha), NOSE_UP_LIMIT, ALPHA_HIGH);
        return air.qbar * air.c_yaw * std::sin(rudder / 3.0 * k + air.beta) *
               (1.0 - (a - NOSE_UP_LIMIT) * 5.208707228461686) * YAW_GAIN;
    }
    // On the ground with the gear up, the previous yaw target is kept.
    if (!gear_down())
        return previous;
    // Nose-wheel steering, weaker with speed.
    const double knots = air.vt * FEET_PER_SECOND_TO_KNOTS;
    const double w = model_limit(knots, 0.01, 100000.0);
    // g is 1 up to about 20 knots and reaches 0 near 223 knots.
    const double g = model_limit(403.8 / (w * w) - 0.0081, 0.0, 1.0);
    return std::sin(rudder) * knots * 0.07854 * g;
}

double roll_target()
{
    flight_model_state &fm = flight_model;
    const air_data &air = fm.air;
    double &roll = fm.state.roll;
    const double a = std::min(std::fabs(air.alpha), 0.6);
    double levelling = 0.0;
    // Within 10 degrees of level, a small term pulls against the roll. Since 1 − cos r is about
    // r²/2, it comes to about 50 x 0.25 / 57.3² = 0.0038 with the roll's sign.
    if (std::fabs(roll) < 10.0 * DEGREES_TO_RADIANS) {
        // A zero roll is moved to 1e-05 in flight_model.state itself, which keeps the division
        // finite.
        if (roll == 0.0)
            roll = 1e-05;
        const double degrees = roll * RADIANS_TO_DEGREES;
        levelling = (roll >= 0.0 ? 50.0 : -50.0) / (degrees * degrees);
        levelling = levelling * (1.0 - std::cos(roll));
        levelling = levelling - 0.5 * levelling;
    }
    // The aileron effect fades to zero as |alpha| reaches 0.6.
    return air.qbar * air.c_roll * std::sin(fm.controls.aileron) * (0.6 - a) - levelling;
}

void model1_moments(double)
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    air_data &air = fm.air;
    double &stabilator = fm.controls.stabilator;
    // The clamped sum of alpha and command is written back into controls.stabilator, so e − alpha
    // below gives back the command unless the clamp was reached.
    stabilator = model_limit(air.alpha + stabilator, -STABILATOR_LIMIT, STABILATOR_LIMIT);
    const double e = stabilator;

    double restoring = 0.0;
    if (fm.ground_contact) {
        // force_z is negative when the aerodynamic force points up, so this term is the net load
        // on the wheels. Below 150 ft/s it is raised up to 101 times at rest, and 75 ft/s gives 51
        // times.
        restoring = (fm.mass.weight * fm.trig.cos_pitch + air.force_z) * 8e-06;
        if (air.vt <= 150.0)
            restoring *= (1.0 - model_limit(air.vt / 150.0, 0.0, 1.0)) * 100.0 + 1.0;
        if (s.pitch > HALF_PI)
            restoring = -restoring;
    }

    double pitch = air.qbar * air.c_pitch * std::sin(e - air.alpha) * std::cos(e / 2.0);
    const double l = pitch_limit(pitch);
    pitch = model_limit(pitch, -l, l);
    if (fm.ground_contact) {
        // On the ground the nose is held at 14 degrees: a rising pitch rate is reversed before the
        // pitch is pinned.
        if (s.pitch > NOSE_UP_LIMIT) {
            if (s.rate[1] > 0.0) {
                s.rate[1] = -s.rate[1];
                s.rate_dot[1] = 2.0 * s.rate[1];
            }
            s.pitch = NOSE_UP_LIMIT;
        }
        pitch = 2.0 * pitch - restoring;
    }

    double yaw = yaw_target(air.yaw_moment);
    double roll = roll_target();
    if (gear_down()) {
        roll *= 0.5;
        pitch *= 0.5;
    }
    // The moment fields hold rate targets that model1_rate_lag chases, and the yaw one also feeds
    // back as yaw_target's fallback.
    air.roll_moment = roll;
    air.pitch_moment = pitch;
    air.yaw_moment = yaw;
}

void model1_translational()
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    air_data &air = fm.air;
    const attitude_trig &t = fm.trig;
    const double g = fm.mass.gravity, weight = fm.mass.weight;
    const double u = s.velocity[0], v = s.velocity[1], w = s.velocity[2];
    const double p = s.rate[0], q = s.rate[1], r = s.rate[2];
    // Force times g / weight gives acceleration. The cross terms account for the rotating body
    // axes, and the sine and cosine terms are gravity.
    s.velocity_dot[0] = r * v - q * w + (fm.engine.thrust + air.force_x) * g / weight - g * t.sin_pitch;
    s.velocity_dot[1] = p * w - r * u + air.force_y * g / weight + g * t.sin_roll * t.cos_pitch;
    s.velocity_dot[2] = q * u - p * v + air.force_z * g / weight + g * t.cos_roll * t.cos_pitch;
    if (!fm.ground_contact)
        air.g_force = -air.force_z / weight;
    else
        air.g_force = t.cos_roll * t.cos_pitch * (1.0 - air.force_z * t.cos_pitch / weight) + air.force_z / weight;
}

// k (1 - e^(-k h)) / (k h) to the third order.
double lag_gain(double k, double h)
{
    // Example: k 4 and h 0.01 give 3.921 instead of 4.
    return k * (1.0 - (k * h / 2.0) * (1.0 - k * h / 3.0));
}

void model1_rate_lag(double h)
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    const air_data &air = fm.air;
    // The rates follow first-order lags toward the targets at 4, 2 and 7 per second for pitch, yaw
    // and roll. On the ground the roll rate is left as it is.
    s.rate_dot[1] = lag_gain(4.0, h) * (air.pitch_moment - s.rate[1]);
    double yaw = air.yaw_moment;
    if (!fm.ground_contact)
        yaw = model_limit(yaw, -YAW_RATE_LIMIT, YAW_RATE_LIMIT);
    s.rate_dot[2] = lag_gain(2.0, h) * (yaw - s.rate[2]);
    if (!fm.ground_contact)
        s.rate_dot[0] = lag_gain(7.0, h) * (model_limit(air.roll_moment, -ROLL_RATE_LIMIT, ROLL_RATE_LIMIT) - s.rate[0]);
    else
        s.rate_dot[0] = 0.0;
}

void capture_touchdown()
{
    flight_model_state &fm = flight_model;
    const flight_state &s = fm.state;
    fm.touchdown_pitch = s.pitch;
    fm.touchdown_roll = s.roll;
    fm.touchdown_beta = fm.air.beta;
    // The sink rate is the body velocity's vertical part, positive downward, and is kept for
    // touchdown_assess in model1_step.
    fm.touchdown_sink_rate = s.velocity[2] * std::cos(s.pitch) - s.velocity[0] * std::sin(s.pitch);
}

} // namespace

void model1_control_laws(double)
{
    flight_model_state &fm = flight_model;
    control_inputs &c = fm.controls;
    // When moving backward, the surfaces are centred and surface_losses_arm is skipped.
    if (fm.state.velocity[0] < 0.0) {
        c.aileron = 0.0;
        c.stabilator = 0.0;
        c.rudder = 0.0;
        c.throttle = c.power;
        return;
    }
    surface_losses_arm();
    c.throttle = c.power;
    c.aileron = aileron_law(fm.air.qbar, c.roll);
    c.stabilator = model_limit(c.pitch * 0.436, -STABILATOR_LIMIT, STABILATOR_LIMIT);
    c.rudder = model_limit(c.yaw * 0.524, -RUDDER_LIMIT, RUDDER_LIMIT);
    if (failed(FAILURE_SURFACES_BYTE, FAILURE_SURFACES_BIT)) {
        c.aileron = surface_loss(c.aileron, LOSS_AILERON_POSITIVE);
        c.stabilator = surface_loss(c.stabilator, LOSS_STABILATOR_POSITIVE);
        c.rudder = surface_loss(c.rudder, LOSS_RUDDER_POSITIVE);
    }
}

void model1_dynamics(double h)
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    air_data_update(&fm.air, &s, fm.ground_contact);
    model1_trig();
    model1_forces(fm.mass.wing_area);
    model1_moments(fm.mass.wing_area);
    engine_update(&fm.engine, &fm.air, fm.controls.throttle, &fm.controls.reheat, h);
    model1_translational();
    quaternion_rates(s.quaternion_dot, s.quaternion, s.rate[0], s.rate[1], s.rate[2]);
    model1_rate_lag(h);
    quaternion_to_euler(fm.body_matrix, s.quaternion, &s.heading, &s.pitch, &s.roll);
    body_to_ned(fm.body_matrix, s.velocity, s.ned_velocity);
}

void model1_integrate(double h)
{
    flight_model_state &fm = flight_model;
    flight_state &s = fm.state;
    quaternion_step(s.quaternion, s.quaternion_dot, h);
    for (int32_t i = 0; i < 3; i++)
        s.rate[i] += s.rate_dot[i] * h;
    // Nose down on the ground with a falling pitch rate, both the rate and the pitch are zeroed,
    // holding the nose level.
    if (fm.ground_contact && s.pitch <= 0.0 && s.rate[1] < 0.0) {
        s.rate[1] = 0.0;
        s.pitch = 0.0;
    }
    s.position[0] += s.ned_velocity[0] * h;
    s.position[1] += s.ned_velocity[1] * h;
    // Vertical damping: full at or below 420 ft/s forward speed, none at 840.
    const double k = (model_limit(s.velocity[0], 420.0, 840.0) - 420.0) / 420.0;
    double &down = s.ned_velocity[2];
    // Example at 420 ft/s or less: a descent of 100 ft/s loses 100 x 100 x 0.0002 = 2 ft/s per
    // sub-step. k of 1 at 840 ft/s removes the term.
    down = down - (down - down * k) * std::fabs(down) * 0.0002;
    s.position[2] += down * h;

    const int32_t contact = ground_contact_test(&s);
    // Touchdown values are caught on the first sub-step of contact, before ground_contact is
    // updated.
    if (contact && !fm.ground_contact) {
        capture_touchdown();
        touchdown_level();
    }
    fm.ground_contact = contact;

    s.velocity[0] += s.velocity_dot[0] * h;
    // On the ground, sideslip velocity is zeroed and forward speed is held non-negative before
    // ground_velocity_constraint.
    if (fm.ground_contact) {
        s.velocity[1] = 0.0;
        s.velocity[2] += s.velocity_dot[2] * h;
        if (contact) {
            if (s.velocity[0] < 0.0)
                s.velocity[0] = 0.0;
            ground_velocity_constraint(s.velocity, fm.body_matrix);
        }
    } else {
        s.velocity[1] += s.velocity_dot[1] * h;
        s.velocity[2] += s.velocity_dot[2] * h;
    }
    speed_limit(s.velocity);
}

// The control laws run first so that the dynamics see this sub-step's deflections and throttle.
void model1_substep(double h)
{
    model1_control_laws(h);
    aircraft_mass_update(&flight_model.mass);
    model1_dynamics(h);
    model1_integrate(h);
}

void model1_step()
{
    flight_model_state &fm = flight_model;
    const double h = model_sub_step();
    for (int32_t i = 0; i < MODEL_SUB_STEPS; i++) {
        model1_substep(h);
        if (!fm.previous_contact && fm.ground_contact) {
            // A bounce within a second of lifting off is not assessed.
            if (game_time <= fm.takeoff_time)
                player_landed = 1;
            else
                touchdown_assess(fm.air.vt, fm.touchdown_beta, fm.touchdown_sink_rate, fm.touchdown_pitch,
                                 fm.touchdown_roll);
        }
        if (fm.previous_contact && !fm.ground_contact) {
            takeoff_notify();
            fm.landing_reported = 0;
            // Lift-off opens the grace window and allows a new friendly-landing notice.
            fm.takeoff_time = game_time + TAKEOFF_GRACE_TICKS;
        }
        fm.previous_contact = fm.ground_contact;
        // The test runs at most once per FRIENDLY_CHECK_TICKS. The notice needs a stop on the
        // ground after a landing, and it comes once until the next lift-off.
        if (game_time > fm.friendly_check_time) {
            fm.friendly_check_time = game_time + FRIENDLY_CHECK_TICKS;
            if (fm.air.vt < 0.1 && fm.ground_contact && player_landed && !fm.landing_reported &&
                friendly_landing_test()) {
                friendly_landing_notice();
                fm.landing_reported = 1;
            }
        }
    }
}

void model1_set_g_limit(int32_t limit)
{
    // Unlimited weapons or invulnerability force a limit of 9. A limit of 0 would make pitch_limit
    // allow no pull.
    flight_model.g_limit = (weapons_unlimited || player_invulnerable) ? 9.0 : (double)limit;
}

// Zero times leave no grace window and let the next step run the friendly check once game_time is
// above zero.
void model1_reset_timers()
{
    flight_model.takeoff_time = 0;
    flight_model.friendly_check_time = 0;
}

void model1_set_coefficients()
{
    flight_model.air.c_roll = 0.2;
    flight_model.air.c_pitch = 0.08;
    flight_model.air.c_yaw = 4.0;
}
