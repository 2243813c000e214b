// Round motion: air density, the speed update and the step by class, against
// independent long-double references; staged bombs, steering and the walk.
#include <gtest/gtest.h>

#include <cmath>

#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "round_world.h"
#include "source/fxgloop.h"
#include "source/weapons/guidance.h"
#include "source/weapons/launch.h"
#include "source/weapons/rndmove.h"
#include "source/weapons/winfo.h"

namespace {

using ld = long double;

// The standard atmosphere's density ratio at a geopotential height in feet
// (troposphere, the isothermal layer, and the layer warming from 20 km).
ld density_reference(ld feet)
{
    const ld g0 = 9.80665L, M = 0.0289644L, R = 8.31432L, T0 = 288.15L;
    ld h = feet * 0.3048L;
    ld n = g0 * M / (R * 0.0065L);
    if (h <= 11000)
        return std::pow((T0 - 0.0065L * h) / T0, n - 1);
    ld s11 = std::pow(216.65L / T0, n - 1);
    if (h <= 20000)
        return s11 * std::exp(-g0 * M * (h - 11000) / (R * 216.65L));
    ld s20 = s11 * std::exp(-g0 * M * 9000 / (R * 216.65L));
    return s20 * std::pow((216.65L + 0.001L * (h - 20000)) / 216.65L, -(1 + g0 * M / (R * 0.001L)));
}

TEST(AirDensity, TheTableIsTheStandardAtmosphere)
{
    const std::pair<int32_t, double> stated[] = {{0, 1.0},    {1, 0.971},  {2, 0.943},  {10, 0.739},
                                                 {20, 0.533}, {30, 0.374}, {50, 0.152}, {70, 0.058}};
    for (const auto &[k, v] : stated)
        EXPECT_EQ(air_density_table[k], v) << k;
    for (int32_t k = 0; k < AIR_DENSITY_STEPS; k++) {
        ld four = std::floor(density_reference(k * 1000.0L) * 10000 + 0.5L) / 10000;
        ld three = std::floor(four * 1000 + 0.5L) / 1000;
        EXPECT_NEAR(air_density_table[k], (double)three, 1e-12) << k;
    }
}

TEST(AirDensity, LookupsByThousandFootStep)
{
    const std::pair<int32_t, double> cases[] = {{INT32_MIN, 1.0}, {-1, 1.0},         {0, 1.0},
                                                {255999, 1.0},    {256000, 0.971},   {2559999, 0.762},
                                                {17919999, 0.061}, {17920000, 0.058}, {INT32_MAX, 0.058}};
    for (const auto &[altitude, ratio] : cases)
        EXPECT_EQ(air_density_ratio(altitude), ratio) << altitude;
}

class Motion : public RoundTest {
protected:
    weapon_round *fire(int32_t type, int32_t x = 1000000, int32_t z = 1000000, int32_t altitude = 1000000,
                       int32_t heading = 0, int32_t pitch = 0)
    {
        obj_position at = launch_at(x, z, altitude, heading, pitch);
        return round_launched(round_launch_ballistic(type, &at, nullptr, nullptr));
    }
    // One step of the pool.
    void step()
    {
        rounds_update();
        game_time += 10;
    }
};

constexpr int32_t ROCKET = 4, GUN = 21, BOMB = 30, RETARDED = 33, DISPENSER = 29, CLUSTER = 39, MISSILE = 24,
                  CHAFF = 8, FLARE = 7;

// The motor adds its acceleration each step until its burn time has passed
// (that step included), never above the maximum speed; drag then slows the
// round; the speed never turns negative.
TEST_F(Motion, MotorBurnOutAndDragAgainstAReference)
{
    winfo_row &w = weapon_info[ROCKET];
    weapon_round *r = fire(ROCKET, 1000000, 1000000, 3000000);
    int32_t burnt_at = -1;
    for (int32_t n = 0; n < 200; n++) {
        ld speed = r->speed;
        bool motor = (r->flags & ROUND_MOTOR) != 0;
        bool burns_out = motor && game_time - r->launch_time > w.burn_time;
        if (motor) {
            speed = std::nearbyint(std::min<ld>(speed + (ld)w.motor_accel * (ld)frame_dt, (ld)w.max_speed));
        }
        ld density = air_density_table[r->position.altitude / 256000];
        speed = speed - speed * (density * (ld)w.drag * speed) * (ld)frame_dt;
        speed = speed < 0 ? 0 : std::nearbyint(speed);
        step();
        ASSERT_NEAR(r->speed, (double)speed, 1.0) << n;
        EXPECT_LE(r->speed, w.max_speed);
        if (burns_out && burnt_at < 0)
            burnt_at = n;
        EXPECT_EQ((r->flags & ROUND_MOTOR) != 0, !(burnt_at >= 0)) << n;
    }
    // The step whose game time first exceeds the burn time (10 ticks a step).
    EXPECT_EQ(burnt_at, w.burn_time / 10 + 1);
}

// A drag step that would go below 0 gives 0 (type 30's drag is 256000).
TEST_F(Motion, HugeDragStopsAtZero)
{
    obj_position at = launch_at(1000000, 1000000, 1000000);
    drone *d = test_drone(1, 1, 1);
    d->speed = 100000;
    weapon_round *r = round_launched(round_launch_drop(BOMB, &at, nullptr, 0, d));
    ASSERT_EQ(r->speed, 100000);
    round_speed_update(r);
    EXPECT_EQ(r->speed, 0);
}

// A gun round fired with no target turns down by g cos(pitch) / v; with a
// target, or slower than 256 units per second, it flies straight.
TEST_F(Motion, GravityTurnAgainstAReference)
{
    weapon_round *r = fire(GUN, 1000000, 1000000, 1000000, 0, 0x08000000);
    r->flags |= ROUND_GUIDED;
    for (int32_t n = 0; n < 20; n++) {
        ld pitch = (int32_t)r->pitch * (ld)M_PI / 2147483648.0L;
        ld turn = std::cos(pitch) * (ld)frame_dt * 1845.0L * 11930465.0L / (r->speed / 256);
        int32_t before = r->pitch;
        int32_t step[3];
        round_move(r, step);
        EXPECT_NEAR((double)(before - r->pitch), (double)turn, (double)turn * 0.002 + 1) << n;
        ld d = std::nearbyint((ld)r->speed * frame_dt_fixed / 2147483648.0L);
        EXPECT_NEAR(step[1], (double)(d * std::cos((int32_t)r->pitch * (ld)M_PI / 2147483648.0L)), d * 0.001 + 2);
    }
    weapon_round *aimed = fire(GUN);
    int32_t step[3];
    round_move(aimed, step);
    EXPECT_EQ(aimed->pitch, 0);
    EXPECT_EQ(step[1], (int32_t)std::nearbyint(aimed->speed * 0.05));
    EXPECT_EQ(step[2], 0);
    aimed->flags |= ROUND_GUIDED;
    aimed->speed = 255;
    round_move(aimed, step);
    EXPECT_EQ(aimed->pitch, 0);
}

// A falling bomb gains 32 ft/s^2 downward and its nose follows its velocity
// with a quarter of the error per second.
TEST_F(Motion, FallingBombsLagTheirVelocity)
{
    drone *d = test_drone(1, 1, 1);
    d->velocity[1] = 2000; // 40000 units per second north at dt 0.05
    obj_position at = launch_at(1000000, 1000000, 1000000);
    weapon_info[BOMB].drag = 0;
    weapon_round *r = round_launched(round_launch_drop(BOMB, &at, nullptr, 0, d));
    for (int32_t n = 0; n < 40; n++) {
        ld vz = r->velocity[1], va = r->velocity[2] - std::nearbyint(8192 * 0.05L);
        ld p = std::atan2(va, std::fabs(vz)) * 2147483648.0L / (ld)M_PI;
        ld expected = r->pitch + std::nearbyint(std::nearbyint(0.25L * (p - r->pitch)) * 0.05L);
        int32_t step[3];
        round_move(r, step);
        EXPECT_EQ(r->velocity[2], (int32_t)va);
        EXPECT_NEAR(r->pitch, (double)expected, 40000.0) << n;
        EXPECT_EQ(step[2], (int32_t)std::nearbyint((ld)r->velocity[2] * frame_dt_fixed / 2147483648.0L));
    }
    EXPECT_LT(r->pitch, 0);
}

// A retarded bomb flies 0.5 s as released, then its retarder opens and it
// slows to 0.6 of the release speed.
TEST_F(Motion, TheRetarderOpensAfterHalfASecond)
{
    drone *d = test_drone(1, 1, 1);
    user_drone = d;
    rw.player_velocity[1] = 100000;
    obj_position at = launch_at(1000000, 1000000, 5000000);
    weapon_round *r = round_launched(round_launch_drop(RETARDED, &at, &d->own_target, 0, d));
    int32_t opened_at = -1;
    for (int32_t n = 0; n < 20 && opened_at < 0; n++) {
        int32_t step[3];
        round_move(r, step);
        if (r->stage == 1)
            opened_at = n;
    }
    EXPECT_EQ(opened_at, 10); // age passes 100 ticks on the 11th step
    // 0.6 of the release speed along the velocity, then one gravity step.
    double speed = std::hypot((double)r->velocity[1], (double)r->velocity[2] + 410);
    EXPECT_NEAR(speed, 60000, 2);
    EXPECT_EQ(rw.builds.back().second, (std::vector<int32_t>{1125, 0, 0, 0}));
}

// The dispenser slows in three stages, then fires its motor once diving
// steeper than 20 degrees; the next flight starts as the first did.
TEST_F(Motion, TheDispenserStagesAndAFlightAfterItsRocketReplays)
{
    const int32_t accel = weapon_info[DISPENSER].motor_accel;
    drone *d = test_drone(1, 1, 1);
    user_drone = d;
    auto run = [&](std::vector<std::pair<int32_t, int32_t>> &stages) {
        rw.player_velocity[1] = 100000;
        rw.player_velocity[2] = -20000;
        obj_position at = launch_at(1000000, 1000000, 20000000);
        weapon_round *r = round_launched(round_launch_drop(DISPENSER, &at, &d->own_target, 0, d));
        int32_t last = -1;
        for (int32_t n = 0; n < 400 && r->stage < 4; n++) {
            int32_t step[3];
            round_move(r, step);
            round_speed_update(r);
            if (r->stage != last)
                stages.emplace_back(n, r->stage);
            stages.emplace_back(-1, r->speed);
            last = r->stage;
            game_time += 10;
        }
        EXPECT_EQ(r->stage, 4);
        EXPECT_NE(r->flags & ROUND_MOTOR, 0);
        EXPECT_LT(r->pitch, -238609294);
    };
    std::vector<std::pair<int32_t, int32_t>> first, second;
    run(first);
    std::vector<std::pair<int32_t, int32_t>> changes;
    for (const auto &e : first)
        if (e.first >= 0)
            changes.push_back(e);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0], std::make_pair(0, 1));
    EXPECT_EQ(changes[1], std::make_pair(10, 2));
    EXPECT_EQ(changes[2], std::make_pair(20, 3));
    EXPECT_EQ(weapon_info[DISPENSER].motor_accel, 281600);
    rounds_init(); // the next flight
    game_time = 0;
    EXPECT_EQ(weapon_info[DISPENSER].motor_accel, accel);
    EXPECT_EQ(submunition_speed, 0);
    run(second);
    EXPECT_EQ(first, second);
}

// A cluster bomb opens once below 400 ft after at least 1 s of fall: 40
// bomblets leave and the bomb is freed in the same step. The bomblets
// launched during the walk wait for the next step, while an older round
// further on in the pool is still moved.
TEST_F(Motion, AClusterBombOpensMidWalk)
{
    drone *d = test_drone(1, 1, 1);
    user_drone = d;
    rw.player_velocity[1] = 50000;
    obj_position at = launch_at(1000000, 1000000, 90000);
    round_search_start = 10;
    weapon_round *bomb = round_launched(round_launch_drop(CLUSTER, &at, &d->own_target, 0, d));
    round_search_start = 100;
    weapon_round *later = fire(GUN);
    round_search_start = 11;
    std::vector<int32_t> at_age;
    for (int32_t n = 0; n < 20; n++) {
        step();
        ASSERT_NE(bomb->type, 0) << n;
    }
    int32_t moved = later->distance;
    step(); // aged a second: it opens
    EXPECT_EQ(bomb->type, 0);
    EXPECT_EQ(rounds_in_use, 1 + 40);
    EXPECT_GT(later->distance, moved);
    for (int32_t slot = 11; slot < 51; slot++) {
        EXPECT_EQ(round_pool[slot].type, 42) << slot;
        EXPECT_EQ(round_pool[slot].distance, 0) << slot; // not moved in the walk that launched it
    }
    step();
    EXPECT_GT(round_pool[11].distance, 0);
}

// The bomblet dispenser's roll grows by 10 degrees per second of age each
// step, wrapping as an unsigned angle (past 2^31 after 18 s).
TEST_F(Motion, ClusterRollWraps)
{
    weapon_round r{};
    r.type = CLUSTER;
    r.stage = 2; // opened already: only the roll and the age move
    r.position = launch_at(1000000, 1000000, 90000000);
    r.age = 3600;
    r.roll = 0x7F000000;
    int32_t step[3];
    round_fall(&r, step);
    EXPECT_EQ((uint32_t)r.roll, 0x7F000000u + 18u * 119304647u);
}

struct steer_case {
    const char *name;
    int32_t bearing;     // of the target from the missile's nose, degrees
    double distance_ft;  // to the target
    bool locked_after;
    bool bursts;
    bool player_warned; // the player, as the target, hears of the round this step
};

class Steering : public Motion, public testing::WithParamInterface<steer_case> {
protected:
    // One step of an armed missile at the target, the player or not.
    void steer_at(const steer_case &c, bool player);
};

// A missile steers at a target within its cone, drops the lock for a target
// up to 120 degrees off, and beyond that bursts at the closest point of its
// last step when within three blast radii, else is lost for good. A
// computer drone it follows is warned at every step, wherever it lies; the
// player only inside the cone: a round that has dropped the lock or missed
// no longer sounds his missile warning.
TEST_P(Steering, ByBearing)
{
    const steer_case &c = GetParam();
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "the player" : "a computer drone");
        steer_at(c, player);
    }
}

void Steering::steer_at(const steer_case &c, bool player)
{
    rounds_init();
    rw.damage.clear();
    rw.warned.clear();
    drone *target = test_drone(0, 0, 0);
    user_drone = player ? target : nullptr;
    ld rad = c.bearing * (ld)M_PI / 180;
    int32_t from[3] = {4000000, 4000000, 1000000};
    ld d = c.distance_ft * 256;
    target->position.x = from[0] + (int32_t)(d * std::sin(rad));
    target->position.z = from[1] + (int32_t)(d * std::cos(rad));
    target->position.altitude = from[2];
    obj_position at = launch_at(from[0], from[1], from[2]);
    weapon_round *r =
        round_launched(round_launch_guided(MISSILE, &at, nullptr, nullptr, &target->own_target, nullptr));
    r->distance = weapon_info[MISSILE].arming_distance;
    r->last_position[1] -= 20000; // the last step came from behind
    int32_t step[3];
    round_move(r, step);
    EXPECT_EQ((r->guidance_flags & ROUND_LOCKED) != 0, c.locked_after);
    EXPECT_EQ((r->flags & ROUND_ACTIVE) == 0, c.bursts);
    if (c.bursts) {
        ASSERT_EQ(rw.damage.size(), 1u);
        EXPECT_EQ(rw.damage[0].what, "blast");
    } else {
        EXPECT_TRUE(rw.damage.empty());
    }
    if (c.bearing > 120 && !c.bursts) {
        EXPECT_EQ(r->next_check, 0x7FFFFFFF);
    }
    const bool warned = !player || c.player_warned;
    EXPECT_EQ(rw.warned, warned ? std::vector<drone *>{target} : std::vector<drone *>{});
    // Short of its arming distance the round flies out straight and warns
    // the target it follows, wherever it is.
    rw.warned.clear();
    weapon_round *young =
        round_launched(round_launch_guided(MISSILE, &at, nullptr, nullptr, &target->own_target, nullptr));
    round_move(young, step);
    EXPECT_EQ(rw.warned, std::vector<drone *>{target});
}

INSTANTIATE_TEST_SUITE_P(Table, Steering,
                         testing::Values(steer_case{"ahead", 5, 5000, true, false, true},
                                         steer_case{"off the cone", 60, 5000, false, false, false},
                                         steer_case{"near 120", 119, 5000, false, false, false},
                                         steer_case{"behind near", 150, 100, true, true, false},
                                         steer_case{"behind far", 150, 5000, false, false, false}),
                         case_name());

// The turn is limited to arcsine(turn acceleration x dt / speed); a slow
// missile at a step of 1 s has a ratio above 1 and turns up to a quarter turn,
// and a standing one too.
TEST_F(Motion, SlowMissileTurnLimit)
{
    drone *target = test_drone(4000000 + 256000, 4000000 + 10000, 1000000);
    obj_position at = launch_at(4000000, 4000000, 1000000);
    for (int32_t speed : {100, 0}) {
        set_dt(1.0);
        weapon_round *r =
            round_launched(round_launch_guided(MISSILE, &at, nullptr, nullptr, &target->own_target, nullptr));
        r->flags &= (uint8_t)~ROUND_MOTOR;
        r->distance = weapon_info[MISSILE].arming_distance;
        r->speed = speed;
        weapon_info[MISSILE].cone = 0x40000000;
        int32_t step[3];
        round_move(r, step);
        // The whole error (about 88 degrees) is taken within one step.
        EXPECT_NEAR((double)r->heading, 0x40000000 * 88.0 / 90, 0x40000000 * 0.03) << speed;
        round_free(r);
    }
    // A fast one is held to the limit.
    set_dt(0.05);
    weapon_round *r =
        round_launched(round_launch_guided(MISSILE, &at, nullptr, nullptr, &target->own_target, nullptr));
    r->distance = weapon_info[MISSILE].arming_distance;
    r->speed = 500000;
    int32_t step[3];
    round_move(r, step);
    ld limit = std::asin((ld)weapon_info[MISSILE].turn_accel * 0.05L / 500000) * 2147483648.0L / (ld)M_PI;
    EXPECT_NEAR((double)r->heading, (double)limit, (double)limit * 0.01 + 600000);
}

// A decoy drifts along its nose and sinks by its sink rate.
TEST_F(Motion, DecoysSink)
{
    obj_position at = launch_at(1000000, 1000000, 1000000, 0x40000000);
    weapon_round *r = round_launched(round_launch_drop(CHAFF, &at, nullptr, 0, nullptr));
    r->speed = 2000;
    int32_t step[3];
    round_move(r, step);
    EXPECT_EQ(step[0], 100);
    EXPECT_EQ(step[2], -(int32_t)std::nearbyint(weapon_info[CHAFF].cone * 0.05));
    (void)FLARE;
}

} // namespace
