// Target choice and firing: dropping targets, the engagement control, the
// drone war's turns and the bomb run.
#include "war_fixture.h"

#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "source/drone/movement.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/radar/radar.h"
#include "source/warmodel/atarget.h"
#include "source/warmodel/dronewar.h"
#include "source/warmodel/dtarget.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

using Targeting = WarTest;

// drone_clear_target is run against three kinds of record: a point from the pool, the player's
// designation and another drone's own record. Each time it empties the target and busy time and
// drops every flag set below except ARMED, while adding ADVANCING. Only the pool point goes back
// to the pool.
TEST_F(Targeting, ClearingReleasesOnlyPointsOfThePool)
{
    task *t = task_of(1, SIDE_ALLIED);
    drone *d = drone_at(t, DRONE_CLASS_FIXED_WING, war_sector_centre(1, 1, 100000));
    drone *other = drone_at(t, DRONE_CLASS_FIXED_WING, war_sector_centre(1, 1, 100000));
    const int32_t p[3] = {100, 200, 0};
    designated_target.kind = TARGET_POINT;
    // The count is read before the loop's list calls target_new_point, so equality at the end
    // shows that the one point made was given back.
    int32_t before = targets_in_use;
    for (target_record *target : {target_new_point(p), &designated_target, &other->own_target}) {
        d->target = target;
        d->busy_until = 500;
        d->flags |= DRONE_FLAG_ENGAGING | DRONE_FLAG_REACTING | DRONE_FLAG_PATROL_TARGET | DRONE_FLAG_HAS_TARGET |
                    DRONE_FLAG_ARMED;
        drone_clear_target(d);
        EXPECT_EQ(d->target, nullptr);
        EXPECT_EQ(d->busy_until, 0);
        // Exact equality means ENGAGING, REACTING, PATROL_TARGET and HAS_TARGET are all cleared
        // and ADVANCING is set, whichever record was held.
        EXPECT_EQ(d->flags, (uint32_t)(DRONE_FLAG_ARMED | DRONE_FLAG_ADVANCING));
    }
    EXPECT_EQ(targets_in_use, before) << "the point made went back";
    EXPECT_EQ(designated_target.kind, TARGET_POINT) << "the player's designation stays";
    EXPECT_EQ(other->own_target.kind, TARGET_MOBILE);
}

// atarget_check_task on a drone flagged GOING_HOME drops its target along with ENGAGING and
// HAS_TARGET. It leaves the player's designation a point, and it gives back a point it took from
// the pool.
TEST_F(Targeting, AWingmanSentHomeLetsItsTargetGoAndReleasesOnlyItsOwnPoint)
{
    task *t = task_of(1, SIDE_ALLIED);
    drone *d = drone_at(t, DRONE_CLASS_FIXED_WING, war_sector_centre(1, 1, 100000));
    designated_target.kind = TARGET_POINT;
    d->target = &designated_target;
    d->flags |= DRONE_FLAG_GOING_HOME | DRONE_FLAG_ENGAGING | DRONE_FLAG_HAS_TARGET;
    atarget_check_task(d);
    EXPECT_EQ(d->target, nullptr);
    EXPECT_EQ(d->flags & (DRONE_FLAG_ENGAGING | DRONE_FLAG_HAS_TARGET), 0u);
    EXPECT_EQ(designated_target.kind, TARGET_POINT);
    const int32_t p[3] = {100, 200, 0};
    int32_t before = targets_in_use;
    // A second pass with a pool point: the count returning to its earlier value shows this call
    // released the point.
    d->target = target_new_point(p);
    atarget_check_task(d);
    EXPECT_EQ(targets_in_use, before);
}

// atarget_to_rear gives 1 only when the target's x and z offsets both have the opposite sign to
// the drone's forward x and z. For example, forward (1000, 1000) with offset (-5, -5) is 1, but
// offset (-5, 5) is 0. A zero in either the forward vector or the offset gives 0.
TEST_F(Targeting, ToRearNeedsBothSignsOpposite)
{
    trig_init();
    task *t = task_of(1, SIDE_ALLIED);
    drone *d = drone_at(t, DRONE_CLASS_FIXED_WING, war_sector_centre(10, 10, 100000));
    struct rear_case {
        int32_t forward_x, forward_z, dx, dz, rear;
    };
    const rear_case cases[] = {
        {1000, 1000, -5, -5, 1}, {1000, 1000, -5, 5, 0}, {1000, 1000, 5, -5, 0}, {-1000, 1000, 5, -5, 1},
        {-1000, -1000, 5, 5, 1}, {0, 1000, -5, -5, 0},   {1000, 1000, 0, -5, 0},
    };
    for (const rear_case &c : cases) {
        // Row 1 of the orientation matrix is where the case puts the forward direction's x and z.
        d->position.matrix.m[1][0] = c.forward_x;
        d->position.matrix.m[1][1] = c.forward_z;
        target_record target{};
        target.kind = TARGET_POINT;
        // In a target record, position[0] is x and position[1] is z.
        target.position[0] = d->position.x + c.dx;
        target.position[1] = d->position.z + c.dz;
        EXPECT_EQ(atarget_to_rear(d, &target), c.rear) << c.forward_x << " " << c.forward_z << " " << c.dx << " " << c.dz;
    }
}

// Over frames 0 to 3, the one frame where frame_count % 4 equals number % 4 is the tank's turn. On
// that frame dronewar_fire returns DRONEWAR_NOTHING and fires nothing. On the other three it
// returns DRONEWAR_FIRED and logs one "fire".
TEST_F(Targeting, AVehicleWithATargetFiresOffItsTurnOnly)
{
    task *t = task_of(8, SIDE_ALLIED);
    drone *tank = drone_at(t, DRONE_CLASS_TANK, war_sector_centre(3, 3));
    drone *enemy = drone_at(task_of(8, SIDE_ENEMY), DRONE_CLASS_TANK, war_sector_centre(3, 3));
    tank->flags |= DRONE_FLAG_ARMED;
    tank->target = &enemy->own_target;
    for (frame_count = 0; frame_count < 4; frame_count++) {
        // The log is emptied each frame so the count checks this call alone.
        war_log.calls.clear();
        int32_t result = dronewar_fire(tank);
        bool turn = frame_count % 4 == tank->number % 4;
        EXPECT_EQ(result, turn ? DRONEWAR_NOTHING : DRONEWAR_FIRED) << frame_count;
        EXPECT_EQ(war_log.of("fire").size(), turn ? 0u : 1u) << frame_count;
    }
}

TEST_F(Targeting, ALeadFindingNothingStopsItsMembers)
{
    task *t = task_of(1, SIDE_ALLIED);
    drone *lead = drone_at(t, DRONE_CLASS_FIXED_WING, war_sector_centre(3, 3, 100000));
    drone *member = member_of(lead);
    // The enemy is made with drone_at and never linked into the grid, so no sector record holds it
    // and the lead's search comes back empty.
    drone *enemy = drone_at(task_of(1, SIDE_ENEMY), DRONE_CLASS_FIXED_WING, war_sector_centre(3, 3, 100000));
    for (drone *d : {lead, member})
        d->flags |= DRONE_FLAG_ARMED | DRONE_FLAG_MOVING | DRONE_FLAG_ENGAGING;
    member->target = &enemy->own_target;
    frame_count = 0; // the lead's turn (number 0); the member's (101) is frame 1
    dronewar_update();
    EXPECT_TRUE(war_log.of("fire").empty()) << "the lead searched, found nothing, and its member waits";
    // Frame 2 is neither the lead's turn (0 % 4) nor the member's (101 % 4 = 1), so the member,
    // still holding its target, fires.
    frame_count = 2;
    dronewar_update();
    ASSERT_EQ(war_log.of("fire").size(), 1u);
    EXPECT_EQ(war_log.of("fire")[0].object, member);
}

// With the target 5000 units ahead, the bomber sits at its release point. Going from a stored run
// time of 6.0 down to the computed 5.0 counts as closing, and the bomb goes. Going from 1.0 up to
// 5.0 counts as flying away: the target is dropped without a release, yet the call still reports
// DRONEWAR_FIRED. Either way the target ends empty.
TEST_F(Targeting, TheBombRunReleasesOnlyWhileClosing)
{
    task *t = task_of(13, SIDE_ALLIED);
    // 400 ft: a fall of 5 s; at 1000 units a second the release point lies
    // 5000 units short of the target.
    drone *bomber = drone_at(t, DRONE_CLASS_FIXED_WING, war_sector_centre(3, 3, 400 * 256));
    bomber->flags |= DRONE_FLAG_ARMED;
    bomber->speed = 1000;
    const int32_t bomb = 50;
    // weapon_info is a global table, so the launch class is saved here and put back at the end.
    const uint8_t launch_class = weapon_info[bomb].launch_class;
    weapon_info[bomb].launch_class = LAUNCH_BOMB;
    // drone_pick_weapon answers with war_log.pick_weapon in these tests, so the bomber picks
    // weapon 50.
    war_log.pick_weapon = bomb;
    const int32_t p[3] = {bomber->position.x, bomber->position.z + 5000, 0};
    frame_count = 1; // off its turn
    // Flying away inside the window: the target goes, no bomb.
    bomber->target = target_new_point(p);
    bomber->movement.last_bomb_run_time = 1.0;
    EXPECT_EQ(dronewar_fire(bomber), DRONEWAR_FIRED);
    EXPECT_EQ(bomber->target, nullptr);
    EXPECT_TRUE(war_log.of("fire").empty());
    // Closing: released.
    bomber->target = target_new_point(p);
    bomber->movement.last_bomb_run_time = 6.0;
    dronewar_fire(bomber);
    ASSERT_EQ(war_log.of("fire").size(), 1u);
    EXPECT_EQ(bomber->target, nullptr);
    // After the release, the stored run time holds the newly computed fall time.
    EXPECT_DOUBLE_EQ(bomber->movement.last_bomb_run_time, 5.0);
    weapon_info[bomb].launch_class = launch_class;
}

// Height is taken in whole feet of 256 units. 400 * 256 + 255 is still 400 feet and gives the same
// 5 s, and any negative height gives 0.
TEST_F(Targeting, FallTimeOfANegativeHeightIsZero)
{
    EXPECT_EQ(dronewar_fall_time(-256000), 0.0);
    EXPECT_DOUBLE_EQ(dronewar_fall_time(400 * 256), 5.0);
    EXPECT_DOUBLE_EQ(dronewar_fall_time(400 * 256 + 255), 5.0) << "whole feet";
}

// For TASK_ARTILLERY_FIXED, dtarget_acquire makes a point target at the current waypoint and sets
// the next fire time to wait_until (777 in the log). A second call keeps that same record rather
// than making another.
TEST_F(Targeting, FixedPointArtilleryKeepsItsPoint)
{
    task *t = task_of(TASK_ARTILLERY_FIXED, SIDE_ENEMY);
    drone *gun = drone_at(t, DRONE_CLASS_ARTILLERY, war_sector_centre(3, 3));
    waypoint *wp = waypoint_append(gun);
    wp->x = 1000;
    wp->z = 2000;
    wp->altitude = 30;
    gun->current_waypoint = wp;
    gun->wait_until = 777;
    dtarget_acquire(gun);
    ASSERT_NE(gun->target, nullptr);
    target_record *made = gun->target;
    EXPECT_EQ(made->kind, TARGET_POINT);
    EXPECT_EQ(made->position[1], 2000);
    EXPECT_EQ(war_log.next_fire, 777);
    dtarget_acquire(gun);
    EXPECT_EQ(gun->target, made);
}

// EXPECT_EXIT runs each block in a child process, so debug_init is called inside the block to set
// up fatal handling there. The messages must match the printed text exactly.
TEST_F(Targeting, TaskTypesWithoutTargetingAreFatal)
{
    task *t = task_of(8, SIDE_ENEMY);
    drone *d = drone_at(t, DRONE_CLASS_ARTILLERY, war_sector_centre(3, 3));
    EXPECT_EXIT({ debug_init(); dtarget_acquire(d); }, ExitedWithCode(EXIT_CODE_FATAL),
                "Drone with task type 8, caught masquerading as artillery");
    EXPECT_EXIT({ debug_init(); atarget_acquire(d); }, ExitedWithCode(EXIT_CODE_FATAL),
                "Can't aquire target for air drone with unknown task type");
    d->target = &d->own_target;
    EXPECT_EXIT({ debug_init(); atarget_check_task(d); }, ExitedWithCode(EXIT_CODE_FATAL),
                "Air drone shouldn't have this task type");
    d->drone_class = DRONE_CLASS_UNDEFINED;
    d->flags |= DRONE_FLAG_ARMED;
    d->target = nullptr;
    // frame_count equal to the drone's number makes this call fall on its turn (frame_count % 4 ==
    // number % 4).
    frame_count = d->number;
    EXPECT_EXIT({ debug_init(); dronewar_fire(d); }, ExitedWithCode(EXIT_CODE_FATAL),
                "Drone has not had its class defined");
}

// The enemy is linked into the grid in the same sector, and the fighter's leg runs past it. Even
// so, atarget_default picks nothing while attention_range is 0. With a range of one sector width
// (1 << 22) it takes a target and raises ENGAGING.
TEST_F(Targeting, AFighterWithoutAttentionNeverSearches)
{
    task *t = task_of(1, SIDE_ALLIED);
    drone *fighter = drone_at(t, DRONE_CLASS_FIXED_WING, war_sector_centre(3, 3, 100000));
    drone_in_grid(task_of(1, SIDE_ENEMY), DRONE_CLASS_FIXED_WING, war_sector_centre(3, 3, 100000));
    fighter->air_min_range = 0;
    fighter->air_max_range = 1 << 22;
    // Its leg passes the enemy.
    for (int32_t dz : {-100000, 100000}) {
        waypoint *wp = waypoint_append(fighter);
        wp->x = fighter->position.x;
        wp->z = fighter->position.z + dz;
        wp->altitude = 100000;
    }
    fighter->previous_waypoint = fighter->first_waypoint;
    fighter->current_waypoint = fighter->first_waypoint->next;
    fighter->attention_range = 0;
    atarget_default(fighter);
    EXPECT_EQ(fighter->target, nullptr);
    fighter->attention_range = 1 << 22;
    atarget_default(fighter);
    EXPECT_NE(fighter->target, nullptr);
    EXPECT_NE(fighter->flags & DRONE_FLAG_ENGAGING, 0u);
}
