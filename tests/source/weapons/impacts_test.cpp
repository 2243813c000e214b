// Round impacts on small fixtures: the edge before the ground, the
// launcher's own object, the ground crossing on a ridge, air bursts, expiry,
// the runway score, the minefield and its report, shells.
#include <gtest/gtest.h>

#include "round_world.h"
#include "source/drone/skill.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/weapons/impacts.h"
#include "source/weapons/launch.h"
#include "source/weapons/winfo.h"

namespace {

class Impacts : public RoundTest {
protected:
    weapon_round *fire(int32_t type, int32_t x, int32_t z, int32_t altitude, target_record *launcher = nullptr)
    {
        obj_position at = launch_at(x, z, altitude);
        return round_launched(round_launch_ballistic(type, &at, launcher, nullptr));
    }
    void TearDown() override
    {
        tasks_free_all();
        RoundTest::TearDown();
    }
};

constexpr int32_t GUN = 21, ROCKET = 4, CHAFF = 8, AIR_BURST = 14, BOMB = 31, DISPENSER = 29, MINEFIELD = 20;

// A step that leaves the map ends the round there without damage, even when
// it also reaches the ground.
TEST_F(Impacts, TheEdgeComesBeforeTheGround)
{
    weapon_round *r = fire(GUN, 0x0FFFFFF0, 1000, 100);
    int32_t step[3] = {100, 0, -1000};
    EXPECT_EQ(round_collide(r, step), 1);
    EXPECT_EQ(r->type, 0);
    EXPECT_TRUE(rw.damage.empty());
}

// The round's first object hit is damaged at the object's position; a round
// leaving through its launcher's own object is not stopped (the segment test
// is told to skip it).
TEST_F(Impacts, ObjectsHitAndTheLauncherSkipped)
{
    drone *shooter = test_drone(1000, 1000, 1000);
    const obj_instance *skipped = nullptr;
    static const obj_instance *seen_skip;
    target_world.mobobj_segment_hit = [](const int32_t *, const int32_t *, const obj_instance *s1,
                                         const obj_instance *) -> obj_instance * {
        seen_skip = s1;
        return rw.mobile_hit;
    };
    weapon_round *r = fire(GUN, 1000, 1000, 100000, &shooter->own_target);
    int32_t step[3] = {0, 1000, 0};
    EXPECT_EQ(round_collide(r, step), 0);
    skipped = seen_skip;
    EXPECT_EQ(skipped, &shooter->object);

    drone *victim = test_drone(1000, 2000, 100000);
    rw.mobile_hit = &victim->object;
    EXPECT_EQ(round_collide(r, step), 1);
    ASSERT_EQ(rw.damage.size(), 1u);
    EXPECT_EQ(rw.damage[0].what, "mobile");
    EXPECT_EQ(rw.damage[0].object, &victim->object);
    EXPECT_EQ(rw.damage[0].point[1], 2000);

    // A destroyed or hidden object is passed through; a ground object next.
    r = fire(GUN, 1000, 1000, 100000);
    victim->object.state |= TARGET_BIT_DESTROYED;
    gndobj_entry house{};
    house.shape = 200;
    rw.ground_hit = &house;
    rw.ground_hit_at[0] = 1000;
    rw.ground_hit_at[1] = 1500;
    EXPECT_EQ(round_collide(r, step), 1);
    ASSERT_EQ(rw.damage.size(), 2u);
    EXPECT_EQ(rw.damage[1].what, "ground");
    EXPECT_EQ(rw.damage[1].point[1], 1500);
    // ... unless it is destroyed itself.
    house.flags = 1;
    r = fire(GUN, 1000, 1000, 100000);
    EXPECT_EQ(round_collide(r, step), 0);
}

// The crossing is found in eight steps and refined twice; on a ridge the
// impact lies where the path meets the slope, not at the end of the step.
TEST_F(Impacts, TheCrossingIsRefinedOnARidge)
{
    // Ground rises 1 unit per unit of z from z = 2000.
    rw.height = [](int32_t, int32_t z) { return z < 2000 ? 0 : z - 2000; };
    weapon_round *r = fire(ROCKET, 1000, 1000, 3000);
    int32_t step[3] = {0, 8000, 0};
    EXPECT_EQ(round_collide(r, step), 1);
    ASSERT_EQ(rw.damage.size(), 1u);
    EXPECT_EQ(rw.damage[0].what, "blast");
    // The path at altitude 3000 meets the slope at z = 5000.
    EXPECT_NEAR(rw.damage[0].point[1], 5000, 30);
    EXPECT_LE(rw.damage[0].point[2] - (rw.damage[0].point[1] - 2000), 0);
}

// Types 14 and 15 burst once the end of a step is within 50 ft of the ground.
TEST_F(Impacts, AirBurstAt50Feet)
{
    weapon_round *r = fire(AIR_BURST, 1000, 1000, 20000);
    r->flags |= ROUND_MOTOR;
    int32_t high[3] = {0, 100, -7199}; // ends at 12801
    EXPECT_EQ(round_collide(r, high), 0);
    int32_t low[3] = {0, 100, -7201}; // ends at 12799
    EXPECT_EQ(round_collide(r, low), 1);
    EXPECT_EQ(rw.damage.size(), 1u);
}

// A chaff round (minimum speed 0, range 20480) ends after 30720 units; a
// round slower than its minimum speed with the motor off at once.
TEST_F(Impacts, Expiry)
{
    obj_position at = launch_at(1000, 1000, 100000);
    weapon_round *r = round_launched(round_launch_drop(CHAFF, &at, nullptr, 0, nullptr));
    int32_t step[3] = {0, 0, 0};
    r->distance = 30720;
    EXPECT_EQ(round_collide(r, step), 0);
    r->distance = 30721;
    EXPECT_EQ(round_collide(r, step), 1);
    EXPECT_TRUE(rw.damage.empty());

    r = fire(ROCKET, 1000, 1000, 100000);
    r->speed = weapon_info[ROCKET].min_speed - 1;
    EXPECT_EQ(round_collide(r, step), 0); // motor burning
    r->flags &= (uint8_t)~ROUND_MOTOR;
    EXPECT_EQ(round_collide(r, step), 1);
}

// The player's bombs on the runway within 4055039 units of a target waypoint
// add penetration x damage; more than 3600 destroys the runway, once over.
// Guns never count; nor does a round off the runway or too far.
TEST_F(Impacts, RunwayScore)
{
    drone *player = test_drone(1, 1, 1);
    task *t = task_alloc();
    drone *lead = task_add_drone(t);
    task_set_user(t);
    user_drone = player;
    waypoint *wp = waypoint_append(lead);
    wp = waypoint_append(lead);
    wp->type = WAYPOINT_TARGET;
    wp->x = 8000000;
    wp->z = 8000000;
    rw.feature = 6;
    auto drop_at = [&](int32_t type, int32_t x) {
        obj_position at = launch_at(x, 8000000, 100);
        weapon_round *r = type == GUN ? fire(type, x, 8000000, 100, &player->own_target)
                                      : round_launched(round_launch_drop(type, &at, &player->own_target, 0, player));
        ASSERT_NE(r, nullptr);
        int32_t step[3] = {0, 0, -1000};
        EXPECT_EQ(round_collide(r, step), 1);
    };
    int32_t per_bomb = weapon_info[BOMB].penetration * weapon_info[BOMB].damage;
    drop_at(BOMB, 8000000 + 4055039);
    EXPECT_EQ(runway_damage, per_bomb);
    drop_at(BOMB, 8000000 + 4055040);
    EXPECT_EQ(runway_damage, per_bomb);
    drop_at(GUN, 8000000);
    EXPECT_EQ(runway_damage, per_bomb);
    rw.feature = 4;
    drop_at(BOMB, 8000000);
    EXPECT_EQ(runway_damage, per_bomb);
    rw.feature = 6;
    int32_t threshold = 18 * weapon_info[DISPENSER].penetration * weapon_info[DISPENSER].damage;
    EXPECT_EQ(threshold, 3600);
    for (int32_t n = 0; n < 100 && runway_damage <= threshold; n++)
        drop_at(BOMB, 8000000);
    EXPECT_EQ(runway_destroyed, 1);
    EXPECT_EQ(rw.objectives, std::vector<int32_t>{3600});
    runway_damage = 0;
    runway_destroyed = 0;
}

// Without a user route nothing counts.
TEST_F(Impacts, NoRouteNoScores)
{
    drone *player = test_drone(1, 1, 1);
    user_drone = player;
    rw.feature = 6;
    obj_position at = launch_at(100, 100, 100);
    weapon_round *r = round_launched(round_launch_drop(BOMB, &at, &player->own_target, 0, player));
    int32_t step[3] = {0, 0, -1000};
    EXPECT_EQ(round_collide(r, step), 1);
    EXPECT_EQ(runway_damage, 0);
    mines_reset();
    EXPECT_EQ(mine_waypoint_count, 0);
}

// The minefield: the mine waypoints within 1260000 - skill x 84000 are
// covered once ("GOOD MINES  "); a drop near none is "OFF TARGET  ".
TEST_F(Impacts, MinefieldReport)
{
    task *t = task_alloc();
    drone *lead = task_add_drone(t);
    task_set_user(t);
    waypoint *a = waypoint_append(lead);
    a->type = WAYPOINT_MINE_LAY;
    a->x = 5000000;
    a->z = 5000000;
    a->done = 1;
    mines_reset();
    EXPECT_EQ(mine_waypoint_count, 1);
    EXPECT_EQ(a->done, 0);
    struct {
        int32_t skill, offset;
        std::vector<std::string> messages;
    } cases[] = {{9, 503999, {"GOOD MINES  "}}, {9, 0, {}}, {0, 1259999, {}}, {0, 1260000, {"OFF TARGET  "}}};
    for (const auto &c : cases) {
        forces_type = c.skill;
        rw.messages.clear();
        weapon_round r{};
        r.type = MINEFIELD;
        r.position = launch_at(5000000 + c.offset, 5000000, 0);
        mines_result(&r);
        EXPECT_EQ(rw.messages, c.messages) << c.skill << " " << c.offset;
    }
    EXPECT_EQ(mines_good, 1);
    EXPECT_EQ(rw.objectives, std::vector<int32_t>{0});
}

// A landed minefield: a mine goes off under the first live object within its
// radius when rand mod c mod 10 is 1, c = (radius / 1024)^2 / mines left; with
// c = 1 it never does.
TEST_F(Impacts, MinefieldMines)
{
    drone *tank = test_drone(1000000, 1000000, 0);
    drone *mine = test_drone(1000000, 1000000, 0);
    mine->object.shape = 1201;
    rw.search = {&mine->object, &tank->object};
    obj_position at = launch_at(1000000, 1000000, 1000);
    weapon_round *r = round_launched(round_launch_drop(MINEFIELD, &at, nullptr, 0, nullptr));
    r->next_check = 1; // landed
    r->position.altitude = -3000;
    r->mine_radius = 1023 * 3;
    int32_t none[3] = {0, 0, 0};
    for (int32_t n = 0; n < 500; n++)
        EXPECT_EQ(round_collide(r, none), 0);
    EXPECT_TRUE(rw.damage.empty()); // c = 9 / 36 -> 1: never
    r->mine_radius = 1024 * 60;
    r->mines_left = 2;
    for (int32_t n = 0; n < 5000 && r->type != 0; n++)
        round_collide(r, none);
    ASSERT_EQ(rw.damage.size(), 2u);
    EXPECT_EQ(rw.damage[0].object, &tank->object);
    EXPECT_EQ(r->type, 0); // the last mine frees the round
}

// A falling minefield lands, reports, and moves no more.
TEST_F(Impacts, TheMinefieldLandsOnce)
{
    task *t = task_alloc();
    task_add_drone(t);
    task_set_user(t);
    obj_position at = launch_at(1000000, 1000000, 3000);
    weapon_round *r = round_launched(round_launch_drop(MINEFIELD, &at, nullptr, 0, nullptr));
    for (int32_t n = 0; n < 100; n++) {
        rounds_update();
        game_time += 10;
    }
    EXPECT_NE(r->next_check, 0);
    EXPECT_EQ(rw.messages, std::vector<std::string>{"OFF TARGET  "});
    std::vector<int32_t> resting = where(r);
    rounds_update();
    EXPECT_EQ(where(r), resting);
}

TEST_F(Impacts, ShellsBurstAtTheirTime)
{
    int32_t aim[3] = {2000000, 2000000, 0};
    weapon_round *r = round_launched(round_launch_shell(57, aim, nullptr));
    int32_t when = r->impact_time;
    const int32_t impact_x = r->impact[0];
    game_time = when - 1;
    EXPECT_EQ(shell_update(r), 0);
    game_time = when;
    EXPECT_EQ(shell_update(r), 1);
    ASSERT_EQ(rw.damage.size(), 1u);
    EXPECT_EQ(rw.damage[0].what, "blast");
    EXPECT_EQ(rw.damage[0].point[0], impact_x);
    EXPECT_EQ(r->type, 0);
}

} // namespace
