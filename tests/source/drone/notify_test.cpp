// Drone notifications: the four link slots of a carrier, and which riders
// get out on which event.
#include <gtest/gtest.h>

#include <vector>

#include "drone_fixture.h"
#include "source/drone/notify.h"

namespace {

// The soldiers told of a vehicle's event, in order.
std::vector<const void *> told()
{
    std::vector<const void *> out;
    for (const drone_call &c : world_log.of("vehicle event"))
        out.push_back(c.object);
    return out;
}

// The carrier has four link slots, so the fifth rider must be refused. The refusal must leave that
// rider's own notify kind untouched.
TEST_F(DroneTest, AFifthRiderIsNotLinked)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 6);
    drone *carrier = t->first_drone;
    std::vector<drone *> riders;
    // The riders are the drones chained after the carrier through next, in chain order. Six drones
    // give five riders.
    for (drone *d = carrier->next; d != nullptr; d = d->next)
        riders.push_back(d);
    // Each of the first four links fills the next free slot and returns 1.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(notify_link(riders[i], carrier, NOTIFY_LANDED), 1);
    // A known kind is set beforehand so the check below can show that a failed link does not
    // overwrite it.
    drone_set_notify(riders[4], NOTIFY_TAKEOFF);
    EXPECT_EQ(notify_link(riders[4], carrier, NOTIFY_LANDED), 0);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(carrier->notify_links[i], riders[i]);
    EXPECT_EQ(riders[4]->notify_kind, NOTIFY_TAKEOFF);
    // Clearing nulls all four slots and resets the carrier's own notify kind to none.
    notify_clear_links(carrier);
    for (drone *link : carrier->notify_links)
        EXPECT_EQ(link, nullptr);
    EXPECT_EQ(carrier->notify_kind, NOTIFY_NONE);
}

TEST_F(DroneTest, SoldiersGetOutOnTheEventTheyWaitFor)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 5);
    drone *helicopter = t->first_drone;
    drone *doors_and_landed = helicopter->next;
    drone *landed = doors_and_landed->next;
    drone *truck = landed->next;
    drone *follower = truck->next;
    for (drone *d : {doors_and_landed, landed, follower})
        d->drone_class = DRONE_CLASS_SOLDIER;
    // The fixture's group lookup chains follower after landed, so landed getting out also tells
    // follower.
    world_log.group_next = {{landed, follower}};
    notify_link(doors_and_landed, helicopter, NOTIFY_DOORS_AND_LANDED);
    notify_link(landed, helicopter, NOTIFY_LANDED);
    // The truck fills a slot but is not a soldier, so it is left out of every told list below.
    notify_link(truck, helicopter, NOTIFY_LANDED); // not a soldier: linked, never moved

    struct {
        int32_t event;
        std::vector<const void *> told;
    } cases[] = {
        {NOTIFY_DOORS_AND_LANDED, {doors_and_landed}},
        {NOTIFY_LANDED, {landed, follower}},
        {NOTIFY_TAKEOFF, {}},
        {NOTIFY_DOOR_OPEN, {}},
    };
    // The log is cleared before each event so told() sees only that event's calls. Only drones
    // whose kind matches the event are told, and no one is told on take-off or door open.
    for (const auto &c : cases) {
        world_log.calls.clear();
        notify_send(helicopter, c.event);
        EXPECT_EQ(told(), c.told) << c.event;
    }
    // A take-off heard by a drone waiting for it does nothing either.
    world_log.calls.clear();
    notify_link(follower, truck, NOTIFY_TAKEOFF);
    notify_send(truck, NOTIFY_TAKEOFF);
    EXPECT_TRUE(told().empty());
}

TEST_F(DroneTest, TheSenderIsTheVehicle)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 4);
    drone *vehicle = t->first_drone->next->next;
    drone *soldier = t->first_drone;
    soldier->drone_class = DRONE_CLASS_SOLDIER;
    // Calling the handler directly records one vehicle event whose only value is the vehicle's
    // number, not the soldier's.
    notify_handle(soldier, vehicle, NOTIFY_LANDED);
    std::vector<drone_call> calls = world_log.of("vehicle event");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].values, std::vector<int32_t>{vehicle->number});
}

} // namespace
