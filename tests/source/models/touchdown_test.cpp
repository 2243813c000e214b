// Touchdown, ground roll, collisions and the landing's consequences: the
// penalty rules, the ratings and limits, the gear breaking off the runway,
// ditching, rearming by game mode and the flag of capture the flag; the
// bounce, take-off and friendly-landing checks of model 1's step; the
// ground-roll checks; collisions with ground objects, mobile objects,
// craters and a carrier deck, and after a restart.
#include <cmath>

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/notify.h"
#include "source/drone/skill.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/models/model1.h"
#include "source/models/touchdown.h"
#include "source/weapons/damage.h"

namespace {

// World coordinates here count 256 units per foot, so 20 * FOOT is 20 ft and the offsets below of
// up to 1000 ft stay well inside MIDDLE's range.
constexpr int32_t FOOT = 256;
// Start coordinate for x and z. At 67108864 units it stays positive after every offset used below;
// the largest subtraction is 500 ft, which is 128000 units.
constexpr int32_t MIDDLE = 0x4000000;
constexpr double DEGREE = M_PI / 180.0;

// Surface callback that reports code 6 at every point. The fixture installs it, so a touchdown is
// assessed as on a runway unless a test replaces it.
int32_t runway(int32_t, int32_t)
{
    return 6;
}

// Surface code 3 at every point. touchdown_assess treats it as water: a ditching, unless the user
// drone carries DRONE_FLAG_ON_DECK.
int32_t sea(int32_t, int32_t)
{
    return 3;
}

// Gives each test a freshly reset model with the gear down, on a runway, at ground level. Tests
// that loop over cases call SetUp() again so that one case's records cannot leak into the next.
class ModelTouchdown : public testing::Test {
  protected:
    void SetUp() override
    {
        // Clears the recorded world effects (landings, messages, end requests, counters) before
        // each case, so that exact-vector comparisons like {FLIGHT_END_CRASH} hold.
        model_test_reset();
        gear_state = GEAR_DOWN;
        world.surface = runway;
        model_test_start(MIDDLE, MIDDLE, 0);
        // Runs after gear_state is set. Tests that change gear_state later call controls_update
        // again before assessing, as at the gear-up and deck cases.
        controls_update();
    }

    bool gear_jammed() const { return failure_flags[FAILURE_GEAR_BYTE] & FAILURE_GEAR_BIT; }
    // Zero when nothing was recorded. Otherwise it is the first value of the newest landing
    // record, which the tests compare with ratings 1 to 5 and LANDING_RATING_DITCHED.
    int32_t last_rating() const { return world.landings.empty() ? 0 : world.landings.back()[0]; }
};

TEST_F(ModelTouchdown, PenaltyRules)
{
    // Each row gives its inputs, the expected summed penalty and the fail bits, with angles in
    // degrees. strict = 1 selects the other rule set. Under it, sink costs s x 0.25 - 1.0 (15
    // gives 2.75), not s x 0.0625 - 0.875. Its speed offset is 2.83333, not 3.16666. Speed costs
    // nothing at 320 yet counts at 340. A term can add to the sum without failing: beta -8.5 gives
    // 0.083 but no bit, while roll 5 gives 0.03 x 25 - 0.48 = 0.27 and fails.
    const struct {
        double v, beta_deg, sink, pitch_deg, roll_deg;
        int32_t strict;
        double penalty;
        uint8_t bits;
    } cases[] = {
        {253, 0, 10, 8, 2, 0, 0.0, 0},
        {200, 10, 5, 8, 0, 0, 10 * 0.16666 - 1.33333, LANDING_FAIL_BETA},
        {200, -8.5, 5, 8, 0, 0, 8.5 * 0.16666 - 1.33333, 0}, // 0.083: counted, not failed
        {340, 0, 5, 8, 0, 0, 340 * 0.01666 - 3.16666, LANDING_FAIL_SPEED},
        {320, 0, 5, 8, 0, 0, 0.0, 0},
        {200, 0, 16, 8, 0, 0, 16 * 0.0625 - 0.875, 0},
        {200, 0, 20, 8, 0, 0, 20 * 0.0625 - 0.875, LANDING_FAIL_SINK},
        {200, 0, 5, 1, 0, 0, 0.666 - 0.333, LANDING_FAIL_PITCH},
        {200, 0, 5, -1, 0, 0, 0.666 + 0.333, LANDING_FAIL_PITCH},
        {200, 0, 5, 16, 0, 0, 1.0, LANDING_FAIL_PITCH},
        {200, 0, 5, 8, 5, 0, 0.03 * 25 - 0.48, LANDING_FAIL_ROLL},
        {200, 0, 5, 8, -4.5, 0, 0.03 * 20.25 - 0.48, 0},
        {253, 0, 15, 8, 2, 1, 2.75, LANDING_FAIL_SINK},
        {253, 0, 4.5, 8, 2, 1, 0.125, 0},
        {300, 0, 0, 8, 0, 1, 300 * 0.01666 - 2.83333, LANDING_FAIL_SPEED},
        {280, 0, 0, 19, 0, 1, 0.0, 0},
        {280, 0, 0, 25, 0, 1, 1.0, LANDING_FAIL_PITCH},
        {280, 0, 0, 8, 3.5, 1, 0.0625 * 12.25 - 0.5625, LANDING_FAIL_ROLL},
        {350, 12, 25, 30, -6, 1,
         (12 * 0.16666 - 1.33333) + (350 * 0.01666 - 2.83333) + (25 * 0.25 - 1.0) + (30 * 0.16 - 3.0) +
             (0.0625 * 36 - 0.5625),
         LANDING_FAIL_BETA | LANDING_FAIL_SPEED | LANDING_FAIL_SINK | LANDING_FAIL_PITCH | LANDING_FAIL_ROLL},
    };
    for (const auto &c : cases) {
        // Starts at zero, so the comparison shows exactly the bits that landing_penalty ORs in.
        uint8_t bits = 0;
        // Angles go in as radians. The call returns the summed penalty and reports its fail bits
        // through the pointer.
        const double h = landing_penalty(c.v, c.beta_deg * DEGREE, c.sink, c.pitch_deg * DEGREE, c.roll_deg * DEGREE,
                                         c.strict, &bits);
        EXPECT_NEAR(h, c.penalty, 1e-9) << c.v << " " << c.sink << " " << c.pitch_deg << " " << c.strict;
        EXPECT_EQ(bits, c.bits) << c.v << " " << c.sink << " " << c.pitch_deg << " " << c.strict;
    }
}

TEST_F(ModelTouchdown, RatingsAgainstTheSkillLimit)
{
    // Sink rates whose gentle penalty is the wanted sum: s x 0.0625 - 0.875.
    const struct {
        // forces_type carries the skill value. The crash limit is clamp(2.0 - 0.1 x skill, 1.0,
        // 2.0). Skill 9 gives 1.1, so a sum of 1.1 crashes. Skill 12 gives 0.8, held to 1.0. Skill
        // -1 gives 2.1, held to 2.0, so 1.99 still rates 4.
        int32_t skill;
        double sum;
        int32_t rating;
    } cases[] = {{0, 0.0, 1}, {0, 0.7, 2}, {0, 1.3, 3}, {0, 1.7, 4}, {0, 1.99, 4}, {0, 2.0, 5},
                 {9, 1.05, 4}, {9, 1.1, 5}, {-1, 1.99, 4}, {-2, 2.0, 5}, {12, 0.99, 4}, {12, 1.0, 5}};
    for (const auto &c : cases) {
        SetUp();
        forces_type = c.skill;
        // Inverts the gentle sink term. A sum of 0.7 needs sink (0.7 + 0.875) / 0.0625 = 25.2. A
        // sum of 0 uses sink 5, where 5 x 0.0625 - 0.875 is below zero and the rating is 1.
        const double sink = c.sum == 0.0 ? 5.0 : (c.sum + 0.875) / 0.0625;
        touchdown_assess(250.0, 0.0, sink, 8 * DEGREE, 0.0);
        EXPECT_EQ(last_rating(), c.rating) << c.skill << " " << c.sum;
        const double limit = std::fmin(std::fmax(2.0 - 0.1 * c.skill, 1.0), 2.0);
        if (c.rating == 5) {
            EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_CRASH});
            EXPECT_EQ(flight_model.landing_outcome, LANDING_CRASH);
            // Severity is the sum over the limit. For skill 0 and sum 2.0 that is 2.0 / 2.0 = 1.0.
            EXPECT_NEAR(flight_model.landing_severity, c.sum / limit, 1e-6);
        } else {
            EXPECT_TRUE(world.end_requests.empty());
            EXPECT_EQ(flight_model.landing_outcome, LANDING_NONE);
        }
        EXPECT_EQ(player_landed, 1);
        EXPECT_EQ(flight_model.landing_pending, 1);
        // Every assessed touchdown, crash or not, marks the player landed and sets a pending
        // landing that times out 4000 game-time units ahead.
        EXPECT_EQ(flight_model.landing_time_out, game_time + 4000);
    }
}

TEST_F(ModelTouchdown, GearUpOnTheRunwayTakesTheStrictRules)
{
    gear_state = GEAR_UP;
    controls_update();
    // These are the same inputs as the strict row of PenaltyRules with sink 15. Only that sink
    // term exceeds its threshold, and it crashes at skill 0.
    touchdown_assess(253.0, 0.0, 15.0, 8 * DEGREE, 2 * DEGREE);
    EXPECT_EQ(last_rating(), LANDING_RATING_CRASH);
    EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_CRASH});
    EXPECT_EQ(flight_model.landing_fail_bits, LANDING_FAIL_SINK);
    EXPECT_NEAR(flight_model.landing_severity, 2.75 / 2.0, 1e-6);
}

TEST_F(ModelTouchdown, OffTheRunwayTheGearBreaksFirst)
{
    // Surface 0 counts as off the runway. With the gear down, the gear is jammed and retracted and
    // ground contact is dropped before the landing is rated.
    world.surface = [](int32_t, int32_t) { return 0; };
    touchdown_assess(200.0, 0.0, 0.0, 8 * DEGREE, 0.0);
    EXPECT_EQ(world.messages, std::vector<std::string>{"Gear Damaged"});
    EXPECT_TRUE(gear_jammed());
    EXPECT_EQ(gear_state, GEAR_UP);
    EXPECT_EQ(flight_model.ground_contact, 0);
    EXPECT_EQ(last_rating(), 1); // 0.1 in all
    // Jammed already: no second message, the same 0.1.
    SetUp();
    world.surface = [](int32_t, int32_t) { return 5; };
    // Presets the jam bit, so the breakage branch must neither message again nor change the
    // outcome.
    failure_flags[FAILURE_GEAR_BYTE] |= FAILURE_GEAR_BIT;
    touchdown_assess(200.0, 0.0, 3.9, 3 * DEGREE, 0.0);
    EXPECT_TRUE(world.messages.empty());
    EXPECT_EQ(gear_state, GEAR_UP);
    // A belly landing off the runway: strict rules only.
    SetUp();
    world.surface = [](int32_t, int32_t) { return 0; };
    gear_state = GEAR_UP;
    controls_update();
    // With the gear up off the runway, a 1-degree pitch fails under the strict rules. No "Gear
    // Damaged" message appears, because there is no extended gear to break.
    touchdown_assess(200.0, 0.0, 0.0, 1 * DEGREE, 0.0);
    EXPECT_TRUE(world.messages.empty());
    EXPECT_EQ(flight_model.landing_fail_bits, LANDING_FAIL_PITCH);
}

TEST_F(ModelTouchdown, WaterIsDitchingUnlessOnACarrier)
{
    world.surface = sea;
    touchdown_assess(200.0, 0.0, 3.0, 8 * DEGREE, 0.0);
    EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_DITCHED});
    EXPECT_EQ(last_rating(), LANDING_RATING_DITCHED);
    SetUp();
    world.surface = sea;
    // The same water touchdown on a deck is rated as a normal landing rather than a ditching.
    world.user.flags = DRONE_FLAG_ON_DECK;
    touchdown_assess(200.0, 0.0, 3.0, 8 * DEGREE, 0.0);
    EXPECT_TRUE(world.end_requests.empty());
    EXPECT_EQ(last_rating(), 1);
}

TEST_F(ModelTouchdown, NoRulesForTheInvulnerableAndNothingWhileAnEndIsPending)
{
    player_invulnerable = 1;
    // Extreme inputs that would fail every rule. Invulnerability and no_crash each leave only a
    // rating of 1 with no fail bits.
    touchdown_assess(400.0, 0.5, 60.0, -0.3, 1.0);
    EXPECT_EQ(last_rating(), 1); // 0.5 of 2.0
    EXPECT_EQ(flight_model.landing_fail_bits, 0);
    SetUp();
    no_crash = 1;
    touchdown_assess(400.0, 0.5, 60.0, -0.3, 1.0);
    EXPECT_EQ(last_rating(), 1);
    SetUp();
    // With an end already decided, the assessment records nothing and does not even mark the
    // player landed.
    flight_end_reason = FLIGHT_END_SHOT_DOWN;
    touchdown_assess(400.0, 0.5, 60.0, -0.3, 1.0);
    EXPECT_TRUE(world.landings.empty());
    EXPECT_EQ(player_landed, 0);
    SetUp();
    flight_model.pending_end_reason = FLIGHT_END_CRASH;
    touchdown_assess(250.0, 0.0, 5.0, 8 * DEGREE, 0.0);
    EXPECT_TRUE(world.landings.empty());
}

TEST_F(ModelTouchdown, APilotAndGunnerGameSendsTheRating)
{
    // In this mode the rating goes out as one packet value; a good touchdown sends 1.
    game_mode = GAME_PILOT_GUNNER;
    touchdown_assess(250.0, 0.0, 5.0, 8 * DEGREE, 0.0);
    EXPECT_EQ(world.packet_values, std::vector<int32_t>{1});
}

TEST_F(ModelTouchdown, ALandingRearmsByGameMode)
{
    const struct {
        int32_t mode;
        // Only head-to-head and death match rearm: recount, user drone set, failures and warnings
        // cleared once each. Mode 6 is outside the named ones and does nothing.
        int32_t rearmed;
    } cases[] = {{GAME_SINGLE, 0}, {GAME_HEAD_TO_HEAD, 1}, {GAME_LEADER_WINGMAN, 0}, {GAME_PILOT_GUNNER, 0},
                 {GAME_DEATH_MATCH, 1}, {6, 0}};
    for (const auto &c : cases) {
        SetUp();
        game_mode = c.mode;
        touchdown_assess(250.0, 0.0, 5.0, 8 * DEGREE, 0.0);
        EXPECT_EQ(world.recounts, c.rearmed) << c.mode;
        EXPECT_EQ(world.userdr_sets, c.rearmed) << c.mode;
        EXPECT_EQ(world.failure_clears, c.rearmed) << c.mode;
        EXPECT_EQ(world.warning_clears, c.rearmed) << c.mode;
        // Fuel stays at 6972 in every mode, rearmed or not.
        EXPECT_EQ(flight_model.mass.fuel, 6972.0); // the start record's fuel changes nothing
    }
}

TEST_F(ModelTouchdown, CaptureTheFlagEndsNearTheFlagAndRearmsElsewhere)
{
    const struct {
        int32_t tasks;
        bool flag;
        int32_t feet;
        bool ends;
    } cases[] = {{4, true, 100, true}, {4, true, 200, true}, {4, true, 300, false},
                 {4, false, 100, false}, {3, true, 100, false}, {6, true, 150, true}};
    for (const auto &c : cases) {
        SetUp();
        game_mode = GAME_CAPTURE_FLAG;
        // Offsets of 3/5 and 4/5 of the distance make a 3-4-5 triangle, so the flag lies exactly
        // c.feet away. For example, 100 ft gives 15360 and 20480 units, both exact in integer
        // division. 100 and 200 ft end the game but 300 ft does not. So do 4 or 6 tasks, but not 3
        // or a missing flag.
        model_test_tasks(c.tasks, c.flag, player_position->x + c.feet * FOOT * 3 / 5,
                         player_position->z - c.feet * FOOT * 4 / 5);
        touchdown_assess(250.0, 0.0, 5.0, 8 * DEGREE, 0.0);
        EXPECT_EQ(flight_running, c.ends ? 0 : 1) << c.tasks << " " << c.feet;
        EXPECT_EQ(world.flag_states, c.ends ? std::vector<int32_t>{0} : std::vector<int32_t>{});
        // A landing that does not end the game rearms instead, which is the single recount.
        EXPECT_EQ(world.recounts, c.ends ? 0 : 1);
    }
}

// Model 1's step: a contact within a second of lifting off only marks the
// aircraft landed.
TEST_F(ModelTouchdown, ABounceAfterTakeOffIsNotAssessed)
{
    for (int32_t since_takeoff : {100, 300}) {
        SetUp();
        game_time = 10000;
        // Starts 40 units above 5 ft with a negative vertical value. One step of model1_step is
        // expected to bring ground contact.
        const int32_t at[3] = {MIDDLE, MIDDLE, 5 * FOOT + 40};
        models_set_state(at, 0, 0, 0, 250 * FOOT, -8 * FOOT, 0);
        flight_model.ground_contact = 0;
        // Both contact flags are cleared, so this step sees a new contact rather than a continued
        // roll.
        flight_model.previous_contact = 0;
        // At lift-off, takeoff_time is stored as game_time + 200 (see TakeOffIsNotified). This
        // line therefore places lift-off since_takeoff units ago. 100 falls inside the window and
        // only marks the aircraft landed; 300 is assessed and recorded.
        flight_model.takeoff_time = game_time - since_takeoff + 200;
        player_landed = 0;
        model1_step();
        EXPECT_EQ(flight_model.ground_contact, 1);
        EXPECT_EQ(player_landed, 1);
        EXPECT_EQ(world.landings.size(), since_takeoff > 200 ? 1u : 0u) << since_takeoff;
    }
}

TEST_F(ModelTouchdown, TakeOffIsNotified)
{
    game_time = 5000;
    player_landed = 1;
    flight_model.landing_reported = 1;
    const int32_t at[3] = {MIDDLE, MIDDLE, 5 * FOOT};
    // Starts at 5 ft with a nonzero angle argument and 300 ft of speed. The test expects one step
    // to lose contact and notify.
    models_set_state(at, 0, 0x08000000, 0, 300 * FOOT, 0, 0);
    model1_step();
    EXPECT_EQ(flight_model.ground_contact, 0);
    EXPECT_EQ(world.notifications, std::vector<int32_t>{NOTIFY_TAKEOFF});
    EXPECT_EQ(player_landed, 0);
    EXPECT_EQ(flight_model.landing_reported, 0);
    // Lift-off stamps game_time + 200, which is 5200 here. ABounceAfterTakeOffIsNotAssessed
    // measures its window from this value.
    EXPECT_EQ(flight_model.takeoff_time, 5200);
}

TEST_F(ModelTouchdown, WithoutAUserDroneNothingIsAskedOfIt)
{
    // A network game in which no lead drone matched this machine.
    user_drone = nullptr;
    world.friendly_runway = 1;
    game_mode = GAME_DEATH_MATCH;
    touchdown_assess(250.0, 0.0, 5.0, 8 * DEGREE, 0.0);
    EXPECT_EQ(world.recounts, 1);
    EXPECT_EQ(world.userdr_sets, 0);
    EXPECT_EQ(friendly_landing_test(), 0);
    takeoff_notify();
    EXPECT_TRUE(world.notifications.empty());
    EXPECT_EQ(player_landed, 0);
}

TEST_F(ModelTouchdown, StoppedOnAFriendlyRunwayTheExitQuestionComesOnce)
{
    world.friendly_runway = 1;
    player_landed = 1;
    for (int32_t i = 0; i < 300; i++) {
        // Cleared before every step, so the flag shows what that step alone raised. The 300-step
        // cap keeps the loop finite if it is never raised.
        exit_question = 0;
        model_test_step();
        if (exit_question)
            break;
    }
    EXPECT_EQ(exit_question, 1);
    EXPECT_EQ(flight_model.landing_reported, 1);
    // The question was asked and landing_reported is now 1. Another 300 steps on the same runway
    // must not ask again.
    exit_question = 0;
    for (int32_t i = 0; i < 300; i++)
        model_test_step();
    EXPECT_EQ(exit_question, 0);
}

TEST_F(ModelTouchdown, GroundRollChecks)
{
    // Pairs bracket each threshold. On surfaces 6 and 7, 260 and 251 knots collapse the gear,
    // while surface 4 at 240 does not. Off the runway (surface 0), 60 knots collapses and 50 does
    // not. Gear up never collapses. Surface 2 at 20 knots is a ditching.
    const struct {
        int32_t surface, knots, gear;
        bool collapse;
        int32_t end;
    } cases[] = {
        {6, 260, GEAR_DOWN, true, 0},  {4, 240, GEAR_DOWN, false, 0}, {7, 251, GEAR_LOWERING, true, 0},
        {0, 60, GEAR_DOWN, true, 0},   {0, 50, GEAR_DOWN, false, 0},  {0, 200, GEAR_UP, false, 0},
        {5, 200, GEAR_DOWN, false, 0}, {2, 20, GEAR_DOWN, false, FLIGHT_END_DITCHED},
    };
    for (const auto &c : cases) {
        SetUp();
        // Captures the current row by reference; the callback is only used inside this iteration.
        world.surface = [&c](int32_t, int32_t) { return c.surface; };
        gear_state = c.gear;
        player_on_ground = 1;
        player_airspeed = c.knots;
        ground_roll_check();
        EXPECT_EQ(flight_model.gear_collapsed, c.collapse ? 1 : 0) << c.surface << " " << c.knots;
        if (c.collapse) {
            EXPECT_EQ(world.messages, std::vector<std::string>{"Gear Damaged"});
            EXPECT_EQ(gear_state, GEAR_UP);
            EXPECT_EQ(flight_model.landing_outcome, LANDING_GEAR_COLLAPSE);
            EXPECT_EQ(flight_model.ground_contact, 0);
        }
        EXPECT_EQ(world.end_requests, c.end ? std::vector<int32_t>{c.end} : std::vector<int32_t>{});
    }
}

TEST_F(ModelTouchdown, AGearCollapseEndsTheFlightFiveSecondsLater)
{
    flight_model.gear_collapsed = 1;
    player_on_ground = 1;
    game_time = 1000;
    ground_roll_check();
    // The collapse schedules the crash rather than requesting it. Its time is game_time + 1000,
    // here 2000.
    EXPECT_EQ(flight_model.pending_end_reason, FLIGHT_END_CRASH);
    EXPECT_EQ(flight_model.pending_end_time, 2000);
    // Relies on model_test_step advancing game_time. No end may be requested before the scheduled
    // time, and the step after it issues exactly one.
    while (game_time < 2000) {
        model_test_step();
        EXPECT_TRUE(world.end_requests.empty()) << game_time;
    }
    model_test_step();
    EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_CRASH});
    // Not while invulnerable.
    SetUp();
    // An already-overdue pending crash is still held back while invulnerable.
    player_invulnerable = 1;
    flight_model.pending_end_reason = FLIGHT_END_CRASH;
    flight_model.pending_end_time = 10;
    model_test_step();
    EXPECT_TRUE(world.end_requests.empty());
}

TEST_F(ModelTouchdown, RaisedGroundUnderTheWheelsIsACrash)
{
    // The terrain callback reports raised ground everywhere. Rolling over it crashes unless
    // no_crash is set.
    world.terrain = [](int32_t, int32_t) { return 1; };
    player_on_ground = 1;
    ground_roll_check();
    EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_CRASH});
    SetUp();
    world.terrain = [](int32_t, int32_t) { return 1; };
    player_on_ground = 1;
    no_crash = 1;
    ground_roll_check();
    EXPECT_TRUE(world.end_requests.empty());
}

TEST_F(ModelTouchdown, GearDownAbove300KnotsJamsSoonerOrLater)
{
    player_on_ground = 0;
    player_airspeed = 301;
    int32_t steps = 0;
    // Jamming is a chance per call, about 3 in 70, so roughly 23 calls are expected. The 2000 cap
    // stops the loop if it never jams, and the bound of 500 leaves a wide margin.
    while (!gear_jammed() && steps < 2000) {
        ground_roll_check();
        steps++;
    }
    EXPECT_TRUE(gear_jammed());
    EXPECT_LT(steps, 500); // 3 in 70 a step
    EXPECT_EQ(world.messages, std::vector<std::string>{"Gear Damaged"});
    // The jam leaves the gear down. Only a ground-roll collapse retracts it.
    EXPECT_EQ(gear_state, GEAR_DOWN); // jammed down, not collapsed
    SetUp();
    player_on_ground = 0;
    // Exactly 300 knots is not above the limit, so 2000 calls never jam.
    player_airspeed = 300;
    for (int32_t i = 0; i < 2000; i++)
        ground_roll_check();
    EXPECT_FALSE(gear_jammed());
}

class ModelCollision : public testing::Test {
  protected:
    // Places the player 20 ft up and a tower 1000 ft along x. The tower has a 20-ft radius and a
    // 50-ft height, so a level pass at 20 ft is inside it whenever it is within the radius.
    void SetUp() override
    {
        model_test_reset();
        model_test_start(MIDDLE, MIDDLE, 20 * FOOT);
        // A tower 20 ft in radius and 50 ft high.
        world.ground_object_present = true;
        world.ground_object.shape = 321;
        world.ground_at[0] = MIDDLE + 1000 * FOOT;
        world.ground_at[1] = MIDDLE;
        world.ground_radius = 20 * FOOT;
        world.ground_height = 50 * FOOT;
    }

    // A step from (x0, z) to (x1, z) at 20 ft.
    void step_between(int32_t x0, int32_t x1)
    {
        // Writes the previous position directly, so that collision_check sees exactly one step's
        // segment from x0 to x1.
        flight_model.previous_position[0] = x0;
        flight_model.previous_position[1] = MIDDLE;
        flight_model.previous_position[2] = 20 * FOOT;
        player_position->x = x1;
        player_position->z = MIDDLE;
        player_position->altitude = 20 * FOOT;
        collision_check();
    }
};

TEST_F(ModelCollision, AForty_FootStepThroughAGroundObjectIsFound)
{
    const int32_t c = world.ground_at[0];
    // Runs from 25 ft before the centre to 25 ft past it. Both ends lie outside the 20-ft radius,
    // so only the swept segment test can find the tower.
    step_between(c - 25 * FOOT, c + 15 * FOOT + 10 * FOOT); // 50 ft, both ends outside
    EXPECT_EQ(world.segment_tests, 2);
    EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_COLLISION});
    EXPECT_EQ(flight_end_object, 321);
    EXPECT_EQ(world.ground_object_damaged, 1);

    // A shorter step tests its end point only.
    SetUp();
    // Runs from c - 21 ft to c + 8 ft, 28 ft in all. The end lies 8 ft from the centre, so the
    // point test alone reports the hit.
    step_between(c - 21 * FOOT, c + 1 * FOOT - 21 * FOOT + 28 * FOOT); // 28 ft
    EXPECT_EQ(world.segment_tests, 0);
    EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_COLLISION}); // the end is inside
    SetUp();
    // A 14-ft step that ends 21 ft short, just outside the radius: no hit.
    step_between(c - 35 * FOOT, c - 21 * FOOT);
    EXPECT_TRUE(world.end_requests.empty());
}

TEST_F(ModelCollision, AFarRestartHitsNothingBetween)
{
    const int32_t c = world.ground_at[0];
    player_position->x = c - 500 * FOOT;
    // Starting 500 ft short, the first step's own test sees nothing.
    model_test_step(); // the step's own collision test sees nothing
    ASSERT_TRUE(world.end_requests.empty());
    const int32_t beyond[3] = {c + 500 * FOOT, MIDDLE, 20 * FOOT};
    // Jumps 1000 ft across the tower. The sweep after a restart must not join the old and new
    // positions, or it would pass through the tower.
    models_set_state(beyond, 0x40000000, 0, 0, 1000 * FOOT, 0, 0);
    model_test_step();
    EXPECT_TRUE(world.end_requests.empty());
    // The next step (50 ft) sweeps again.
    const int32_t segment_tests = world.segment_tests;
    model_test_step();
    EXPECT_GT(world.segment_tests, segment_tests);
}

TEST_F(ModelCollision, MobileObjectsCratersAndOrder)
{
    world.ground_object_present = false;
    world.mobile_present = true;
    world.mobile.shape = 34;
    world.mobile.owner_kind = 1;
    // Static so the address stays valid. It serves only as an identity that collision_object must
    // equal.
    static char owner;
    world.mobile.owner = &owner;
    world.mobile_at = {MIDDLE + 1000 * FOOT, MIDDLE, 20 * FOOT, {}};
    world.mobile_radius = 30 * FOOT;
    // With a network connection, the hit is also sent as a crash once.
    connection_type = CONNECTION_NETWORK;
    step_between(MIDDLE + 960 * FOOT, MIDDLE + 1010 * FOOT);
    EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_COLLISION});
    EXPECT_EQ(flight_end_object, 34);
    EXPECT_EQ(flight_model.collision_object, &owner);
    EXPECT_EQ(world.mobile_damaged, 1);
    EXPECT_EQ(world.crashes_sent, 1);

    // Passing the sphere with the end outside its own box: no hit.
    SetUp();
    world.ground_object_present = false;
    world.mobile_present = true;
    world.mobile_at = {MIDDLE + 1000 * FOOT, MIDDLE, 20 * FOOT, {}};
    world.mobile_radius = 30 * FOOT;
    // Ends 40 ft past the centre, beyond the 30-ft radius. Passing through the sphere with the end
    // outside is not a hit, and no collision object is kept.
    step_between(MIDDLE + 960 * FOOT, MIDDLE + 1040 * FOOT);
    EXPECT_TRUE(world.end_requests.empty());
    EXPECT_EQ(flight_model.collision_object, nullptr);

    // A crater.
    SetUp();
    world.ground_object_present = false;
    world.crater_present = true;
    world.crater_at[0] = MIDDLE + 1000 * FOOT;
    world.crater_at[1] = MIDDLE;
    world.crater_at[2] = 20 * FOOT;
    world.crater_radius = 10 * FOOT;
    // Both ends lie 20 ft from the crater's centre, outside its 10-ft radius, yet a hit is
    // expected. The crater reports object 11.
    step_between(MIDDLE + 980 * FOOT, MIDDLE + 1020 * FOOT);
    EXPECT_EQ(world.end_requests, std::vector<int32_t>{FLIGHT_END_COLLISION});
    EXPECT_EQ(flight_end_object, 11);
}

TEST_F(ModelCollision, ADeckLandingParksAndRatesTheLanding)
{
    world.ground_object_present = false;
    world.surface = sea;
    world.mobile_present = true;
    world.mobile_is_carrier = true;
    world.mobile.shape = 130;
    world.mobile_at = {MIDDLE + 1000 * FOOT, MIDDLE, 20 * FOOT, {}};
    world.mobile_radius = 300 * FOOT;
    world.deck_altitude = 60 * FOOT;
    gear_state = GEAR_DOWN;
    controls_update();
    // The expected matrix below is a 45-degree turn, so 0x20000000 is one eighth of 2^32 per full
    // turn.
    player_heading = 0x20000000;
    flight_model.air.vt = 200.0;
    flight_model.touchdown_pitch = 0.1;
    flight_model.touchdown_sink_rate = 2.0;
    // The aircraft sits 2 ft above the 60-ft deck, within the carrier's 300-ft radius. The water
    // surface below would be a ditching if the deck were not found.
    player_position->altitude = 62 * FOOT;
    flight_model.previous_position[0] = MIDDLE + 950 * FOOT;
    flight_model.previous_position[1] = MIDDLE;
    flight_model.previous_position[2] = 63 * FOOT;
    player_position->x = MIDDLE + 990 * FOOT;
    collision_check();
    EXPECT_EQ(world.parked, 1);
    EXPECT_TRUE(world.end_requests.empty());
    EXPECT_EQ(player_pitch, 0);
    EXPECT_EQ(player_roll, 0);
    const matrix3 &m = player_position->matrix;
    // Expected entries are the scaled cosine and sine, truncated to int32_t. With pitch and roll
    // zeroed, m[2][2] is full scale.
    EXPECT_EQ(m.m[0][0], (int32_t)(std::cos(M_PI / 4) * 2147483647.0));
    EXPECT_EQ(m.m[0][1], -(int32_t)(std::sin(M_PI / 4) * 2147483647.0));
    EXPECT_EQ(m.m[2][2], 2147483647);
    // Rated as a runway landing by the aircraft's own values: the gear
    // stays whole and a good touchdown rates 1.
    EXPECT_TRUE(world.messages.empty());
    // The rating uses the stored air.vt, touchdown pitch and sink rate, not the water surface.
    // These give no fail bits and rating 1.
    EXPECT_EQ(flight_model.landing_fail_bits, 0);
    EXPECT_EQ(world.landings.size(), 1u);
    EXPECT_EQ(world.landings[0][0], 1);
    EXPECT_EQ(player_landed, 1);
    // Parked on the deck, its own carrier is no collision for 30 s.
    world.mobile.owner_kind = OWNER_DRONE;
    world.mobile.owner = &world.carrier;
    // With the drone-owned carrier as the mobile object, 600 consecutive checks inside its radius
    // must request no end.
    for (int32_t step = 0; step < 600; step++)
        collision_check();
    EXPECT_TRUE(world.end_requests.empty());
}

} // namespace
