// Missile guidance and decoys, as a table of situations with the C library's
// generator and the round's own seed scripted.
#include <gtest/gtest.h>

#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "round_world.h"
#include "source/apnet/apnet.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/weapons/guidance.h"
#include "source/weapons/launch.h"
#include "source/weapons/rndmove.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

constexpr int32_t LASER = 27, RADAR = 24, INFRARED = 23;

class Guidance : public RoundTest {
protected:
    drone *target = nullptr;
    weapon_round *fire(int32_t type, drone *designator = nullptr, int32_t target_altitude = 1000000)
    {
        target = test_drone(4000000, 4256000, target_altitude);
        target->own_target.target_class = TARGET_CLASS_AIR;
        obj_position at = launch_at(4000000, 4000000, 1000000);
        return round_launched(round_launch_guided(type, &at, nullptr,
                                                  designator != nullptr ? &designator->own_target : nullptr,
                                                  &target->own_target, nullptr));
    }
    bool tracks(weapon_round *r)
    {
        return (r->guidance_flags & ROUND_LOCKED) != 0 && r->aim == &r->target;
    }
};

// A laser round on a lit target: lost when the round is more than 18000 ft
// from it. On an unlit target the designating drone must have a target and be
// near enough; a designator that is no drone's loses.
TEST_F(Guidance, LaserDesignatorReach)
{
    weapon_round *r = fire(LASER, test_drone(4000000, 4000000, 0));
    target->flags |= DRONE_FLAG_LASER_DESIGNATED;
    round_seek(r);
    EXPECT_TRUE(tracks(r));
    target->position.z = 4000000 + 4608001;
    round_seek(r);
    EXPECT_EQ(r->aim, nullptr);
    EXPECT_EQ(r->guidance_flags & ROUND_LOCKED, 0);

    // Unlit: the stand-in drone_target gives the designator no target.
    target->flags &= ~DRONE_FLAG_LASER_DESIGNATED;
    target->position.z = 4256000;
    r->next_check = 0;
    round_seek(r);
    EXPECT_EQ(r->aim, nullptr);
    // A designator record naming no drone: no record to follow at all.
    target_record point{};
    point.kind = TARGET_POINT;
    r->designator = &point;
    round_seek(r);
    EXPECT_EQ(r->aim, nullptr);
}

TEST_F(Guidance, ALaserRoundWithoutADesignatorIsFatal)
{
    weapon_round *r = fire(LASER);
    EXPECT_EXIT(
        {
            debug_init();
            round_guidance(r, &r->target);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Laser guided missile with no designator \\(\\\\source\\\\weapons\\\\rounds:548\\)");
}

// Radar rounds roll against chaff in every step while it is out; fooled,
// they follow the drone's chaff record for 600 ticks.
TEST_F(Guidance, ChaffIsRolledEachStep)
{
    weapon_round *r = fire(RADAR);
    rw.chaff = 1;
    obj_instance chaff_round{};
    target->chaff_decoy.kind = TARGET_MOBILE; // the drone's chaff is out
    target->chaff_decoy.object = &chaff_round;
    weapon_info[RADAR].decoy_divisor = 1;
    forces_type = 0;
    int32_t fooled = 0, steps = 0;
    for (; steps < 200 && !fooled; steps++) {
        game_time = steps;
        round_seek(r);
        fooled = r->decoyed;
    }
    EXPECT_TRUE(fooled);
    EXPECT_GT(steps, 1); // rolled again after failing
    EXPECT_EQ(r->aim, &target->chaff_decoy);
    EXPECT_EQ(r->next_check, game_time + 600);
    EXPECT_EQ(r->guidance_flags & ROUND_LOCKED, 0);
    // Still decoyed before the check time; after it, 25 % return.
    game_time += 599;
    round_seek(r);
    EXPECT_EQ(r->aim, &target->chaff_decoy);
    int32_t returned = 0, tries = 0;
    for (; tries < 100; tries++) {
        game_time = r->next_check + 1;
        round_seek(r);
        if (!r->decoyed) {
            returned++;
            break;
        }
    }
    EXPECT_EQ(returned, 1);
    EXPECT_TRUE(tracks(r));
}

// Infra-red rounds roll against flares at most every 100 ticks after a
// failure; they never track a ground target.
TEST_F(Guidance, FlaresAndGroundTargets)
{
    weapon_round *r = fire(INFRARED);
    rw.flares = 1;
    weapon_info[INFRARED].decoy_divisor = 20;
    game_time = 1;
    random_seed = 1;
    // With a divisor of 20 most first rolls fail: the next check is 100 on.
    for (int32_t n = 0; n < 5 && !r->decoyed; n++) {
        round_seek(r);
        if (!r->decoyed) {
            EXPECT_EQ(r->next_check, game_time + 100);
            int32_t held = r->next_check;
            game_time += 50;
            round_seek(r);
            EXPECT_EQ(r->next_check, held); // not rolled again yet
            game_time = held + 1;
        }
    }
    target->own_target.target_class = TARGET_CLASS_SURFACE;
    weapon_round *g = fire(INFRARED);
    target->own_target.target_class = TARGET_CLASS_SURFACE;
    g->target.target_class = TARGET_CLASS_SURFACE;
    round_seek(g);
    EXPECT_EQ(g->aim, nullptr);
}

struct cloud_case {
    const char *name;
    int32_t mode, base, top, round_altitude, target_altitude;
    bool tracks;
    bool for_good;
};

class Clouds : public Guidance, public testing::WithParamInterface<cloud_case> {};

TEST_P(Clouds, InfraRedSeesThroughNoCloud)
{
    const cloud_case &c = GetParam();
    weapon_round *r = fire(INFRARED, nullptr, c.target_altitude);
    r->position.altitude = c.round_altitude;
    view3d_settings.cloud_mode = c.mode;
    view3d_settings.cloud_base = c.base;
    view3d_settings.cloud_top = c.top;
    round_seek(r);
    EXPECT_EQ(tracks(r), c.tracks);
    EXPECT_EQ(r->next_check == 0x7FFFFFFF, c.for_good);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Clouds,
    testing::Values(cloud_case{"clear", 0, 0, 0, 1000000, 1000000, true, false},
                    cloud_case{"fog", 2, 0, 0, 1000000, 1000000, false, true},
                    cloud_case{"dense fog", 3, 0, 0, 1000000, 1000000, false, true},
                    cloud_case{"layer below both", 1, 100000, 200000, 1000000, 1000000, true, false},
                    cloud_case{"inside the layer", 1, 900000, 1100000, 1000000, 1000000, false, false},
                    cloud_case{"at the base exactly", 1, 1000000, 1100000, 1000000, 1000000, true, false},
                    cloud_case{"layer between", 1, 500000, 600000, 1000000, 100000, false, false},
                    cloud_case{"target at the top", 1, 500000, 600000, 1000000, 600000, true, false}),
    case_name());

// Enemy rounds at a target below 200 ft drop their lock now and then and try
// again within a second; a target at 200 ft is tracked.
TEST_F(Guidance, EnemyRoundsAtLowTargets)
{
    drone *site = test_drone(1, 1, 1);
    site->object.state = 2 << 1; // enemy
    int32_t dropped = 0;
    for (int32_t n = 0; n < 200; n++) {
        weapon_round *r = fire(RADAR, nullptr, 51199);
        r->launcher = &site->own_target;
        weapon_info[RADAR].decoy_divisor = 1;
        game_time = 1;
        round_seek(r);
        if (!tracks(r)) {
            dropped++;
            EXPECT_LT(r->next_check, 1 + 200);
        } else {
            EXPECT_EQ(r->next_check, 201);
        }
        round_free(r);
    }
    EXPECT_GT(dropped, 0);
    EXPECT_LT(dropped, 200);
    weapon_round *r = fire(RADAR, nullptr, 51200);
    r->launcher = &site->own_target;
    game_time = 1;
    round_seek(r);
    EXPECT_TRUE(tracks(r));
    EXPECT_EQ(r->next_check, 0);
}

// The second roll by enemy skill: its odds against the player's aircraft and
// others, over many draws of the scripted generator.
TEST_F(Guidance, DecoyRollOddsBySkill)
{
    struct {
        bool player;
        int32_t skill;
        double odds;
    } rows[] = {{true, 6, 1.0 / 3}, {true, 7, 0.25}, {true, 9, 0.2},
                {false, 3, 0.1},   {false, 4, 0.125}, {false, 8, 0.25}};
    weapon_round *r = fire(RADAR);
    weapon_info[RADAR].decoy_divisor = 1;
    for (const auto &row : rows) {
        user_drone = row.player ? target : nullptr;
        forces_type = row.skill;
        random_seed = 7;
        int32_t yes = 0;
        const int32_t N = 20000;
        for (int32_t n = 0; n < N; n++)
            yes += round_decoy_roll(r);
        EXPECT_NEAR((double)yes / N, row.odds, 0.02) << row.player << " " << row.skill;
    }
}

// In the player-versus-player games every roll is a flat 1 in 24 from the
// round's own generator.
TEST_F(Guidance, DeathMatchRollsOneIn24)
{
    weapon_round *r = fire(RADAR);
    r->target = target_record{}; // no target copy: the other modes would say 0
    for (int32_t mode : {GAME_HEAD_TO_HEAD, GAME_DEATH_MATCH, GAME_CAPTURE_FLAG}) {
        game_mode = mode;
        r->seed = 1;
        int32_t yes = 0;
        for (int32_t n = 0; n < 24000; n++) {
            int32_t seed = r->seed;
            int32_t roll = round_decoy_roll(r);
            EXPECT_EQ(roll, seed % 24 == 0 ? 1 : 0);
            yes += roll;
        }
        EXPECT_NEAR(yes, 1000, 150);
    }
    game_mode = GAME_SINGLE;
    EXPECT_EQ(round_decoy_roll(r), 0);
}

// A decoy query on a weapon round that is not a decoy is fatal; flares and
// chaff answer 0.
TEST_F(Guidance, DecoysOfRoundsAndUnknownObjects)
{
    weapon_round *flare = fire(7);
    target_record t{};
    t.kind = TARGET_MOBILE;
    t.object = &flare->mobile;
    flare->mobile.owner_kind = OWNER_ROUND;
    flare->mobile.owner = flare;
    EXPECT_EQ(target_chaff_active(&t), 0);
    weapon_round *missile = fire(RADAR);
    t.object = &missile->mobile;
    EXPECT_EXIT(
        {
            debug_init();
            target_flares_active(&t);
        },
        ExitedWithCode(10), "Weapon targeted on another weapon! How'd that happen\\?");
    obj_instance odd{};
    t.object = &odd;
    EXPECT_EXIT(
        {
            debug_init();
            target_chaff_active(&t);
        },
        ExitedWithCode(10), "Weapon targeted on object with unknown user type!");
    odd.owner_kind = 7;
    EXPECT_EXIT(
        {
            debug_init();
            target_chaff_active(&t);
        },
        ExitedWithCode(10), "Weapon targeted on object with illegal user type!");
}

// The pod's laser spot steers laser missiles only: the player's AMRAAM
// (radar) keeps to its own target straight ahead.
TEST_F(Guidance, ThePodSpotDoesNotSteerRadarMissiles)
{
    rw.laser_spot_ok = 1;
    rw.laser_spot[0] = 4000000 + 256000; // well off to the right
    rw.laser_spot[1] = 4256000;
    rw.laser_spot[2] = 1000000;
    weapon_round *r = fire(RADAR);
    r->distance = weapon_info[RADAR].arming_distance;
    int32_t step[3];
    round_move(r, step);
    EXPECT_TRUE(tracks(r));
    EXPECT_EQ(r->heading, 0);
}

} // namespace
