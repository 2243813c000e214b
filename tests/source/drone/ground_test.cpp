// Ground vehicles and trains: the overrun into the next leg, falling back,
// looping routes, column mode and re-forming, a train with a destroyed car,
// battle-cell targets and the formation keeper's zero cases.
#include <gtest/gtest.h>

#include <vector>

#include "movement_fixture.h"
#include "source/drone/formation.h"
#include "source/drone/movement.h"
#include "source/fxgloop.h"

namespace {

constexpr int32_t KNOTS_10 = 4320; // 216 units in a 50 ms step
constexpr int32_t BASE = 1000000;

TEST_F(MovementTest, AVehicleArrivingMidStepDrivesTheRestAlongTheNextLeg)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = lead_on(t, DRONE_CLASS_VEHICLE,
                       {{BASE, BASE, 0, KNOTS_10}, {BASE, BASE + 100, 0, KNOTS_10}, {BASE + 1000000, BASE + 100, 0, KNOTS_10}});
    movement_start();
    EXPECT_EQ(d->waypoint_distance, 100);
    steps(1);
    expect_at(d, BASE + 116, BASE + 100, 0);
    EXPECT_EQ(d->heading, 0x40000000);
    EXPECT_EQ(d->current_waypoint, waypoint_last(d->first_waypoint));
    EXPECT_EQ(d->waypoint_distance, 1000000 - 116);
    EXPECT_EQ(d->velocity[0], KNOTS_10);
    steps(1);
    expect_at(d, BASE + 116 + 216, BASE + 100, 0);
    EXPECT_EQ(d->waypoint_distance, 1000000 - 116 - 216);
}

// A planner's departure waypoint carries no speed: the group still drives
// its first leg at the speed of the waypoint it heads for, every member with
// it, from the first step on.
TEST_F(MovementTest, AGroupStartingFromADepartureWaypointWithoutSpeedDrivesItsFirstLeg)
{
    struct row {
        const char *name;
        int32_t drone_class, formation;
    };
    for (const row &r : {row{"vehicle", DRONE_CLASS_VEHICLE, 0}, row{"tank group", DRONE_CLASS_TANK, ground_formation(4)},
                         row{"train", DRONE_CLASS_TRAIN, 58}}) {
        SCOPED_TRACE(r.name);
        task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
        drone *d = lead_on(t, r.drone_class, {{BASE, BASE, 0, 0, 0, WAYPOINT_DEPARTURE}, {BASE, 3 * BASE, 0, KNOTS_10}});
        if (r.formation != 0)
            drone_set_formation(d, r.formation);
        d->drone_class = r.drone_class;
        movement_start();
        std::vector<drone *> group{d};
        for (drone *m = d->first_member; m != nullptr; m = m->next)
            group.push_back(m);
        std::vector<int32_t> before;
        for (const drone *g : group)
            before.push_back(g->position.z);
        const int32_t leg = d->waypoint_distance;
        steps(5);
        EXPECT_EQ(d->waypoint_distance, leg - 5 * 216);
        for (size_t i = 0; i < group.size(); i++) {
            EXPECT_EQ(group[i]->speed, KNOTS_10) << "drone " << i;
            EXPECT_NEAR(group[i]->position.z - before[i], 5 * 216, 5) << "drone " << i;
        }
        tasks_free_all();
    }
}

TEST_F(MovementTest, AFallingBackVehicleWalksItsWaypointsBackwardsWithoutWaiting)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = lead_on(t, DRONE_CLASS_VEHICLE,
                       {{BASE, BASE, 0, KNOTS_10}, {BASE, BASE + 100, 0, KNOTS_10, 500}, {BASE, 2 * BASE, 0, KNOTS_10}});
    movement_start();
    d->flags |= DRONE_FLAG_REACTING;
    steps(1);
    EXPECT_EQ(d->current_waypoint, d->first_waypoint);
    EXPECT_EQ(d->wait_until, 0); // no hold at the waypoint it passed
    expect_at(d, BASE, BASE + 100 - 116, 0);
    EXPECT_EQ(d->waypoint_distance, 16);
    steps(2);
    expect_at(d, BASE, BASE, 0); // the route's start: stopped there
    EXPECT_EQ(d->speed, 0);
}

TEST_F(MovementTest, OnlyALoopingTaskGoesFromTheLastWaypointBackToTheFirst)
{
    struct row {
        int32_t type;
        bool loops;
    };
    for (const row &r : {row{TASK_VEHICLE_LOOPING, true}, row{TASK_UNKNOWN, false}}) {
        SCOPED_TRACE(r.type);
        tasks_free_all();
        task *t = task_with(r.type, SIDE_ENEMY, 0);
        drone *d = lead_on(t, DRONE_CLASS_VEHICLE,
                           {{BASE, BASE, 0, KNOTS_10}, {BASE, BASE + 1000, 0, KNOTS_10}, {BASE + 1000, BASE + 1000, 0, KNOTS_10}});
        movement_start();
        steps(12); // 2592 units: past the last waypoint at 2000
        if (r.loops) {
            EXPECT_EQ(d->current_waypoint, d->first_waypoint);
            EXPECT_GT(d->speed, 0);
        } else {
            EXPECT_EQ(d->current_waypoint, waypoint_last(d->first_waypoint));
            expect_at(d, BASE + 1000, BASE + 1000, 0);
            EXPECT_EQ(d->speed, 0);
        }
    }
}

TEST_F(MovementTest, AGroupDrivesARoadInSingleFileAndReformsBeyondIt)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = lead_on(t, DRONE_CLASS_TANK,
                       {{BASE, BASE, 0, KNOTS_10}, {BASE, BASE + 4000, 0, KNOTS_10}, {BASE, BASE + 8000, 0, KNOTS_10},
                        {BASE, BASE + 20000, 0, KNOTS_10}});
    int32_t n = ground_formation(4);
    drone_set_formation(d, n);
    d->drone_class = DRONE_CLASS_TANK;
    const formation &f = *formation_table[(size_t)n];
    // The second waypoint is on a road.
    world_log.surfaces.push_back({BASE - 100, BASE + 3900, BASE + 100, BASE + 4100, 4});
    movement_start();
    ASSERT_NE(d->flags & DRONE_FLAG_COLUMN, 0u);
    waypoint *road = d->current_waypoint;
    for (drone *m = d->first_member; m != nullptr; m = m->next) {
        EXPECT_EQ(m->current_waypoint, road);
        int32_t at[3] = {m->position.x, m->position.z, 0};
        int32_t to[3] = {road->x, road->z, 0};
        EXPECT_EQ(m->heading, movement_bearing(at, to));
    }
    steps(3);
    // Each member heads for the road waypoint on its own.
    for (drone *m = d->first_member; m != nullptr; m = m->next) {
        int32_t at[3] = {m->position.x, m->position.z, 0};
        int32_t to[3] = {road->x, road->z, 0};
        EXPECT_NEAR(m->waypoint_distance, movement_distance2(at, to), 8);
    }
    // The leader reaches the road waypoint at 4000 / 216 steps: beyond it the
    // ground is open and the group re-forms around the leader.
    while (d->current_waypoint == road)
        steps(1);
    EXPECT_EQ(d->flags & DRONE_FLAG_COLUMN, 0u);
    int32_t row = 3;
    for (drone *m = d->first_member; m != nullptr; m = m->next, row--) {
        SCOPED_TRACE(row);
        // In its slot around the leader (northward: the row's offset), with
        // at most this step's drive since.
        EXPECT_NEAR(m->position.x, d->position.x + f.rows[row].dx, 220);
        EXPECT_NEAR(m->position.z, d->position.z + f.rows[row].dz, 220);
        EXPECT_EQ(m->speed, d->speed);
    }
}

TEST_F(MovementTest, ADestroyedCarAndEveryCarBehindItStandStill)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *engine = lead_on(t, DRONE_CLASS_TRAIN, {{BASE, BASE, 0, KNOTS_10}, {BASE, 3 * BASE, 0, KNOTS_10}});
    drone_set_formation(engine, 58); // an engine and eight cars
    ASSERT_EQ(engine->drone_class, DRONE_CLASS_TRAIN);
    movement_start();
    // The list runs from the last row to row 1, the car next to the engine.
    std::vector<drone *> cars;
    for (drone *m = engine->first_member; m != nullptr; m = m->next)
        cars.insert(cars.begin(), m); // cars[0] is row 1
    cars[1]->destroyed = 1;
    std::vector<int32_t> before;
    for (drone *c : cars)
        before.push_back(c->position.z);
    int32_t engine_before = engine->position.z;
    steps(5);
    EXPECT_EQ(engine->position.z, engine_before + 5 * 216);
    EXPECT_EQ(cars[0]->position.z, before[0] + 5 * 216);
    for (size_t i = 1; i < cars.size(); i++)
        EXPECT_EQ(cars[i]->position.z, before[i]) << "row " << i + 1;
}

TEST_F(MovementTest, ABattleCellGroupStopsForGoodAtATargetWaypoint)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    task_set_battle_cell(t, 1);
    route_point target{BASE, BASE + 60000, 0, KNOTS_10};
    target.type = WAYPOINT_TARGET;
    drone *d = lead_on(t, DRONE_CLASS_TANK, {{BASE, BASE, 0, KNOTS_10}, target, {BASE, BASE + 9000, 0, KNOTS_10}});
    drone_set_formation(d, ground_formation(4));
    d->drone_class = DRONE_CLASS_TANK;
    movement_start();
    d->flags |= DRONE_FLAG_ADVANCING;
    for (int32_t i = 0; i < 1000 && (d->flags & DRONE_FLAG_ADVANCING) != 0; i++)
        steps(1);
    expect_at(d, BASE, BASE + 60000, 0);
    EXPECT_EQ(d->flags & (DRONE_FLAG_ADVANCING | DRONE_FLAG_REACTING), 0u);
    EXPECT_EQ(d->flags & DRONE_FLAG_MOVING, (uint32_t)DRONE_FLAG_MOVING);
    for (drone *m = d->first_member; m != nullptr; m = m->next) {
        EXPECT_EQ(m->speed, 0);
        EXPECT_EQ(m->flags & DRONE_FLAG_MOVING, (uint32_t)DRONE_FLAG_MOVING);
    }
    d->flags |= DRONE_FLAG_ADVANCING; // the battle code restarts it ...
    steps(3);
    expect_at(d, BASE, BASE + 60000, 0); // ... but it was halted for good
}

TEST_F(MovementTest, KeepingFormationWithALegOrStepOfZeroMovesNothing)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = lead_on(t, DRONE_CLASS_TANK, {{BASE, BASE, 0, KNOTS_10}, {BASE, BASE + 9000, 0, KNOTS_10}});
    int32_t n = ground_formation(4);
    drone_set_formation(d, n);
    d->drone_class = DRONE_CLASS_TANK;
    const formation &f = *formation_table[(size_t)n];
    movement_start();
    d->speed = KNOTS_10;
    movement_keep_formation(d, 0, 0); // step 0: into the slots, no further
    int32_t row = 3;
    for (drone *m = d->first_member; m != nullptr; m = m->next, row--) {
        EXPECT_EQ(m->position.x, d->position.x + f.rows[row].dx);
        EXPECT_EQ(m->position.z, d->position.z + f.rows[row].dz);
    }
    d->waypoint_distance = 0; // leg 0: no velocity
    movement_keep_formation(d, 1, 0);
    for (drone *m = d->first_member; m != nullptr; m = m->next) {
        EXPECT_EQ(m->velocity[0], 0);
        EXPECT_EQ(m->velocity[1], 0);
    }
}

} // namespace
