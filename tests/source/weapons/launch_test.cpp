// Round launch: slots, speeds, velocities, scatter, shells and the launch
// sounds; where a sound is heard from against a double reference.
#include <gtest/gtest.h>

#include <cmath>

#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "round_world.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/launch.h"
#include "source/weapons/winfo.h"

namespace {

// Tests for round launching, run on the RoundTest fixture and its `rw` world. A test sets globals
// such as `weapon_info`, `user_drone`, `view_mode`, `game_time`, `random_seed` and the `rw`
// fields, calls one of the `round_launch_*` forms, and then checks the round's fields. The sound
// tests also call `round_launched` and read the samples it records in `rw.sounds`. Some tests put
// globals back at the end, such as `gun_playing`, the station ripple and `first_station`, because
// later tests read the same globals.
constexpr int32_t GUN = 21, MISSILE = 24, BOMB = 30, SHELL = 57, DRONE_BOMB = 58, FLARE = 7, BOMBLET = 42,
                  MINEFIELD = 20, JETTISONED = 90;

// Adds nothing to RoundTest; each test gets its setup, teardown and the `rw` world.
class Launch : public RoundTest {};

TEST_F(Launch, OffTheMapOrAFullPoolTakesNoSlot)
{
    // One point lies below zero on x; the other lies one past 0x0FFFFFFF on z, and
    // ShellsOnTheMapEdge shows 0x0FFFFFFF is the largest coordinate kept on the map.
    const obj_position off[] = {launch_at(-1, 100, 0), launch_at(100, 0x10000000, 0)};
    for (const obj_position &p : off) {
        EXPECT_EQ(round_launch_ballistic(GUN, &p, nullptr, nullptr), nullptr);
        EXPECT_EQ(round_launch_guided(MISSILE, &p, nullptr, nullptr, nullptr, nullptr), nullptr);
        EXPECT_EQ(round_launch_drop(BOMB, &p, nullptr, 0, nullptr), nullptr);
        // The shell form takes an aim point of three ints, given here as the coordinates starting
        // at the position's x.
        EXPECT_EQ(round_launch_shell(SHELL, &p.x, nullptr), nullptr);
    }
    EXPECT_EQ(rounds_in_use, 0);
    // Claiming the whole pool is in use makes the launch fail; round_launched must then pass null
    // through, and the count must stay as it was.
    rounds_in_use = ROUND_POOL_SIZE;
    obj_position on = launch_at(100, 100, 0);
    EXPECT_EQ(round_launch_ballistic(GUN, &on, nullptr, nullptr), nullptr);
    EXPECT_EQ(round_launched(nullptr), nullptr);
    EXPECT_EQ(rounds_in_use, ROUND_POOL_SIZE);
}

// A standing ground launcher gives its rounds the type's launch speed, never
// below 256 units per second; a moving drone adds its speed.
TEST_F(Launch, BallisticSpeedIsTheLaunchSpeedPlusTheLaunchers)
{
    // A launch speed of 10 is below the floor, so this standing launcher, with no drone, gets 256.
    weapon_info[GUN].launch_speed = 10;
    obj_position at = launch_at(5000, 6000, 7000, 0x40000000, 0);
    // Before round_launched, the round's mobile object belongs to the round, is marked destroyed
    // and is not active; only `reserved` marks the slot as taken.
    weapon_round *r = round_launch_ballistic(GUN, &at, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->speed, 256);
    EXPECT_EQ(r->heading, 0x40000000);
    EXPECT_EQ(r->roll, 0);
    EXPECT_EQ(r->mobile.owner, r);
    EXPECT_EQ(r->mobile.owner_kind, OWNER_ROUND);
    EXPECT_NE(r->mobile.state & TARGET_BIT_DESTROYED, 0u);
    EXPECT_EQ(r->flags & ROUND_ACTIVE, 0);
    EXPECT_EQ(r->reserved, 1);

    // 0x7FFFFFF0 plus the drone's 1000 does not fit in an int32, so the expected speed of
    // 0x7FFFFFFE shows the sum is capped instead of wrapping.
    weapon_info[GUN].launch_speed = 0x7FFFFFF0;
    drone *d = test_drone(1, 1, 1);
    d->speed = 1000;
    r = round_launch_ballistic(GUN, &at, &d->own_target, d);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->speed, 0x7FFFFFFE);
}

// The launch orientation is levelled: the roll goes, heading and pitch stay.
TEST_F(Launch, TheOrientationIsLevelled)
{
    obj_position at{100, 100, 100, {}};
    // Heading, pitch and roll are passed in that order, as the expectations below read them back.
    matrix_from_angles(0x20000000, 0x08000000, 0x30000000, &at.matrix);
    weapon_round *r = round_launch_ballistic(GUN, &at, nullptr, nullptr);
    // A tolerance of 1 << 20 allows for round-off when the angles are recovered from the
    // fixed-point matrix.
    EXPECT_NEAR(r->heading, 0x20000000, 1 << 20);
    EXPECT_NEAR(r->pitch, 0x08000000, 1 << 20);
    EXPECT_EQ(r->roll, 0);
    EXPECT_EQ(r->position.matrix.m[0][2], 0); // the right axis is level
}

TEST_F(Launch, PlayerBombsLeaveAtNineTenthsOfTheAircraftSpeed)
{
    drone *player = test_drone(1, 1, 1);
    user_drone = player;
    rw.player_velocity[0] = 30000;
    rw.player_velocity[1] = 150000;
    rw.player_velocity[2] = -8000;
    obj_position at = launch_at(100000, 100000, 500000);
    weapon_round *r = round_launch_drop(BOMB, &at, &player->own_target, 0, player);
    ASSERT_NE(r, nullptr);
    const int32_t *v = rw.player_velocity;
    // For these numbers the length is about 153179.6, so `launch_speed` is 153180, and each axis
    // of the velocity should be about 0.9 of the player's: 27000, 135000 and -7200.
    double length = std::sqrt((double)v[0] * v[0] + (double)v[1] * v[1] + (double)v[2] * v[2]);
    EXPECT_EQ(r->launch_speed, (int32_t)std::nearbyint(length));
    double got = std::sqrt((double)r->velocity[0] * r->velocity[0] + (double)r->velocity[1] * r->velocity[1] +
                           (double)r->velocity[2] * r->velocity[2]);
    // A slack of two units per check covers fixed-point rounding of the 0.9 scale.
    EXPECT_NEAR(got, 0.9 * length, 2.0);
    for (int32_t i = 0; i < 3; i++)
        EXPECT_NEAR(r->velocity[i], 0.9 * v[i], 2.0);
    // The motor bit is what the impact tests clear before a slow round may expire.
    EXPECT_NE(r->flags & ROUND_MOTOR, 0); // every drop sets the motor bit
}

// A drone's drop leaves with the drone's last step divided by the step time.
TEST_F(Launch, DroneDropsLeaveWithTheDronesStepVelocity)
{
    drone *d = test_drone(1, 1, 1);
    d->velocity[0] = 100;
    d->velocity[1] = -50;
    d->velocity[2] = 5;
    d->speed = 2000;
    obj_position at = launch_at(100000, 100000, 500000);
    weapon_round *r = round_launch_drop(BOMB, &at, &d->own_target, 0, d);
    // Each component of the drone's step is multiplied by 20 (100 becomes 2000), so the step time
    // here is a twentieth of a second; the round's speed is the drone's.
    EXPECT_EQ(r->velocity[0], 2000);
    EXPECT_EQ(r->velocity[1], -1000);
    EXPECT_EQ(r->velocity[2], 100);
    EXPECT_EQ(r->speed, 2000);
}

// A ripple of 3 or more slows each bomb by one random fraction below 0.02;
// jettisoned stores, which have no station, are not scattered.
TEST_F(Launch, RippleScatterAndJettisonedStores)
{
    drone *player = test_drone(1, 1, 1);
    user_drone = player;
    obj_position at = launch_at(100000, 100000, 500000);
    // Station 3 gets a ripple of 3, and BOMB is mapped to it, so launch `a` scatters; launch `b`,
    // with station -1, starts from the same seed 99 and does not.
    weapon_stations[3].ripple = 3;
    first_station[BOMB] = 3;
    random_seed = 99;
    weapon_round *a = round_launch_drop(BOMB, &at, &player->own_target, 0, player);
    uint32_t after_ripple = random_seed;
    first_station[BOMB] = -1;
    random_seed = 99;
    weapon_round *b = round_launch_drop(BOMB, &at, &player->own_target, 0, player);
    // One draw for the seed, one for the scatter.
    EXPECT_NE(after_ripple, random_seed);
    // On each axis the rippled speed is no larger than the plain one and at most a fiftieth
    // smaller, plus 1 for rounding; for a plain 100000 it lies in 97999 to 100000.
    for (int32_t i = 0; i < 3; i++) {
        int64_t plain = b->velocity[i], cut = a->velocity[i];
        EXPECT_LE(std::llabs(cut), std::llabs(plain));
        EXPECT_GE(std::llabs(cut), std::llabs(plain) - std::llabs(plain) / 50 - 1);
    }
    // The seed after launch `b` is the state reached when no scatter is drawn.
    uint32_t plain_seed = random_seed;
    // A jettisoned store has no station (-1): nothing is read for it and it
    // does not scatter, whatever a ripple elsewhere.
    first_station[JETTISONED] = -1;
    random_seed = 99;
    weapon_round *j = round_launch_drop(JETTISONED, &at, &player->own_target, 0, player);
    ASSERT_NE(j, nullptr);
    // An equal seed shows the jettisoned drop made exactly the draws the unscattered bomb made.
    EXPECT_EQ(random_seed, plain_seed);
    // These globals outlive the test, so the ripple and the station are put back.
    weapon_stations[3].ripple = 0;
    first_station[JETTISONED] = 0;
}

// Submunitions leave at the opening bomb's speed plus up to 15000 units per
// second on each axis.
TEST_F(Launch, SubmunitionsSpreadWithin15000)
{
    // The bomblets take this value as both their speed and their launch speed.
    submunition_speed = 40000;
    obj_position at = launch_at(100000, 100000, 500000, 0, -0x10000000);
    int32_t low[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, high[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
    for (int32_t n = 0; n < 400; n++) {
        weapon_round *r = round_launch_drop(BOMBLET, &at, nullptr, 0, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->speed, 40000);
        EXPECT_EQ(r->launch_speed, 40000);
        // Type 42 (class 6, stage 0) keeps 0.6 of the speed along the nose.
        int32_t base[3];
        for (int32_t i = 0; i < 3; i++)
            base[i] = (int32_t)(((int64_t)24000 * at.matrix.m[1][i] + (1LL << 30)) >> 31);
        for (int32_t i = 0; i < 3; i++) {
            int32_t spread = r->velocity[i] - base[i];
            // The extra 2 on each bound allows for the rounding of `base`.
            EXPECT_GE(spread, -15000 - 2);
            EXPECT_LT(spread, 15000 + 2);
            low[i] = std::min(low[i], spread);
            high[i] = std::max(high[i], spread);
        }
        // Freeing each round keeps 400 launches from filling the pool.
        round_free(r);
    }
    for (int32_t i = 0; i < 3; i++) {
        // Over 400 draws the extremes pass plus and minus 13000, so the full spread is being used,
        // not just a narrow band.
        EXPECT_LT(low[i], -13000);
        EXPECT_GT(high[i], 13000);
    }
}

TEST_F(Launch, TheMinefieldKnowsItsHeight)
{
    // The drop starts 256000 above ground of height 10000. The radius is then 256000 × 0.5988… =
    // 153293.4, which rounds to 153293, and `next_check` 0 means the minefield has not landed yet.
    rw.ground_height = 10000;
    obj_position at = launch_at(100000, 100000, 10000 + 256000);
    weapon_round *r = round_launch_drop(MINEFIELD, &at, nullptr, 0, nullptr);
    EXPECT_EQ(r->mines_left, 36);
    EXPECT_EQ(r->mine_radius, (int32_t)std::nearbyint(256000 * 0.5988023952095808));
    EXPECT_EQ(r->mine_spare, 11);
    EXPECT_EQ(r->next_check, 0);
}

// A shell fired at 10 s with a flight time of 3 s lands between 13 and 18 s
// (plus up to 999 ticks from the round's own generator).
TEST_F(Launch, ShellsLandOnTime)
{
    // 2000 ticks stand for 10 s, so a second is 200 ticks: landing between 13 and 18 s means 2600
    // to 3600.
    game_time = 2000;
    int32_t speed = weapon_info[SHELL].max_speed;
    drone *gun = test_drone(1000000, 1000000, 0);
    // The aim is three seconds' flight away at the shell's maximum speed.
    int32_t aim[3] = {1000000 + 3 * speed, 1000000, 0};
    int32_t low = INT32_MAX, high = INT32_MIN;
    for (int32_t n = 0; n < 200; n++) {
        weapon_round *r = round_launch_shell(SHELL, aim, &gun->own_target);
        ASSERT_NE(r, nullptr);
        low = std::min(low, r->impact_time);
        high = std::max(high, r->impact_time);
        round_free(r);
    }
    EXPECT_GE(low, 2600);
    EXPECT_LT(high, 3600);
    // A spread above 800 ticks shows that the random part of the flight time is being drawn.
    EXPECT_GT(high - low, 800);
}

// The scatter: (game_random mod 2s) - s on each axis; scatter 0 gives none;
// the drone bomb halves the z offset and scales both by the cosine of the
// launcher's heading.
TEST_F(Launch, ShellScatter)
{
    drone *gun = test_drone(1000000, 1000000, 0);
    int32_t aim[3] = {2000000, 3000000, 0};
    int32_t s = weapon_info[SHELL].cone;
    ASSERT_GT(s, 0);
    // The values 0 and 2s - 1 give the extreme offsets: 0 mod 2s minus s is -s, and 2s - 1 minus s
    // is s - 1.
    rw.game_random_values = {0, 2 * s - 1};
    weapon_round *r = round_launch_shell(SHELL, aim, &gun->own_target);
    EXPECT_EQ(r->impact[0], 2000000 - s);
    EXPECT_EQ(r->impact[1], 3000000 + s - 1);
    EXPECT_EQ(r->position.x, r->impact[0]);

    // With a cone of 0 the queued random values 5 and 7 must not move the impact.
    weapon_info[SHELL].cone = 0;
    rw.game_random_values = {5, 7};
    // Resetting `game_random_next` replays the new list from its start.
    rw.game_random_next = 0;
    r = round_launch_shell(SHELL, aim, &gun->own_target);
    EXPECT_EQ(r->impact[0], 2000000);
    EXPECT_EQ(r->impact[1], 3000000);

    // The drone bomb: a launcher heading 60 degrees (cosine 0.5) turns
    // offsets (a, b) into (a / 2, b / 4).
    int32_t bs = weapon_info[DRONE_BOMB].cone;
    ASSERT_GT(bs, 1000);
    // 0x2AAAAAAB is a sixth of the 2^32 full turn, that is 60 degrees.
    matrix_from_angles(0x2AAAAAAB, 0, 0, &gun->position.matrix);
    gun->speed = 100;
    // These values give offsets of +1000 and -1000. The drone bomb halves z to -500 and scales
    // both by the cosine of about 0.5, giving about 500 and -250.
    rw.game_random_values = {bs + 1000, bs - 1000};
    rw.game_random_next = 0;
    r = round_launch_shell(DRONE_BOMB, aim, &gun->own_target);
    int32_t c = trig_cosine(0x2AAAAAAB);
    // Multiplies by a 1.31 fixed-point value and rounds, as the code under test is expected to.
    auto fixed = [](int64_t a, int64_t b) { return (int32_t)((a * b + (1LL << 30)) >> 31); };
    EXPECT_EQ(r->impact[0] - 2000000, fixed(1000, c));
    EXPECT_EQ(r->impact[1] - 3000000, fixed(-500, c));
}

// The impact altitude is the ground height; the position is clamped onto the
// map.
TEST_F(Launch, ShellsOnTheMapEdge)
{
    rw.ground_height = 777;
    int32_t aim[3] = {0x0FFFFFFF, 0, 0};
    int32_t s = weapon_info[SHELL].cone;
    // The offsets are s - 1 on x, pushing past the edge, and -s on z, below zero; both must be
    // clamped back onto the map.
    rw.game_random_values = {2 * s - 1, 0};
    weapon_round *r = round_launch_shell(SHELL, aim, nullptr);
    EXPECT_EQ(r->position.x, 0x0FFFFFFF);
    EXPECT_EQ(r->position.z, 0);
    EXPECT_EQ(r->impact[2], 777);
}

// ---- Sounds -------------------------------------------------------------------

struct sound_case {
    // Used as the test name for each case.
    const char *name;
    int32_t type;
    // Selects whether the shooter becomes `user_drone`; player sounds are expected on channel
    // class 6, and others on -1.
    bool player;
    // The value put in `view_mode`, 0 for the cockpit and others as the case names say.
    int32_t view;
    // The samples expected in `rw.sounds`, in order; empty means silent.
    std::vector<int32_t> samples;
};

// Runs BySampleTable once for each `sound_case` below.
class LaunchSound : public Launch, public testing::WithParamInterface<sound_case> {};

TEST_P(LaunchSound, BySampleTable)
{
    const sound_case &c = GetParam();
    drone *shooter = test_drone(1, 1, 1);
    if (c.player)
        user_drone = shooter;
    view_mode = c.view;
    // Cleared so that a player gun case may start its loop, and cleared again afterwards for the
    // next case.
    gun_playing = 0;
    obj_position at = launch_at(100000, 100000, 100000);
    weapon_round *r = round_launch_ballistic(c.type, &at, &shooter->own_target, shooter);
    ASSERT_NE(r, nullptr);
    round_launched(r);
    std::vector<int32_t> got;
    for (const sound_call &s : rw.sounds) {
        got.push_back(s.sample);
        EXPECT_EQ(s.channel_class, c.player ? 6 : -1);
    }
    EXPECT_EQ(got, c.samples);
    EXPECT_NE(r->flags & ROUND_ACTIVE, 0);
    gun_playing = 0;
}

// The player's gun is silent in the free camera, while the gun pod is heard only outside the
// cockpit. A jettisoned store plays two samples, 18 and then 15.
INSTANTIATE_TEST_SUITE_P(
    Table, LaunchSound,
    testing::Values(sound_case{"player gun in the cockpit", 21, true, 0, {12}},
                    sound_case{"player gun in the free camera", 21, true, 3, {}},
                    sound_case{"player gun in view 15", 1, true, 15, {12}},
                    sound_case{"player gun pod in the cockpit", 10, true, 0, {}},
                    sound_case{"player gun pod in the chase view", 10, true, 1, {12}},
                    sound_case{"drone gun", 21, false, 0, {40}}, sound_case{"Hellfire", 2, false, 0, {13}},
                    sound_case{"Stinger", 6, false, 0, {14}}, sound_case{"flare", 7, true, 0, {23}},
                    sound_case{"cluster", 39, true, 0, {17}}, sound_case{"FAB", 13, false, 0, {15}},
                    sound_case{"retarded", 34, true, 0, {18}}, sound_case{"AK47", 46, false, 0, {41}},
                    sound_case{"mortar", 47, false, 0, {42}}, sound_case{"tank gun", 50, false, 0, {11}},
                    sound_case{"jettisoned store", 100, true, 0, {18, 15}},
                    sound_case{"other", 16, false, 0, {21}}),
    case_name());

TEST_F(Launch, TheGunLoopStartsOnceThenFollows)
{
    drone *player = test_drone(1, 1, 1);
    user_drone = player;
    gun_playing = 0;
    obj_position at = launch_at(100000, 100000, 100000);
    // The first player gun launch starts the loop and sets `gun_playing`; the second, with the
    // flag still set, adds no sound.
    round_launched(round_launch_ballistic(21, &at, &player->own_target, player));
    EXPECT_EQ(rw.sounds.size(), 1u);
    EXPECT_EQ(gun_playing, 1);
    round_launched(round_launch_ballistic(21, &at, &player->own_target, player));
    EXPECT_EQ(rw.sounds.size(), 1u); // no second loop
    gun_playing = 0;
}

TEST_F(Launch, AntiAircraftSoundsOnEveryThirdLaunch)
{
    obj_position at = launch_at(100000, 100000, 100000);
    // Reset so that the count of every third launch starts from a known point.
    launch_sound_counter = 0;
    std::vector<size_t> counts;
    for (int32_t n = 0; n < 7; n++) {
        // Types 53 and 45 alternate and share one counter. Sounds come at launches 1, 4 and 7, so
        // the first launch sounds and then every third one does.
        round_launched(round_launch_ballistic(n % 2 ? 45 : 53, &at, nullptr, nullptr));
        counts.push_back(rw.sounds.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 3}));
    // With `rw.saturated` set, even a type 2 launch adds no sound.
    rw.saturated = 1;
    round_launched(round_launch_ballistic(2, &at, nullptr, nullptr));
    EXPECT_EQ(rw.sounds.size(), 3u);
}

// Volume and pan at a point against a double computation.
TEST_F(Launch, VolumeAndPanAgainstADoubleReference)
{
    struct {
        int32_t camera[3];
        int32_t camera_heading;
        int32_t view;
        int32_t player_heading;
        int32_t point[3];
    } cases[] = {
        {{0, 0, 0}, 0, 1, 0, {0, 0, 0}},
        {{100000, 100000, 1000}, 0, 1, 0, {100000, 200000, 1000}},
        {{100000, 100000, 1000}, 0, 1, 0, {300000, 100000, 1000}},
        {{100000, 100000, 1000}, 0x40000000, 1, 0, {300000, 120000, 1000}},
        {{100000, 100000, 1000}, 0, 0, 0x60000000, {50000, 100000, 90000}},
        {{0, 0, 0}, 0, 4, -0x30000000, {0x0FFFFFFF, 0x0FFFFFFF, 0x7FFFFFFF}},
        {{5000000, 5000000, 0}, 0x12345678, 2, 0, {5000000 - 100, 5000000 - 300000, 0}},
    };
    for (const auto &c : cases) {
        view3d_camera = launch_at(c.camera[0], c.camera[1], c.camera[2], c.camera_heading);
        view_mode = c.view;
        player_heading = c.player_heading;
        double dx = (double)c.point[0] - c.camera[0], dz = (double)c.point[1] - c.camera[1],
               da = (double)c.point[2] - c.camera[2];
        // The distance is truncated before use. Volume is 63 minus the distance × 0.0003076171875,
        // held between 5 and 63; at 100000 away that is 63 - 30.76, which rounds to 32.
        double d = std::trunc(std::sqrt(dx * dx + dz * dz + da * da));
        double v = std::min(63.0, std::max(5.0, 63 - d * 0.0003076171875));
        EXPECT_EQ(sound_volume_at(c.point), (int32_t)std::nearbyint(v));

        double bearing = std::atan2(dx, dz);
        // Views 0, 3 and 4 pan against the player's heading, and other views against the camera's;
        // angles are in units where 2^31 is pi.
        double reference = (c.view == 0 || c.view == 3 || c.view == 4)
                               ? (int32_t)c.player_heading * M_PI / 2147483648.0
                               : (int32_t)c.camera_heading * M_PI / 2147483648.0;
        // The difference is wrapped into plus or minus pi, and a sound behind is folded onto its
        // mirror in front. It is capped at 44 degrees and then mapped linearly about the centre
        // 0x8000, so that 45 degrees would swing the full 0x8000.
        double diff = std::remainder(bearing - reference, 2 * M_PI);
        double m = std::fabs(diff);
        if (m > M_PI / 2)
            m = M_PI - m;
        m = std::min(m, 44.0 * M_PI / 180.0);
        double pan = 0x8000 + (diff >= 0 ? 1 : -1) * m / (M_PI / 4) * 0x8000;
        // Forty units of slack cover the fixed-point angle and division steps in `sound_pan_at`.
        EXPECT_NEAR(sound_pan_at(c.point), pan, 40) << c.point[0] << "," << c.point[1];
    }
}

} // namespace
