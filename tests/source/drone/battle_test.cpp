// Battle cells: the set-up's checks of the mission, the groups' strength,
// the fall-back and advance of each cell, and the drones' target turns.
#include <gtest/gtest.h>

#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "source/drone/battle.h"
#include "source/drone/dweapon.h"
#include "source/drone/objtype.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/warmodel/battle.h"

using testing::ExitedWithCode;

// The drones' own target records and their shots, standing in for the drone
// weapons.
// Other tests see the program's own routines.
std::vector<drone *> battle_shots;
bool battle_stand_ins = false;
extern "C" target_record *__real__Z19drone_target_recordP5drone(drone *d);
extern "C" void __real__Z10drone_fireP5drone(drone *d);
extern "C" target_record *__wrap__Z19drone_target_recordP5drone(drone *d)
{
    return battle_stand_ins ? &d->own_target : __real__Z19drone_target_recordP5drone(d);
}
extern "C" void __wrap__Z10drone_fireP5drone(drone *d)
{
    if (!battle_stand_ins) {
        __real__Z10drone_fireP5drone(d);
        return;
    }
    battle_shots.push_back(d);
}

namespace {

constexpr int32_t BASE = 40 << 22;

class BattleTest : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        battle_stand_ins = true;
        battle_shots.clear();
        game_time = 1000;
        frame_count = 0;
    }

    void TearDown() override
    {
        battle_stand_ins = false;
        DroneTest::TearDown();
    }

    // A task of the side in a cell, with leads each on a path of the given
    // waypoint types (4 = target) along z, starting at the middle one.
    task *battle_task(int32_t side, int32_t cell, int32_t leads, std::vector<int32_t> types = {2, 4, 2})
    {
        task *t = task_with(TASK_TANK_FORMATION, side, leads);
        task_set_battle_cell(t, cell);
        int32_t row = 0;
        for (drone *d = t->first_drone; d != nullptr; d = d->next, row++) {
            for (size_t i = 0; i < types.size(); i++) {
                waypoint *w = waypoint_append(d);
                w->type = types[i];
                w->x = BASE + row * 2560 + side * 100000;
                w->z = BASE + (int32_t)i * 256000;
                w->speed = 5000;
            }
            d->current_waypoint = d->first_waypoint != nullptr && d->first_waypoint->next != nullptr
                                      ? d->first_waypoint->next
                                      : d->first_waypoint;
            d->drone_class = DRONE_CLASS_TANK;
            d->flags &= ~(uint32_t)(DRONE_FLAG_REACTING | DRONE_FLAG_ADVANCING);
            if (d->current_waypoint != nullptr)
                drone_set_position(d, d->current_waypoint->x, d->current_waypoint->z, 0);
        }
        return t;
    }

    static int32_t index_of(const drone *d)
    {
        int32_t i = 0;
        for (const waypoint *w = d->first_waypoint; w != nullptr; w = w->next, i++)
            if (w == d->current_waypoint)
                return i;
        return -1;
    }

    static void destroy(task *t, int32_t n)
    {
        for (drone *d = t->first_drone; d != nullptr && n > 0; d = d->next, n--) {
            d->destroyed = 1;
            t->live_count--;
        }
    }
};

struct setup_case {
    const char *name;
    int32_t allied_cell, enemy_cell; // 0: no task
    std::vector<int32_t> types;      // of the allied drones' paths
    int32_t allied_leads;
    int32_t second_allied_cell;      // another allied task (0 none)
    int32_t neutral_cell;            // a task of side 0 (0 none)
    const char *message;
};

class BattleSetup : public BattleTest, public testing::WithParamInterface<setup_case> {};

TEST_P(BattleSetup, MissionFaultsAreFatal)
{
    const setup_case &c = GetParam();
    EXPECT_EXIT(
        {
            debug_init();
            if (c.allied_cell != 0)
                battle_task(SIDE_ALLIED, c.allied_cell, c.allied_leads, c.types);
            if (c.enemy_cell != 0)
                battle_task(SIDE_ENEMY, c.enemy_cell, 1);
            if (c.second_allied_cell != 0)
                battle_task(SIDE_ALLIED, c.second_allied_cell, 1);
            if (c.neutral_cell != 0)
                battle_task(SIDE_NEUTRAL, c.neutral_cell, 1);
            battle_cells_init();
        },
        ExitedWithCode(10), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BattleSetup,
    testing::Values(
        setup_case{"no waypoints", 1, 1, {}, 1, 0, 0, "Battle Task:0: Drone .*\\(0\\) has no waypoints"},
        setup_case{"one waypoint", 1, 1, {4}, 1, 0, 0, "Battle Task:0: Drone .*\\(0\\) has only ONE waypoint, must have 3 "
                                                       "\\(three, III, 0x03, 003, 011b\\)"},
        setup_case{"two waypoints", 1, 1, {2, 4}, 1, 0, 0, "has only TWO waypoints, must have 3"},
        setup_case{"no target waypoint", 1, 1, {2, 2, 2}, 1, 0, 0,
                   "Battle Task:0: Drone .*\\(0\\) does not have any TARGET waypoints for the battle to take place at"},
        setup_case{"no drones", 1, 1, {2, 4, 2}, 0, 0, 0, "Battle Task:0: Task has no drones"},
        setup_case{"two allied tasks", 1, 1, {2, 4, 2}, 1, 1, 0,
                   "Battle Task:2: Battle cell already has a task for this side"},
        setup_case{"allied alone", 2, 0, {2, 4, 2}, 1, 0, 0, "Battle cell has allied but no enemy task"},
        setup_case{"enemy alone", 0, 3, {2, 4, 2}, 1, 0, 0, "Battle cell has enemy but no allied task"},
        setup_case{"neutral task", 1, 1, {2, 4, 2}, 1, 0, 1, "Battle Cell has no side"},
        setup_case{"cell five", 5, 1, {2, 4, 2}, 1, 0, 0, "Battle cell 5 does not exist"}),
    case_name());

TEST_F(BattleTest, TheGroupsSwapTheirBattlePoints)
{
    task *a = battle_task(SIDE_ALLIED, 2, 2, {4, 2, 4, 2});
    task *b = battle_task(SIDE_ENEMY, 2, 1);
    battle_cells_init();
    const battle_cell &c = battle_cells[2];
    EXPECT_EQ(c.active, 1);
    EXPECT_EQ(c.a.task_of, a);
    EXPECT_EQ(c.b.task_of, b);
    EXPECT_EQ(c.a.initial_count, 2);
    // The allied group's last target waypoint (of its last drone) is the
    // enemy group's point, and the other way round.
    const waypoint *allied_point = a->first_drone->next->first_waypoint->next->next;
    EXPECT_EQ(c.b.point_x, allied_point->x);
    EXPECT_EQ(c.b.point_z, allied_point->z);
    EXPECT_EQ(c.a.point_z, b->first_drone->first_waypoint->next->z);
    EXPECT_EQ(c.a.other, &c.b);
    EXPECT_EQ(battle_cells[1].active, 0);
}

TEST_F(BattleTest, StrengthFourIsBeatenFiveIsNot)
{
    battle_group g{};
    task *t = battle_task(SIDE_ALLIED, 1, 4);
    g.initial_count = 16;
    t->live_count = 4;
    EXPECT_EQ(battle_group_strength(t, &g), 4);
    t->live_count = 5;
    EXPECT_EQ(battle_group_strength(t, &g), 5);
    g.initial_count = 0; // every drone gone before the battle began
    EXPECT_EQ(battle_group_strength(t, &g), 0);
    t->first_drone->flags |= DRONE_FLAG_ADVANCING;
    EXPECT_EQ(battle_group_strength(t, &g), BATTLE_MOVING);
    t->first_drone->drone_class = DRONE_CLASS_STATIC;
    EXPECT_EQ(battle_group_strength(t, &g), 0);
}

TEST_F(BattleTest, BeatenGroupsFallBackAndTheirWinnersAdvance)
{
    // Cell 1: allied beaten (1 of 4 alive), enemy whole.
    task *a1 = battle_task(SIDE_ALLIED, 1, 4);
    task *b1 = battle_task(SIDE_ENEMY, 1, 1);
    // Cell 2: enemy beaten, allied whole: the second cell is not held back
    // by the first.
    task *a2 = battle_task(SIDE_ALLIED, 2, 1);
    task *b2 = battle_task(SIDE_ENEMY, 2, 4);
    // Cell 3: both beaten.
    task *a3 = battle_task(SIDE_ALLIED, 3, 4);
    task *b3 = battle_task(SIDE_ENEMY, 3, 4);
    battle_cells_init();
    destroy(a1, 3);
    destroy(b2, 3);
    destroy(a3, 3);
    destroy(b3, 3);
    battle_cells_update();
    EXPECT_EQ(index_of(a1->first_drone->next->next->next), 0);
    EXPECT_NE(a1->first_drone->next->next->next->flags & DRONE_FLAG_REACTING, 0u);
    EXPECT_EQ(index_of(b1->first_drone), 2);
    EXPECT_NE(b1->first_drone->flags & DRONE_FLAG_ADVANCING, 0u);
    EXPECT_EQ(index_of(a2->first_drone), 2);
    EXPECT_EQ(index_of(b2->first_drone->next->next->next), 0);
    EXPECT_EQ(index_of(a3->first_drone->next->next->next), 0);
    EXPECT_EQ(index_of(b3->first_drone->next->next->next), 0);
    // The advancing and falling-back groups are on the move: their cells
    // wait.
    battle_cells_update();
    EXPECT_EQ(index_of(b1->first_drone), 2);
    // At its first waypoint a group told to fall back stays and is re-aimed.
    drone *last = a3->first_drone->next->next->next;
    last->flags &= ~(uint32_t)DRONE_FLAG_REACTING;
    a3->first_drone->flags &= ~(uint32_t)DRONE_FLAG_REACTING;
    b3->first_drone->flags &= ~(uint32_t)DRONE_FLAG_REACTING;
    drone_set_position(last, last->first_waypoint->x + 1000, last->first_waypoint->z + 256000, 0);
    battle_cells_update();
    EXPECT_EQ(index_of(last), 0);
    EXPECT_EQ(last->speed, 5000);
    EXPECT_NEAR(last->waypoint_distance, 256002, 2);
    EXPECT_NEAR((double)(uint32_t)last->heading, (double)0x80000000u, (double)0x01000000); // facing south
}

TEST_F(BattleTest, EachDroneLooksOnItsOwnFrameAndFires)
{
    task *a = battle_task(SIDE_ALLIED, 1, 1);
    task *b = battle_task(SIDE_ENEMY, 1, 1);
    battle_cells_init();
    drone *shooter = a->first_drone;
    shooter->flags |= DRONE_FLAG_ARMED;
    (void)b;
    // -1 % 4 is -1 in C: a drone numbered -1 never matches frame 3.
    shooter->number = -1;
    frame_count = 3;
    battle_drone_target(shooter);
    EXPECT_EQ(shooter->target, nullptr);
    shooter->number = 3;
    objtype_set_weapons(drone_get_object_type(shooter), 0, 0, 0, 0, 0);
    battle_drone_target(shooter);
    EXPECT_EQ(shooter->target, nullptr) << "no weapon in the battle slot: no target";
    objtype_set_weapons(drone_get_object_type(shooter), 0, 7, 0, 0, 0);
    shooter->flags &= ~(uint32_t)DRONE_FLAG_ARMED;
    battle_drone_target(shooter);
    EXPECT_EQ(shooter->target, nullptr) << "an unarmed drone never aims";
    shooter->flags |= DRONE_FLAG_ARMED;
    battle_drone_target(shooter);
    ASSERT_NE(shooter->target, nullptr);
    EXPECT_EQ(shooter->target, &b->first_drone->own_target);
    EXPECT_NEAR((double)(uint32_t)shooter->heading, (double)0x40000000u, (double)0x01000000) << "faces east";
    // The group fires: the shooter with a target, the enemy without one.
    battle_shots.clear();
    frame_count = 1;
    battle_group_fire(a);
    battle_group_fire(b);
    EXPECT_EQ(battle_shots, std::vector<drone *>{shooter});
    // Retargeting drops the targets.
    battle_group_release_targets(a);
    EXPECT_EQ(shooter->target, nullptr);
}

} // namespace
