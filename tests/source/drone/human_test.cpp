// Soldier groups: the states on the sample figures, the group walk, the
// death animations in turn and the figure posed once a frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "soldier_fixture.h"
#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/formation.h"
#include "source/drone/human.h"
#include "source/drone/human_p.h"
#include "source/drone/manmanip.h"
#include "source/drone/movement.h"
#include "source/drone/notify.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"
#include "source/drone/waypoint.h"
#include "source/models/models.h"
#include "source/drone/skill.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"
#include "support/tempdir.h"

namespace {

// The mobile grid as the soldiers leave and enter it (where they enter).
struct grid_entry {
    // The object handed to the grid and the x and z it had at that moment, copied so that later
    // movement of the soldier does not change what was recorded.
    const obj_instance *object;
    int32_t x, z;
};
// Every object passed to the grid's remove hook since the last record_grid call, in call order; it
// is global and lives across tests, so each test that reads it calls record_grid first.
std::vector<const obj_instance *> grid_removed;
std::vector<grid_entry> grid_inserted;

// Empties both lists and replaces the world's remove and insert hooks with recorders that hand the
// instance back unchanged, so the code under test keeps working while the test sees who left and
// entered the grid and where.
void record_grid()
{
    grid_removed.clear();
    grid_inserted.clear();
    drone_world.mobobj_remove = [](obj_instance *i) {
        grid_removed.push_back(i);
        return i;
    };
    drone_world.mobobj_insert = [](obj_instance *i) {
        grid_inserted.push_back({i, i->position->x, i->position->z});
        return i;
    };
}

// Each case is an object type, whether its figure carries a weapon and whether the weapon holder
// has a shape under it: 640 carries nothing, 916 and 987 carry one that is not shown, 917 and 988
// carry a shown one.
TEST_F(Soldiers, TheFigureKeepsElevenJointsAndTheWeaponByType)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    const struct {
        int32_t type;
        bool carries, shown;
    } cases[] = {{640, false, false}, {917, true, true}, {916, true, false}, {987, true, false}, {988, true, true}};
    for (const auto &c : cases) {
        drone *d = soldier(t, c.type);
        // Without a soldier state there are no joints to check, so the case stops here.
        ASSERT_NE(d->soldier, nullptr) << c.type;
        for (int32_t j = 0; j < HUMAN_JOINTS; j++)
            EXPECT_NE(d->soldier->joints[j], nullptr) << c.type << " joint " << j + 1;
        EXPECT_EQ((d->soldier->flags & HUMAN_HAS_WEAPON) != 0, c.carries) << c.type;
        if (c.carries) {
            // The holder is only read for types that carry a weapon.
            EXPECT_EQ(d->soldier->weapon_holder->children[0] != nullptr, c.shown) << c.type;
        }
        // A soldier made on its own is the leader of its own group.
        EXPECT_EQ(d->soldier->leader, d);
        // Setting the type again makes one state, not two (the leak checker
        // sees the first).
        drone_set_object_type(d, c.type);
    }
    // Type 852 also gets a soldier state, and its first joint is the local node of the object's
    // first child.
    drone *gun = soldier(t, 852);
    ASSERT_NE(gun->soldier, nullptr);
    EXPECT_EQ(gun->soldier->joints[0], gun->object.children[0]->local);
}

// Ten kills in a row walk the eight death animations in turn and then wrap: the ninth soldier (k
// 8) gets the first animation again and the tenth the second, so the turn is kept across drones,
// not per drone.
TEST_F(Soldiers, EightDeathsInTurnThenAgain)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    for (int32_t k = 0; k < 10; k++) {
        drone *d = soldier(t, 916);
        // Taken before the kill so the second human_kill below can show the task's live count
        // drops by exactly one.
        int32_t live = t->live_count;
        human_kill(d);
        EXPECT_EQ(d->soldier->anim, HUMAN_ANIM_DEATH_FIRST + k % 8);
        EXPECT_EQ(d->soldier->action, ACTION_DEAD);
        EXPECT_EQ(d->soldier->body, BODY_DYING);
        EXPECT_EQ(t->live_count, live - 1);
        human_kill(d); // once only
        EXPECT_EQ(t->live_count, live - 1);
    }
}

// The group walk starts at the leader and visits each member once, so for formation 90 the count
// is the formation's rows less the leader itself.
TEST_F(Soldiers, GroupsWalkFromTheLeaderThroughItsMembers)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *lead = task_add_drone(t);
    drone_set_formation(lead, 90); // four soldiers
    ASSERT_EQ(lead->drone_class, DRONE_CLASS_SOLDIER);
    int32_t n = 0;
    for (drone *m = human_group_next(lead); m != nullptr; m = human_group_next(m)) {
        EXPECT_EQ(m->soldier->leader, lead);
        n++;
    }
    EXPECT_EQ(n, formation_table[90]->count - 1);
    // A second group's leader is not a member of the first.
    drone *other = soldier(t, 916);
    (void)other;
    // The last member is found through the plain member list, independent of human_group_next.
    drone *last = lead->first_member;
    while (last->next != nullptr)
        last = last->next;
    // The walk ends at the group's last member and does not run on into the other group's leader
    // made above.
    EXPECT_EQ(human_group_next(last), nullptr);
}

TEST_F(Soldiers, AFigureDrawnTwiceInAFrameIsPosedOnce)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = soldier(t, 916);
    d->soldier->anim = manmanip_find("walk");
    d->soldier->clock = 250;
    // With frame_dt at 0.05 the clock moves 50 a frame, here from 250 to 300.
    frame_dt = 0.05;
    manmanip_step_time(d);
    EXPECT_EQ(d->soldier->clock, 300);
    // Drawing poses the joints from the animation at the current clock.
    human_draw_hook(&d->object, 0);
    matrix3 posed = d->soldier->joints[1]->matrix;
    human_pose p{};
    // The expected joint is built independently: the pose is interpolated at 300 and joint 1 is
    // turned by the pose's angles in y then x order, with the second angle negated as an unsigned
    // value.
    manmanip_interpolate(&human_anims[d->soldier->anim], 300, &p);
    matrix3 want;
    matrix_from_angles_yx(0u - p.second[2], p.first[2], &want);
    // Compared byte for byte, so the draw hook must build exactly the same matrix.
    EXPECT_EQ(std::memcmp(&posed, &want, sizeof want), 0);
    // Drawn again in the same frame: the joint is left as it is.
    matrix_identity(&d->soldier->joints[1]->matrix);
    human_draw_hook(&d->object, 0);
    matrix3 identity;
    matrix_identity(&identity);
    EXPECT_EQ(std::memcmp(&d->soldier->joints[1]->matrix, &identity, sizeof identity), 0);
    // A stride of nothing advances nothing.
    int32_t stride = human_anims[d->soldier->anim].stride;
    human_anims[d->soldier->anim].stride = 0;
    // Moving at 2592 with a stride of zero leaves the clock at 300; with the stride restored the
    // same speed moves it on.
    d->speed = 2592;
    manmanip_step_distance(d);
    EXPECT_EQ(d->soldier->clock, 300);
    human_anims[d->soldier->anim].stride = stride;
    manmanip_step_distance(d);
    EXPECT_GT(d->soldier->clock, 300);
}
using ::testing::ExitedWithCode;

// Counts calls to the objective hook; the fixture resets it before each test.
int32_t objective_calls;

// Soldier tests that run the brain and walk code: the grid hooks move and insert objects directly,
// the objective hook counts calls, the global ride counters start at zero and time starts at
// 100000 with 50 ms frames.
class SoldierStates : public Soldiers {
protected:
    void SetUp() override
    {
        Soldiers::SetUp();
        // Walking only changes position through this hook, so it applies the deltas straight to
        // the instance's position.
        drone_world.mobobj_move_by = [](obj_instance *i, int32_t dx, int32_t dz, int32_t da) {
            i->position->x += dx;
            i->position->z += dz;
            i->position->altitude += da;
        };
        drone_world.mobobj_insert = [](obj_instance *i) { return i; };
        human_objective_check = [](int32_t) { objective_calls++; };
        objective_calls = 0;
        // These counters are globals, so counts from an earlier test would otherwise leak into the
        // drop-off checks.
        humans_picked_up = humans_dropped_off = human_riders = 0;
        game_time = 100000;
        frame_dt = 0.05;
    }
    void TearDown() override
    {
        // The drop-off test points user_drone at one of its drones; it is cleared before the base
        // teardown so no later test sees that drone as the player.
        user_drone = nullptr;
        Soldiers::TearDown();
    }
    // A soldier with HUMAN_STARTED already set, so brain updates act on its current state
    // directly.
    drone *started(task *t, int32_t type)
    {
        drone *d = soldier(t, type);
        d->soldier->flags |= HUMAN_STARTED;
        return d;
    }
};

// Each action or body state the brain has no handling for ends the program with code 10 and its
// message: REGROUP and NO_MORE are named but uncoded, 11 and -1 are past the action table, and
// body 14 and -1 past the body table.
TEST_F(SoldierStates, StatesOutsideTheTablesAreFatal)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    const struct {
        int32_t action, body;
        const char *text;
    } cases[] = {{ACTION_REGROUP, 0, "ACTION_REGROUP - uncoded action state"},
                 {ACTION_NO_MORE, 0, "ACTION_NO_MORE - uncoded action state"},
                 {11, 0, "Unknown action state"},
                 {-1, 0, "Unknown action state"},
                 {ACTION_DEAD, 14, "Unknown human state!"},
                 {ACTION_DEAD, -1, "Unknown human state!"}};
    for (const auto &c : cases) {
        drone *d = started(t, 917);
        d->soldier->action = c.action;
        d->soldier->body = c.body;
        EXPECT_EXIT(brain_update(d), ExitedWithCode(10), std::string("FATAL \\*\\*\\* ") + c.text) << c.action;
    }
    // Asking a gun's shape for the standing body animation is fatal as well.
    drone *gun = soldier(t, 852);
    EXPECT_EXIT(body_anim(gun->object.shape, BODY_PICK_STAND), ExitedWithCode(10), "FATAL \\*\\*\\* Unknown ");
}

// Waypoint types 1 and 15 leave the group idle, 12 holds it and 14 keeps it with HUMAN_STAY set;
// each case sets the leader's next decision to the current time plus the waypoint's 500 hold.
TEST_F(SoldierStates, TheLeaderAtItsWaypointOrdersByType)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *lead = task_add_drone(t);
    drone_set_formation(lead, 90);
    waypoint *wp = waypoint_append(lead);
    wp->hold_time = 500;
    lead->current_waypoint = wp;
    const struct {
        int32_t type, action;
        bool stay;
    } cases[] = {{1, ACTION_IDLE, false}, {15, ACTION_IDLE, false}, {12, ACTION_HOLD, false}, {14, ACTION_STAY, true}};
    for (const auto &c : cases) {
        wp->type = c.type;
        human_leader_at_waypoint(lead);
        EXPECT_EQ(lead->soldier->next_decision, game_time + 500);
        // The order reaches the leader and every member through the group walk.
        for (drone *m = lead; m != nullptr; m = human_group_next(m)) {
            EXPECT_EQ(m->soldier->action, c.action) << c.type;
            EXPECT_EQ((m->soldier->flags & HUMAN_STAY) != 0, c.stay) << c.type;
        }
    }
    wp->type = 3;
    EXPECT_EXIT(human_leader_at_waypoint(lead), ExitedWithCode(10),
                "FATAL \\*\\*\\* Leader reached NON-HUMAN waypoint! \\(3\\)");
    // A leader without a route stands.
    drone *alone = started(t, 917);
    // With no waypoints the leader gets no current waypoint and is left idle.
    human_leader_next_waypoint(alone);
    EXPECT_EQ(alone->current_waypoint, nullptr);
    EXPECT_EQ(alone->soldier->action, ACTION_IDLE);
}

// Target straight ahead at the given distance, wanted speed 5184: at 1000 and 600 the walker slows
// from 2592 to 562 and 432, while at 10000 it speeds up by 65 in one step.
TEST_F(SoldierStates, WalkingSlowsOnTheTargetAndTurnsFortyFiveDegreesASecond)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    const struct {
        int32_t distance, speed, want;
    } cases[] = {{1000, 2592, 562}, {600, 2592, 432}, {10000, 2592, 2592 + 65}};
    for (const auto &c : cases) {
        drone *d = started(t, 917);
        d->soldier->move_target[0] = 0;
        d->soldier->move_target[1] = c.distance;
        d->soldier->move_speed = 5184;
        d->soldier->move_mode = MOVE_TAKE_POSITION;
        d->speed = c.speed;
        body_walk_step(d);
        EXPECT_EQ(d->speed, c.want) << c.distance;
    }
    // A quarter turn takes two seconds of steps.
    drone *d = started(t, 917);
    d->soldier->move_target[0] = 100000000;
    d->soldier->move_mode = MOVE_TAKE_POSITION;
    int32_t steps = 0;
    while (d->heading != 0x40000000 && steps < 100) {
        body_walk_step(d);
        steps++;
    }
    EXPECT_GE(steps, 38);
    EXPECT_LE(steps, 41);
}

// 2000 updates ten ticks apart cover 20000 ticks; a wave start is a body going from none to
// playing, and every two starts must be at least 800 ticks apart and no closer than one whole
// wave.
TEST_F(SoldierStates, WavesComeEightHundredTicksApartAfterTheLastEnds)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = started(t, 917);
    d->soldier->action = ACTION_WAVE;
    d->soldier->slot = 0;
    d->soldier->idle_timer = game_time;
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < 2000; i++) {
        int32_t body = d->soldier->body;
        brain_update(d);
        if (body == BODY_NONE && d->soldier->body == BODY_PLAYING)
            starts.push_back(game_time);
        game_time += 10;
    }
    ASSERT_GE(starts.size(), 2u);
    // The wave's duration in game ticks (200 a second).
    int32_t wave = human_anims[manmanip_find("r_wave")].duration / 5;
    for (size_t i = 1; i < starts.size(); i++)
        EXPECT_GE(starts[i] - starts[i - 1], std::max(800, wave));
}

// An engage order first sends every member walking to its place at 5184 with HUMAN_IN_POSITION
// cleared; the leader's place lies 12800 beyond the waypoint, and after one update everyone is
// still walking.
TEST_F(SoldierStates, TheEngagingGroupWalksToItsPlacesFirst)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *lead = task_add_drone(t);
    drone_set_formation(lead, 90);
    waypoint *wp = waypoint_append(lead);
    wp->x = 0;
    wp->z = 200000;
    lead->current_waypoint = wp;
    for (drone *m = lead; m != nullptr; m = human_group_next(m))
        m->soldier->flags |= HUMAN_STARTED;
    human_group_order(lead, ACTION_ENGAGE);
    for (drone *m = lead; m != nullptr; m = human_group_next(m)) {
        EXPECT_EQ(m->soldier->move_mode, MOVE_TAKE_POSITION);
        EXPECT_EQ(m->soldier->move_speed, 5184);
        EXPECT_EQ(m->soldier->flags & HUMAN_IN_POSITION, 0u);
    }
    EXPECT_NEAR(lead->soldier->move_target[1], 200000 + 12800, 1);
    human_update(lead);
    for (drone *m = lead; m != nullptr; m = human_group_next(m))
        EXPECT_EQ(m->soldier->body, BODY_WALKING) << "nobody fires before taking place";
}

// A soldier of type 640, which carries no weapon, leaves its next search time alone, while a
// rifleman schedules the next one 40 ticks ahead.
TEST_F(SoldierStates, ASoldierWithoutAWeaponShapeNeverSearches)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = started(t, 640);
    int32_t look = d->next_flare_tick;
    brain_target_step(d);
    EXPECT_EQ(d->next_flare_tick, look);
    drone *r = started(t, 917);
    brain_target_step(r);
    EXPECT_EQ(r->next_flare_tick, game_time + 40);
}

// Three of the five riders board through human_board and are counted in, three picked up and three
// objective calls; the other two are marked riding directly and are not counted.
TEST_F(SoldierStates, FiveDropOffsCountOutOnlyTheSoldiersCountedIn)
{
    task *air = task_with(TASK_UNKNOWN, SIDE_ALLIED, 0);
    drone *player = task_add_drone(air);
    user_drone = player;
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 0);
    models_mass_count_reset();
    std::vector<drone *> riders;
    for (int32_t i = 0; i < 5; i++) {
        drone *d = started(t, 917);
        d->soldier->vehicle = player;
        d->soldier->slot = i;
        if (i < 3) {
            human_board(d); // picked up in flight
        } else {
            d->soldier->flags |= HUMAN_RIDING; // aboard since the mission start
            d->flags |= DRONE_FLAG_RIDING;
        }
        riders.push_back(d);
    }
    EXPECT_EQ(human_riders, 3);
    EXPECT_EQ(humans_picked_up, 3);
    EXPECT_EQ(objective_calls, 3);
    // All five get out, yet the rider count falls only to 0, not below, while drop-offs count all
    // five and add five objective calls for eight in all.
    for (drone *d : riders) {
        d->soldier->action = ACTION_IDLE;
        human_vehicle_event(d, player);
        EXPECT_EQ(d->soldier->action, ACTION_LEAVE_VEHICLE);
    }
    EXPECT_EQ(human_riders, 0);
    EXPECT_EQ(humans_dropped_off, 5);
    EXPECT_EQ(objective_calls, 8);
    // A vehicle far away is ignored.
    drone *far = started(t, 917);
    far->soldier->flags |= HUMAN_RIDING;
    far->position.x = 300000;
    human_vehicle_event(far, player);
    EXPECT_NE(far->soldier->action, ACTION_LEAVE_VEHICLE);
}

// The first follower is killed, then the leader; the group passes to the first living follower,
// which becomes its own leader and the leader of those after it.
TEST_F(SoldierStates, KillingTheLeaderHandsTheGroupOn)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *lead = task_add_drone(t);
    drone_set_formation(lead, 90);
    drone *first = human_group_next(lead);
    human_kill(first);
    human_hit(lead, 255);
    drone *heir = first->next; // the first living follower
    ASSERT_NE(heir, nullptr);
    EXPECT_EQ(heir->soldier->leader, heir);
    for (drone *m = human_group_next(heir); m != nullptr; m = human_group_next(m))
        EXPECT_EQ(m->soldier->leader, heir);
    // The lead drone's step still reaches the new leader and its followers.
    human_update(lead);
    for (drone *m = heir; m != nullptr; m = human_group_next(m))
        EXPECT_NE(m->soldier->flags & HUMAN_STARTED, 0u);
}

// A target 200000 straight above the soldier drives the straight-up aim clock to its last value of
// 10000 in 20 steps, 500 a 50 ms step, and a further step holds it there while marking the figure
// stepped.
TEST_F(SoldierStates, ARiflemanAimsStraightUpWithTheLastClock)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = started(t, 917);
    d->position.x = 5000;
    d->position.z = 7000;
    const int32_t above[3] = {5000, 7000, 200000};
    d->target = target_new_point(above);
    d->soldier->anim = manmanip_find("r_su");
    int32_t steps = 0;
    while (d->soldier->clock < 10000 && steps < 100) {
        body_aim(d);
        steps++;
    }
    EXPECT_EQ(d->soldier->clock, 10000);
    EXPECT_EQ(steps, 20); // 10000 a second
    body_aim(d);
    EXPECT_EQ(d->soldier->clock, 10000);
    EXPECT_NE(d->soldier->flags & HUMAN_STEPPED, 0u);
    target_release(d->target);
    d->target = nullptr;
}

// Weapon row 1 and forces_type are saved and restored around the test so the shared table is left
// as found.
TEST_F(SoldierStates, BurstsPauseEveryBurstOfRounds)
{
    const int32_t weapon = 1;
    winfo_row saved = weapon_info[weapon];
    int32_t saved_forces = forces_type;
    forces_type = 0;
    weapon_info[weapon].fire_interval = 20;
    weapon_info[weapon].burst_pause = 400;
    weapon_info[weapon].burst_length = 4;
    const int32_t pct = skill_fire_interval_pct();
    // The burst in rounds is the weapon's length of 4 scaled by the skill percentage, never less
    // than one round.
    int32_t burst = std::max(1, 4 * skill_burst_pct() / 100);
    // With bursts on, a round count that is a whole number of bursts waits the pause of 400 and
    // one round more waits the plain 20; with bursts off it is always 20, each scaled by the
    // skill's interval percentage.
    const struct {
        uint8_t flags;
        int32_t rounds, want;
    } cases[] = {{WEAPON_FLAG_BURST, burst * 3, 400 * pct / 100},
                 {WEAPON_FLAG_BURST, burst * 3 + 1, 20 * pct / 100},
                 {0, burst * 3, 20 * pct / 100}};
    for (const auto &c : cases) {
        weapon_info[weapon].flags = c.flags;
        EXPECT_EQ(brain_fire_interval(weapon, c.rounds), c.want) << c.rounds;
    }
    weapon_info[weapon] = saved;
    forces_type = saved_forces;
}

// Three waypoints of types 1, 2 and 12 run north to 60000 with a long hold at the end; updates ten
// ticks apart run until the leader holds, at most 20000 of them.
TEST_F(SoldierStates, AGroupWalksItsRouteAndHoldsAtTheEnd)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *lead = task_add_drone(t);
    drone_set_formation(lead, 90);
    const struct {
        int32_t type, z, speed, hold;
    } route[] = {{1, 0, 0, 0}, {2, 40000, 2592, 0}, {12, 60000, 2592, 100000}};
    for (const auto &r : route) {
        waypoint *wp = waypoint_append(lead);
        wp->type = r.type;
        wp->z = r.z;
        wp->speed = r.speed;
        wp->hold_time = r.hold;
    }
    int32_t step = 0;
    for (; step < 20000 && lead->soldier->action != ACTION_HOLD; step++) {
        human_update(lead);
        game_time += 10;
    }
    ASSERT_EQ(lead->soldier->action, ACTION_HOLD) << "after " << step << " steps";
    EXPECT_EQ(lead->current_waypoint->type, 12);
    // As with the engage order, the leader stops about 12800 past its last waypoint.
    EXPECT_NEAR(lead->position.z, 60000 + 12800, 1280);
    for (drone *m = lead; m != nullptr; m = human_group_next(m))
        EXPECT_EQ(m->soldier->action, ACTION_HOLD);
}

// A Mi-24 with cargo 1 carries a group of four marked onboard; linking the cargo takes all four
// out of the grid and puts them at the helicopter's position.
TEST_F(SoldierStates, RidersWaitAboardTheirHelicopterAndGetOutWhereItLands)
{
    record_grid();
    task *lift = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *helicopter = task_add_drone(lift);
    drone_set_object_type(helicopter, 222); // Mi-24
    drone_set_cargo(helicopter, 1);
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *lead = task_add_drone(t);
    drone_set_formation(lead, 90); // four soldiers
    drone_set_onboard(lead, 1);
    drone_set_notify(lead, NOTIFY_LANDED);
    std::vector<drone *> group;
    for (drone *m = lead; m != nullptr; m = human_group_next(m)) {
        m->position = {40000, 50000, 0, {}}; // the landing point the route starts at
        m->soldier->slot = (int32_t)group.size();
        group.push_back(m);
    }
    ASSERT_EQ(group.size(), 4u);
    // The helicopter is far from the group's starting point, so getting out beside it cannot be
    // mistaken for getting out at the route's start.
    helicopter->position = {5000000, 6000000, 400000, {}};
    human_mark_deploy(lead);
    drones_link_cargo();
    // Aboard from the start: out of the grid, where the helicopter is.
    EXPECT_EQ(grid_removed.size(), group.size());
    for (drone *m : group) {
        EXPECT_EQ(m->soldier->vehicle, helicopter);
        EXPECT_NE(std::find(grid_removed.begin(), grid_removed.end(), &m->object), grid_removed.end());
        EXPECT_EQ(m->position.x, helicopter->position.x);
    }
    // It flies on; the riders go with it and nobody is drawn.
    helicopter->position = {7000000, 6500000, 0, {}};
    for (int32_t i = 0; i < 10; i++, game_time += 10)
        human_update(lead);
    EXPECT_EQ(lead->position.x, helicopter->position.x);
    EXPECT_EQ(lead->position.z, helicopter->position.z);
    EXPECT_TRUE(grid_inserted.empty());
    for (drone *m : group)
        EXPECT_EQ(m->soldier->flags & HUMAN_STEPPED, 0u);
    // It lands far from where the route starts: all four get out beside it.
    notify_send(helicopter, NOTIFY_LANDED);
    for (drone *m : group)
        EXPECT_EQ(m->soldier->action, ACTION_LEAVE_VEHICLE);
    for (int32_t i = 0; i < 600; i++, game_time += 10)
        human_update(lead);
    ASSERT_EQ(grid_inserted.size(), group.size());
    for (drone *m : group) {
        EXPECT_EQ(m->soldier->flags & HUMAN_RIDING, 0u);
        auto in = std::find_if(grid_inserted.begin(), grid_inserted.end(),
                               [m](const grid_entry &e) { return e.object == &m->object; });
        ASSERT_NE(in, grid_inserted.end());
        // At a door, 512 to the side and 768 ahead.
        EXPECT_LE(std::abs(in->x - helicopter->position.x), 1024);
        EXPECT_LE(std::abs(in->z - helicopter->position.z), 1024);
    }
}

// A whole lift: flat ground with no features or obstacles, a flight up to 600 feet and down again
// to a landing, and a walk of three waypoints back from the landing point.
TEST_F(SoldierStates, AHelicopterFliesItsColumnInAndSetsItDown)
{
    constexpr int32_t BASE = 100000000, FOOT = 256, KNOT = 432;
    record_grid();
    drone_world.mobobj_move_to = [](obj_instance *i, int32_t x, int32_t z, int32_t altitude) {
        i->position->x = x;
        i->position->z = z;
        i->position->altitude = altitude;
    };
    // Flat ground, no features and no ground object hit keep the flight on its waypoints alone.
    drone_world.terrain_height = [](int32_t, int32_t) { return 0; };
    drone_world.feature_type_at = [](int32_t, int32_t) { return 0; };
    drone_world.gndobj_segment_hit = [](const int32_t *, const int32_t *, int32_t *, const gndobj_entry *) {
        return (gndobj_entry *)nullptr;
    };
    frame_dt_fixed = 107374182; // 50 ms
    task *lift = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *helicopter = task_add_drone(lift);
    drone_set_object_type(helicopter, 222); // Mi-24
    drone_set_cargo(helicopter, 1);
    const int32_t landing_z = BASE + 12000 * FOOT;
    const struct {
        int32_t type, z, altitude, speed;
    } flight[] = {{WAYPOINT_DEPARTURE, BASE, 0, 0}, {WAYPOINT_TURNING, BASE + 6000 * FOOT, 600 * FOOT, 120 * KNOT},
                  {WAYPOINT_LANDING, landing_z, 0, 60 * KNOT}};
    for (const auto &f : flight) {
        waypoint *wp = waypoint_append(helicopter);
        wp->type = f.type;
        wp->x = BASE;
        wp->z = f.z;
        wp->altitude = f.altitude;
        wp->speed = f.speed;
    }
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *lead = task_add_drone(t);
    drone_set_formation(lead, 110); // a column of four
    drone_set_onboard(lead, 1);
    drone_set_notify(lead, NOTIFY_LANDED);
    const struct {
        int32_t type, z;
    } walk[] = {{15, landing_z}, {2, landing_z - 5000 * FOOT}, {14, landing_z - 6000 * FOOT}};
    for (const auto &w : walk) {
        waypoint *wp = waypoint_append(lead);
        wp->type = w.type;
        wp->x = BASE;
        wp->z = w.z;
        wp->speed = 2592;
    }
    movement_start();
    drones_link_cargo();
    // Starting movement put everyone into the grid, so only the later insertions count as getting
    // out.
    grid_inserted.clear(); // the flight's start put everyone in
    std::vector<drone *> group;
    for (drone *m = lead; m != nullptr; m = human_group_next(m))
        group.push_back(m);
    ASSERT_EQ(group.size(), 4u);
    int32_t step = 0, highest = 0;
    for (; step < 20000 && grid_inserted.size() < group.size(); step++) {
        movement_update();
        game_time += 10;
        highest = std::max(highest, helicopter->position.altitude);
        // Above 100 feet, 25600 units, every member must still be aboard.
        if (helicopter->position.altitude > 100 * FOOT) {
            for (drone *m : group)
                ASSERT_EQ(m->soldier->vehicle, helicopter) << "aboard in flight";
        }
    }
    ASSERT_EQ(grid_inserted.size(), group.size()) << "after " << step << " steps, the helicopter at "
                                                  << helicopter->position.z - BASE << " altitude "
                                                  << helicopter->position.altitude;
    // The flight must have climbed above 300 feet and ended on the ground before anyone got out.
    EXPECT_GT(highest, 300 * FOOT);
    EXPECT_EQ(helicopter->position.altitude, 0);
    for (const grid_entry &e : grid_inserted) {
        EXPECT_LE(std::abs(e.x - helicopter->position.x), 1024);
        EXPECT_LE(std::abs(e.z - helicopter->position.z), 1024);
    }
}
} // namespace
