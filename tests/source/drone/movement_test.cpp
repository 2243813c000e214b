// The movement start and step: members in their rows, the fatal routes,
// holds, static tasks, battle cells, exploding drones, the player's drone,
// a second flight of the same mission and the classes.
#include <gtest/gtest.h>

#include "library/debug/fatal.h"
#include "movement_fixture.h"
#include "source/avionics/autoland.h"
#include "source/drone/formation.h"
#include "source/drone/movement.h"
#include "source/fxgloop.h"

using testing::ExitedWithCode;

namespace {

// Ten knots in speed units; RemoteDrones maps a 10-knot report to the same 4320. Over one 50 ms
// step this speed covers 216 units, the distance the step tests expect.
constexpr int32_t KNOTS_10 = 4320;

// The four-row formation puts the tank leader in row 0 and three members in rows 1 to 3; the four
// "insert" calls are the leader and its members.
TEST_F(MovementTest, MembersHoldTheRowsFromTheLastDownAroundTheStartWaypoint)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = lead_on(t, DRONE_CLASS_TANK, {{1000000, 1000000, 0, KNOTS_10}, {1000000, 2000000, 0, KNOTS_10}});
    int32_t n = ground_formation(4);
    drone_set_formation(d, n);
    // Set again after drone_set_formation so the leader is a tank when movement_start runs.
    d->drone_class = DRONE_CLASS_TANK;
    const formation &f = *formation_table[(size_t)n];
    movement_start();
    // Northward: the leader's axes are the world's, so a slot is the start
    // waypoint plus the row's offset.
    expect_at(d, 1000000 + f.rows[0].dx, 1000000 + f.rows[0].dz, f.rows[0].altitude);
    // Members come from first_member in descending row order, 3, 2, 1; the counter ends at 0 only
    // if exactly three are listed.
    int32_t row = 3;
    for (drone *m = d->first_member; m != nullptr; m = m->next, row--) {
        SCOPED_TRACE(row);
        expect_at(m, 1000000 + f.rows[row].dx, 1000000 + f.rows[row].dz, f.rows[row].altitude);
        EXPECT_EQ(m->heading, 0); // toward its own slot around the next waypoint
        EXPECT_EQ(m->speed, 0);
        // A member starts still: no speed and no moving flag.
        EXPECT_EQ(m->flags & DRONE_FLAG_MOVING, 0u);
    }
    EXPECT_EQ(row, 0);
    EXPECT_EQ(d->current_waypoint, d->first_waypoint->next);
    EXPECT_EQ(d->previous_waypoint, d->first_waypoint);
    // The leader stands at z 1000000 plus row 0's dz and the next waypoint is at z 2000000, so the
    // rest of the leg is 1000000 minus that offset.
    EXPECT_EQ(d->waypoint_distance, 1000000 - f.rows[0].dz);
    EXPECT_EQ(d->speed, 0);
    EXPECT_EQ(world_log.of("insert").size(), 4u);
}

TEST_F(MovementTest, MembersFaceTheirOwnSlotsAroundTheNextWaypoint)
{
    // Eastward then turning: the second leg starts where the slots of the
    // start and the next waypoint are not parallel for a rotated formation.
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = lead_on(t, DRONE_CLASS_TANK, {{1000000, 1000000, 0, KNOTS_10}, {2000000, 1000000, 0, KNOTS_10}});
    drone_set_formation(d, ground_formation(4));
    d->drone_class = DRONE_CLASS_TANK;
    movement_start();
    // 0x40000000, a quarter of the 32-bit turn, is east, as in the follower test's east row.
    EXPECT_EQ(d->heading, 0x40000000);
    // The heading is compared as unsigned; 2e5 out of the 2^32 circle is about 0.017 degrees.
    for (drone *m = d->first_member; m != nullptr; m = m->next) {
        // A slot to the side stays to the side: the leg runs east.
        EXPECT_NEAR((double)(uint32_t)m->heading, (double)0x40000000u, 2e5);
    }
}

TEST_F(MovementTest, AStartWaypointWithoutAWaypointAfterItIsFatal)
{
    struct row {
        int32_t start;
        const char *message;
    };
    // Each row runs in its own child process, so debug_init and the task are made there; the
    // output must be the message, then the source path and a line number, and the exit code 10.
    // Both start numbers are fatal on this two-point route, each with its own message.
    for (const row &r : {row{1, "OK, now then, all drones must have two, .*nice drone another waypoint."},
                         row{2, "Drone does not have enough waypoints for start waypoint number"}}) {
        EXPECT_EXIT(
            {
                debug_init();
                task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
                drone *d = lead_on(t, DRONE_CLASS_TANK, {{1000, 1000, 0, KNOTS_10}, {2000, 1000, 0, KNOTS_10}});
                d->start_waypoint = r.start;
                movement_start();
            },
            ExitedWithCode(10),
            std::string("FATAL \\*\\*\\* ") + r.message + " \\(\\\\source\\\\drone\\\\movement:[0-9]+\\)");
    }
}

TEST_F(MovementTest, ADroneWaitsOutTheHoldOfItsStartWaypoint)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = lead_on(t, DRONE_CLASS_VEHICLE, {{1000000, 1000000, 0, KNOTS_10, 1000}, {1000000, 2000000, 0, KNOTS_10}});
    movement_start();
    // The start waypoint's hold of 1000 is read at tick 0, so the drone waits until tick 1000.
    EXPECT_EQ(d->wait_until, 1000);
    steps(100); // ticks 0 .. 990
    expect_at(d, 1000000, 1000000, 0);
    EXPECT_EQ(d->flags & DRONE_FLAG_MOVING, 0u);
    // The 101st step runs at tick 1000, the first not before wait_until, and moves the drone one
    // 216-unit step north.
    steps(1);
    EXPECT_EQ(d->flags & DRONE_FLAG_MOVING, (uint32_t)DRONE_FLAG_MOVING);
    expect_at(d, 1000000, 1000216, 0);
}

TEST_F(MovementTest, StaticTasksStayHaltedForGood)
{
    // tasks_free_all drops the previous row's task, so each type runs alone. The drone is flagged
    // moving yet keeps speed 0 and stays on its start waypoint.
    for (int32_t type : {TASK_ARTILLERY_FIXED, TASK_ARTILLERY_RECON, TASK_ARTILLERY_SIGHT, TASK_FORTIFICATIONS}) {
        SCOPED_TRACE(type);
        tasks_free_all();
        task *t = task_with(type, SIDE_ENEMY, 0);
        drone *d = lead_on(t, DRONE_CLASS_VEHICLE, {{1000000, 1000000, 0, KNOTS_10}, {1000000, 2000000, 0, KNOTS_10}});
        movement_start();
        steps(20);
        EXPECT_EQ(d->speed, 0);
        EXPECT_EQ(d->flags & DRONE_FLAG_MOVING, (uint32_t)DRONE_FLAG_MOVING);
        expect_at(d, 1000000, 1000000, 0);
    }
}

TEST_F(MovementTest, BattleCellVehiclesMoveOnlyWhileAdvancingOrFallingBack)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    task_set_battle_cell(t, 2);
    drone *d = lead_on(t, DRONE_CLASS_TANK, {{1000000, 1000000, 0, KNOTS_10}, {1000000, 2000000, 0, KNOTS_10}});
    movement_start();
    // With both flags cleared the battle-cell tank is neither advancing nor falling back, so five
    // steps leave it in place; setting DRONE_FLAG_ADVANCING alone lets the next step move it 216.
    d->flags &= ~(DRONE_FLAG_ADVANCING | DRONE_FLAG_REACTING);
    steps(5);
    expect_at(d, 1000000, 1000000, 0);
    d->flags |= DRONE_FLAG_ADVANCING;
    steps(1);
    expect_at(d, 1000000, 1000216, 0);
}

TEST_F(MovementTest, AnExplodingDroneIsScatteredAtTheStart)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = lead_on(t, DRONE_CLASS_VEHICLE, {{1000000, 1000000, 0, KNOTS_10}, {1000000, 2000000, 0, KNOTS_10}});
    drone_set_explode(d, 1);
    movement_start();
    // Indexes into the world log: the tree update must be logged, or the index is negative and the
    // test stops, and must come before the fragments.
    int32_t tree = world_log.index_of("update tree", &d->object);
    int32_t fragments = world_log.index_of("fragments", &d->object);
    ASSERT_GE(tree, 0);
    EXPECT_GT(fragments, tree);
}

TEST_F(MovementTest, ThePlayersDroneMovesOnlyWhileTheAutolandFliesIt)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 0);
    drone *d = lead_on(t, DRONE_CLASS_VEHICLE, {{1000000, 1000000, 0, KNOTS_10}, {1000000, 2000000, 0, KNOTS_10}});
    movement_start();
    // movement_start leaves no player's drone; the test then makes d the player's.
    EXPECT_EQ(user_drone, nullptr);
    user_drone = d;
    steps(3);
    // While the model is not frozen the player's drone is not stepped; with model_frozen set the
    // movement code moves it like any other.
    expect_at(d, 1000000, 1000000, 0);
    model_frozen = 1;
    steps(1);
    expect_at(d, 1000000, 1000216, 0);
    // user_drone is global; MovementTest::TearDown only clears model_frozen, so it is reset here.
    user_drone = nullptr;
}

TEST_F(MovementTest, RemotePlayersDronesAreNotStepped)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 0);
    drone *d = lead_on(t, DRONE_CLASS_VEHICLE, {{1000000, 1000000, 0, KNOTS_10}, {1000000, 2000000, 0, KNOTS_10}});
    movement_start();
    // Set after movement_start, so the drone has its route and start but belongs to player 2;
    // three steps leave it where it started.
    d->network_player = 2;
    steps(3);
    expect_at(d, 1000000, 1000000, 0);
}

TEST_F(MovementTest, ASecondFlightStartsTheDronesAfresh)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    // At altitude 25600 the helicopter starts airborne, which is the case where
    // helicopter_speed_at_change is kept.
    drone *d = lead_on(t, DRONE_CLASS_HELICOPTER, {{1000000, 1000000, 25600, KNOTS_10}, {1000000, 2000000, 25600, KNOTS_10}});
    movement_start();
    // What the first flight left behind.
    d->air_phase = 3;
    d->landing_committed = 1;
    d->hold_end = 5000;
    d->movement.combat_committed = 1;
    d->flags |= DRONE_FLAG_ON_DECK | DRONE_FLAG_HARD_MANOEUVRE | DRONE_FLAG_FOLLOW_LEAD | DRONE_FLAG_GOING_HOME;
    d->object.state |= DRONE_OBJECT_HIDDEN;
    d->destroyed = 1;
    // The second start must clear every one of these leftovers, destroyed and hidden included.
    movement_start();
    EXPECT_EQ(d->air_phase, 0);
    EXPECT_EQ(d->landing_committed, 0);
    EXPECT_EQ(d->hold_end, 0);
    EXPECT_EQ(d->movement.combat_committed, 0);
    EXPECT_EQ(d->flags & (DRONE_FLAG_ON_DECK | DRONE_FLAG_HARD_MANOEUVRE | DRONE_FLAG_FOLLOW_LEAD |
                          DRONE_FLAG_GOING_HOME), 0u);
    EXPECT_EQ(d->destroyed, 0);
    EXPECT_EQ(d->object.state & DRONE_OBJECT_HIDDEN, 0u);
    // An airborne helicopter remembers its start speed.
    EXPECT_EQ(d->movement.helicopter_speed_at_change, KNOTS_10);
}

TEST_F(MovementTest, AircraftStartAtTheSpeedOfTheLegTheyFlyAndGroundDronesAtTheirWaypoints)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *heli = lead_on(t, DRONE_CLASS_HELICOPTER, {{1000000, 1000000, 25600, 1000}, {1000000, 2000000, 25600, 2000}});
    drone *grounded = lead_on(t, DRONE_CLASS_HELICOPTER, {{1000000, 1000000, 0, 1000}, {1000000, 2000000, 0, 2000}});
    drone *car = lead_on(t, DRONE_CLASS_VEHICLE, {{1000000, 1000000, 0, 1000}, {1000000, 2000000, 0, 2000}});
    movement_start();
    movement_set_going(heli);
    movement_set_going(grounded);
    movement_set_going(car);
    // The helicopter at 25600 takes the 1000 of the leg it flies from the start waypoint; the one
    // at altitude 0 gets 0; the vehicle takes the 2000 of its current waypoint, the second.
    EXPECT_EQ(heli->speed, 1000);
    EXPECT_EQ(grounded->speed, 0);
    EXPECT_EQ(car->speed, 2000);
}

TEST_F(MovementTest, UndefinedAndIllegalClassesAreFatal)
{
    struct row {
        int32_t drone_class;
        const char *message;
    };
    // The class is changed after movement_start, so class 0 and class 10 each fail in
    // movement_update; each row runs in a child process expecting exit code 10.
    for (const row &r : {row{0, "Drone has not had its class defined"}, row{10, "Drone has illegal class"}}) {
        EXPECT_EXIT(
            {
                debug_init();
                task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
                drone *d = lead_on(t, DRONE_CLASS_VEHICLE, {{1000, 1000, 0, 1}, {2000, 1000, 0, 1}});
                movement_start();
                d->drone_class = r.drone_class;
                movement_update();
            },
            ExitedWithCode(10),
            std::string("FATAL \\*\\*\\* ") + r.message + " \\(\\\\source\\\\drone\\\\movement:[0-9]+\\)");
    }
}

TEST_F(MovementTest, FollowersFlyFourHundredFeetRightAndBehindEachOther)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 3);
    drone *first = t->first_drone;
    // obj_position{} clears the rest of the position, the matrix included, before x, z and
    // altitude are set.
    first->position = obj_position{};
    first->position.x = 5000000;
    first->position.z = 5000000;
    first->position.altitude = 300000;
    struct row {
        int32_t heading, k, x, z;
    };
    // North: right is +x, behind is -z; east: right is -z, behind is -x.
    for (const row &r : {row{0, 1, 5102400, 4897600}, row{0, 2, 5204800, 4795200}, row{0x40000000, 1, 4897600, 4897600}}) {
        // Drone k of the list sits 102400 units further right and behind per place, 400 feet at
        // 256 units to the foot, at the leader's altitude. For k = 2 heading north: 5000000 +
        // 204800 = 5204800 in x and 5000000 − 204800 = 4795200 in z.
        first->heading = r.heading;
        drone *d = first;
        for (int32_t i = 0; i < r.k; i++)
            d = d->next;
        int32_t at[3];
        movement_follow_point(d, at);
        EXPECT_EQ(at[0], r.x) << r.heading << " " << r.k;
        EXPECT_EQ(at[1], r.z) << r.heading << " " << r.k;
        EXPECT_EQ(at[2], 300000);
    }
}

} // namespace
