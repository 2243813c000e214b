// Helicopter and ship steering against the double-precision reference: the
// bank-and-turn law of a ship and a helicopter, the hard-manoeuvre bit, a
// helicopter lifting off straight up and landing, the speed profile, and
// the desired speeds of formation followers and engaging aircraft.
#include <gtest/gtest.h>

#include <cmath>

#include "movement_fixture.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/models/models.h"
#include "support/drone_reference.h"

namespace {

// Steps steer_to_point and drone_desired_speed one 50 ms call at a time and checks the results
// against drone_reference's double-precision models or against figures worked out by hand. The
// Steering fixture places a one-task drone far from the origin, heading north, with its last route
// point current. steer_row then feeds one row of drone_performance_table into steer_to_point, so
// every step of a test uses the same rates and limits. Units are fixed point: 256 to the foot, and
// speeds in units per second.
constexpr int32_t BASE = 100000000;
// Each steer_to_point call is taken as 50 ms. For example, 2000 units/s over 100 calls moves the
// drone by 10000 units.
constexpr double DT = 0.05;
constexpr int32_t FOOT = 256;
constexpr int32_t MILE = 5280 * FOOT;
// Units per second in one knot. For example, 200 knots is 86400, the speed the helicopter eases
// toward.
constexpr int32_t KNOT = 432;

// A full 32-bit turn maps to 360 degrees, so 1 << 30 gives 90. Because the argument is signed,
// results fall between -180 and 180.
double degrees(int32_t angle)
{
    return angle * 360.0 / 4294967296.0;
}

class Steering : public MovementTest {
protected:
    // A drone of the class at (BASE, BASE, altitude) heading north, flying
    // toward a waypoint at `to` with the waypoint's speed.
    drone *flying(int32_t drone_class, int32_t altitude, std::initializer_list<route_point> route, int32_t speed)
    {
        // lead_on builds the route, and the drone then aims at the route's final point. d->speed
        // comes from the speed argument, not from any waypoint, so a caller can start the drone at
        // rest or at any other speed.
        task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
        drone *d = lead_on(t, drone_class, route);
        d->position.x = BASE;
        d->position.z = BASE;
        d->position.altitude = altitude;
        d->current_waypoint = waypoint_last(d->first_waypoint);
        d->speed = speed;
        return d;
    }
    static int32_t steer_row(drone *d, const int32_t aim[3], int32_t row, int32_t arrival = 2560)
    {
        // Takes the pitch rate, turn rate, bank limit, acceleration and minimum and maximum speed
        // from a single table row. The arrival distance defaults to 2560, which is 10 ft. The
        // return value is steer_to_point's own, and the landing test reads it as the arrived flag.
        const int32_t *r = drone_performance_table[row];
        return steer_to_point(d, aim, r[PERF_PITCH_RATE], r[PERF_TURN_RATE], r[PERF_BANK_LIMIT], r[PERF_ACCELERATION],
                              r[PERF_MIN_SPEED], r[PERF_MAX_SPEED], arrival);
    }
};

// Ships and helicopters turning 90 degrees right follow the reference's
// bank and heading; ships never pitch.
TEST_F(Steering, TurningFollowsTheBankLawOfTheReference)
{
    struct row {
        int32_t drone_class, table_row, altitude, speed;
        // turn_rate and bank_limit are drone_reference's copies of the row's figures in degrees.
        // turn_step uses them, as do the bank and hard-manoeuvre checks.
        double turn_rate, bank_limit;
    };
    for (const row &r : {row{DRONE_CLASS_SHIP, 7, 0, 8640, 1, 2}, row{DRONE_CLASS_SHIP, 11, 0, 15120, 4, 5},
                         row{DRONE_CLASS_HELICOPTER, 4, 100 * FOOT, 21600, 70, 80}}) {
        SCOPED_TRACE(r.table_row);
        // Each row starts from an empty task pool, so the previous row's drone and route are gone.
        tasks_free_all();
        // The aim lies 200,000,000 units east on the same z, so the bearing is 90 degrees right of
        // the drone's north heading.
        int32_t aim[3] = {BASE + 200000000, BASE, r.altitude};
        drone *d = flying(r.drone_class, r.altitude, {{BASE, BASE - 1000, r.altitude, r.speed}, {aim[0], aim[1], aim[2], r.speed}},
                          r.speed);
        // The reference starts level at heading 0, matching the drone's starting state.
        drone_reference::turn_state ref{0, 0};
        double worst_heading = 0, worst_roll = 0;
        for (int32_t i = 0; i < 3000; i++) {
            // The bearing is recomputed from the drone's actual position, so both models chase the
            // same heading. atan2(dx, dz) gives 0 for north and 90 for east.
            double desired = std::atan2((double)aim[0] - d->position.x, (double)aim[1] - d->position.z) * 180 / M_PI;
            double error = std::remainder(desired - ref.heading, 360.0);
            // This repeats the turn rate the law should command: the heading error, clamped to the
            // smaller of |roll| + 2 and the row's turn rate. For example, the helicopter starting
            // level is held to 2 degrees at first, not 70.
            double command = std::clamp(error, -std::min(std::fabs(ref.roll) + 2, r.turn_rate),
                                        std::min(std::fabs(ref.roll) + 2, r.turn_rate));
            ref = drone_reference::turn_step(ref, desired, r.turn_rate, r.bank_limit, DT);
            steer_row(d, aim, r.table_row);
            worst_heading = std::max(worst_heading, std::fabs(std::remainder(degrees(d->heading) - ref.heading, 360.0)));
            worst_roll = std::max(worst_roll, std::fabs(degrees(d->roll) - ref.roll));
            EXPECT_LE(std::fabs(degrees(d->roll)), r.bank_limit + 1e-6);
            bool hard = (d->flags & DRONE_FLAG_HARD_MANOEUVRE) != 0;
            // Within 0.05 of the 0.8 × turn_rate threshold the bit is not checked, so tiny
            // differences between the two models cannot flip the comparison.
            if (std::fabs(command - 0.8 * r.turn_rate) > 0.05) {
                EXPECT_EQ(hard, command > 0.8 * r.turn_rate) << i;
            }
            if (r.drone_class == DRONE_CLASS_SHIP) {
                EXPECT_EQ(d->pitch, 0);
            }
        }
        EXPECT_LT(worst_heading, 0.05);
        EXPECT_LT(worst_roll, 0.05);
        // After 3000 steps (150 s), the drone must have settled on the eastward bearing.
        EXPECT_NEAR(degrees(d->heading), 90, 1); // the turn is done
    }
}

TEST_F(Steering, AShipWithoutAccelerationKeepsTheSpeedItWasStartedWith)
{
    // Row 6 is the ship row used here with no acceleration. The waypoint asks for 4320, but the
    // drone starts at 2000.
    int32_t aim[3] = {BASE, BASE + 50000000, 0};
    drone *d = flying(DRONE_CLASS_SHIP, 0, {{BASE, BASE - 1000, 0, 4320}, {aim[0], aim[1], 0, 4320}}, 2000);
    for (int32_t i = 0; i < 100; i++)
        steer_row(d, aim, 6);
    EXPECT_EQ(d->speed, 2000);
    // The drone heads north, so all of its travel shows up in z.
    EXPECT_EQ(d->position.z, BASE + 100 * 100); // 2000 units/s for 5 s
}

TEST_F(Steering, AHelicopterLiftsOffStraightUpThenFliesOff)
{
    // The waypoint is 1000 ft up, and only 1,000,000 units north of the drone.
    int32_t aim[3] = {BASE, BASE + 1000000, 1000 * FOOT};
    drone *d = flying(DRONE_CLASS_HELICOPTER, 0, {{BASE, BASE, 0, 0}, {aim[0], aim[1], aim[2], 21600}}, 0);
    int32_t climbs = 0;
    // Stops once the helicopter is within one foot of the waypoint's altitude, with 2000 steps as
    // a guard against a climb that never ends.
    while (d->position.altitude < aim[2] - FOOT && climbs < 2000) {
        int32_t before = d->position.altitude;
        steer_row(d, aim, 4);
        // 15 ft/s × 256 × 0.05 s = 192 units per step. While climbing, the helicopter must not
        // gain speed or drift sideways.
        ASSERT_LE(d->position.altitude - before, 192); // 15 ft/s
        ASSERT_EQ(d->speed, 0);
        ASSERT_EQ(d->position.x, BASE);
        ASSERT_EQ(d->position.z, BASE);
        climbs++;
    }
    // 256000 / 192 is about 1333 steps, so the climb must run at the full rate all the way up.
    EXPECT_NEAR(climbs, 1000 * FOOT / 192, 2);
    // Two more seconds once at altitude are enough for the helicopter to start flying north.
    for (int32_t i = 0; i < 40; i++)
        steer_row(d, aim, 4);
    EXPECT_GT(d->speed, 0);
    EXPECT_GT(d->position.z, BASE);
}

TEST_F(Steering, AHelicopterLandsSlowlyAndArrivesOnlyOnTheGround)
{
    int32_t aim[3] = {BASE, BASE, 0};
    // The helicopter hovers 60 ft up, directly over a landing point at ground level, and starts at
    // speed 0.
    drone *d = flying(DRONE_CLASS_HELICOPTER, 60 * FOOT, {{BASE, BASE - 100000, 60 * FOOT, 4320}, {BASE, BASE, 0, 4320}},
                      0);
    int32_t n = 0;
    int32_t arrived = 0;
    while (!arrived && n < 5000) {
        int32_t before = d->position.altitude;
        arrived = steer_row(d, aim, 4);
        // landing_descent_limit takes the height in feet and returns feet per second. Multiplying
        // by DT and 256 turns that into units per step, and the +1 allows for rounding.
        double limit = drone_reference::landing_descent_limit(before / 256.0) * DT * 256;
        ASSERT_LE(before - d->position.altitude, limit + 1) << n;
        if (!arrived) {
            // Any step that has not arrived must have begun above the ground, except the very
            // first. Being on the ground and not yet arrived is not allowed.
            ASSERT_TRUE(before > 0 || n == 0) << n;
        }
        n++;
    }
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(d->position.altitude, 0);
    EXPECT_EQ(d->pitch, 0);
    EXPECT_EQ(d->roll, 0);
    // 30 ft at 5 ft/s, then 30 ft at 2.5 ft/s: about 18 seconds.
    EXPECT_NEAR(n * DT, 18, 0.5);
}

TEST_F(Steering, AHelicopterEasesIntoASpeedChange)
{
    int32_t aim[3] = {BASE, BASE + 100000000, 500 * FOOT};
    // The waypoint asks for 86400 (200 knots), and the helicopter starts at rest at the waypoint's
    // altitude.
    drone *d = flying(DRONE_CLASS_HELICOPTER, 500 * FOOT, {{BASE, BASE - 1000, 500 * FOOT, 86400}, {aim[0], aim[1], aim[2], 86400}},
                      0);
    std::vector<int32_t> gains;
    for (int32_t i = 0; i < 1200; i++) {
        int32_t before = d->speed;
        steer_row(d, aim, 4);
        // Records the speed gained on each 50 ms step, so the easing curve can be checked.
        gains.push_back(d->speed - before);
    }
    // 0.6 x 4320 = 2592 at most; the first change 0.1 of that.
    EXPECT_EQ(gains[0], 13); // 259 units/s for 50 ms
    // The peak per-step gain should be close to 2592 × 0.05 = 129.6.
    int32_t most = *std::max_element(gains.begin(), gains.end());
    EXPECT_LE(most, 130);
    EXPECT_GE(most, 120);
    // Easing out toward 200 knots: the change per step shrinks until it
    // rounds to nothing within a few units of it.
    EXPECT_LT(gains[100], most / 4); // still easing in after 5 s
    // Twenty-five seconds in, the helicopter should still be accelerating at its full rate.
    EXPECT_EQ(gains[500], most);
    EXPECT_LT(gains[900], most / 4);
    EXPECT_NEAR(d->speed, 86400, 20);
}

TEST_F(Steering, FollowersWantTheSpeedOfTheReference)
{
    struct row {
        double miles, knots;
    };
    // The task's single drone is turned into a fixed-wing aircraft that follows its lead.
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
    drone *d = t->first_drone;
    d->drone_class = DRONE_CLASS_FIXED_WING;
    d->flags |= DRONE_FLAG_FOLLOW_LEAD;
    // The rows cover near, middle and far distances at 400 knots, plus a fast player, a stopped
    // player and a slow one.
    for (const row &r : {row{3, 400}, row{1, 400}, row{5, 400}, row{2.5, 900}, row{3.9, 0}, row{2, 300}}) {
        // drone_desired_speed reads the player's airspeed from this global, so each row sets it.
        // The test puts it back to 0 at the end.
        player_airspeed = (int32_t)r.knots;
        d->position.x = BASE;
        d->position.z = BASE;
        int32_t aim[3] = {BASE, BASE + (int32_t)(r.miles * MILE), 0};
        // The reference works in miles and knots. Its answer is converted to units per second and
        // compared within one knot.
        double want = drone_reference::follow_speed_knots(r.miles, r.knots) * KNOT;
        EXPECT_NEAR(drone_desired_speed(d, aim, 0, 0), want, KNOT) << r.miles << " " << r.knots;
    }
    player_airspeed = 0;
}

TEST_F(Steering, EngagingAircraftWantTheirAttackSpeedOrTheirTargetsSpeed)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 2);
    drone *heli = t->first_drone;
    drone *other = heli->next;
    heli->drone_class = DRONE_CLASS_HELICOPTER;
    // Shape 0 is the object type that objtype_set_class configures below.
    heli->object.shape = 0;
    give_route(heli, {{BASE, BASE, 2560, 1000}, {BASE, BASE + 1000000, 2560, 1000}});
    heli->current_waypoint = heli->first_waypoint->next;
    heli->flags |= DRONE_FLAG_ENGAGING;
    other->speed = 30000;
    // The second drone's own_target record points back at its own object. It is the helicopter's
    // target, so the target moves at the other drone's 30000 units/s.
    other->own_target = target_record{};
    other->own_target.kind = TARGET_MOBILE;
    other->own_target.object = &other->object;
    heli->target = &other->own_target;
    // The helicopter row's attack speeds.
    objtype_set_class(0, DRONE_CLASS_HELICOPTER, 4, 6);
    struct row {
        int32_t drone_class; // of the target
        double feet;
        double want_knots;   // -1: the waypoint's 1000 units/s
    };
    // Rows: at one mile the attack speed for each target class; at 700 ft the target's own speed;
    // at 9000 ft no engagement speed, so the waypoint's speed applies.
    for (const row &r : {row{DRONE_CLASS_FIXED_WING, 5280, 150}, row{DRONE_CLASS_TANK, 5280, 50},
                         row{DRONE_CLASS_FIXED_WING, 700, 30000.0 / KNOT}, row{DRONE_CLASS_FIXED_WING, 9000, -1}}) {
        other->drone_class = r.drone_class;
        // Cleared on every row, so no earlier row's class carries over.
        other->own_target.target_class = 0;
        heli->position.x = other->position.x = BASE;
        heli->position.z = BASE;
        other->position.z = BASE + (int32_t)(r.feet * FOOT);
        heli->position.altitude = other->position.altitude = 2560;
        double attack = r.drone_class == DRONE_CLASS_TANK ? 50 : 150;
        double ref = drone_reference::engage_speed_knots(r.feet, 30000.0 / KNOT, attack, true);
        // The reference must agree exactly with the table's expected knots, -1 included, before
        // the code under test is compared against either.
        EXPECT_EQ(ref, r.want_knots);
        int32_t aim[3] = {BASE, BASE + 1000000, 2560};
        int32_t got = drone_desired_speed(heli, aim, 0, 0);
        EXPECT_NEAR(got, r.want_knots < 0 ? 1000 : r.want_knots * KNOT, 1) << r.feet;
    }
    // The helicopter's pointer into the other drone's record is cleared before the test ends.
    heli->target = nullptr;
}

} // namespace
