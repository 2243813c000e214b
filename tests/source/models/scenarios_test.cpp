// Whole flights on a flat test runway (terrain at 0, runway surface), run
// headless step by step as the frame loop runs them (10 ticks a step), each
// beside the extended-precision reference fed the same controls and checked
// against a sanity band of what the aircraft should do.
//
// The reference runs the same steps from the same start, each side flown by
// its own test pilot. At the end of a smooth flight each quantity agrees
// within 1e-9 of its scale and the Euler angles within 1e-7 rad (rounding
// accumulates over thousands of sub-steps).
//
// A flight that crosses one of the model's thresholds (lift-off, touchdown,
// the reheat lighting at a spool of 0.98, the steps in the spool laws as the
// core, and core and reheat together, reach full, the fuel low level, the
// last of the fuel) is watched at every step. Each crossing is found on
// each side, and the other side must cross within the next step. At the
// crossing each quantity of one side lies within what the other went
// through over that step (a crossing up to a step apart moves it no
// further) or within 1e-4 of its scale (angles 1e-4 rad) of the other's.
// The reference then takes the program's state, and up to the next
// crossing the sides agree at every step within 1e-7 of each scale and
// 1e-7 rad (wings level the roll target's 1 - cos roll cancels: up to 2e-8
// rad/s apart).
//
// Lift-off (and a flight begun wings level) also starts the wings-level
// relay: within 10 degrees of level the roll target holds the wings by a
// term of fixed size (50 / degrees^2 x (1 - cos roll) / 2, 3.8e-3 rad/s)
// whose sign is the roll's. On the ground, or from a rounded start, the
// roll is a rounding residue of the attitude, so each side starts the relay
// with the sign of its own residue, which the last bits of a sine decide.
// That start counts as a crossing, where what the roll rate moves agrees
// within the relay's swing (see within_the_relays_reach). On the ground,
// where it moves nothing and a residue sets its size and sign, the roll
// target is not compared.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "source/control.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/models/engine.h"
#include "source/models/model_p.h"
#include "source/models/touchdown.h"
#include "source/weapons/damage.h"

namespace {

constexpr int32_t FOOT = 256;
constexpr int32_t MIDDLE = 0x4000000;
constexpr double KNOT = 1.0 / 0.5924170616113744; // ft/s
constexpr double DEGREE = M_PI / 180.0;

// The tolerances (see above).
constexpr double SMOOTH_RELATIVE = 1e-7, SMOOTH_ANGLE = 1e-7;
constexpr double CROSSING_RELATIVE = 1e-4, CROSSING_ANGLE = 1e-4;
// The wings-level relay's size (rad/s) and the roll lag's rate (1/s).
constexpr double LEVELLING = 50.0 / (4.0 * (180.0 / M_PI) * (180.0 / M_PI));
constexpr double ROLL_LAG = 7.0;
// Wings level the roll comes from an arccosine that leaves up to 2e-8 rad
// of rounding: below this it is a residue whose sign is the rounding's.
constexpr double ROLL_RESIDUE = 1e-7;

int32_t runway(int32_t, int32_t)
{
    return 6;
}

// What the test pilot sees of an aircraft.
struct pilot_view {
    double vt, climb, altitude, roll, pitch, alpha, qbar, gravity;
    bool gear_down;
};

pilot_view view_of_model()
{
    const flight_model_state &fm = flight_model;
    return {fm.air.vt,    -fm.state.ned_velocity[2], -fm.state.position[2], fm.state.roll, fm.state.pitch,
            fm.air.alpha, fm.air.qbar,               fm.mass.gravity,       (fm.model_flags & MODEL_FLAG_GEAR_DOWN) != 0};
}

pilot_view view_of_reference(const flight_reference::state &r)
{
    return {(double)r.vt,       (double)-r.ned_velocity[2], (double)-r.position[2], (double)r.roll, (double)r.pitch,
            (double)r.alpha,    (double)r.qbar,             (double)r.gravity,      r.gear_down != 0};
}

// Stick (-1..1) and lever (0..1), and their words on the controls.
struct pilot_hands {
    double roll = 0, pitch = 0, yaw = 0, lever = 0;
};

struct control_words {
    int32_t roll, pitch, heading, throttle;
};

control_words words_of(const pilot_hands &hands)
{
    return {(int32_t)std::lround(hands.roll * 2147483647.0), (int32_t)std::lround(hands.pitch * 2147483647.0),
            (int32_t)std::lround(-hands.yaw * 2147483647.0),
            (int32_t)(uint32_t)std::llround(std::fmin(hands.lever, 0.9999999) * 4294967296.0)};
}

// The reference's inputs from the words, as the controls read them (an
// analogue lever).
void reference_inputs(flight_reference::state &r, const control_words &w)
{
    constexpr long double unit = 1.0L / 2147483648.0L;
    const long double pitch = w.pitch * unit;
    r.roll_input = std::fmin(std::fmax(w.roll * unit, -1.0L), 1.0L);
    r.pitch_input = std::fmin(std::fmax(pitch * std::fabs(pitch), -1.0L), 1.0L);
    r.yaw_input = std::fmin(std::fmax(-(long double)w.heading * unit, -1.0L), 1.0L);
    r.lever = std::fmin((uint32_t)w.throttle * unit * 0.5L, 1.0L);
}

// A pitch rate toward a flight-path angle and a roll rate toward a bank
// angle, turned into stick through the model's control laws; a lever
// toward a speed when one is given.
struct test_pilot {
    double bank = 0.0;
    double path_angle = 0.0;
    double hold_feet = -1.0;  // an altitude to hold, else the path angle
    double speed = 0.0;       // a speed to hold (ft/s), else the lever
    double lever = 0.0;

    pilot_hands fly(const pilot_view &a) const
    {
        pilot_hands hands;
        const double v = std::fmax(a.vt, 50.0);
        double wanted = path_angle;
        if (hold_feet >= 0.0)
            wanted = model_limit(0.0004 * (hold_feet - a.altitude) - 0.002 * a.climb, -0.2, 0.2);
        const double gamma = std::asin(model_limit(a.climb / v, -1.0, 1.0));
        const double cos_bank = std::fmax(std::cos(a.roll), 0.3);
        const double turn = a.gravity / v * (1.0 / cos_bank - cos_bank);
        const double q_wanted = 0.5 * (wanted - gamma) / cos_bank + turn;
        const double qbar = std::fmax(a.qbar, 20.0);
        double pitch = q_wanted / (qbar * 0.08 * 0.436) * (a.gear_down ? 2.0 : 1.0);
        pitch = model_limit(pitch, -1.0, 1.0);
        hands.pitch = std::copysign(std::sqrt(std::fabs(pitch)), pitch);
        hands.roll = model_limit(2.0 * (bank - a.roll) / 4.5, -1.0, 1.0);
        hands.lever = speed > 0.0 ? model_limit(0.35 + 0.05 * (speed - a.vt), 0.0, 0.75) : lever;
        return hands;
    }
};

// A threshold of the model's laws, as each side stands to it.
struct threshold {
    const char *name;
    bool (*program)();
    bool (*reference)(const flight_reference::state &);
};

// The spool laws change as the core, and core and reheat together, reach
// full.
constexpr double SPOOL_IDLE = 0.6, SPOOL_SPAN = 2.5;

const threshold thresholds[] = {
    {"ground contact", [] { return flight_model.ground_contact != 0; },
     [](const flight_reference::state &r) { return r.ground_contact != 0; }},
    {"engine running", [] { return flight_model.engine.running != 0; },
     [](const flight_reference::state &r) { return r.running != 0; }},
    {"reheat lit", [] { return flight_model.controls.reheat > 0.0; },
     [](const flight_reference::state &r) { return r.reheat > 0; }},
    {"core at full", [] { return SPOOL_SPAN * (flight_model.engine.spool - SPOOL_IDLE) >= 1.0; },
     [](const flight_reference::state &r) { return SPOOL_SPAN * (r.spool - SPOOL_IDLE) >= 1; }},
    {"reheat past the core",
     [] {
         const flight_model_state &fm = flight_model;
         return fm.controls.reheat > 0.0 && SPOOL_SPAN * (fm.engine.spool - SPOOL_IDLE) + fm.controls.reheat >= 1.0;
     },
     [](const flight_reference::state &r) {
         return r.reheat > 0 && SPOOL_SPAN * (r.spool - SPOOL_IDLE) + r.reheat >= 1;
     }},
    {"fuel low", [] { return (failure_flags[FAILURE_FUEL_LOW_BYTE] & FAILURE_FUEL_LOW_BIT) != 0; },
     [](const flight_reference::state &r) {
         return (r.failures[FAILURE_FUEL_LOW_BYTE] & FAILURE_FUEL_LOW_BIT) != 0;
     }},
};
constexpr int32_t THRESHOLDS = sizeof thresholds / sizeof thresholds[0];

// On the ground the roll target moves nothing, and wings level its size and
// sign come from a rounding residue of the roll: left out there.
void leave_out_the_roll_target_on_the_ground(flight_reference::state &r)
{
    if (flight_model.ground_contact && r.ground_contact)
        r.roll_target = flight_model.air.roll_moment;
}

// Compared as a smooth flight.
testing::AssertionResult agrees_smoothly(flight_reference::state r)
{
    leave_out_the_roll_target_on_the_ground(r);
    model_tolerance t;
    t.relative = SMOOTH_RELATIVE;
    t.angle = SMOOTH_ANGLE;
    return model_matches_reference(r, t);
}

// Takes the program's value for the reference's where the two lie within
// a bound of each other.
bool within(long double &reference, double program, double bound)
{
    if (!(std::fabs(program - (double)reference) <= bound))
        return false;
    reference = program;
    return true;
}

// The compared quantities of a reference state.
std::vector<long double *> compared_quantities(flight_reference::state &s)
{
    std::vector<long double *> list;
    for (long double *v : {s.position, s.velocity, s.rate, s.ned_velocity, s.velocity_dot, s.rate_dot})
        for (int32_t i = 0; i < 3; i++)
            list.push_back(&v[i]);
    for (long double *v : {s.quaternion, s.quaternion_dot})
        for (int32_t i = 0; i < 4; i++)
            list.push_back(&v[i]);
    for (long double *x : {&s.roll, &s.pitch, &s.heading, &s.vt, &s.alpha, &s.beta, &s.rho, &s.mach, &s.qbar,
                           &s.lift, &s.drag, &s.force_x, &s.force_y, &s.force_z, &s.pitch_target, &s.yaw_target,
                           &s.g_force, &s.aileron, &s.stabilator, &s.rudder, &s.reheat, &s.thrust, &s.spool,
                           &s.fuel_flow, &s.temperature, &s.fuel, &s.weight, &s.flap_extension, &s.pitch_authority})
        list.push_back(x);
    return list;
}

bool between(long double x, long double a, long double b)
{
    const long double margin = SMOOTH_RELATIVE * std::fmax(1.0L, std::fmax(fabsl(a), fabsl(b)));
    return std::fmin(a, b) - margin <= x && x <= std::fmax(a, b) + margin;
}

// Where the wings-level relay may have started from a different sign on
// the two sides: what the roll rate moves within a step, each within the
// relay's swing (twice its size) of the program's: the roll target and the
// roll rate, the rate's derivative (through the lag), the quaternion's rates
// (half the roll rate at most) and the sideways acceleration (the roll rate
// times the vertical speed, and gravity across the roll the rate turns
// within the step).
bool within_the_relays_reach(flight_reference::state &reference)
{
    const flight_model_state &fm = flight_model;
    const double swing = 2.0 * LEVELLING;
    bool all = within(reference.roll_target, fm.air.roll_moment, swing) &&
               within(reference.rate[0], fm.state.rate[0], swing) &&
               within(reference.rate_dot[0], fm.state.rate_dot[0], ROLL_LAG * 2.0 * swing) &&
               within(reference.velocity_dot[1], fm.state.velocity_dot[1],
                      swing * (std::fabs(fm.state.velocity[2]) + fm.mass.gravity * frame_dt));
    for (int32_t i = 0; i < 4; i++)
        all = all && within(reference.quaternion_dot[i], fm.state.quaternion_dot[i], swing / 2.0);
    return all;
}

// The two sides over the step in which they crossed: a crossing up to a
// step apart moves no quantity of one side beyond what the other went
// through over that step. What the roll rate moves agrees within the
// relay's reach instead; all within 1e-4 of each scale and 1e-4 rad.
testing::AssertionResult agrees_at_crossing(const flight_reference::state &program_before,
                                            const flight_reference::state &reference_before,
                                            flight_reference::state reference)
{
    const flight_model_state &fm = flight_model;
    const flight_reference::state unchanged = reference;
    leave_out_the_roll_target_on_the_ground(reference);
    if (!within_the_relays_reach(reference))
        return testing::AssertionFailure()
               << "beyond the wings-level relay's reach: roll target " << fm.air.roll_moment << " vs "
               << (double)unchanged.roll_target << ", p " << fm.state.rate[0] << " vs " << (double)unchanged.rate[0]
               << ", p dot " << fm.state.rate_dot[0] << " vs " << (double)unchanged.rate_dot[0] << ", v dot "
               << fm.state.velocity_dot[1] << " vs " << (double)unchanged.velocity_dot[1];
    flight_reference::state program = reference_from_model(), before = program_before;
    flight_reference::state reference_then = reference_before;
    const std::vector<long double *> p = compared_quantities(program), p0 = compared_quantities(before),
                                     r = compared_quantities(reference), r0 = compared_quantities(reference_then);
    for (size_t i = 0; i < r.size(); i++)
        if (between(*p[i], *r0[i], *r[i]) || between(*r[i], *p0[i], *p[i]))
            *r[i] = *p[i];
    model_tolerance t;
    t.relative = CROSSING_RELATIVE;
    t.angle = CROSSING_ANGLE;
    return model_matches_reference(reference, t);
}

// The reference restarted from the program's flight state; what only the
// reference counts, its inputs and its aircraft's coefficients stay its own.
void restart_from_program(flight_reference::state &reference)
{
    flight_reference::state r = reference_from_model();
    r.lever = reference.lever;
    r.roll_input = reference.roll_input;
    r.pitch_input = reference.pitch_input;
    r.yaw_input = reference.yaw_input;
    r.c_roll = reference.c_roll;
    r.c_pitch = reference.c_pitch;
    r.c_yaw = reference.c_yaw;
    r.wing_area = reference.wing_area;
    r.gravity = reference.gravity;
    r.crash_requests = reference.crash_requests;
    r.fuel_low_messages = reference.fuel_low_messages;
    r.touchdowns = reference.touchdowns;
    r.takeoffs = reference.takeoffs;
    for (int32_t i = 0; i < 5; i++)
        r.touchdown_args[i] = reference.touchdown_args[i];
    reference = r;
}

// Watches a flight across its thresholds step by step (see above) and keeps
// the first disagreement.
class threshold_watch {
  public:
    void start(const flight_reference::state &reference)
    {
        *this = threshold_watch{};
        for (int32_t i = 0; i < THRESHOLDS; i++) {
            program_side[i] = thresholds[i].program();
            reference_side[i] = thresholds[i].reference(reference);
        }
        watching = true;
        program_before = reference_from_model();
        reference_before = reference;
    }

    void after_step(flight_reference::state &reference)
    {
        if (!watching)
            return;
        steps++;
        bool crossed = false, pending = false;
        for (int32_t i = 0; i < THRESHOLDS; i++) {
            const bool p = thresholds[i].program(), r = thresholds[i].reference(reference);
            const bool moved = p != program_side[i] || r != reference_side[i];
            program_side[i] = p;
            reference_side[i] = r;
            if (p != r) {
                if (!alone_since[i])
                    alone_since[i] = steps;
                else if (steps > alone_since[i] + 1)
                    fail(thresholds[i].name, "crossed by one side at step " + std::to_string(alone_since[i]) +
                                                 ", not by the other by the next");
                pending = true;
            } else if (moved) {
                alone_since[i] = 0;
                crossed = true;
                crossings++;
            }
        }
        // Airborne from a residue roll, the relay starts from a sign of the
        // rounding's: a crossing too.
        if (!flight_model.ground_contact && !reference.ground_contact &&
            (std::fabs((double)program_before.roll) <= ROLL_RESIDUE ||
             std::fabs((double)reference_before.roll) <= ROLL_RESIDUE))
            crossed = true;
        if (!pending) {
            if (crossed) {
                note(agrees_at_crossing(program_before, reference_before, reference), "at a crossing");
                restart_from_program(reference);
            } else {
                note(agrees_smoothly(reference), "between crossings");
            }
        }
        program_before = reference_from_model();
        reference_before = reference;
    }

    testing::AssertionResult result() const
    {
        if (!watching)
            return testing::AssertionFailure() << "the flight was not watched";
        if (!first_failure.empty())
            return testing::AssertionFailure() << first_failure;
        return testing::AssertionSuccess() << crossings << " crossings";
    }

  private:
    bool watching = false;
    int32_t steps = 0, crossings = 0;
    bool program_side[THRESHOLDS] = {}, reference_side[THRESHOLDS] = {};
    int32_t alone_since[THRESHOLDS] = {}; // the step one side crossed alone, or 0
    std::string first_failure;
    // Both sides as they stood after the step before.
    flight_reference::state program_before{}, reference_before{};

    void fail(const char *what, const std::string &how)
    {
        if (first_failure.empty())
            first_failure = std::string("step ") + std::to_string(steps) + ", " + what + ": " + how;
    }

    void note(const testing::AssertionResult &agreement, const char *where)
    {
        if (!agreement)
            fail(where, agreement.message());
    }
};

// The program and the reference side by side, each flown by its own test
// pilot (so that neither drifts open-loop away from the other).
class ModelScenario : public testing::Test {
  protected:
    flight_reference::state reference{};
    int32_t model = MODEL_ID_AERO;
    test_pilot pilot;
    bool piloted = false;
    threshold_watch watch;
    // A change to the reference's aircraft, made as a flight begins.
    std::function<void(flight_reference::state &)> reference_change;

    void SetUp() override
    {
        model_test_reset();
        world.surface = runway;
        pilot = test_pilot{};
        piloted = false;
    }

    void begin()
    {
        controls_update();
        reference = reference_from_model();
        if (reference_change)
            reference_change(reference);
    }

    // A flight that crosses thresholds, watched at every step.
    void begin_across_thresholds()
    {
        begin();
        watch.start(reference);
    }

    // Fixed hands on both.
    void hands(const pilot_hands &h)
    {
        piloted = false;
        const control_words w = words_of(h);
        model_roll = w.roll;
        model_pitch = w.pitch;
        model_heading = w.heading;
        model_throttle = w.throttle;
    }

    void step()
    {
        control_words reference_words{};
        if (piloted) {
            const control_words w = words_of(pilot.fly(view_of_model()));
            model_roll = w.roll;
            model_pitch = w.pitch;
            model_heading = w.heading;
            model_throttle = w.throttle;
            reference_words = words_of(pilot.fly(view_of_reference(reference)));
        }
        model_test_step(10);
        if (piloted) {
            reference_inputs(reference, reference_words);
            reference_take_flags(reference);
        } else {
            reference_take_controls(reference);
        }
        const flight_reference::environment env = reference_environment();
        if (model == MODEL_ID_AERO)
            flight_reference::model1_step(reference, env, frame_dt);
        else
            flight_reference::model0_step(reference, env, frame_dt);
        watch.after_step(reference);
    }

    void fly(double seconds)
    {
        for (int32_t i = 0; i < (int32_t)std::lround(seconds * 20); i++)
            step();
    }

    testing::AssertionResult agrees(double relative = 1e-9, double angle = 1e-7)
    {
        model_tolerance t;
        t.relative = relative;
        t.angle = angle;
        return model_matches_reference(reference, t);
    }

    // Across thresholds (see above): as watched so far.
    testing::AssertionResult agrees_across_thresholds() const { return watch.result(); }

    static double altitude() { return -flight_model.state.position[2]; }
    static double climb() { return -flight_model.state.ned_velocity[2]; }
    static double speed() { return flight_model.air.vt; }
    static double roll() { return flight_model.state.roll; }

    void start_level(int32_t feet, double speed_fps, int32_t heading = 0)
    {
        model_test_start(MIDDLE, MIDDLE, feet * FOOT);
        const int32_t at[3] = {MIDDLE, MIDDLE, feet * FOOT};
        models_set_state(at, heading, 0, 0, (int32_t)(speed_fps * FOOT), 0, 0);
    }

    void hold(double feet, double bank, double lever)
    {
        piloted = true;
        pilot = test_pilot{};
        pilot.hold_feet = feet;
        pilot.bank = bank;
        pilot.lever = lever;
    }

  public:
    // The flights across thresholds, each with its sanity band.
    void reheat_climb()
    {
        start_level(5000, 800);
        piloted = true;
        pilot.path_angle = 20 * DEGREE;
        pilot.lever = 1.0;
        begin_across_thresholds();
        const double fuel = flight_model.mass.fuel;
        fly(40);
        EXPECT_GT(flight_model.controls.reheat, 0.95);
        EXPECT_GT(flight_model.engine.thrust, 15000);
        EXPECT_GT(altitude(), 5000 + 8000);
        EXPECT_NEAR(std::asin(climb() / speed()), 20 * DEGREE, 1 * DEGREE);
        EXPECT_GT(flight_model.mass.fuel, fuel - 40 * 17.206);
        EXPECT_LT(flight_model.mass.fuel, fuel - 40 * 3.0);
        EXPECT_LT(flight_model.air.mach, 2.2);
    }

    void take_off_roll()
    {
        gear_state = GEAR_DOWN;
        model_test_start(MIDDLE, MIDDLE, 0);
        hands({0.0, 0.0, 0.0, 1.0});
        begin_across_thresholds();
        double lift_off_speed = 0.0, lift_off_distance = 0.0;
        for (int32_t i = 0; i < 60 * 20 && !lift_off_speed; i++) {
            if (speed() > 160 * KNOT)
                hands({0.0, 0.6, 0.0, 1.0}); // rotate
            step();
            if (!flight_model.ground_contact) {
                lift_off_speed = speed();
                lift_off_distance = flight_model.state.position[0] - MIDDLE / 256.0;
            }
        }
        EXPECT_GT(lift_off_speed, 160 * KNOT);
        EXPECT_LT(lift_off_speed, 230 * KNOT);
        EXPECT_GT(lift_off_distance, 1000);
        EXPECT_LT(lift_off_distance, 8000);
        EXPECT_EQ(world.notifications.size(), 1u);
        EXPECT_EQ(player_landed, 0);
        piloted = true;
        pilot.path_angle = 10 * DEGREE;
        pilot.lever = 1.0;
        fly(10);
        EXPECT_GT(altitude(), 300);
        EXPECT_EQ(flight_model.ground_contact, 0);
        EXPECT_TRUE(world.end_requests.empty());
    }

    void landing_and_braking_to_a_stop()
    {
        gear_state = GEAR_DOWN;
        world.friendly_runway = 1;
        model_test_start(MIDDLE, MIDDLE, 300 * FOOT);
        gear_state = GEAR_DOWN; // lowered on the approach
        const int32_t at[3] = {MIDDLE, MIDDLE, 300 * FOOT};
        models_set_state(at, 0, 0x02000000, 0, (int32_t)(150 * KNOT * FOOT), -13 * FOOT, 0);
        piloted = true;
        pilot.speed = 150 * KNOT;
        pilot.path_angle = -3 * DEGREE;
        begin_across_thresholds();
        for (int32_t i = 0; i < 120 * 20 && !flight_model.ground_contact; i++) {
            // Flared to 4 ft/s below 40 ft.
            if (altitude() < 45)
                pilot.path_angle = std::asin(-4.0 / std::fmax(speed(), 50.0));
            step();
        }
        ASSERT_EQ(flight_model.ground_contact, 1);
        ASSERT_EQ(world.landings.size(), 1u);
        EXPECT_EQ(world.landings[0][0], 1);
        EXPECT_EQ(flight_model.landing_fail_bits, 0);
        EXPECT_EQ(player_landed, 1);
        EXPECT_TRUE(world.end_requests.empty());
        EXPECT_LT(flight_model.touchdown_sink_rate, 12.0);
        EXPECT_EQ(reference.touchdowns, 1);
        EXPECT_NEAR((double)reference.touchdown_args[2], flight_model.touchdown_sink_rate, 1e-6);
        const double touchdown_north = flight_model.state.position[0];

        hands({0.0, 0.0, 0.0, 0.0});
        wheelbrake_on = 1;
        for (int32_t i = 0; i < 90 * 20 && speed() >= 0.05; i++)
            step();
        EXPECT_LT(speed(), 0.05);
        EXPECT_EQ(flight_model.ground_contact, 1);
        const double roll_out = flight_model.state.position[0] - touchdown_north;
        EXPECT_GT(roll_out, 1000);
        EXPECT_LT(roll_out, 8000);
        // Stopped on a friendly runway: the exit question is offered.
        for (int32_t i = 0; i < 6 * 20 && !exit_question; i++)
            step();
        EXPECT_EQ(exit_question, 1);
    }

    void fuel_exhaustion()
    {
        start_level(3000, 700);
        flight_model.mass.fuel = 700.0;
        hold(3000, 0.0, 1.0);
        begin_across_thresholds();
        double seconds = 0.0;
        while (flight_model.engine.running && seconds < 120.0) {
            step();
            seconds += 0.05;
        }
        EXPECT_EQ(flight_model.engine.running, 0);
        EXPECT_EQ(flight_model.mass.fuel, 0.0);
        EXPECT_EQ(world.messages, std::vector<std::string>{"Fuel Low"});
        EXPECT_TRUE(failure_flags[FAILURE_FUEL_LOW_BYTE] & FAILURE_FUEL_LOW_BIT);
        // Full reheat burns 17 lb/s at sea level, a little less higher up; the
        // reheat takes a few seconds to light.
        EXPECT_GT(seconds, 700 / 17.3);
        EXPECT_LT(seconds, 700 / 12.0);
        fly(1);
        EXPECT_EQ(flight_model.engine.thrust, 0.0);
        engine_start_key(0, nullptr);
        EXPECT_EQ(flight_model.engine.running, 0);
        EXPECT_EQ(reference.fuel_low_messages, 1);
    }

    void quick_start_air_start()
    {
        gameflow_state = GAMEFLOW_QUICK_START;
        model_test_start(MIDDLE, MIDDLE, 8000 * FOOT);
        EXPECT_EQ(flight_model.state.velocity[0], 595.0);
        EXPECT_EQ(flight_model.controls.power, 1.0);
        EXPECT_EQ(gear_state, GEAR_UP);
        hold(8000, 0.0, 1.0);
        begin_across_thresholds();
        fly(30);
        EXPECT_GT(flight_model.controls.reheat, 0.95);
        EXPECT_GT(speed(), 900);
        EXPECT_NEAR(altitude(), 8000, 100);
    }
};

TEST_F(ModelScenario, TrimAt10000Feet)
{
    start_level(10000, 600);
    hold(10000, 0.0, 0.0);
    pilot.speed = 600;
    begin();
    const double fuel = flight_model.mass.fuel;
    fly(60);
    EXPECT_NEAR(altitude(), 10000, 10);
    EXPECT_NEAR(climb(), 0, 1);
    EXPECT_NEAR(flight_model.air.g_force, 1.0, 0.01);
    EXPECT_NEAR(roll(), 0.0, 0.001);
    EXPECT_NEAR(speed(), 600, 10);
    EXPECT_NEAR(flight_model.state.velocity_dot[0], 0.0, 0.1);
    EXPECT_NEAR(flight_model.air.alpha, 0.0, 3 * DEGREE);
    EXPECT_EQ(flight_model.controls.reheat, 0.0);
    const double burnt = fuel - flight_model.mass.fuel;
    EXPECT_GT(burnt, 30); // dry power for a minute
    EXPECT_LT(burnt, 200);
    EXPECT_TRUE(agrees());
    EXPECT_TRUE(world.end_requests.empty());
}

TEST_F(ModelScenario, ReheatClimb)
{
    reheat_climb();
    EXPECT_TRUE(agrees_across_thresholds());
}

TEST_F(ModelScenario, SixtyDegreeTurn)
{
    start_level(10000, 700);
    hold(10000, 60 * DEGREE, 0.75);
    pilot.speed = 700;
    begin();
    fly(30);
    double turned = 0.0;
    for (int32_t i = 0; i < 10 * 20; i++) {
        const double before = flight_model.state.heading;
        step();
        turned += std::remainder(flight_model.state.heading - before, 2 * M_PI);
    }
    EXPECT_NEAR(roll(), 60 * DEGREE, 1 * DEGREE);
    EXPECT_NEAR(flight_model.air.g_force, 2.0, 0.15);
    EXPECT_NEAR(altitude(), 10000, 100);
    EXPECT_NEAR(speed(), 700, 30);
    // A level turn at 2 g: g tan(60) / V rad/s.
    EXPECT_NEAR(turned / 10.0, 32.2 * std::sqrt(3.0) / speed(), 0.004);
    EXPECT_TRUE(agrees());
}

TEST_F(ModelScenario, MaximumGTurnsRespectTheGLimit)
{
    double peaks[2];
    for (int32_t limit : {9, 5}) {
        SetUp();
        world.payload_g_limit = limit;
        start_level(15000, 900);
        hands({1.0, 1.0, 0.0, 1.0}); // roll in and pull hard
        begin();
        EXPECT_EQ(flight_model.g_limit, limit);
        double peak = 0.0;
        for (int32_t i = 0; i < 8 * 20; i++) {
            if (i == 20)
                hands({0.0, 1.0, 0.0, 1.0});
            step();
            peak = std::fmax(peak, flight_model.air.g_force);
        }
        peaks[limit == 9 ? 0 : 1] = peak;
        EXPECT_TRUE(agrees()) << limit;
    }
    EXPECT_GT(peaks[0], 8.0);
    EXPECT_LT(peaks[0], 9.6);
    EXPECT_GT(peaks[1], 4.5);
    EXPECT_LT(peaks[1], 5.6);
}

TEST_F(ModelScenario, TakeOffRoll)
{
    take_off_roll();
    EXPECT_TRUE(agrees_across_thresholds());
}

TEST_F(ModelScenario, LandingAndBrakingToAStop)
{
    landing_and_braking_to_a_stop();
    EXPECT_TRUE(agrees_across_thresholds());
}

TEST_F(ModelScenario, EngineOutGlide)
{
    start_level(20000, 600);
    flight_model.engine.spool = 0.6;
    engine_stop_key(0, nullptr);
    ASSERT_EQ(flight_model.engine.running, 0);
    piloted = true;
    pilot.path_angle = -5 * DEGREE;
    begin();
    fly(60);
    EXPECT_EQ(flight_model.engine.thrust, 0.0);
    EXPECT_NEAR(flight_model.engine.spool, 0.6 * std::exp(-0.1 * 60), 0.01);
    EXPECT_LT(altitude(), 20000 - 1500);
    EXPECT_GT(altitude(), 20000 - 7000);
    EXPECT_GT(speed(), 250);
    EXPECT_LT(speed(), 800);
    EXPECT_TRUE(agrees());
}

TEST_F(ModelScenario, FuelExhaustion)
{
    fuel_exhaustion();
    EXPECT_TRUE(agrees_across_thresholds());
}

TEST_F(ModelScenario, QuickStartAirStart)
{
    quick_start_air_start();
    EXPECT_TRUE(agrees_across_thresholds());
}

// The flights across thresholds, for the tests that fly each of them.
struct threshold_flight {
    const char *name;
    void (ModelScenario::*fly)();
};

void PrintTo(const threshold_flight &f, std::ostream *os)
{
    *os << f.name;
}

class ModelScenarioAcrossThresholds : public ModelScenario, public testing::WithParamInterface<threshold_flight> {
  protected:
    void TearDown() override { flight_reference::last_bits_from(0); }

    // A reference whose sines and arcs round their last bits as another
    // processor's do comes to the same verdict. Under the comparison at the
    // end of the flight alone the take-off roll failed with seeds 4, 5 and 6.
    void agrees_whatever_the_references_last_bits()
    {
        for (uint64_t seed : {1u, 4u, 5u, 6u}) {
            SetUp();
            flight_reference::last_bits_from(seed);
            (this->*GetParam().fly)();
            EXPECT_TRUE(agrees_across_thresholds()) << "seed " << seed;
        }
    }
};

TEST_P(ModelScenarioAcrossThresholds, AgreesWhateverTheReferencesLastBits)
{
    agrees_whatever_the_references_last_bits();
}

// A reference aircraft 3 percent off in one coefficient is found out.
TEST_P(ModelScenarioAcrossThresholds, FindsAReferenceOffInOneCoefficient)
{
    const struct {
        const char *name;
        void (*change)(flight_reference::state &);
    } changes[] = {
        {"pitch coefficient", [](flight_reference::state &r) { r.c_pitch *= 1.03L; }},
        {"wing area (lift and drag)", [](flight_reference::state &r) { r.wing_area *= 0.97L; }},
    };
    for (const auto &c : changes) {
        SetUp();
        reference_change = c.change;
        (this->*GetParam().fly)();
        EXPECT_FALSE(agrees_across_thresholds()) << c.name;
    }
}

// The landing's own checks read the reference's touchdown, which a wrong
// reference does not share: it is flown only with the reference's last bits.
const threshold_flight wrong_reference_flights[] = {
    {"ReheatClimb", &ModelScenario::reheat_climb},
    {"TakeOffRoll", &ModelScenario::take_off_roll},
    {"FuelExhaustion", &ModelScenario::fuel_exhaustion},
    {"QuickStartAirStart", &ModelScenario::quick_start_air_start},
};
const threshold_flight landing_flight[] = {
    {"LandingAndBrakingToAStop", &ModelScenario::landing_and_braking_to_a_stop},
};

INSTANTIATE_TEST_SUITE_P(Flights, ModelScenarioAcrossThresholds, testing::ValuesIn(wrong_reference_flights),
                         [](const testing::TestParamInfo<threshold_flight> &info) { return info.param.name; });

class ModelScenarioLandingAcrossThresholds : public ModelScenarioAcrossThresholds {};

TEST_P(ModelScenarioLandingAcrossThresholds, AgreesWhateverTheReferencesLastBits)
{
    agrees_whatever_the_references_last_bits();
}

INSTANTIATE_TEST_SUITE_P(Flights, ModelScenarioLandingAcrossThresholds, testing::ValuesIn(landing_flight),
                         [](const testing::TestParamInfo<threshold_flight> &info) { return info.param.name; });

class ModelZeroScenario : public ModelScenario {
  protected:
    void SetUp() override
    {
        ModelScenario::SetUp();
        model = MODEL_ID_DIRECT;
        model_id = MODEL_ID_DIRECT;
    }
    void TearDown() override { model_id = MODEL_ID_AERO; }
};

TEST_F(ModelZeroScenario, TheLeverSetsTheSpeedAndTheStickTheRates)
{
    start_level(5000, 300);
    hands({0.0, 0.0, 0.0, 0.5});
    begin();
    step();
    EXPECT_NEAR(flight_model.state.velocity[0], 2000.0, 1e-9);
    // Full stick: 180, 90 and 45 degrees per second.
    hands({1.0, 1.0, 1.0, 0.5});
    step();
    EXPECT_NEAR(flight_model.state.rate[0], M_PI, 1e-6);
    EXPECT_NEAR(flight_model.state.rate[1], M_PI / 2, 1e-6);
    EXPECT_NEAR(flight_model.state.rate[2], M_PI / 4, 1e-6);
    // Released: every rate stops within the first sub-step.
    hands({0.0, 0.0, 0.0, 0.5});
    step();
    EXPECT_NEAR(flight_model.state.rate[0], 0.0, 1e-12);
    EXPECT_NEAR(flight_model.state.rate[1], 0.0, 1e-12);
    EXPECT_NEAR(flight_model.state.rate[2], 0.0, 1e-12);
    EXPECT_TRUE(agrees());
}

TEST_F(ModelZeroScenario, DivingIntoTheGroundRestsOnIt)
{
    start_level(3000, 600);
    const int32_t at[3] = {MIDDLE, MIDDLE, 3000 * FOOT};
    models_set_state(at, 0, (int32_t)0xd0000000, 0, 600 * FOOT, 0, 0); // 45 degrees down
    hands({0.0, 0.0, 0.0, 0.3});
    begin();
    const double fuel = flight_model.mass.fuel, spool = flight_model.engine.spool;
    for (int32_t i = 0; i < 20 * 20; i++)
        step();
    EXPECT_EQ(flight_model.state.position[2], 0.0); // the terrain (the gear is up)
    EXPECT_EQ(flight_model.ground_contact, 0);      // as it was at the start
    EXPECT_TRUE(world.end_requests.empty());
    EXPECT_TRUE(world.landings.empty());
    EXPECT_EQ(flight_model.mass.fuel, fuel);
    EXPECT_EQ(flight_model.engine.spool, spool);
    EXPECT_TRUE(agrees());
}

} // namespace
