// The drone view keys: the walk through the drones of the mission, and the
// debug check of a drone.
#include <gtest/gtest.h>

#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "source/drone/dview.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"

using testing::ExitedWithCode;

namespace {

// The drone the object view watches after each press.
std::vector<const drone *> presses(int32_t (*key)(int32_t, key_handler *), int n)
{
    // Each press calls the key with code 0 and no handler. The result is the owner of the watched
    // object, read as a drone, or nullptr when nothing is watched.
    std::vector<const drone *> out;
    for (int i = 0; i < n; i++) {
        key(0, nullptr);
        out.push_back(world_log.watched != nullptr ? static_cast<const drone *>(world_log.watched->owner) : nullptr);
    }
    return out;
}

TEST_F(DroneTest, TheViewKeysWalkTheMissionInOrder)
{
    task *a = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    task *b = task_with(TASK_UNKNOWN, SIDE_ENEMY, 2);
    drone *a0 = a->first_drone, *a1 = a0->next;
    drone *b0 = b->first_drone, *b1 = b0->next;
    drone *m1 = drone_add_member(a0);
    // The walk goes through each lead and then its members, newest first, and through the tasks in
    // order.
    drone *m2 = drone_add_member(a0); // members are listed newest first: m2, m1
    a1->drone_class = DRONE_CLASS_VEHICLE;
    b0->object.state |= DRONE_OBJECT_HIDDEN;
    // m1 waits until time 500, so at 400 it is skipped. At 500 it is no longer skipped, and the
    // last presses reach it.
    m1->wait_until = 500;
    game_time = 400;
    user_drone = a0;
    world_log.watched = nullptr;
    // From the player's drone: m2, then past m1 (waiting), a1 (a vehicle)
    // and b0 (hidden) to b1, and round again.
    EXPECT_EQ(presses(drone_view_next, 3), (std::vector<const drone *>{m2, b1, a0}));
    EXPECT_EQ(presses(drone_view_prev, 3), (std::vector<const drone *>{b1, m2, a0}));
    game_time = 500;
    EXPECT_EQ(presses(drone_view_next, 2), (std::vector<const drone *>{m2, m1}));
    // Each press enters the object view.
    EXPECT_EQ(world_log.of("object view").size(), 8u);
}

TEST_F(DroneTest, WithOnlyStaticObjectsTheViewStaysOnThePlayer)
{
    task *a = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    task *b = task_with(TASK_UNKNOWN, SIDE_ENEMY, 3);
    // Static drones and the train are skipped. With nothing else to watch, each press returns to
    // the player's drone.
    for (drone *d = b->first_drone; d != nullptr; d = d->next)
        d->drone_class = DRONE_CLASS_STATIC;
    b->first_drone->drone_class = DRONE_CLASS_TRAIN;
    user_drone = a->first_drone;
    world_log.watched = nullptr;
    EXPECT_EQ(presses(drone_view_next, 2), (std::vector<const drone *>{user_drone, user_drone}));
    EXPECT_EQ(presses(drone_view_prev, 1), (std::vector<const drone *>{user_drone}));
}

TEST_F(DroneTest, ViewKeysNeedAPlayersDroneAndAWatchableOne)
{
    task *a = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    world_log.watched = nullptr;
    world_log.calls.clear();
    // Without a player's drone the key does nothing at all, not even entering the object view.
    drone_view_next(0, nullptr);
    EXPECT_TRUE(world_log.calls.empty());
    user_drone = a->first_drone;
    for (drone *d = a->first_drone; d != nullptr; d = d->next)
        d->object.state |= DRONE_OBJECT_HIDDEN;
    // With the player's drone set but every drone hidden, the key again does nothing.
    drone_view_prev(0, nullptr);
    EXPECT_TRUE(world_log.calls.empty());
}

TEST_F(DroneTest, AWatchedDroneWithARouteBecomesTheInspectedDrone)
{
    task *a = task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
    drone *a0 = a->first_drone, *a1 = a0->next, *a2 = a1->next;
    waypoint_append(a2);
    user_drone = a0;
    debug_view_drone = a0;
    world_log.watched = &a0->object;
    // a1 has no waypoints, so watching it leaves the inspector on a0. a2 has one, so watching it
    // makes a2 the inspected drone.
    drone_view_next(0, nullptr);
    EXPECT_EQ(world_log.watched, &a1->object);
    EXPECT_EQ(debug_view_drone, a0);
    drone_view_next(0, nullptr);
    EXPECT_EQ(world_log.watched, &a2->object);
    EXPECT_EQ(debug_view_drone, a2);
}

TEST_F(DroneTest, ADroneWithoutASideStopsTheProgramWhenChecked)
{
    task *a = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = a->first_drone;
    // A drone with a valid side passes both checks. Setting every side bit makes the side invalid,
    // and the check then stops the program with code 10.
    waydebug_dump_drone(d, 1);
    waydebug_dump_drone_target(d);
    d->object.state |= DRONE_OBJECT_SIDE_MASK;
    EXPECT_EXIT(
        {
            debug_init();
            waydebug_dump_drone(d, 0);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\*       Side Invalid \\(\\\\source\\\\drone\\\\waydebug:[0-9]+\\)");
}

TEST_F(DroneTest, TheCheckFollowsTheTargetToItsDrone)
{
    task *a = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    task *b = task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
    drone *shooter = a->first_drone;
    drone *victim = b->first_drone;
    victim->own_target.kind = TARGET_MOBILE;
    victim->own_target.object = &victim->object;
    shooter->target = &victim->own_target;
    victim->object.state |= DRONE_OBJECT_SIDE_MASK;
    // Checking the shooter itself passes even though the victim's side is invalid. Only the target
    // check follows the target to the victim's object and finds the invalid side.
    waydebug_dump_drone(shooter, 0);
    EXPECT_EXIT(
        {
            debug_init();
            waydebug_dump_drone_target(shooter);
        },
        ExitedWithCode(10), "Side Invalid");
}

} // namespace
