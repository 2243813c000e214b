// Both models from rest, backward, at the vertical, into the ground and
// above the ceiling with the floating-point traps on (invalid, division by
// zero, overflow): no operation may make a NaN or an infinity. The sanitizer
// build also stops on any out-of-range conversion of a double. And a flight
// runs the same whatever flew before it in the process.
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "library/maths/random.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/models/model1.h"
#include "source/models/model_p.h"
#include "source/models/touchdown.h"
#include "source/weapons/damage.h"

namespace {

constexpr int32_t FOOT = 256;
constexpr int32_t MIDDLE = 0x4000000;
constexpr int32_t ONE_DEGREE = 11930465;

bool all_finite(const double *values, size_t count)
{
    for (size_t i = 0; i < count; i++)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// Every double of the flight state, the controls and the air data.
bool model_finite()
{
    const flight_model_state &fm = flight_model;
    return all_finite(&fm.state.position[0], sizeof fm.state / sizeof(double)) &&
           all_finite(&fm.controls.power, sizeof fm.controls / sizeof(double)) &&
           all_finite(&fm.air.vt, sizeof fm.air / sizeof(double)) && std::isfinite(fm.engine.thrust) &&
           std::isfinite(fm.engine.spool) && std::isfinite(fm.mass.fuel);
}

// Runs steps and stops the process with code 1 when a value is not finite.
void fly_finite(int32_t steps)
{
    for (int32_t i = 0; i < steps; i++) {
        model_test_step();
        if (!model_finite())
            std::exit(1);
    }
}

void restart(int32_t feet, int32_t heading, int32_t pitch, int32_t roll, int32_t speed)
{
    const int32_t at[3] = {MIDDLE, MIDDLE, feet * FOOT};
    models_set_state(at, heading, pitch, roll, speed * FOOT, 0, 0);
}

// The hard cases of both models, one after the other.
void fly_the_hard_cases(int32_t model)
{
    // From rest, centred and with the stick hard over.
    model_test_reset();
    model_id = model;
    gear_state = GEAR_DOWN;
    model_test_start(MIDDLE, MIDDLE, 0);
    fly_finite(20);
    model_test_stick(1, 1, 1);
    model_test_lever(1.0);
    fly_finite(20);

    // A quick start in the air: full lever, centred stick from the first
    // sub-step (the dynamic pressure is still 0 there).
    model_test_reset();
    model_id = model;
    gameflow_state = GAMEFLOW_QUICK_START;
    model_test_start(MIDDLE, MIDDLE, 8000 * FOOT);
    fly_finite(20);

    // Backward, in the air and on the ground.
    restart(5000, 0, 0, 0, 200);
    flight_model.state.velocity[0] = -150.0;
    fly_finite(10);
    restart(0, 0, 0, 0, 0);
    flight_model.state.velocity[0] = -30.0;
    fly_finite(10);

    // At the vertical, heading five degrees (where the sine of the pitch
    // rounds beyond 1), up and down, with and without stick.
    model_test_stick(0, 0, 0);
    restart(9000, 5 * ONE_DEGREE, 0x40000000, 0, 600);
    fly_finite(10);
    restart(9000, 5 * ONE_DEGREE, (int32_t)0xc0000000, 0, 600);
    model_test_stick(0.5, -0.5, 0.5);
    fly_finite(10);

    // Into the ground at full speed, and through the ceiling.
    restart(200, 0, (int32_t)0xd0000000, 0x10000000, 3000);
    fly_finite(20);
    restart(99990, 0, 0x30000000, 0, 3000);
    fly_finite(20);

    // Every failure at once.
    std::memset(failure_flags, 0xff, sizeof failure_flags);
    restart(6000, 0, 0, 0, 500);
    fly_finite(40);
}

TEST(ModelRobustness, BothModelsStayFiniteWithTheTrapsOn)
{
    for (int32_t model : {MODEL_ID_AERO, MODEL_ID_DIRECT})
        EXPECT_EXIT(
            {
                feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
                fly_the_hard_cases(model);
                std::exit(0);
            },
            testing::ExitedWithCode(0), "")
            << "model " << model;
}

TEST(ModelRobustness, ACentredStickAtRestGivesNoAileron)
{
    model_test_reset();
    gameflow_state = GAMEFLOW_QUICK_START;
    model_test_start(MIDDLE, MIDDLE, 8000 * FOOT);
    ASSERT_EQ(flight_model.air.qbar, 0.0);
    model1_control_laws(0.005);
    EXPECT_EQ(flight_model.controls.aileron, 0.0);
    flight_model.controls.roll = 0.25;
    model1_control_laws(0.005);
    EXPECT_EQ(flight_model.controls.aileron, 0.375);
    flight_model.controls.roll = -1e-9;
    model1_control_laws(0.005);
    EXPECT_EQ(flight_model.controls.aileron, -0.375);
    model_test_step();
    EXPECT_TRUE(model_finite());
}

TEST(ModelRobustness, TheVerticalGivesNoHeadingOrRoll)
{
    int32_t beyond_one = 0;
    for (int32_t degrees = 0; degrees < 360; degrees++) {
        double q[4], m[3][3], heading, pitch, roll;
        quaternion_from_euler(q, 0.0, M_PI / 2, degrees * M_PI / 180.0);
        quaternion_to_matrix(m, q);
        if (-m[0][2] > 1.0)
            beyond_one++;
        quaternion_to_euler(m, q, &heading, &pitch, &roll);
        EXPECT_NEAR(pitch, M_PI / 2, 3e-8) << degrees; // arcsine of 1 - 2^-52 at worst
        EXPECT_EQ(heading, 0.0) << degrees;
        EXPECT_EQ(roll, 0.0) << degrees;
    }
    EXPECT_GT(beyond_one, 0); // rounding does take the sine beyond 1
}

struct trace_step {
    flight_state state;
    control_inputs controls;
    air_data air;
    mass_state mass;
    double thrust, spool, temperature;
    uint32_t seed;
};

// A quick start rolling gently right from the first step.
std::vector<trace_step> quick_start_trace()
{
    model_test_reset();
    gameflow_state = GAMEFLOW_QUICK_START;
    model_test_start(MIDDLE, MIDDLE, 8000 * FOOT);
    model_test_stick(0.05, 0.2, 0.1);
    std::vector<trace_step> trace;
    for (int32_t i = 0; i < 60; i++) {
        model_test_step();
        const flight_model_state &fm = flight_model;
        trace.push_back({fm.state, fm.controls, fm.air, fm.mass, fm.engine.thrust, fm.engine.spool,
                         fm.engine.temperature, random_seed});
    }
    return trace;
}

// Another flight: on the ground, then climbing out with the surfaces
// damaged, leaving air data, forces, moments and loss factors behind.
void another_flight()
{
    model_test_reset();
    gear_state = GEAR_DOWN;
    model_test_start(MIDDLE, MIDDLE, 0);
    model_test_lever(1.0);
    model_test_stick(0, 0, 0.7);
    for (int32_t i = 0; i < 200; i++)
        model_test_step();
    failure_flags[FAILURE_SURFACES_BYTE] |= FAILURE_SURFACES_BIT;
    model_test_stick(-0.8, 1.0, 0);
    for (int32_t i = 0; i < 100; i++)
        model_test_step();
}

TEST(ModelRobustness, TwoFlightsInOneProcessGiveTheSameTrace)
{
    const std::vector<trace_step> first = quick_start_trace();
    another_flight();
    const std::vector<trace_step> second = quick_start_trace();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(std::memcmp(&first[i].state, &second[i].state, sizeof first[i].state), 0) << i;
        EXPECT_EQ(std::memcmp(&first[i].controls, &second[i].controls, sizeof first[i].controls), 0) << i;
        EXPECT_EQ(std::memcmp(&first[i].air, &second[i].air, sizeof first[i].air), 0) << i;
        EXPECT_EQ(std::memcmp(&first[i].mass, &second[i].mass, sizeof first[i].mass), 0) << i;
        EXPECT_EQ(first[i].thrust, second[i].thrust) << i;
        EXPECT_EQ(first[i].spool, second[i].spool) << i;
        EXPECT_EQ(first[i].temperature, second[i].temperature) << i;
        EXPECT_EQ(first[i].seed, second[i].seed) << i;
    }
}

TEST(ModelRobustness, LandingFailureBitsFiveToSevenSurviveAFlightStart)
{
    model_test_reset();
    flight_model.landing_fail_bits = 0xff;
    flight_model.landing_outcome = LANDING_CRASH;
    flight_model.pending_end_reason = FLIGHT_END_CRASH;
    flight_model.gear_collapsed = 1;
    model_test_start(MIDDLE, MIDDLE, 0);
    EXPECT_EQ(flight_model.landing_fail_bits, 0xe0);
    EXPECT_EQ(flight_model.landing_outcome, LANDING_NONE);
    EXPECT_EQ(flight_model.pending_end_reason, 0);
    EXPECT_EQ(flight_model.gear_collapsed, 0);
}

} // namespace
