// Tasks and drones: numbering and counts through sequences of additions,
// removals and formation changes; the pool's limit; what a removal lets go
// of; the setters, attention ranges, the drone's random numbers and the
// cargo links.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "source/drone/dview.h"
#include "source/drone/drone.h"
#include "source/drone/notify.h"
#include "source/drone/skill.h"
#include "source/drone/waypoint.h"
#include "source/models/models.h"

using testing::ExitedWithCode;

namespace {

// Builds the regular expression for a fatal line raised in the drone source: the "FATAL ***"
// prefix, the given text, then the source path and any line number. Each backslash of the path is
// escaped twice, once for the C++ string and once for the regex, and the line number matches any
// digits, so edits to the drone source don't break the expectation.
#define DRONE_FATAL(text) "FATAL \\*\\*\\* " text " \\(\\\\source\\\\drone\\\\drone:[0-9]+\\)"

drone *lead_numbered(task *t, int32_t number)
{
    // Walks only the task's lead list through next, never the members, so a member's number yields
    // nullptr here.
    for (drone *d = t->first_drone; d != nullptr; d = d->next)
        if (d->number == number)
            return d;
    return nullptr;
}

// What the weapons code does to the counts when a drone is destroyed.
void destroy(drone *d)
{
    // Leaves the drone in its lists and only marks it and counts it out, so a later removal must
    // not count it out a second time.
    d->destroyed = 1;
    d->task_of->live_count--;
}

// One step of a sequence on task 0 of the mission.
struct step {
    // ADD ignores number; the other kinds look the drone up by number at the moment the step runs.
    enum kind { ADD, REMOVE, MEMBER, FREE_MEMBER, DESTROY } what;
    int32_t number = 0; // the lead (or member) concerned
};

struct sequence_case {
    const char *name;
    std::vector<step> steps;
    // The order numbers_of reports: each lead followed by its members, newest member first.
    std::vector<int32_t> numbers; // in mission order
    int32_t live_count;
    // As checked here this is the next lead number to hand out, not how many leads exist: three
    // adds, removing lead 1 and adding again leaves leads 0, 2 and 3 with lead_count 4.
    int32_t lead_count;
};

// Lets gtest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const sequence_case &c, std::ostream *os)
{
    *os << c.name;
}

drone *member_numbered(task *t, int32_t number)
{
    // drone_find reaches members as well as leads, which lead_numbered cannot; the task_of check
    // returns nullptr for a drone found that does not belong to t.
    drone *d = drone_find(t->number, number);
    return d != nullptr && d->task_of == t ? d : nullptr;
}

void run(task *t, const step &s)
{
    // A step whose number names no drone passes nullptr on to the drone routine or to destroy.
    switch (s.what) {
    case step::ADD:
        task_add_drone(t);
        break;
    case step::REMOVE:
        drone_remove(lead_numbered(t, s.number));
        break;
    case step::MEMBER:
        drone_add_member(lead_numbered(t, s.number));
        break;
    case step::FREE_MEMBER:
        drone_free_member(member_numbered(t, s.number));
        break;
    case step::DESTROY:
        destroy(member_numbered(t, s.number));
        break;
    }
}

std::vector<step> adds(int32_t n)
{
    // Each ADD step keeps number 0, which run ignores for ADD.
    return std::vector<step>(n, step{step::ADD});
}

// Takes a by value so cases read as prefix + tail without changing the prefix list.
std::vector<step> operator+(std::vector<step> a, const std::vector<step> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Lead 0 stays; leads are added and removed until the next lead number is
// 101, the first member number of lead 0.
std::vector<step> churn_to_101()
{
    // The first add makes lead 0, and each round then adds lead n and removes it. Numbers are not
    // given again, so after 100 rounds only lead 0 remains and the next lead number is 101.
    std::vector<step> s = adds(1);
    for (int32_t n = 1; n <= 100; n++)
        s = s + std::vector<step>{{step::ADD}, {step::REMOVE, n}};
    return s;
}

// Members of lead k are numbered from 100 * (k + 1) + 1, so lead 3's members are 401 and 402.
// Freeing all three members 103, 102, 101 lets the next two take 101 and 102 again. Freeing only
// 102 among 101 to 103 makes the next member 104, because 103 is still in use. In the churn case
// lead 101 takes the first member number of lead 0, so lead 0's member becomes 102 and lead_count
// ends at 102.
const sequence_case sequence_cases[] = {
    {"three leads", adds(3), {0, 1, 2}, 3, 3},
    {"a removed lead's number is not given again", adds(3) + std::vector<step>{{step::REMOVE, 1}, {step::ADD}},
     {0, 2, 3}, 3, 4},
    {"removing the last lead starts the numbers again",
     adds(2) + std::vector<step>{{step::REMOVE, 0}, {step::REMOVE, 1}, {step::ADD}}, {0}, 1, 1},
    {"members of lead 3 are 401 and 402, the newest first",
     adds(4) + std::vector<step>{{step::MEMBER, 3}, {step::MEMBER, 3}}, {0, 1, 2, 3, 402, 401}, 6, 4},
    {"a formation change frees the members and makes them again",
     adds(1) + std::vector<step>{{step::MEMBER, 0},
                                 {step::MEMBER, 0},
                                 {step::MEMBER, 0},
                                 {step::FREE_MEMBER, 103},
                                 {step::FREE_MEMBER, 102},
                                 {step::FREE_MEMBER, 101},
                                 {step::MEMBER, 0},
                                 {step::MEMBER, 0}},
     {0, 102, 101}, 3, 1},
    {"a freed middle member leaves the newest number in use",
     adds(1) + std::vector<step>{{step::MEMBER, 0}, {step::MEMBER, 0}, {step::MEMBER, 0}, {step::FREE_MEMBER, 102},
                                 {step::MEMBER, 0}},
     {0, 104, 103, 101}, 4, 1},
    {"removing a lead counts out its members",
     adds(2) + std::vector<step>{{step::MEMBER, 0}, {step::MEMBER, 0}, {step::MEMBER, 1}, {step::REMOVE, 0}},
     {1, 201}, 2, 2},
    {"destroyed drones are counted out once",
     adds(2) + std::vector<step>{{step::MEMBER, 0}, {step::DESTROY, 101}, {step::DESTROY, 1}, {step::REMOVE, 0},
                                 {step::REMOVE, 1}},
     {}, 0, 0},
    {"lead numbers grown into the hundreds are skipped by members",
     churn_to_101() + std::vector<step>{{step::ADD}, {step::MEMBER, 0}}, {0, 102, 101}, 3, 102},
};

// Combines the fixture's table save and restore with the case parameter.
class DroneSequences : public DroneTest, public testing::WithParamInterface<sequence_case> {};

TEST_P(DroneSequences, NumbersCountsAndFinding)
{
    const sequence_case &c = GetParam();
    // other is made before t and given a lead numbered 0, so both tasks have a drone 0. drone_find
    // must tell them apart by task number, and the pool check counts this one drone beyond
    // c.numbers.
    task *other = task_with(TASK_UNKNOWN, SIDE_ALLIED, 0);
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 0);
    task_add_drone(other);
    for (const step &s : c.steps)
        run(t, s);
    EXPECT_EQ(numbers_of(t), c.numbers);
    EXPECT_EQ(t->live_count, c.live_count);
    EXPECT_EQ(t->lead_count, c.lead_count);
    // Every number finds its own drone in its own task, and no other.
    for (drone *lead = t->first_drone; lead != nullptr; lead = lead->next) {
        // Both leads and members must be reachable by (task number, drone number), including
        // members whose numbers were freed and given again.
        EXPECT_EQ(drone_find(t->number, lead->number), lead);
        for (drone *m = lead->first_member; m != nullptr; m = m->next)
            EXPECT_EQ(drone_find(t->number, m->number), m);
    }
    EXPECT_EQ(drone_find(other->number, 0), other->first_drone);
    EXPECT_EQ(drone_find(t->number, 999), nullptr);
    // Only two tasks exist in this test, so task number 7 names none.
    EXPECT_EQ(drone_find(7, 0), nullptr);
    // The pool holds exactly the drones of the mission.
    int32_t in_use = 0;
    // The sum over drone_in_use must match the drones in the lists: no removal leaves a slot
    // marked, and no addition skips marking one.
    for (int32_t u : drone_in_use)
        in_use += u;
    EXPECT_EQ(in_use, (int32_t)c.numbers.size() + 1);
}

// case_name() turns each case's name into the instance's test name.
INSTANTIATE_TEST_SUITE_P(Drones, DroneSequences, testing::ValuesIn(sequence_cases), case_name());

TEST_F(DroneTest, TaskNumbersAreNotGivenTwiceAndStartAgainWhenAllAreGone)
{
    task *a = task_alloc();
    task *b = task_alloc();
    task *c = task_alloc();
    EXPECT_EQ(a->number, 0);
    EXPECT_EQ(c->number, 2);
    // Task numbers follow the same rule as lead numbers: freeing b leaves 1 unused and the next
    // task gets 3. The list keeps creation order, so a, c and the new task follow one another.
    task_free(b);
    EXPECT_EQ(task_alloc()->number, 3);
    EXPECT_EQ(task_first(), a);
    EXPECT_EQ(task_next(task_next(a))->number, 3);
    // Once every task is gone, numbering starts again from 0.
    tasks_free_all();
    EXPECT_EQ(task_first(), nullptr);
    EXPECT_EQ(task_alloc()->number, 0);
}

TEST_F(DroneTest, FreeingTheCurrentTaskMovesToItsSuccessorElseItsPredecessor)
{
    task *a = task_alloc();
    task *b = task_alloc();
    task *c = task_alloc();
    task_set_current(b);
    task_set_user(b);
    // Freeing the current task moves to the task after it. Freeing the user task clears the user
    // task instead of moving it.
    task_free(b);
    EXPECT_EQ(task_current(), c);
    EXPECT_EQ(task_user(), nullptr);
    task_free(c);
    // With c the last task there is no successor, so the current task falls back to its
    // predecessor a.
    EXPECT_EQ(task_current(), a);
    task_free(a);
    EXPECT_EQ(task_current(), nullptr);
}

TEST_F(DroneTest, OtherTasksSkipTheUserTask)
{
    task *a = task_alloc();
    task_set_user(a);
    // With the user task the only one, there is no other task.
    EXPECT_EQ(task_first_other(), nullptr);
    task *b = task_alloc();
    task *c = task_alloc();
    EXPECT_EQ(task_first_other(), b);
    task_set_user(c);
    EXPECT_EQ(task_first_other(), a);
    // After the user task moves to c, iteration runs a, b and then stops, because c is skipped.
    EXPECT_EQ(task_next_other(b), nullptr);
    EXPECT_EQ(task_next_other(a), b);
}

TEST_F(DroneTest, The401stDroneIsFatal)
{
    // The body runs in a child process. debug_init there makes the fatal path end the process with
    // code 10. std::exit(3) marks an early allocation failure so it cannot pass as the expected
    // exit. The "400 made" marker shows the fatal came only on the call after the loop. The size
    // in the message is computed from DRONES_MAX and sizeof(drone), so the expected text follows
    // changes to the struct.
    EXPECT_EXIT(
        {
            debug_init();
            task *t = task_alloc();
            for (int32_t i = 0; i < DRONES_MAX; i++)
                if (task_add_drone(t) == nullptr)
                    std::exit(3);
            std::fprintf(stderr, "400 made\n");
            task_add_drone(t);
        },
        ExitedWithCode(10),
        "400 made\n.*" DRONE_FATAL("Allocate Drone - too many drones used \\(MAX 400 \\(" +
                                   std::to_string(DRONES_MAX * sizeof(drone) / 1024) + "k\\)\\)"));
}

TEST_F(DroneTest, ANewDroneHasTheDefaults)
{
    task *t = task_with(TASK_OFFENSIVE_SWEEP, SIDE_ENEMY, 1);
    drone *d = t->first_drone;
    EXPECT_EQ(d->network_player, -1);
    EXPECT_EQ(d->drone_class, DRONE_CLASS_FIXED_WING);
    EXPECT_EQ(d->carrier, DRONE_BYTE_NONE);
    EXPECT_EQ(d->deck_slot, DRONE_BYTE_NONE);
    // Besides the weapon kinds its loadout gives, a new drone is advancing.
    EXPECT_EQ(d->flags & ~(uint32_t)(DRONE_FLAG_AIR_WEAPON | DRONE_FLAG_SURFACE_WEAPON), (uint32_t)DRONE_FLAG_ADVANCING);
    EXPECT_EQ(d->object.owner_kind, OWNER_DRONE);
    EXPECT_EQ(d->object.owner, d);
    EXPECT_EQ(d->object.position, &d->position);
    // The side is kept in the object's state bits, shifted by DRONE_OBJECT_SIDE_SHIFT, with no
    // other state bit set.
    EXPECT_EQ(d->object.state, (uint32_t)SIDE_ENEMY << DRONE_OBJECT_SIDE_SHIFT);
    // The object is built as type 34 with an empty list of 20 parts.
    std::vector<drone_call> built = world_log.of("build");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0].object, &d->object);
    std::vector<int32_t> expected(1 + DRONE_PART_LIST_SIZE, 0);
    expected[0] = DRONE_DEFAULT_OBJECT_TYPE;
    // values holds the object type followed by the whole part list, so a nonzero part anywhere
    // fails the comparison.
    EXPECT_EQ(built[0].values, expected);
    // A member takes its leader's side and place.
    drone_set_position(d, 100, 200, 300);
    drone *m = drone_add_member(d);
    EXPECT_EQ(m->position.x, 100);
    EXPECT_EQ(m->position.altitude, 300);
    EXPECT_EQ(m->object.state, d->object.state);
    EXPECT_EQ(m->task_of, t);
}

TEST_F(DroneTest, NewLeadsAreWatchedByTheInspectorUnlessItNamesAnother)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    // The inspector follows the newest lead: with two leads it is lead 1, and the object view
    // watches that lead's object.
    EXPECT_EQ(debug_view_drone, t->first_drone->next);
    EXPECT_EQ(world_log.watched, &t->first_drone->next->object);
    drone_add_member(t->first_drone);
    // Adding a member does not move the inspector.
    EXPECT_EQ(debug_view_drone, t->first_drone->next);

    // Naming task 1, drone 1 points at u's second lead. u is the second task made, so after lead 2
    // is added the inspector stays on lead 1 instead of following the newest lead.
    inspector_task_number = 1;
    inspector_drone_number = 1;
    task *u = task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
    EXPECT_EQ(debug_view_drone, u->first_drone->next);
}

TEST_F(DroneTest, RemovingADroneLetsGoOfEverythingThatNamesIt)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
    drone *first = t->first_drone;
    drone *second = first->next;
    drone *member = drone_add_member(first);
    // Only the address is used: the log's "soldier free" call is matched against it, and nothing
    // is read through it.
    static int soldier_state;
    first->soldier = reinterpret_cast<human_state *>(&soldier_state);
    // Every global holder is pointed at first, so the removal must clear or move each one.
    debug_view_drone = first;
    user_drone = first;
    player_object = &first->object;
    first->position.x = 1000;
    first->position.z = 2000;
    first->position.altitude = 3000;
    player_position = &first->position;
    drone_select(first);
    // The log is cleared so every index below comes from the removal alone.
    world_log.calls.clear();

    drone_remove(first);

    EXPECT_EQ(t->first_drone, second);
    EXPECT_EQ(debug_view_drone, second);
    EXPECT_EQ(user_drone, nullptr);
    EXPECT_EQ(player_object, nullptr);
    // The flight model publishes its own record again, where the drone was.
    ASSERT_NE(player_position, nullptr);
    EXPECT_NE(player_position, &first->position);
    EXPECT_EQ(player_position->x, 1000);
    EXPECT_EQ(player_position->z, 2000);
    EXPECT_EQ(player_position->altitude, 3000);
    EXPECT_EQ(selected_drone, second);
    EXPECT_EQ(world_log.index_of("soldier free", &soldier_state) >= 0, true);
    EXPECT_GE(world_log.index_of("clear target", first), 0);
    // Each object leaves the grid before its tree is freed, and the views
    // are told.
    for (drone *d : {first, member}) {
        int32_t unlinked = world_log.index_of("unlink", &d->object);
        int32_t freed = world_log.index_of("free", &d->object);
        EXPECT_GE(unlinked, 0);
        EXPECT_LT(unlinked, freed);
        EXPECT_GE(world_log.index_of("forget", &d->object), 0);
    }
    // Three leads and one member make four. Removing first counts out first and its member, which
    // leaves 2.
    EXPECT_EQ(t->live_count, 2);
}

TEST_F(DroneTest, RemovingTheOnlyDroneLeavesNoInspectedDrone)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    // Removing the only lead leaves no drone to inspect, and the object view is told to watch
    // nothing.
    drone_remove(t->first_drone);
    EXPECT_EQ(debug_view_drone, nullptr);
    EXPECT_EQ(world_log.watched, nullptr);
}

TEST_F(DroneTest, RemovingADroneRemovesItsWaypoints)
{
    // d gets five waypoints and d->next one, so exactly one waypoint slot must remain in use after
    // d goes.
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    drone *d = t->first_drone;
    for (int32_t i = 0; i < 5; i++)
        waypoint_append(d);
    waypoint_append(d->next);
    drone_remove(d);
    int32_t used = 0;
    for (int32_t u : waypoint_in_use)
        used += u;
    EXPECT_EQ(used, 1);
}

TEST_F(DroneTest, KillFlagsReachTheMembersThereAreNow)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = t->first_drone;
    drone *m = drone_add_member(d);
    struct setter_case {
        void (*set)(drone *, int32_t);
        uint32_t bit;
        bool members;
    } setters[] = {
        {drone_set_kill_failure, DRONE_FLAG_KILL_FAILURE, true},
        {drone_set_kill_success, DRONE_FLAG_KILL_SUCCESS, true},
        {drone_set_kill_outstanding, DRONE_FLAG_KILL_OUTSTANDING, true},
        {drone_set_laser_designated, DRONE_FLAG_LASER_DESIGNATED, true},
        {drone_set_explode, DRONE_FLAG_EXPLODE, false},
    };
    // members records whether the setter also copies the bit to the drone's members. Only the
    // explode setter does not.
    for (const setter_case &s : setters) {
        s.set(d, 3); // bit 0 only
        EXPECT_TRUE(d->flags & s.bit);
        EXPECT_EQ((m->flags & s.bit) != 0, s.members);
        // Value 2 has bit 0 clear, so it must clear the flag on the lead and on its member.
        s.set(d, 2);
        EXPECT_FALSE(d->flags & s.bit);
        EXPECT_FALSE(m->flags & s.bit);
    }
    drone_set_kill_success(d, 1);
    // Copying happens only when the setter is called, so a member added afterwards starts without
    // the bit.
    drone *late = drone_add_member(d);
    EXPECT_FALSE(late->flags & DRONE_FLAG_KILL_SUCCESS);
    EXPECT_EQ(drone_is_laser_designated(d), 0);
    // The getter reports the flag as 0 or 1, whatever the bit's position.
    drone_set_laser_designated(d, 1);
    EXPECT_EQ(drone_is_laser_designated(d), 1);
}

TEST_F(DroneTest, TheUnarmedSetterDisarmsWhateverItWrites)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = t->first_drone;
    // The weapon fields are set again before each call, so the loop shows that writing 0 disarms
    // just as writing 1 does. Only the UNARMED bit follows the value.
    for (int32_t value : {1, 0}) {
        d->weapon_type = 60;
        d->weapon_slot = 0;
        d->flags |= DRONE_FLAG_ARMED | DRONE_FLAG_ONE_SLOT;
        drone_set_unarmed(d, value);
        EXPECT_EQ((d->flags & DRONE_FLAG_UNARMED) != 0, value == 1);
        EXPECT_EQ(d->weapon_type, 0);
        EXPECT_EQ(d->weapon_slot, DRONE_BYTE_NONE);
        EXPECT_FALSE(d->flags & (DRONE_FLAG_ARMED | DRONE_FLAG_ONE_SLOT));
    }
}

TEST_F(DroneTest, RidingIsMarkedForOnboardDronesThatAreNotSoldiers)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
    drone *truck_rider = t->first_drone;
    drone *soldier = truck_rider->next;
    drone *walker = soldier->next;
    soldier->drone_class = DRONE_CLASS_SOLDIER;
    // A nonzero onboard value marks riding unless the drone is a soldier. The soldier still stores
    // the value, as the last check shows.
    drone_set_onboard(truck_rider, 5);
    drone_set_onboard(soldier, 5);
    drone_set_onboard(walker, 0);
    EXPECT_TRUE(truck_rider->flags & DRONE_FLAG_RIDING);
    EXPECT_FALSE(soldier->flags & DRONE_FLAG_RIDING);
    EXPECT_FALSE(walker->flags & DRONE_FLAG_RIDING);
    EXPECT_EQ(soldier->onboard, 5);
}

struct attention_case {
    int32_t type, side, forces;
    int32_t range;
};

void PrintTo(const attention_case &c, std::ostream *os)
{
    *os << "type " << c.type << " side " << c.side << " forces " << c.forces;
}

class Attention : public DroneTest, public testing::WithParamInterface<attention_case> {};

TEST_P(Attention, RangeOfTheTaskTypeScaledForTheEnemy)
{
    // forces_type is set before the task is made. The member exists before task_set_type, and a
    // lead is added after it, so the range must reach existing members and be given to new drones.
    const attention_case &c = GetParam();
    forces_type = c.forces;
    task *t = task_with(TASK_UNKNOWN, c.side, 1);
    drone *m = drone_add_member(t->first_drone);
    task_set_type(t, c.type);
    EXPECT_EQ(t->first_drone->attention_range, c.range);
    EXPECT_EQ(m->attention_range, c.range);
    EXPECT_EQ(task_add_drone(t)->attention_range, c.range);
}

// In these cases side 2 ranges are scaled by forces_type: 40 % at -2 and below, unscaled at 7, and
// 120 % at 9 and above. The side 1 case gets the unscaled range, and types 10 and 22 give a range
// of 0.
INSTANTIATE_TEST_SUITE_P(Drones, Attention,
                         testing::Values(attention_case{6, 2, -2, 0xCE4000 * 40 / 100}, // 40 % of 10 miles
                                         attention_case{6, 1, -2, 0xCE4000},
                                         attention_case{3, 2, 7, 0x906000},
                                         attention_case{1, 2, 9, 0x528000 * 120 / 100},
                                         attention_case{19, 0, 0, 0x906000},
                                         attention_case{10, 2, 9, 0},
                                         attention_case{22, 2, 3, 0},
                                         // The getters never leave the table.
                                         attention_case{15, 2, 50, 0xCE4000 * 120 / 100},
                                         attention_case{15, 2, -7, 0xCE4000 * 40 / 100}));

TEST_F(DroneTest, TaskTypesOutsideTheTableAreFatalForAttention)
{
    // 22 is the highest type in the cases above, so 23 lies past the table and -1 before it.
    // Streaming type names the failing iteration.
    for (int32_t type : {23, -1}) {
        EXPECT_EXIT(
            {
                debug_init();
                task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
                task_set_type(t, type);
            },
            ExitedWithCode(10), DRONE_FATAL("Can't set attention level for unknown task type"))
            << type;
    }
}

TEST_F(DroneTest, RandomNumbersStepTheDronesOwnSeed)
{
    // A new drone's seed starts at 0.
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    drone *d = t->first_drone;
    struct {
        uint32_t seed_before;
        int32_t result;
        uint32_t seed_after;
        uint32_t shared_after;
    } expected[] = {
        {0x0, 0, 0x53DC, 0xD3DC167E},
        {0x53DC, -21468, 0x51D84FA8, 0xCFA8D3BA},
        {0x51D84FA8, -1373130664, 0x054F3DCF, 0x3DCFD266},
    };
    // Each call advances both the drone's seed and the shared random_seed. Each result is the seed
    // before the call, negated: 0x53DC is 21468, so the second call returns -21468.
    random_seed = 77;
    for (const auto &e : expected) {
        EXPECT_EQ(d->random_seed, e.seed_before);
        EXPECT_EQ(drone_random(d), e.result);
        EXPECT_EQ(d->random_seed, e.seed_after);
        EXPECT_EQ(random_seed, e.shared_after);
    }
    // An arbitrary seed, outside the chain above, checks the step on its own.
    d->random_seed = 0x12345678;
    drone_random(d);
    EXPECT_EQ(d->random_seed, 0x0B716F47u);
}

TEST_F(DroneTest, TheUserDronesSpeedIsTheFlightModels)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    drone *d = t->first_drone;
    // The user drone's stored speed of 5000 is ignored once it is the user drone. Its speed comes
    // from player_airspeed: 200 becomes 51200, that is 200 * 256. The other drone returns the 6000
    // it was given.
    drone_set_speed(d, 5000);
    drone_set_speed(d->next, 6000);
    user_drone = d;
    player_airspeed = 200;
    EXPECT_EQ(drone_get_speed(d), 51200);
    EXPECT_EQ(drone_get_speed(d->next), 6000);
}

TEST_F(DroneTest, CargoIsLinkedOnceWhateverTheNumberOfFlightStarts)
{
    task *carriers = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    task *riders = task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
    drone *truck = carriers->first_drone;
    drone *empty = truck->next;
    // Riders go to the carrier whose cargo value equals their onboard value. All three riders have
    // 4, so they link to the truck, and the carrier with 9 gets none.
    drone_set_cargo(truck, 4);
    drone_set_cargo(empty, 9);
    int32_t kinds[] = {NOTIFY_LANDED, NOTIFY_DOORS_AND_LANDED, NOTIFY_TAKEOFF};
    int32_t i = 0;
    for (drone *r = riders->first_drone; r != nullptr; r = r->next) {
        drone_set_onboard(r, 4);
        drone_set_notify(r, kinds[i++]);
    }
    // Linking twice must give the same links: the second run neither appends the riders again nor
    // shifts them. Slots past the third rider stay nullptr.
    for (int32_t start = 0; start < 2; start++) {
        drones_link_cargo();
        drone *r = riders->first_drone;
        for (int32_t slot = 0; slot < DRONE_NOTIFY_LINKS; slot++) {
            EXPECT_EQ(truck->notify_links[slot], r) << "start " << start << " slot " << slot;
            if (r != nullptr)
                r = r->next;
        }
        for (drone *link : empty->notify_links)
            EXPECT_EQ(link, nullptr);
    }
    // Linking leaves each rider's notify kind as it was set.
    i = 0;
    for (drone *r = riders->first_drone; r != nullptr; r = r->next)
        EXPECT_EQ(r->notify_kind, kinds[i++]);
}

TEST_F(DroneTest, SelectingADroneSelectsItsTaskAndItsPath)
{
    task *a = task_with(TASK_UNKNOWN, SIDE_ALLIED, 1);
    task *b = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    waypoint *first_of_a = waypoint_append(a->first_drone);
    waypoint *first_of_b = waypoint_append(b->first_drone);
    // A waypoint of task a is selected first, so selecting b's lead must replace it with b's first
    // waypoint and make b the current task.
    waypoint_select(first_of_a);
    drone_select(b->first_drone);
    EXPECT_EQ(drone_selected(), b->first_drone);
    EXPECT_EQ(task_current(), b);
    EXPECT_EQ(waypoint_selected(), first_of_b);
    // A drone without waypoints leaves nothing selected.
    drone_select(b->first_drone->next);
    EXPECT_EQ(waypoint_selected(), nullptr);
    EXPECT_EQ(drone_selected(), b->first_drone->next);
}

TEST_F(DroneTest, MovingToTheFrontKeepsTheList)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 3);
    drone *last = t->first_drone->next->next;
    // The last lead moves to the front, and the prev and next links stay consistent in both
    // directions.
    drone_move_to_front(last);
    EXPECT_EQ(numbers_of(t), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(drone_prev(drone_next(last)), last);
    EXPECT_EQ(drone_next(t->first_drone->next->next), nullptr);
    // Moving the drone that is already first changes nothing.
    drone_move_to_front(last);
    EXPECT_EQ(numbers_of(t), (std::vector<int32_t>{2, 0, 1}));
}

} // namespace
