// Each sub-step of models 1 and 0 against the extended-precision reference,
// from identical states across the envelope: at rest, rolling, backward,
// vertical, cruising, pulling, in reheat, with failures and their random
// draws.
//
// Tolerances: every quantity within 1e-12 of its scale, except where the
// model's own formula is ill-conditioned in double precision:
// - the Euler angles come from arccosines of matrix ratios, which magnify
//   the ratio's rounding near 0 and 180 degrees: 3e-8 rad;
// - the roll levelling term (wings within 10 degrees of level) takes
//   1 - cos(roll), which cancels for small rolls: the roll target within
//   2e-8 rad/s, its rate derivative and the roll rate after one sub-step
//   accordingly (1.5e-7 rad/s^2, 1e-9 rad/s).
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "source/control.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/models/engine.h"
#include "source/models/model0.h"
#include "source/models/model1.h"
#include "source/models/model_p.h"
#include "source/models/touchdown.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

namespace {

// Both models and the reference advance by this one fixed step, the same length model_test_step
// gives each tick (ticks * 0.005).
constexpr double SUB_STEP = 0.005;

// One named starting state: setup brings the model there, and name becomes the test's suffix
// through the name generators below.
struct envelope_case {
    const char *name;
    std::function<void()> setup;
};

// gtest calls this to print the parameter in failure messages, so a failing case shows its name
// rather than the bytes of the std::function.
void PrintTo(const envelope_case &c, std::ostream *os)
{
    *os << c.name;
}

// The roll chain's looser bounds (see above) are checked apart.
model_tolerance substep_tolerance()
{
    // A default model_tolerance keeps its relative bound; only the Euler-angle bound is loosened,
    // to the 3e-8 rad that the arccosine conditioning needs.
    model_tolerance t;
    t.angle = 3e-8;
    return t;
}

// Checks the three roll-chain quantities by absolute error against the reference, each by its own
// bound, and reports all three when any one fails.
testing::AssertionResult roll_chain_matches(const flight_reference::state &r)
{
    const flight_model_state &fm = flight_model;
    const double target = std::fabs(fm.air.roll_moment - (double)r.roll_target);
    const double rate_dot = std::fabs(fm.state.rate_dot[0] - (double)r.rate_dot[0]);
    const double rate = std::fabs(fm.state.rate[0] - (double)r.rate[0]);
    // All three must pass; a NaN fails its comparison, so a NaN anywhere in the chain fails the
    // case.
    if (target <= 2e-8 && rate_dot <= 1.5e-7 && rate <= 1e-9)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "roll target " << target << ", p dot " << rate_dot << ", p " << rate;
}

// Compares all but the roll chain strictly, and the roll chain by its own
// bounds.
testing::AssertionResult substep_matches(flight_reference::state r)
{
    // The roll chain is checked first, and its failure is returned as it stands.
    const testing::AssertionResult roll = roll_chain_matches(r);
    if (!roll)
        return roll;
    const flight_model_state &fm = flight_model;
    // r is a copy, so writing the program's own roll values into it leaves the caller's reference
    // alone; it gives these three zero error in the strict comparison, which leaves only their
    // looser bounds above in force.
    r.roll_target = fm.air.roll_moment;
    r.rate_dot[0] = fm.state.rate_dot[0];
    r.rate[0] = fm.state.rate[0];
    return model_matches_reference(r, substep_tolerance());
}

// Flies whole model steps (models_update per tick) to reach a regime before any sub-step is
// compared.
void fly(int32_t steps)
{
    for (int32_t i = 0; i < steps; i++)
        model_test_step();
}

// Level at an altitude (ft) and speed (ft/s), lever set, heading 30 degrees.
void cruise(int32_t feet, int32_t speed, double lever)
{
    // model_test_start places the aircraft and initialises the models; models_set_state then sets
    // heading, speed and so on, with altitude and speed passed scaled by 256.
    model_test_start(0x4000000, 0x4000000, feet * 256);
    const int32_t at[3] = {0x4000000, 0x4000000, feet * 256};
    models_set_state(at, 0x15555555, 0, 0, speed * 256, 0, 0);
    model_test_lever(lever);
}

// The gear is set down before model_test_start, so it is already down when models_initialise runs.
void on_runway()
{
    gear_state = GEAR_DOWN;
    model_test_start(0x4000000, 0x4000000, 0);
}

// Cases without fly compare from the state just set; the others first fly enough steps for the
// lever, stick or failure to take effect.
const envelope_case model1_cases[] = {
    {"AtRest", [] { on_runway(); fly(3); }},
    {"RestWithStickHardOver", [] { on_runway(); model_test_stick(1, -1, 1); fly(3); }},
    {"TakeOffRoll",
     [] {
         on_runway();
         model_test_lever(1.0);
         fly(60);
     }},
    {"BrakingRoll",
     [] {
         on_runway();
         const int32_t at[3] = {0x4000000, 0x4000000, 0};
         models_set_state(at, 0, 0, 0, 150 * 256, 0, 0);
         wheelbrake_on = 1;
         fly(4);
     }},
    {"RollingOnTheBelly",
     [] {
         model_test_start(0x4000000, 0x4000000, 0);
         const int32_t at[3] = {0x4000000, 0x4000000, 0};
         models_set_state(at, 0, 0x02000000, 0, 120 * 256, 0, 0);
         model_test_stick(0.3, 0.5, 0.4);
         fly(4);
     }},
    {"NoseHighOnTheGround",
     [] {
         on_runway();
         const int32_t at[3] = {0x4000000, 0x4000000, 0};
         models_set_state(at, 0, 0x0c000000, 0, 180 * 256, 0, 0);
         model_test_stick(0, -1, 0);
         fly(2);
     }},
    {"Backward",
     [] {
         cruise(5000, 300, 0.5);
         // The body velocities are overwritten after cruise, so u is negative and the aircraft
         // moves tail first.
         flight_model.state.velocity[0] = -40.0;
         flight_model.state.velocity[2] = 5.0;
         model_test_step();
     }},
    {"Vertical",
     [] {
         cruise(8000, 600, 1.0);
         const int32_t at[3] = {0x4000000, 0x4000000, 8000 * 256};
         // Pitch is a quarter of the angle word, 90 degrees on the same scale that makes
         // 0x15555555 the 30-degree heading.
         models_set_state(at, 0x00b60b60, 0x40000000, 0, 600 * 256, 0, 100);
         model_test_step();
     }},
    {"StraightDown",
     [] {
         cruise(20000, 700, 0.3);
         const int32_t at[3] = {0x4000000, 0x4000000, 20000 * 256};
         // 0xc0000000 is minus a quarter of the word: nose straight down.
         models_set_state(at, 0x20000000, (int32_t)0xc0000000, 0, 700 * 256, 0, 0);
         fly(2);
     }},
    {"Cruise", [] { cruise(10000, 600, 0.8); fly(20); }},
    {"ReheatClimb",
     [] {
         cruise(30000, 1400, 1.0);
         model_test_stick(0, 0.3, 0);
         fly(30);
     }},
    {"FullBackStick",
     [] {
         cruise(15000, 900, 0.9);
         model_test_stick(0.2, 1.0, 0.1);
         fly(20);
     }},
    {"InvertedRolling",
     [] {
         cruise(12000, 700, 0.8);
         const int32_t at[3] = {0x4000000, 0x4000000, 12000 * 256};
         models_set_state(at, (int32_t)0x90000000, 0x08000000, 0x7a000000, 700 * 256, 0, 0);
         model_test_stick(-1, -0.4, -0.6);
         fly(6);
     }},
    {"SlowAndHighAlpha",
     [] {
         cruise(6000, 250, 0.2);
         model_test_stick(0, 1, 0);
         fly(40);
     }},
    {"GearAndAirbrakeOut",
     [] {
         cruise(3000, 300, 0.6);
         gear_state = GEAR_DOWN;
         airbrake_state = AIRBRAKE_OUT;
         airbrake_angle = 0x20000000;
         model_test_stick(0.1, 0.2, 0);
         fly(10);
     }},
    {"AboveTheTables",
     [] {
         cruise(72000, 2500, 1.0);
         fly(4);
     }},
    {"SurfaceDamage",
     [] {
         cruise(10000, 650, 0.8);
         failure_flags[FAILURE_SURFACES_BYTE] |= FAILURE_SURFACES_BIT;
         model_test_stick(0.6, 0.4, -0.5);
         fly(8);
     }},
    {"FlapsJammedSlow",
     [] {
         cruise(4000, 300, 0.5);
         fly(5);
         failure_flags[FAILURE_FLAPS_BYTE] |= FAILURE_FLAPS_BIT;
         fly(20);
     }},
    {"FuelLeakAndDamagedEngine",
     [] {
         cruise(9000, 700, 1.0);
         failure_flags[FAILURE_FUEL_LEAK_BYTE] |= FAILURE_FUEL_LEAK_BIT;
         failure_flags[FAILURE_ENGINE_DAMAGE_BYTE] |= FAILURE_ENGINE_DAMAGE_BIT;
         fly(40);
     }},
    {"EngineFire",
     [] {
         cruise(9000, 700, 1.0);
         fly(40);
         failure_flags[FAILURE_ENGINE_FIRE_BYTE] |= FAILURE_ENGINE_FIRE_BIT;
         fly(10);
     }},
    {"AfterburnerFailedInReheat",
     [] {
         cruise(20000, 900, 1.0);
         fly(60);
         failure_flags[FAILURE_AFTERBURNER_BYTE] |= FAILURE_AFTERBURNER_BIT;
         fly(3);
     }},
    {"EngineStoppedWindingDown",
     [] {
         cruise(15000, 600, 0.0);
         flight_model.engine.running = 0;
         fly(20);
     }},
    {"LastOfTheFuel",
     [] {
         cruise(10000, 800, 1.0);
         fly(5);
         flight_model.mass.fuel = 1.0;
         fly(2);
     }},
    {"HeavyWithTanks",
     [] {
         // The stores are set before cruise, so they are in place when models_initialise runs;
         // reference_environment reports the same two slots.
         sensor_slots[0].pod_kind = POD_CENTRE_TANK;
         sensor_slots[5].pod_kind = POD_WING_TANKS;
         world.stores_mass = 4000.0f;
         cruise(10000, 600, 0.9);
         fly(10);
     }},
    {"GLimitFive",
     [] {
         // The wrapped payload_check_weights passes this limit to model1_set_g_limit, so it must
         // be set before cruise starts the models.
         world.payload_g_limit = 5;
         cruise(10000, 900, 0.9);
         model_test_stick(0, 1, 0);
         fly(25);
     }},
    {"TouchingDown",
     [] {
         gear_state = GEAR_DOWN;
         cruise(0, 240, 0.3);
         const int32_t at[3] = {0x4000000, 0x4000000, 5 * 256 + 90};
         models_set_state(at, 0, 0x05000000, 0x00800000, 240 * 256, -10 * 256, 0);
     }},
};

// SetUp resets the fake world and every global, so each case starts from the same state whatever
// ran before.
class ModelOneSubStep : public testing::TestWithParam<envelope_case> {
  protected:
    void SetUp() override { model_test_reset(); }
};

TEST_P(ModelOneSubStep, AgreesWithTheReference)
{
    // Each sub-step reseeds the reference from the model, so errors never carry over: every
    // sub-step is compared from identical states, after controls_update has produced the control
    // inputs both sides read.
    GetParam().setup();
    for (int32_t i = 0; i < 5; i++) {
        controls_update();
        flight_reference::state reference = reference_from_model();
        const flight_reference::environment env = reference_environment();
        model1_substep(SUB_STEP);
        flight_reference::model1_substep(reference, env, SUB_STEP);
        ASSERT_TRUE(substep_matches(reference)) << "sub-step " << i;
    }
}

// The generator turns each case's name into the test name, for example
// Envelope/ModelOneSubStep.AgreesWithTheReference/Cruise.
INSTANTIATE_TEST_SUITE_P(Envelope, ModelOneSubStep, testing::ValuesIn(model1_cases),
                         [](const testing::TestParamInfo<envelope_case> &info) { return std::string(info.param.name); });

// These setups run under the aero model chosen by model_test_reset; the test switches to model 0
// only once setup is done.
const envelope_case model0_cases[] = {
    {"AtRest", [] { on_runway(); }},
    {"HalfLeverRolling", [] { cruise(5000, 300, 0.5); model_test_stick(0.7, -0.3, 0.2); model_test_step(); }},
    {"Vertical",
     [] {
         cruise(5000, 300, 0.9);
         const int32_t at[3] = {0x4000000, 0x4000000, 5000 * 256};
         models_set_state(at, 0x00b60b60, 0x40000000, 0, 300 * 256, 0, 0);
         model_test_stick(0, 0.2, 0);
     }},
    {"Backward",
     [] {
         cruise(5000, 300, 0.2);
         flight_model.state.velocity[0] = -80.0;
     }},
    {"DivingIntoTheGround",
     [] {
         cruise(40, 600, 1.0);
         const int32_t at[3] = {0x4000000, 0x4000000, 40 * 256};
         models_set_state(at, 0, (int32_t)0xe0000000, 0, 1000 * 256, 0, 0);
     }},
    {"SurfaceDamage",
     [] {
         cruise(5000, 300, 0.5);
         failure_flags[FAILURE_SURFACES_BYTE] |= FAILURE_SURFACES_BIT;
         model_test_stick(0.5, 0.5, 0.5);
     }},
};

class ModelZeroSubStep : public testing::TestWithParam<envelope_case> {
  protected:
    void SetUp() override { model_test_reset(); }
    // model_id is restored even when an assertion ends the test early, so later tests run with the
    // aero model.
    void TearDown() override { model_id = MODEL_ID_AERO; }
};

TEST_P(ModelZeroSubStep, AgreesWithTheReference)
{
    GetParam().setup();
    // Set after setup, so the steps inside setup were flown by the aero model and only the
    // compared sub-steps use model 0.
    model_id = MODEL_ID_DIRECT;
    for (int32_t i = 0; i < 5; i++) {
        controls_update();
        flight_reference::state reference = reference_from_model();
        const flight_reference::environment env = reference_environment();
        model0_substep(SUB_STEP);
        flight_reference::model0_substep(reference, env, SUB_STEP);
        ASSERT_TRUE(substep_matches(reference)) << "sub-step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Envelope, ModelZeroSubStep, testing::ValuesIn(model0_cases),
                         [](const testing::TestParamInfo<envelope_case> &info) { return std::string(info.param.name); });

} // namespace
