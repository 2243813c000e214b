// Combat air patrols: which intruders a side's radars list, which one a
// patrol aircraft is handed, losing and regaining contact, a destroyed radar,
// and the set-up faults.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/warmodel/atarget.h"
#include "source/warmodel/cap.h"
#include "source/warmodel/wthreat.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"
#include "war_fixture.h"

using testing::ExitedWithCode;

namespace {

constexpr int32_t S = 1 << 22; // a sector
constexpr int32_t CELL = THREAT_CELL_SIZE;
constexpr int32_t BIG_RADAR = 46; // class 10: floor 128000, 16 rings
constexpr int32_t FLOOR = 128000;
constexpr int32_t WEAPON = 60;
constexpr int32_t MAX_RANGE = 20000; // R = 30000
constexpr int32_t R = 30000;
// The patrol's leg runs east along this line, from sector x 28 to 32.
constexpr int32_t Z0 = 20 * S + S / 2;
constexpr int32_t X0 = 30 * S;

class CapTest : public WarTest {
protected:
    std::deque<drone> aircraft;
    gndobj_entry radar{};
    waypoint legs[2]{};
    task patrol_task{};
    drone *patrol = nullptr;
    task *saved_tasks = nullptr;
    winfo_row saved_weapon{};

    void SetUp() override
    {
        WarTest::SetUp();
        trig_init(); // the distance from the leg reads the tables
        saved_tasks = task_list;
        saved_weapon = weapon_info[WEAPON];
        weapon_info[WEAPON].max_range = MAX_RANGE;
        game_time = 5000;
        for (int32_t sx = 0; sx < 64; sx++)
            for (int32_t sz = 0; sz < 64; sz++)
                gameplay_set_side(1, sx * S, sz * S);
        // One radar at cell (90, 60), sector (30, 20): every sector around
        // the patrol's leg is covered at its floor on flat ground.
        radar.shape = BIG_RADAR;
        threat_build(30, 20, target_new_ground_object(&radar, 90 * CELL + CELL / 2, 60 * CELL + CELL / 2, 0));
        ASSERT_EQ(threat_allied_at(X0, Z0), FLOOR);
        targets_in_use = 0; // the radar's record is not the patrol's concern

        patrol = &aircraft.emplace_back();
        patrol->task_of = &patrol_task;
        patrol->speed = 3000;
        patrol->attention_range = 2 * S;
        patrol->weapon_type = WEAPON;
        patrol->patrol_slot = CAP_NO_SLOT;
        place(patrol, X0, Z0, 200000);
        legs[0].x = 28 * S, legs[0].z = Z0, legs[0].altitude = 200000;
        legs[1].x = 32 * S, legs[1].z = Z0, legs[1].altitude = 200000;
        legs[0].next = &legs[1];
        legs[1].prev = &legs[0];
        patrol->first_waypoint = patrol->previous_waypoint = &legs[0];
        patrol->current_waypoint = &legs[1];
        patrol_task.type = TASK_COMBAT_AIR_PATROL;
        patrol_task.side = SIDE_ALLIED;
        patrol_task.first_drone = patrol;
        task_list = &patrol_task;
    }

    void TearDown() override
    {
        task_list = saved_tasks;
        weapon_info[WEAPON] = saved_weapon;
        WarTest::TearDown();
    }

    static void place(drone *d, int32_t x, int32_t z, int32_t altitude)
    {
        d->position.x = x;
        d->position.z = z;
        d->position.altitude = altitude;
        d->object.position = &d->position;
        d->object.owner_kind = OWNER_DRONE;
        d->object.owner = d;
        d->own_target.kind = TARGET_MOBILE;
        d->own_target.object = &d->object;
    }

    // An enemy aircraft filed in its sector's record as the mobile-object
    // grid would (past 8 it only counts).
    target_record *intruder(int32_t x, int32_t z, int32_t altitude)
    {
        drone *d = &aircraft.emplace_back();
        place(d, x, z, altitude);
        war_sector_data *r = war_sector_data_side(SIDE_ENEMY, x >> 22, z >> 22);
        if (r->air_count < WAR_SECTOR_TARGETS)
            r->air[r->air_count] = &d->own_target;
        r->air_count++;
        return &d->own_target;
    }

    static drone *aircraft_of(target_record *t)
    {
        return static_cast<drone *>(static_cast<obj_instance *>(t->object)->owner);
    }

    static std::vector<target_record *> allied_list()
    {
        return {cap_lists[0].entries, cap_lists[0].entries + cap_lists[0].count};
    }
};

TEST_F(CapTest, TheFortyFirstIntruderIsNotListedNorTheNinthOfASector)
{
    std::vector<target_record *> want;
    for (int32_t sx = 26; sx < 32; sx++)
        for (int32_t i = 0; i < 9; i++) {
            target_record *t = intruder(sx * S + 1000 * i, Z0, 200000);
            if (i < 8 && want.size() < CAP_MAX_CANDIDATES)
                want.push_back(t); // sectors x-major, each sector's first 8
        }
    cap_initialise();
    EXPECT_EQ(allied_list(), want);
    EXPECT_EQ(cap_lists[1].count, 0);
}

struct listing_case {
    const char *name;
    int32_t altitude;
    std::function<void()> world; // what changes before the collection
    bool listed;
};

TEST_F(CapTest, OnlyIntrudersAboveTheFloorOverOwnGroundWithALiveRadarAreListed)
{
    const listing_case cases[] = {
        {"above the floor", FLOOR + 1, [] {}, true},
        {"at the floor", FLOOR, [] {}, false},
        {"far under the floor", 1000, [] {}, false},
        {"over enemy ground", FLOOR + 1, [] { gameplay_set_side(2, X0, Z0); }, false},
        {"over neutral ground", FLOOR + 1, [] { gameplay_set_side(0, X0, Z0); }, false},
        {"radar destroyed", FLOOR + 1, [this] { radar.flags |= TARGET_BIT_DESTROYED; }, false},
    };
    for (const listing_case &c : cases) {
        SCOPED_TRACE(c.name);
        radar.flags = 0;
        gameplay_set_side(1, X0, Z0);
        war_world.records[SIDE_ENEMY].clear();
        target_record *t = intruder(X0 + 5000, Z0, c.altitude);
        c.world();
        cap_collect();
        EXPECT_EQ(allied_list(), c.listed ? std::vector<target_record *>{t} : std::vector<target_record *>{});
    }
}

TEST_F(CapTest, AnIntruderUnderEveryCoveringFloorIsNeverListed)
{
    // A second, smaller radar (floor 12800) whose rings reach the cells
    // around it at the terrain: there the lower floor holds.
    gndobj_entry small{};
    small.shape = 77;
    threat_build(30, 20, target_new_ground_object(&small, 91 * CELL + CELL / 2, 61 * CELL + CELL / 2, 0));
    const int32_t x = 91 * CELL + CELL / 2, z = 61 * CELL + CELL / 2;
    ASSERT_EQ(threat_allied_at(x, z), 12800);
    target_record *low = intruder(x, z, 12000);        // under both floors
    target_record *between = intruder(x, z, 50000);    // above the small one's
    target_record *elsewhere = intruder(X0 - 9 * CELL, Z0, 50000); // the big radar's cells only
    cap_collect();
    EXPECT_EQ(allied_list(), std::vector<target_record *>{between});
    EXPECT_EQ(threat_allied_at(X0 - 9 * CELL, Z0), FLOOR) << "the small radar does not reach there";
    (void)low;
    (void)elsewhere;
}

TEST_F(CapTest, ThePatrolIsHandedTheNearestOnItsPathByTheApproximateDistance)
{
    // By plain distance a (250000) is nearer than b (256125); by the
    // approximate 3D distance b (240000) is. c is nearest on the ground
    // but 400000 above.
    target_record *c = intruder(X0, Z0 + 100000, 600000);
    target_record *a = intruder(X0 + 250000, Z0, 200000);
    target_record *b = intruder(X0 + 200000, Z0 + 160000, 200000);
    cap_initialise();
    ASSERT_EQ(allied_list(), (std::vector<target_record *>{c, a, b}));
    EXPECT_EQ(cap_get_candidate(patrol, &cap_sides[0], &cap_lists[0]), b);
    EXPECT_EQ(cap_sides[0].candidate[0], b);

    // The first of two at one distance; one far off the leg is passed over
    // even when the drone itself strays next to it.
    war_world.records[SIDE_ENEMY].clear();
    intruder(X0 + 100000, Z0, 200000);
    target_record *first = intruder(X0 - 100000, Z0, 200000); // listed first: sector x 29
    cap_collect();
    ASSERT_EQ(cap_lists[0].entries[0], first);
    EXPECT_EQ(cap_get_candidate(patrol, &cap_sides[0], &cap_lists[0]), first);
    target_record *off_leg = intruder(X0, Z0 + 5 * S, 200000);
    cap_collect();
    place(patrol, X0, Z0 + 5 * S - 1000, 200000);
    EXPECT_EQ(cap_get_candidate(patrol, &cap_sides[0], &cap_lists[0]), first);
    EXPECT_EQ(cap_lists[0].entries[2], off_leg);
    EXPECT_GT(atarget_path_distance(patrol, off_leg), 2 * patrol->attention_range);

    // No speed, or no leg: no candidate, and the slot forgets it.
    place(patrol, X0, Z0, 200000);
    patrol->speed = 0;
    EXPECT_EQ(cap_get_candidate(patrol, &cap_sides[0], &cap_lists[0]), nullptr);
    EXPECT_EQ(cap_sides[0].candidate[0], nullptr);
    patrol->speed = 3000;
    patrol->previous_waypoint = nullptr;
    EXPECT_EQ(cap_get_candidate(patrol, &cap_sides[0], &cap_lists[0]), nullptr);
}

TEST_F(CapTest, ContactIsLostUnderTheFloorAndRegainedAboveIt)
{
    target_record *t = intruder(X0 + 200000, Z0, 200000);
    cap_initialise();
    cap_get_target(patrol);
    ASSERT_EQ(patrol->target, t);
    EXPECT_EQ(patrol->flags & (DRONE_FLAG_ENGAGING | DRONE_FLAG_PATROL_TARGET),
              (uint32_t)(DRONE_FLAG_ENGAGING | DRONE_FLAG_PATROL_TARGET));
    EXPECT_EQ(patrol->busy_until, 5000 + (200000 / 3000) * 1000) << "the division comes first";

    // Under the floor but within R: still followed.
    drone *enemy = aircraft_of(t);
    place(patrol, X0, Z0, 110000);
    place(enemy, X0 + 10000, Z0, 100000);
    cap_get_target(patrol);
    EXPECT_EQ(patrol->target, t);

    // Under the floor and past R: a point where it was.
    place(enemy, X0 + 200000, Z0, 100000);
    cap_get_target(patrol);
    ASSERT_NE(patrol->target, t);
    target_record *point = patrol->target;
    EXPECT_EQ(point->kind, TARGET_POINT);
    EXPECT_EQ(point->position[0], X0 + 200000);
    EXPECT_EQ(point->position[2], 100000);
    EXPECT_EQ(targets_in_use, 1);

    // Still hidden at the next collection: the patrol flies on to the point.
    game_time += 2001;
    cap_get_target(patrol);
    EXPECT_EQ(patrol->target, point);
    EXPECT_EQ(cap_lists[0].count, 0);

    // Back above the floor: the point is given back, the aircraft taken.
    place(enemy, X0 + 200000, Z0, 150000);
    game_time += 2001;
    cap_get_target(patrol);
    EXPECT_EQ(patrol->target, t);
    EXPECT_EQ(targets_in_use, 0);

    // Lost again; at the point with nothing listed the patrol gives up.
    place(enemy, X0 + 200000, Z0, 100000);
    cap_get_target(patrol);
    ASSERT_EQ(patrol->target->kind, TARGET_POINT);
    game_time += 2001;
    place(patrol, X0 + 190000, Z0, 100000);
    cap_get_target(patrol);
    EXPECT_EQ(patrol->target, nullptr);
    EXPECT_EQ(patrol->flags & (DRONE_FLAG_ENGAGING | DRONE_FLAG_PATROL_TARGET), 0u);
    EXPECT_EQ(targets_in_use, 0);
}

TEST_F(CapTest, AnUnlistedCandidateNearTheLostPointIsTakenOnlyWhileItsRadarLives)
{
    // At the point, a candidate listed earlier that has since dropped under
    // the floor is taken when within R and its radar alive.
    target_record *t = intruder(X0 + 200000, Z0, 200000);
    cap_initialise();
    cap_get_target(patrol);
    drone *enemy = aircraft_of(t);
    place(enemy, X0 + 200000, Z0, 100000);
    cap_get_target(patrol);
    ASSERT_EQ(patrol->target->kind, TARGET_POINT);
    place(patrol, X0 + 190000, Z0, 100000);
    cap_get_target(patrol);
    EXPECT_EQ(patrol->target, t);
    EXPECT_EQ(targets_in_use, 0);
}

TEST_F(CapTest, ADestroyedOwnRadarLosesContactAndThePatrolGivesUp)
{
    target_record *t = intruder(X0 + 10000, Z0, 200000);
    cap_initialise();
    cap_get_target(patrol);
    ASSERT_EQ(patrol->target, t);
    cap_get_target(patrol);
    EXPECT_EQ(patrol->target, t) << "seen, near: followed";

    radar.flags |= TARGET_BIT_DESTROYED;
    cap_get_target(patrol);
    ASSERT_NE(patrol->target, nullptr);
    EXPECT_EQ(patrol->target->kind, TARGET_POINT) << "above the floor and within R, yet lost";
    EXPECT_EQ(targets_in_use, 1);

    // The next collection lists nothing under a dead radar: at the point
    // the patrol gives up.
    game_time += 2001;
    cap_get_target(patrol);
    EXPECT_EQ(cap_lists[0].count, 0);
    EXPECT_EQ(patrol->target, nullptr);
    EXPECT_EQ(targets_in_use, 0);
}

struct fatal_case {
    const char *name;
    std::function<void(task &, drone *)> set_up;
    const char *text;
};

TEST_F(CapTest, SetUpFaultsAreFatal)
{
    const fatal_case cases[] = {
        {"two allied tasks", [](task &t, drone *) { t.next = new task(t); }, "More than one allied CAP task present"},
        {"two enemy tasks",
         [](task &t, drone *) {
             t.side = SIDE_ENEMY;
             t.next = new task(t);
         },
         "More than one enemy CAP task present"},
        {"a neutral task", [](task &t, drone *) { t.side = SIDE_NEUTRAL; }, "Combat Air Patrol not on either side"},
        {"21 enemy drones",
         [](task &t, drone *d) {
             t.side = SIDE_ENEMY;
             for (int32_t i = 0; i < 20; i++) {
                 drone *more = new drone();
                 d->next = more;
                 d = more;
             }
         },
         "Too many drones in enemy CAP task, limit 20"},
    };
    for (const fatal_case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                debug_init();
                c.set_up(patrol_task, patrol);
                cap_initialise();
            },
            ExitedWithCode(10), c.text);
    }
    EXPECT_EXIT(
        {
            debug_init();
            patrol->patrol_slot = CAP_NO_SLOT;
            cap_get_target(patrol);
        },
        ExitedWithCode(10), "Non-CAP drone trying to get target from CAP system");
}

TEST_F(CapTest, TwentyDronesTakeSlotsInOrder)
{
    std::vector<drone *> members{patrol};
    for (int32_t i = 1; i < CAP_MAX_DRONES; i++) {
        drone *d = &aircraft.emplace_back();
        members.back()->next = d;
        members.push_back(d);
    }
    cap_initialise();
    EXPECT_EQ(cap_sides[0].count, CAP_MAX_DRONES);
    EXPECT_EQ(cap_sides[1].count, 0);
    for (int32_t i = 0; i < CAP_MAX_DRONES; i++)
        EXPECT_EQ(members[i]->patrol_slot, i);
}

} // namespace
