// Drone weapon firing: launcher limits, floors and reach, the aim point,
// blocked shots, fire intervals and reaction delays.
#include <cmath>

#include "round_world.h"
#include "library/3dvisual/view.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/weapons/dfire.h"
#include "source/weapons/dfire_p.h"
#include "source/weapons/winfo.h"

namespace {
// Each DroneFire test starts from the row SetUp writes here, so a test only sets the fields it
// changes.
constexpr int32_t TYPE = 1; // the row the tests rewrite
// 90 * DEG lands close to 0x40000000, the quarter turn that the held_to_90_degrees case clamps to,
// so the tests write angles as whole degrees times this.
constexpr int32_t DEG = 11930465;
// Only this exact value counts as night: the AAA test shows FULL_NIGHT - 1 still refuses a 40 ft
// target.
constexpr int32_t FULL_NIGHT = 0x7FFFFFFF;

// want_azimuth is 64-bit so that -1 can stand for "no azimuth limit" beside real limits.
struct limits_case {
    const char *name;
    int32_t round_class;
    uint8_t flags;
    int32_t cone, azimuth, elevation_min, elevation_max;
    int64_t want_azimuth, want_min, want_max;
};

class LauncherLimits : public RoundTest, public testing::WithParamInterface<limits_case> {};

TEST_P(LauncherLimits, FollowTheRowAndTheCone)
{
    const limits_case &c = GetParam();
    winfo_row &w = weapon_info[TYPE];
    w.round_class = c.round_class;
    w.flags = c.flags;
    w.cone = c.cone;
    w.azimuth_limit = (uint32_t)c.azimuth;
    w.elevation_min = c.elevation_min;
    w.elevation_max = c.elevation_max;
    launcher_limits l = drone_launcher_limits(TYPE);
    EXPECT_EQ(l.azimuth, c.want_azimuth);
    EXPECT_EQ(l.elevation_min, c.want_min);
    EXPECT_EQ(l.elevation_max, c.want_max);
}

// Worked rows: "plain" widens each bound by the cone of 100 (1000 to 1100, -500 to -600). With the
// lead flag only 0.7 of a cone of 101 is added, 70 after truncation. Classes 3 and 4 keep the row
// unchanged. In the last row, ±0x3FFFFFF0 plus 0x100 is clamped to ±0x40000000.
INSTANTIATE_TEST_SUITE_P(
    Table, LauncherLimits,
    testing::Values(limits_case{"plain", 1, 0, 100, 1000, -500, 500, 1100, -600, 600},
                    limits_case{"lead_takes_0_7_of_the_cone", 2, WEAPON_FLAG_LEAD, 101, 1000, -500, 500, 1070, -570,
                                570},
                    limits_case{"negative_azimuth_is_no_limit", 1, 0, 100, -2000, -500, 500, -1, -600, 600},
                    limits_case{"all_round_is_no_limit", 1, 0, 0, (int32_t)0x80000000, 0, 0, -1, 0, 0},
                    limits_case{"shells_have_no_cone", 3, 0, 100, 1000, -500, 500, 1000, -500, 500},
                    limits_case{"drops_have_no_cone", 4, 0, 100, 1000, -500, 500, 1000, -500, 500},
                    limits_case{"held_to_90_degrees", 1, 0, 0x100, 0, -0x3FFFFFF0, 0x3FFFFFF0, 0x100, -0x40000000,
                                0x40000000}),
    case_name{});

// The ground is flat at height 0 and the row is a ballistic AAA gun with a 10000 to 1000000 range
// and no azimuth limit. The target sits 500000 due north (z) at the shooter's altitude, so every
// distance is just the z gap.
class DroneFire : public RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        dfire_world.shape_height = [](int32_t) { return 0; };
        winfo_row &w = weapon_info[TYPE];
        w.round_class = ROUND_CLASS_BALLISTIC;
        w.guidance = 0;
        w.flags = 0;
        w.launch_class = LAUNCH_AAA;
        w.min_range = 10000;
        w.max_range = 1000000;
        w.max_speed = 512000;
        w.cone = 0;
        w.azimuth_limit = (uint32_t)0x80000000;
        w.elevation_min = -90 * DEG;
        w.elevation_max = 90 * DEG;
        shooter = test_drone(BASE, BASE, 25600);
        target = test_drone(BASE, BASE + 500000, 25600);
    }
    void TearDown() override
    {
        dfire_world.shape_height = saved_height;
        RoundTest::TearDown();
    }
    // The launch point is thrown away; only the status and the aim point in out are checked.
    int32_t aim(int32_t out[3])
    {
        int32_t launch[3];
        return drone_fire_aim(&shooter->own_target, &target->own_target, TYPE, launch, out);
    }
    static constexpr int32_t BASE = 0x08000000;
    drone *shooter = nullptr, *target = nullptr;
    // This initialiser runs when the fixture is built, before SetUp swaps in the flat ground, so
    // TearDown can put the real function back.
    int32_t (*saved_height)(int32_t) = dfire_world.shape_height;
};

// A SAM launcher refuses this low target whether it is day or full night.
TEST_F(DroneFire, SamSiteNeverFiresAtAHelicopterAt40Feet)
{
    weapon_info[TYPE].launch_class = LAUNCH_SAM;
    target->position.altitude = 40 * 256;
    int32_t out[3];
    EXPECT_EQ(aim(out), DRONE_FIRE_NOT_NOW);
    view3d_settings.darkness = FULL_NIGHT;
    EXPECT_EQ(aim(out), DRONE_FIRE_NOT_NOW);
}

// The gun takes a 40 ft target only at full night, and a 20 ft target never.
TEST_F(DroneFire, AntiAircraftGunFiresAt40FeetOnlyInDarkness)
{
    target->position.altitude = 40 * 256;
    int32_t out[3];
    view3d_settings.darkness = 0;
    EXPECT_EQ(aim(out), DRONE_FIRE_NOT_NOW);
    view3d_settings.darkness = FULL_NIGHT - 1; // dusk still has light
    EXPECT_EQ(aim(out), DRONE_FIRE_NOT_NOW);
    view3d_settings.darkness = FULL_NIGHT;
    EXPECT_EQ(aim(out), DRONE_FIRE_LAUNCHED);
    target->position.altitude = 20 * 256;
    EXPECT_EQ(aim(out), DRONE_FIRE_NOT_NOW);
}

// Each range bound is probed 10 units to either side: beyond the maximum and short of the minimum
// are refused, and just inside either bound fires.
TEST_F(DroneFire, ReachIsTheRangeWindowToTheUnit)
{
    int32_t out[3];
    const struct {
        int32_t dz, want;
    } cases[] = {{1000000 + 10, DRONE_FIRE_NOT_NOW}, {1000000 - 10, DRONE_FIRE_LAUNCHED},
                 {10000 - 10, DRONE_FIRE_NOT_NOW}, {10000 + 10, DRONE_FIRE_LAUNCHED}};
    for (const auto &c : cases) {
        target->position.z = BASE + c.dz;
        EXPECT_EQ(aim(out), c.want) << c.dz;
    }
}

// With no line of sight, drone_fire_weapon reports BLOCKED even when no round pointer is passed.
TEST_F(DroneFire, BlockedLineAndAimOutsideTheWorldGiveMinusOne)
{
    int32_t out[3];
    rw.los = 0;
    EXPECT_EQ(drone_fire_weapon(&shooter->own_target, &target->own_target, TYPE, shooter, nullptr),
              DRONE_FIRE_BLOCKED);
    rw.los = 1;
    // A fast target running off the map's west edge: the lead puts the aim
    // point outside.
    shooter->position = launch_at(400000, BASE, 25600);
    target->position = launch_at(5000, BASE, 25600, (int32_t)(270u * (uint32_t)DEG));
    target->speed = 400000;
    EXPECT_EQ(aim(out), DRONE_FIRE_BLOCKED);
    // A blocked aim takes no round from the pool.
    EXPECT_EQ(rounds_in_use, 0);
}

// Reference trace: z1 = 500000 + 500000·80000/512000 = 578125, then z2 = 500000 + 578125·0.15625 ≈
// 590332. Only the z part of the aim point moves, within 2 units.
TEST_F(DroneFire, AimPointLeadsAMovingTargetLikeTheReference)
{
    // The target flies north away from a shooter due south at its height:
    // every distance is the z difference. Two lead steps at 50 ft x 2.
    target->speed = 80000;
    int32_t out[3];
    ASSERT_EQ(aim(out), DRONE_FIRE_LAUNCHED);
    long double z0 = 500000.0L, z = z0, ts = 80000.0L, ws = 512000.0L;
    for (int i = 0; i < 2; i++)
        z = z0 + (z * ts / ws);
    EXPECT_EQ(out[0], BASE);
    EXPECT_NEAR((long double)(out[1] - BASE), z, 2.0L);
    EXPECT_EQ(out[2], 25600);
}

// Without the lead, the aim point is exactly the target's own z.
TEST_F(DroneFire, GuidedRoundsAimAtTheTargetItself)
{
    weapon_info[TYPE].round_class = ROUND_CLASS_GUIDED;
    target->speed = 80000;
    int32_t out[3];
    ASSERT_EQ(aim(out), DRONE_FIRE_LAUNCHED);
    EXPECT_EQ(out[1], BASE + 500000);
}

// Equal x and z offsets put the target at 45 degrees. A 10 degree limit refuses and leaves r null,
// while 50 degrees launches an active round.
TEST_F(DroneFire, LaunchesWithinTheAzimuthLimitOnly)
{
    weapon_info[TYPE].azimuth_limit = 10 * DEG;
    // The target 45 degrees off the shooter's nose.
    target->position = launch_at(BASE + 300000, BASE + 300000, 25600);
    weapon_round *r = nullptr;
    EXPECT_EQ(drone_fire_weapon(&shooter->own_target, &target->own_target, TYPE, shooter, &r), DRONE_FIRE_NOT_NOW);
    EXPECT_EQ(r, nullptr);
    weapon_info[TYPE].azimuth_limit = 50 * DEG;
    EXPECT_EQ(drone_fire_weapon(&shooter->own_target, &target->own_target, TYPE, shooter, &r), DRONE_FIRE_LAUNCHED);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->flags & ROUND_ACTIVE);
}

// Both a negative type and types past the table are refused, with no round pointer needed.
TEST_F(DroneFire, TypesOutsideTheTableNeverFire)
{
    for (int32_t type : {-1, 109, 255})
        EXPECT_EQ(drone_fire_weapon(&shooter->own_target, &target->own_target, type, shooter, nullptr),
                  DRONE_FIRE_NOT_NOW);
}

TEST_F(DroneFire, AFullPoolFiresNothing)
{
    // Takes every free round until round_alloc returns null, so the launch below finds the pool
    // empty.
    while (round_alloc() != nullptr) {
    }
    weapon_round *r = nullptr;
    EXPECT_EQ(drone_fire_weapon(&shooter->own_target, &target->own_target, TYPE, shooter, &r), DRONE_FIRE_NOT_NOW);
    EXPECT_EQ(r, nullptr);
}

TEST_F(DroneFire, BurstOf20FiresNineteenAtTheIntervalThenPauses)
{
    forces_type = 7; // 100 % bursts and intervals
    winfo_row &w = weapon_info[TYPE];
    w.flags = WEAPON_FLAG_BURST;
    w.burst_length = 20;
    w.fire_interval = 1;
    w.burst_pause = 1000;
    // Shots 1 to 19 of a 20-round burst each wait the plain fire_interval.
    for (int32_t shots = 1; shots < 20; shots++)
        EXPECT_EQ(drone_fire_interval(TYPE, shots, nullptr), 1) << shots;
    // At every multiple of burst_length the wait becomes burst_pause, up to half of it longer.
    for (int32_t shots : {20, 40}) {
        int32_t pause = drone_fire_interval(TYPE, shots, nullptr);
        EXPECT_GE(pause, 1000);
        EXPECT_LT(pause, 1500);
    }
}

TEST_F(DroneFire, ReactionDelayOfKindOneIsTheHardestLevels)
{
    forces_type = FORCES_TYPE_MIN;
    // Repeated so that each bound must hold on every call, not just on one.
    for (int i = 0; i < 20; i++) {
        EXPECT_LT(drone_reaction_delay(1), 1000);
        EXPECT_GE(drone_reaction_delay(0), 1400);
    }
}
} // namespace
