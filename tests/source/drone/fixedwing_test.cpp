// The fixed-wing drones: the airframe's turn rate, flare and glide against
// the double-precision reference, the manoeuvre limits, the ground roll, and
// the flight phases of a jet from the runway round its route to a stop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "movement_fixture.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "support/drone_reference.h"

using testing::ExitedWithCode;

namespace {

constexpr int32_t BASE = 100000000;
constexpr int32_t FOOT = 256;
constexpr int32_t KNOT = 432;
constexpr int32_t DEGREE = 11930465;
constexpr int32_t MILE = 5280 * FOOT;
constexpr int32_t ROW3_TYPE = 1056; // a type of air performance row 3

class FixedWing : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        forces_type = 0;
        objtype_set_class(DRONE_DEFAULT_OBJECT_TYPE, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE);
    }
    void TearDown() override
    {
        forces_type = 0;
        MovementTest::TearDown();
    }
    drone *jet_on(std::initializer_list<route_point> route)
    {
        return lead_on(task_with(TASK_UNKNOWN, SIDE_ENEMY, 0), DRONE_CLASS_FIXED_WING, route);
    }
    // A jet flying level at 10,000 ft toward a far waypoint, phase `phase`.
    drone *jet_flying(int32_t phase, int32_t speed_knots)
    {
        drone *d = jet_on({{BASE, BASE, 10000 * FOOT, 400 * KNOT}, {BASE, BASE + 50 * MILE, 10000 * FOOT, 400 * KNOT}});
        movement_start();
        d->air_phase = phase;
        d->speed = speed_knots * KNOT;
        return d;
    }
    static int32_t binary(double degrees)
    {
        return (int32_t)(uint32_t)(int64_t)std::llround(degrees / 360 * 4294967296.0);
    }
};

TEST_F(FixedWing, TheTurnRateFollowsTheLoadFactorAndTheEnemySkill)
{
    struct row {
        int32_t type;
        double max_load;
        int32_t knots;
        int32_t phase;
        int32_t forces;
        int32_t want; // whole degrees per second, where the rules name it
    };
    const row rows[] = {
        {DRONE_DEFAULT_OBJECT_TYPE, 9.0, 300, 1, 0, 23}, // 506 ft/s: n = 6.5
        {DRONE_DEFAULT_OBJECT_TYPE, 9.0, 600, 1, 0, 16}, // n limited to 9
        {DRONE_DEFAULT_OBJECT_TYPE, 9.0, 50, 1, 0, -1},  // below 170 ft/s the divisor stays 170
        {DRONE_DEFAULT_OBJECT_TYPE, 9.0, 0, 1, 0, 10},   // no speed: load factor 1
        {ROW3_TYPE, 8.0, 450, 1, 0, -1},
        {DRONE_DEFAULT_OBJECT_TYPE, 9.0, 300, 4, -2, 5}, // a quarter in combat at "Forces Type" -2
        {DRONE_DEFAULT_OBJECT_TYPE, 9.0, 300, 4, 6, 14}, // 62.5 % from 6 on
        {DRONE_DEFAULT_OBJECT_TYPE, 9.0, 300, 4, 9, 14},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.type << " " << r.knots << " kt, phase " << r.phase << ", forces "
                                        << r.forces);
        objtype_set_class(r.type, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE);
        drone *d = jet_on({{BASE, BASE, 10000 * FOOT, 400 * KNOT}});
        d->object.shape = r.type;
        d->speed = r.knots * KNOT;
        d->air_phase = r.phase;
        forces_type = r.forces;
        double rate = airframe_turn_rate(d);
        double ref = drone_reference::airframe_turn_rate(d->speed / 256, r.max_load, r.phase == 4, r.forces);
        EXPECT_FALSE(std::isnan(rate));
        EXPECT_NEAR(rate, ref, 0.01 * ref);
        if (r.want >= 0) {
            EXPECT_EQ((int32_t)rate, r.want);
        }
    }
}

TEST_F(FixedWing, TheManoeuvreLimitsPitchAndRollAndCutsThrustInAClimb)
{
    drone *d = jet_flying(1, 300);
    // 23 degrees per second pulling at 300 knots, a quarter pushing, and the
    // row's 90 degrees per second of roll.
    int32_t pull = fixed_mul(23 * DEGREE, STEP_50MS);
    airframe_manoeuvre(d, 0, 0, 30 * DEGREE, 0, 0);
    EXPECT_NEAR(d->pitch, pull, DEGREE / 10);
    d->pitch = 0;
    movement_orient(d);
    airframe_manoeuvre(d, 0, 0, -30 * DEGREE, 0, 0);
    EXPECT_NEAR(d->pitch, -pull / 4, DEGREE / 10);
    d->pitch = 0;
    movement_orient(d);
    airframe_manoeuvre(d, 0, 0, 0, -60 * DEGREE, 0);
    EXPECT_NEAR(d->roll, -fixed_mul(90 * DEGREE, STEP_50MS), DEGREE / 10);

    // Full throttle in a 45-degree climb becomes 1 - 2 x 0.707: it slows.
    d->roll = 0;
    d->pitch = 45 * DEGREE;
    movement_orient(d);
    int32_t before = d->speed;
    airframe_manoeuvre(d, 0x7FFFFFFF, 0, 0, 0, 0);
    double want = 12960 * (1 - 2 * std::sin(M_PI / 4)) * 0.05;
    EXPECT_NEAR(d->speed - before, want, 2);

    // At most the row's maximum speed; a formation follower 800 knots.
    d->pitch = 0;
    movement_orient(d);
    d->speed = 259000;
    airframe_manoeuvre(d, 0x7FFFFFFF, 0, 0, 0, 0);
    EXPECT_EQ(d->speed, 259200);
    d->flags |= DRONE_FLAG_FOLLOW_LEAD;
    d->speed = 345000;
    airframe_manoeuvre(d, 0x7FFFFFFF, 0, 0, 0, 0);
    EXPECT_EQ(d->speed, 345600);
}

// The coordinated turn goes by the clock at high step rates: a jet steering
// for a waypoint 90 degrees to its right has turned the same way after two
// seconds at 200, 100 and 40 steps a second, still short of the waypoint's
// bearing and banked right (a whole 24th of the bank each step would turn
// it five times as fast at 200 steps a second as at 40, past the bearing
// and banking back, and its steering would weave across its course).
TEST_F(FixedWing, TheCoordinatedTurnGoesByTheClockWhateverTheStepRate)
{
    struct {
        int32_t ticks; // step time, 1/200 s
        double heading = 0, roll = 0;
    } runs[] = {{1}, {2}, {5}};
    for (auto &run : runs) {
        frame_dt_fixed = (int32_t)((int64_t)run.ticks * 0x80000000LL / 200);
        drone *d = jet_on({{BASE, BASE, 10000 * FOOT, 400 * KNOT}, {BASE + 50 * MILE, BASE, 10000 * FOOT, 400 * KNOT}});
        movement_start();
        d->air_phase = 1;
        d->speed = 400 * KNOT;
        d->heading = 0;
        movement_orient(d);
        int32_t aim[3] = {BASE + 50 * MILE, BASE, 10000 * FOOT};
        for (int32_t t = 0; t < 400; t += run.ticks)
            fixed_wing_steer(d, aim, 12960, 25 * DEGREE, 0, 1000 * FOOT);
        run.heading = d->heading / (double)DEGREE;
        run.roll = d->roll / (double)DEGREE;
        drone_remove(d);
    }
    frame_dt_fixed = STEP_50MS;
    for (const auto &run : runs) {
        SCOPED_TRACE(testing::Message() << run.ticks << " ticks a step");
        EXPECT_NEAR(run.heading, runs[2].heading, 4.0);
        EXPECT_NEAR(run.roll, runs[2].roll, 3.0);
        // Turning right, short of the waypoint's bearing.
        EXPECT_GT(run.heading, 30.0);
        EXPECT_LT(run.heading, 85.0);
        EXPECT_GT(run.roll, 5.0);
    }
}

TEST_F(FixedWing, BankedCruiseDropsTheNoseAndTheApproachFliesTheFlare)
{
    drone *d = jet_flying(1, 300);
    d->roll = 45 * DEGREE;
    movement_orient(d);
    int32_t p = 0;
    airframe_pre_move(d, &p);
    // About 4096 / speed radians per second.
    double want = 4096.0 / (300 * KNOT) * 0.05 * 2147483648.0 / M_PI;
    EXPECT_NEAR(-d->pitch, want, want * 0.01);

    // The flare's wanted pitch, and the request is what is left of it.
    for (double miles : {0.0, 1.5, 2.9, 3.0, 5.0}) {
        SCOPED_TRACE(miles);
        d->air_phase = 3;
        d->roll = 0;
        d->pitch = 2 * DEGREE;
        movement_orient(d);
        d->current_waypoint->x = d->position.x;
        d->current_waypoint->z = (int32_t)(d->position.z + miles * MILE);
        d->current_waypoint->altitude = 0;
        p = 0;
        airframe_pre_move(d, &p);
        double ref = drone_reference::flare_pitch_deg(miles * 5280);
        EXPECT_NEAR((p + 2 * DEGREE) / (double)DEGREE, ref, 0.01);
    }
    EXPECT_NEAR(airframe_flare_pitch(MILE * 3 / 2) / (double)DEGREE, 7.5, 0.01);
    EXPECT_NEAR(airframe_flare_pitch(0) / (double)DEGREE, 15, 0.01);
}

TEST_F(FixedWing, APreMoveWithoutAPhaseOrAWaypointIsFatal)
{
    EXPECT_EXIT(
        {
            debug_init();
            drone *d = jet_flying(0, 300);
            int32_t p = 0;
            airframe_pre_move(d, &p);
        },
        ExitedWithCode(10), "Drone going thru pre_move hacks with null element");
    EXPECT_EXIT(
        {
            debug_init();
            drone *d = jet_flying(1, 300);
            d->current_waypoint = nullptr;
            int32_t p = 0;
            airframe_pre_move(d, &p);
        },
        ExitedWithCode(10), "Drone going thru pre_move hacks with null element");
}

TEST_F(FixedWing, TheApproachSpeedAndTheGlideFollowTheReference)
{
    for (double feet : {0.0, 1000.0, 7920.0, 15000.0, 15840.0, 30000.0}) {
        SCOPED_TRACE(feet);
        EXPECT_NEAR(approach_speed((int32_t)(feet * FOOT)) / (double)KNOT,
                    drone_reference::approach_floor_knots(feet), 0.01);
    }
    // 1.5 miles out: 216 knots, limited to kind 0's minimum speed of 130.
    objtype_set_class(DRONE_DEFAULT_OBJECT_TYPE, DRONE_CLASS_FIXED_WING, MOVE_KIND_TRANSPORT, SHIP_KIND_NONE);
    drone *d = jet_on({{BASE, BASE, 1000 * FOOT, 200 * KNOT}, {BASE, BASE + 3 * MILE / 2, 0, 200 * KNOT}});
    movement_start();
    d->current_waypoint = d->first_waypoint->next;
    d->air_phase = 1;
    d->speed = 100 * KNOT;
    ASSERT_EQ(phase_landing_approach(d), 1);
    EXPECT_EQ(d->air_phase, 3);
    EXPECT_EQ(d->landing_committed, 1);
    EXPECT_EQ(d->speed, 56160); // raised to the floor

    // The glide: the altitude falls in proportion to the distance flown.
    d->roll = 0;
    movement_orient(d);
    int32_t altitude = d->position.altitude;
    int32_t at[3], wp[3];
    movement_position_of(d, at);
    movement_waypoint_point(d->current_waypoint, wp);
    double r = movement_distance2(at, wp) / 256.0;
    double e = fixed_mul(d->speed, STEP_50MS) / 256.0;
    airframe_move(d);
    EXPECT_NEAR(d->position.altitude / 256.0, drone_reference::glide_altitude(altitude / 256.0, e, r), 0.05);
}

TEST_F(FixedWing, AMisalignedApproachGoesBackToTheApproachWaypointOnlyBetween1000And12000Feet)
{
    struct row {
        int32_t feet;
        double track_off; // degrees off the runway
        bool back;
    };
    for (const row &r : {row{5000, 30, true}, row{5000, 5, false}, row{800, 30, false}, row{13000, 30, false}}) {
        SCOPED_TRACE(testing::Message() << r.feet << " ft, " << r.track_off << " degrees");
        drone *d = jet_on({{BASE, BASE - 5 * MILE, 1500 * FOOT, 400 * KNOT, 0, 8},
                           {BASE, BASE, 0, 150 * KNOT},
                           {BASE, BASE + MILE, 0, 20 * KNOT}});
        movement_start();
        d->current_waypoint = d->first_waypoint->next;
        d->air_phase = 1;
        d->speed = 300 * KNOT;
        d->position.z = BASE - r.feet * FOOT;
        d->position.altitude = 500 * FOOT;
        d->velocity[0] = (int32_t)(10000 * std::sin(r.track_off * M_PI / 180));
        d->velocity[1] = (int32_t)(10000 * std::cos(r.track_off * M_PI / 180));
        EXPECT_EQ(phase_landing_approach(d), r.back ? 0 : 1);
        EXPECT_EQ(d->current_waypoint, r.back ? d->first_waypoint : d->first_waypoint->next);
        drone_remove(d);
    }
}

TEST_F(FixedWing, ATaxiingJetOffItsLineSlowsToAQuarterAndTurnsAt25DegreesPerSecond)
{
    drone *d = jet_on({{BASE, BASE, 0, 20 * KNOT}, {BASE + 1000000, BASE, 0, 20 * KNOT}});
    movement_start();
    d->heading = 0; // the aim lies 90 degrees to the right
    d->speed = 20 * KNOT;
    movement_orient(d);
    d->air_phase = 7;
    int32_t aim[3] = {BASE + 1000000, BASE, 0};
    fixed_wing_taxi(d, aim, 12960 / 8, 20 * KNOT);
    EXPECT_NEAR(d->heading, fixed_mul(25 * DEGREE, STEP_50MS), DEGREE / 10);
    EXPECT_LT(d->speed, 20 * KNOT); // slowing toward 5 knots
    EXPECT_EQ(d->position.altitude, 0);
    for (int i = 0; i < 200; i++)
        fixed_wing_taxi(d, aim, 12960 / 8, 20 * KNOT);
    EXPECT_NEAR(d->heading, 90 * DEGREE, 2 * DEGREE);
}

// Steering toward a point 90 degrees to the left or to the right: the jet
// banks toward it and its heading swings toward it all the way, as fast on
// either side (the yaw that coordinates the turn follows the bank; a left
// bank once yawed it right, round a full circle).
TEST_F(FixedWing, ATurnToEitherSideYawsTheWayItBanks)
{
    int32_t steps_taken[2] = {0, 0};
    for (int32_t side : {-1, 1}) {
        SCOPED_TRACE(side < 0 ? "left" : "right");
        drone *d = jet_flying(1, 300);
        const int32_t aim[3] = {BASE + side * 20 * MILE, BASE, 10000 * FOOT};
        const int32_t *perf = drone_performance_table[drone_performance_row(d)];
        int32_t steps = 0;
        for (; steps < 600; steps++) {
            fixed_wing_steer(d, aim, perf[PERF_PITCH_RATE], perf[PERF_TURN_RATE], perf[PERF_MIN_SPEED], 2560);
            const double turned = side * std::remainder(d->heading / (double)DEGREE, 360.0);
            ASSERT_GT(turned, -1.0) << steps; // never away from the aim
            if (std::fabs(turned - 90.0) < 2.0 && std::abs(d->roll) < 5 * DEGREE)
                break;
            if (steps == 10)
                EXPECT_GT(side * d->roll, 0); // banked toward it
        }
        EXPECT_LT(steps, 600);
        steps_taken[side > 0] = steps;
        drone_remove(d);
    }
    EXPECT_NEAR(steps_taken[0], steps_taken[1], steps_taken[1] / 10 + 2);
}

TEST_F(FixedWing, APullUpLevelsTheWingsAndRaisesTheNoseThenCombatTakesOver)
{
    drone *d = jet_flying(4, 400);
    d->position.altitude = 2000 * FOOT;
    d->pitch = -30 * DEGREE;
    d->roll = 40 * DEGREE;
    movement_orient(d);
    // Diving at 30 degrees: within 6 seconds it is under 300 ft.
    int32_t step = fixed_mul(d->speed, STEP_50MS);
    d->velocity[0] = 0;
    d->velocity[1] = fixed_mul(step, trig_cosine((uint32_t)d->pitch));
    d->velocity[2] = fixed_mul(step, trig_sine((uint32_t)d->pitch));
    ASSERT_EQ(phase_pull_up(d), 1);
    EXPECT_EQ(d->air_phase, 5);
    EXPECT_GT(d->pitch, -30 * DEGREE);
    EXPECT_LT(d->roll, 40 * DEGREE);
    int32_t steps = 0;
    while (d->pitch <= 0 && steps++ < 400)
        ASSERT_EQ(phase_pull_up(d), 1);
    EXPECT_GT(d->pitch, 0);
    EXPECT_EQ(phase_pull_up(d), 0);
    EXPECT_EQ(d->air_phase, 4);
    EXPECT_GT(d->position.altitude, 0);
}

TEST_F(FixedWing, AJetFromTheRunwayTaxiesTakesOffFliesItsRouteLandsAndStops)
{
    // Runway along +z: taxi to its end, climb out to 2000 ft, a turn, the
    // "Approach" waypoint 4 miles out on the centreline, touchdown and the
    // roll-out.
    drone *d = jet_on({{BASE, BASE, 0, 20 * KNOT},
                       {BASE, BASE + 1000 * FOOT, 0, 20 * KNOT},
                       {BASE, BASE + 5 * MILE, 2000 * FOOT, 400 * KNOT},
                       {BASE + 3 * MILE, BASE + 6 * MILE, 2000 * FOOT, 400 * KNOT},
                       {BASE, BASE - 4 * MILE, 1500 * FOOT, 380 * KNOT, 0, 8},
                       {BASE, BASE + 2000 * FOOT, 0, 150 * KNOT},
                       {BASE, BASE + 6000 * FOOT, 0, 20 * KNOT}});
    movement_start();
    std::vector<int32_t> phases = {d->air_phase};
    int32_t steps_taken = 0;
    for (; steps_taken < 40000 && !(d->speed == 0 && d->current_waypoint->next == nullptr); steps_taken++) {
        steps(1);
        if (d->air_phase != phases.back())
            phases.push_back(d->air_phase);
        ASSERT_EQ(d->destroyed, 0);
    }
    EXPECT_EQ(phases, (std::vector<int32_t>{0, 7, 2, 1, 3, 7}));
    EXPECT_EQ(d->speed, 0);
    EXPECT_EQ(d->position.altitude, 0);
    EXPECT_NEAR(d->position.x, BASE, 200 * FOOT);
    EXPECT_NEAR(d->position.z, BASE + 6000 * FOOT, 200 * FOOT);
    EXPECT_NE(d->flags & DRONE_FLAG_GOING_HOME, 0u);
    // Parked: further steps move it no more.
    int32_t x = d->position.x, z = d->position.z;
    steps(20);
    expect_at(d, x, z, 0);
}

} // namespace
