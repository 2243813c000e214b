// The air and water step: a helicopter landing at the end of its route or
// going round again, holding patterns, evasion, the autoland's touchdown
// and its drone without a target, ships at the end of their route and the
// wrong-kind fatal errors.
#include <gtest/gtest.h>

#include "library/debug/fatal.h"
#include "movement_fixture.h"
#include "source/avionics/autoland.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"

using testing::ExitedWithCode;

namespace {

// BASE puts every test position far from zero; FOOT is the altitude units per foot as the routes
// here use them, so 100 * FOOT is 100 feet.
constexpr int32_t BASE = 100000000;
constexpr int32_t FOOT = 256;

// The autoland globals are cleared in both set-up and tear-down, since the movement step reads
// them for any drone.
class AirStep : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        autoland_active = 0;
        autoland_stage = 0;
    }
    void TearDown() override
    {
        autoland_active = 0;
        autoland_stage = 0;
        MovementTest::TearDown();
    }
    // A drone of the default object type made a helicopter or a ship.
    drone *heli_on(std::initializer_list<route_point> route)
    {
        // Reclassing the default object type turns every drone of that type into a helicopter, so
        // it is done before lead_on makes the task.
        objtype_set_class(DRONE_DEFAULT_OBJECT_TYPE, DRONE_CLASS_HELICOPTER, MOVE_KIND_HELICOPTER, SHIP_KIND_NONE);
        return lead_on(task_with(TASK_UNKNOWN, SIDE_ENEMY, 0), DRONE_CLASS_HELICOPTER, route);
    }
    drone *ship_on(std::initializer_list<route_point> route)
    {
        objtype_set_class(DRONE_DEFAULT_OBJECT_TYPE, DRONE_CLASS_SHIP, MOVE_KIND_OTHER, 3);
        return lead_on(task_with(TASK_UNKNOWN, SIDE_ENEMY, 0), DRONE_CLASS_SHIP, route);
    }
    // Steps until the predicate holds; false after n steps.
    template <typename Done> static bool steps_until(int32_t n, Done done)
    {
        for (int32_t i = 0; i < n; i++) {
            // The predicate is tested before each step, so one already true costs no step, and
            // once more after the last of the n steps.
            if (done())
                return true;
            steps(1);
        }
        return done();
    }
};

TEST_F(AirStep, AHelicopterLandsOnTheGroundAtTheEndOfItsRouteAndStops)
{
    drone *d = heli_on({{BASE, BASE, 100 * FOOT, 4320}, {BASE, BASE + 40000, 0, 4320}});
    movement_start();
    // The game-time condition keeps the state at the start from counting as landed.
    ASSERT_TRUE(steps_until(20000, [&] { return d->speed == 0 && d->position.altitude == 0 && game_time > 0; }));
    // The touchdown point may miss the route's end by up to its speed, 4320.
    EXPECT_NEAR(d->position.z, BASE + 40000, 4320);
    EXPECT_EQ(d->pitch, 0);
    EXPECT_EQ(d->roll, 0);
    obj_position stopped = d->position;
    steps(50);
    // Fifty more steps leave x and z unchanged.
    EXPECT_EQ(d->position.x, stopped.x); // parked: nothing moves it
    EXPECT_EQ(d->position.z, stopped.z);
}

TEST_F(AirStep, AnAirborneEndPointSendsTheHelicopterRoundAgain)
{
    route_point cap{BASE, BASE + 30000, 100 * FOOT, 8640};
    cap.type = WAYPOINT_CAP_START;
    struct row {
        bool with_cap;
    };
    // Without a cap the helicopter starts the route again at its first waypoint; with a Cap Start
    // second it resumes at that Cap Start, one past the first.
    for (const row &r : {row{false}, row{true}}) {
        SCOPED_TRACE(r.with_cap);
        tasks_free_all();
        drone *d = r.with_cap ? heli_on({{BASE, BASE, 100 * FOOT, 8640}, cap, {BASE + 30000, BASE + 30000, 100 * FOOT, 8640},
                                         {BASE + 30000, BASE, 100 * FOOT, 8640}})
                              : heli_on({{BASE, BASE, 100 * FOOT, 8640}, {BASE, BASE + 30000, 100 * FOOT, 8640}});
        d->hold_end = 1; // any holding pattern is over
        movement_start();
        // Set again after movement_start, so it is 1 whatever the start did to it.
        d->hold_end = 1;
        waypoint *last = waypoint_last(d->first_waypoint);
        ASSERT_TRUE(steps_until(20000, [&] { return d->previous_waypoint == last; }));
        EXPECT_EQ(d->current_waypoint, r.with_cap ? d->first_waypoint->next : d->first_waypoint);
        EXPECT_GT(d->speed, 0);
    }
}

TEST_F(AirStep, AHoldingPatternRunsFiveHoursWhenTheCapStartHasNoHoldTime)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
    drone *d = t->first_drone;
    route_point cap{2000, 1000, 0, 1};
    cap.type = WAYPOINT_CAP_START;
    give_route(d, {{1000, 1000, 0, 1}, cap, {3000, 1000, 0, 1, 50}, {4000, 1000, 0, 1}});
    waypoint *w0 = d->first_waypoint, *w1 = w0->next, *w2 = w1->next, *w3 = w2->next;
    d->current_waypoint = w1;
    game_time = 100;
    // At a Cap Start with no hold time the hold end becomes now + 3600000, the drone moves on to
    // the next point and waits until now.
    EXPECT_EQ(movement_hold_waypoint(d), 1);
    EXPECT_EQ(d->hold_end, 100 + 3600000);
    EXPECT_EQ(d->current_waypoint, w2);
    EXPECT_EQ(d->wait_until, 100);
    game_time = 200;
    EXPECT_EQ(movement_hold_waypoint(d), 1); // back to the Cap Start
    EXPECT_EQ(d->current_waypoint, w1);
    EXPECT_EQ(d->previous_waypoint, w2);
    EXPECT_EQ(movement_hold_waypoint(d), 1); // the hold end stays
    EXPECT_EQ(d->hold_end, 100 + 3600000);
    game_time = 100 + 3600000;
    // At the hold end the drone leaves the pattern for w3 and waits the 50 given to w2; the next
    // call returns 0, as the drone is beyond the pattern.
    EXPECT_EQ(movement_hold_waypoint(d), 1); // the hold is over: on
    EXPECT_EQ(d->current_waypoint, w3);
    EXPECT_EQ(d->wait_until, game_time + 50);
    EXPECT_EQ(movement_hold_waypoint(d), 0); // beyond the pattern
}

TEST_F(AirStep, AReactingDroneAimsAwayFromItsAim)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
    drone *d = t->first_drone;
    struct row {
        int32_t altitude;              // of the drone, flat ground at 0
        int32_t dx, dz, dalt;          // aim - drone
        int32_t want_dx, want_dz, want_dalt;
    };
    // With a random number of 0 (the tests' stand-in): half-way on the
    // far side; high up, half the height difference the other way.
    for (const row &r : {row{200000, 1000, 0, 1000, -500, 0, -500}, row{200000, -1000, 3000, 0, 500, -1500, 0},
                         row{100000, 1, 0, 5000, 1, 0, 0}}) {
        d->position.x = BASE;
        d->position.z = BASE;
        d->position.altitude = r.altitude;
        int32_t aim[3] = {BASE + r.dx, BASE + r.dz, r.altitude + r.dalt};
        evasion_point(d, aim);
        EXPECT_EQ(aim[0], BASE + r.want_dx);
        EXPECT_EQ(aim[1], BASE + r.want_dz);
        EXPECT_EQ(aim[2], r.altitude + r.want_dalt);
    }
}

TEST_F(AirStep, TheAutolandsTouchdownIsReportedAndTheDroneNotMoved)
{
    drone *d = heli_on({{BASE, BASE, 4000, 4320}, {BASE, BASE + 40000, 4000, 4320}});
    movement_start();
    user_drone = d;
    // A frozen model at stage 4 under the autoland is the touchdown: one step must move the stage
    // to 5 and leave the drone where it was.
    autoland_active = 1;
    model_frozen = 1;
    autoland_stage = 4;
    obj_position before = d->position;
    steps(1);
    EXPECT_EQ(autoland_stage, 5);
    EXPECT_EQ(d->position.z, before.z);
    // Cleared so no later step treats this drone as the user's.
    user_drone = nullptr;
}

TEST_F(AirStep, TheAutolandsDroneFliesItsRouteWithoutATarget)
{
    drone *d = heli_on({{BASE, BASE, 4000, 4320}, {BASE, BASE + 40000, 4000, 4320}});
    drone *other = task_add_drone(d->task_of);
    give_route(other, {{BASE + 900000, BASE, 4000, 4320}, {BASE + 900000, BASE + 40000, 4000, 4320}});
    movement_start();
    other->own_target.kind = TARGET_MOBILE;
    other->own_target.object = &other->object;
    d->target = &other->own_target;
    d->flags |= DRONE_FLAG_ENGAGING;
    int32_t aim[3];
    drone_aim_point(d, aim);
    // Engaging with a mobile target, the drone aims at the other drone, 900000 east.
    EXPECT_EQ(aim[0], BASE + 900000); // with a target: the target
    user_drone = d;
    autoland_active = 1;
    drone_aim_point(d, aim);
    // Under the autoland the same drone ignores the target and aims at its current waypoint, the
    // second route point.
    EXPECT_EQ(aim[0], BASE);          // flown by the autoland: its waypoint
    EXPECT_EQ(aim[1], BASE + 40000);
    user_drone = nullptr;
    d->target = nullptr;
}

TEST_F(AirStep, AShipGoesRoundAgainOnlyWhenItsFirstWaypointHasASpeed)
{
    for (int32_t first_speed : {0, 4320}) {
        SCOPED_TRACE(first_speed);
        tasks_free_all();
        drone *d = ship_on({{BASE, BASE, 0, first_speed}, {BASE, BASE + 3000, 0, 4320}, {BASE, BASE + 6000, 0, 4320}});
        movement_start();
        d->speed = 4320;
        d->flags |= DRONE_FLAG_MOVING;
        waypoint *last = waypoint_last(d->first_waypoint);
        ASSERT_TRUE(steps_until(2000, [&] { return d->previous_waypoint == last || d->current_waypoint == last; }));
        steps(60);
        // A first waypoint with a speed sends the ship back to the start; a speed of 0 keeps it at
        // its last waypoint.
        if (first_speed != 0) {
            EXPECT_EQ(d->current_waypoint, d->first_waypoint);
        } else {
            EXPECT_EQ(d->current_waypoint, last);
        }
    }
}

TEST_F(AirStep, ADroneOfTheWrongKindIsFatal)
{
    EXPECT_EXIT(
        {
            debug_init();
            drone *d = heli_on({{BASE, BASE, 4000, 4320}, {BASE, BASE + 40000, 4000, 4320}});
            objtype_set_class(DRONE_DEFAULT_OBJECT_TYPE, DRONE_CLASS_HELICOPTER, MOVE_KIND_OTHER, SHIP_KIND_NONE);
            movement_start();
            movement_update();
            (void)d;
        },
        ExitedWithCode(10), "Drone isn't an aircraft in update_air_drone, what're you doing, flying tanks or something\\?");
    EXPECT_EXIT(
        {
            debug_init();
            drone *d = ship_on({{BASE, BASE, 0, 4320}, {BASE, BASE + 40000, 0, 4320}});
            objtype_set_class(DRONE_DEFAULT_OBJECT_TYPE, DRONE_CLASS_SHIP, MOVE_KIND_OTHER, SHIP_KIND_NONE);
            movement_start();
            movement_update();
            (void)d;
        },
        ExitedWithCode(10), "Drone isn't a ship in update_water_drone, what're you doing, drowning tanks or something\\? "
                            "Actually it's a .*\\(34\\)");
}

} // namespace
