// The bomb computations and the time of flight against a long-double
// reference: the free-fall and cluster predictors (both cluster paths at
// the 400-ft edge), the time to release with its limits, its fatal text and
// the zero dot product, the gun solution's failed-display rule, the ray to
// the ground and the time of flight.
#include <gtest/gtest.h>

#include <cmath>

#include "library/debug/fatal.h"
#include "round_world.h"
#include "source/avionics/avionics.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/ccwr.h"
#include "source/weapons/ccwr_p.h"
#include "source/weapons/damage.h"
#include "source/weapons/fire.h"
#include "source/weapons/tof.h"
#include "source/weapons/winfo.h"

using testing::ExitedWithCode;

namespace {

using ld = long double;

int32_t test_velocity[3];
int32_t test_terrain = 0;
obj_position test_player;

constexpr int32_t MK82 = 30, CLUSTER = 39;

class Ccwr : public RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        ccwr_world.velocity = [](int32_t out[3]) {
            for (int32_t i = 0; i < 3; i++)
                out[i] = test_velocity[i];
        };
        ccwr_world.terrain_height = [](int32_t, int32_t) { return test_terrain; };
        test_player = launch_at(5000000, 5000000, 1280000);
        player_position = &test_player;
        cockpit_data = cockpit_data_record{};
        cockpit_data.height_above_ground = 1280000;
        cockpit_data.altitude = 1280000;
        test_terrain = 0;
        weapon_current_type = MK82;
        designated_target = target_record{};
        designated_target.kind = TARGET_POINT;
        designated_target.target_class = TARGET_CLASS_SURFACE;
        for (uint8_t &b : failure_flags)
            b = 0;
    }
    void TearDown() override
    {
        designated_target = target_record{};
        RoundTest::TearDown();
    }
    static void velocity(int32_t x, int32_t z, int32_t up)
    {
        test_velocity[0] = x, test_velocity[1] = z, test_velocity[2] = up;
    }
};

ld trunc_ld(ld v) { return std::trunc(v); }

// Reference: fall ticks F(vz, h).
ld ref_fall(ld vz, ld h)
{
    if (vz > 0) {
        ld q = std::pow(trunc_ld(vz / 256), 2);
        ld a = trunc_ld((trunc_ld(q / 64) + h) * 256 / 4096);
        return trunc_ld(std::sqrt(std::max(a, (ld)0)) * 200) + std::fabs(trunc_ld(vz * 200 / 8192));
    }
    ld s = trunc_ld(std::sqrt(std::max((ld)0, 64 * h + std::pow(trunc_ld(vz / 256), 2)))) * 256;
    return trunc_ld((s + vz) * 200 / 8192);
}

ld ref_vh(ld x, ld z) { return trunc_ld(std::sqrt(std::pow(trunc_ld(x / 256), 2) + std::pow(trunc_ld(z / 256), 2))) * 256; }

// The point R ahead along the track (x, z of it), in long double.
void ref_ground(ld range, ld out[2])
{
    ld len = std::sqrt((ld)test_velocity[0] * test_velocity[0] + (ld)test_velocity[1] * test_velocity[1]);
    out[0] = test_player.x + (len > 0 ? range * test_velocity[0] / len : 0);
    out[1] = test_player.z + (len > 0 ? range * test_velocity[1] / len : 0);
}

} // namespace

// The free-fall point against the reference over climbs, dives and heights;
// the fixed-point direction leaves at most a unit or two of difference.
TEST_F(Ccwr, BombImpactPointAgainstTheReference)
{
    const int32_t speeds[][3] = {{0, 153600, 0}, {100000, 100000, -25600}, {-50000, 120000, 30000},
                                 {0, 200000, -80000}, {70000, -20000, 5000}};
    const int32_t heights[] = {0, 2560, 256000, 1280000, 5120000};
    for (const auto &v : speeds)
        for (int32_t h : heights) {
            velocity(v[0], v[1], v[2]);
            test_player.altitude = h;
            int32_t got[3];
            bomb_impact_point(got);
            ld w[3] = {trunc_ld(0.9L * v[0]), trunc_ld(0.9L * v[1]), trunc_ld(0.9L * v[2])};
            ld t = ref_fall(w[2], trunc_ld((ld)h / 256));
            ld range = trunc_ld(ref_vh(w[0], w[1]) * t / 200);
            ld want[2];
            ref_ground(range, want);
            // The track's 1.31 unit vector holds about five decimal places; a
            // tick of fall time is hundreds of units.
            double slack = 2.0 + (double)range * 2e-5;
            EXPECT_NEAR(got[0], (double)want[0], slack) << v[0] << " " << v[1] << " " << v[2] << " h " << h;
            EXPECT_NEAR(got[1], (double)want[1], slack) << v[0] << " " << v[1] << " " << v[2] << " h " << h;
            EXPECT_EQ(got[2], test_terrain);
        }
    // Level flight at altitude 0 falls for 0 ticks: the aircraft's own x, z;
    // with no height above the ground the aircraft's altitude.
    velocity(0, 153600, 0);
    test_player.altitude = 0;
    cockpit_data.height_above_ground = 0;
    test_terrain = 999;
    int32_t p[3];
    bomb_impact_point(p);
    EXPECT_EQ(p[0], test_player.x);
    EXPECT_EQ(p[1], test_player.z);
    EXPECT_EQ(p[2], 0);
}

// The time to release: short of the target positive, beyond it negative
// and passed; the limits; the zero dot product (chosen: on the target 0 and
// passed, across the track 3600 and not passed).
TEST_F(Ccwr, TimeToReleaseAndItsLimits)
{
    velocity(0, 100000, 0);
    struct {
        int32_t target_z_offset; // from the impact point along the track
        double t;
        int32_t ticks, passed;
    } cases[] = {
        {90000, 0.9, 0, 0},
        {100000 * 50, 50.0, 10000, 0},
        {-200000, -2.0, -400, 1},
        {-100000 * 200, -100.0, -20000, 1},
    };
    for (const auto &c : cases) {
        int32_t impact[3] = {1000, 1000, 0};
        designated_target.position[0] = 1000;
        designated_target.position[1] = 1000 + c.target_z_offset;
        int32_t w[3] = {0, 100000, 0};
        int32_t ticks = 0;
        double t = ccwr_time(impact, w, &ticks);
        EXPECT_NEAR(t, c.t, 1e-9) << c.target_z_offset;
        EXPECT_EQ(ticks, c.ticks) << c.target_z_offset;
        EXPECT_EQ(ccwr_passed, c.passed) << c.target_z_offset;
    }
    // Beyond an hour: 3600 s and 720000 ticks.
    int32_t impact[3] = {0, 0, 0};
    designated_target.position[0] = 0;
    designated_target.position[1] = 1000000000;
    int32_t slow[3] = {0, 1, 0};
    int32_t ticks;
    EXPECT_EQ(ccwr_time(impact, slow, &ticks), 3600.0);
    EXPECT_EQ(ticks, 720000);
    // Dot 0: on the target, and across the track.
    designated_target.position[1] = 0;
    EXPECT_EQ(ccwr_time(impact, slow, &ticks), 0.0);
    EXPECT_EQ(ticks, -1);
    EXPECT_EQ(ccwr_passed, 1);
    designated_target.position[0] = 5000;
    EXPECT_EQ(ccwr_time(impact, slow, &ticks), 3600.0);
    EXPECT_EQ(ticks, -1);
    EXPECT_EQ(ccwr_passed, 0);
    EXPECT_EQ(release_point_reached(), 0);
    // The loft time always clears the flag.
    ccwr_passed = 1;
    velocity(0, 100000, 0);
    ccwr_loft_time(&ticks);
    EXPECT_EQ(ccwr_passed, 0);
}

// Each time to release needs a designated surface target.
TEST_F(Ccwr, WrongTargetIsFatal)
{
    using routine = double (*)(int32_t *);
    const routine routines[] = {ccwr_time_to_release, ccwr_loft_release, ccwr_cluster_time};
    const int32_t lines[] = {232, 616, 1236};
    for (int32_t i = 0; i < 3; i++) {
        for (int32_t kind_class : {0, 1}) {
            EXPECT_EXIT(
                {
                    debug_init();
                    designated_target.kind = kind_class == 0 ? TARGET_NONE : TARGET_POINT;
                    designated_target.target_class = TARGET_CLASS_AIR;
                    int32_t t;
                    routines[i](&t);
                },
                ExitedWithCode(10),
                "FATAL \\*\\*\\* Incorrect target type for bomb time to release \\(CCWR\\) "
                "\\(\\\\source\\\\weapons\\\\ccwrcalc:" +
                    std::to_string(lines[i]) + "\\)");
        }
    }
}

// The cluster bomb's two paths: at exactly 400 ft above the ground the lower
// one, one unit higher the upper one, each against its reference.
TEST_F(Ccwr, ClusterPathsAtTheEdge)
{
    weapon_current_type = CLUSTER;
    velocity(0, 150000, -20000);
    ld h_speed = ref_vh(0, trunc_ld(0.9L * 150000));
    ld e = trunc_ld(0.9L * -20000);
    for (int32_t hag : {102400, 102401, 300000}) {
        cockpit_data.height_above_ground = hag;
        ld range;
        if (hag > 102400) {
            ld h = trunc_ld((ld)(hag - 102400) / 256);
            ld q = std::pow(trunc_ld(e / 256), 2);
            ld s = trunc_ld(std::sqrt(q + 64 * h)) * 256;
            ld b = trunc_ld((e + s) * 200 / 8192);
            ld u = trunc_ld(-0.6L * (s + 4096));
            ld o = trunc_ld(-0.5L * s - 1024);
            ld n = trunc_ld(std::sqrt(std::pow(trunc_ld(u / 256), 2) + trunc_ld((o + 102400) / 256) * 64)) * 256;
            ld t2 = trunc_ld((n + u) * 200 / 8192);
            range = trunc_ld(h_speed * b / 200) + trunc_ld(trunc_ld(0.6L * h_speed) * t2 / 200) +
                    trunc_ld(0.5L * h_speed);
        } else {
            ld l = e - 8192;
            ld h1 = hag + e - 4096;
            ld big = trunc_ld(0.45L * l - 1024 + h1);
            ld e2 = trunc_ld(0.6L * l);
            ld x = std::pow(trunc_ld(e2 / 256), 2) + trunc_ld(big / 256) * 64;
            ld r = x < 0 ? 0 : trunc_ld(std::sqrt(x));
            ld b = trunc_ld((r * 256 + e2) * 200 / 8192);
            range = trunc_ld(h_speed + 0.45L * h_speed) + trunc_ld(trunc_ld(0.6L * h_speed) * b / 200);
        }
        int32_t got[3];
        cluster_impact_point(got);
        ld want[2];
        ref_ground(range, want);
        EXPECT_NEAR(got[1], (double)want[1], 2.0 + (double)range * 2e-5) << "hag " << hag;
        EXPECT_EQ(got[0], test_player.x);
    }
}

// With the head-up display failed the gun always has its solution; without
// a designated air target never.
TEST_F(Ccwr, GunSolutionRules)
{
    EXPECT_EQ(gun_hit_solution(), 0);
    failure_flags[FAILURE_HUD_BYTE] |= FAILURE_HUD_BIT;
    EXPECT_EQ(gun_hit_solution(), 1);
}

// The ray to the ground and the time of flight.
TEST_F(Ccwr, RayAndTimeOfFlight)
{
    struct {
        int32_t point[3], dir[3];
        double t;
        int32_t out[3];
    } cases[] = {
        {{10, 20, 0}, {5, 5, -7}, 0.0, {10, 20, 0}},
        {{10, 20, 99999}, {3, 4, 0}, -1.0, {7, 16, 99999}},
        {{0, 0, 25600}, {100, 0, -256}, 100.0, {10000, 0, 0}},
        {{0, 0, -25600}, {0, 0, -256}, -100.0, {0, 0, 0}},
    };
    for (const auto &c : cases) {
        int32_t out[3];
        EXPECT_EQ(aim_ray_to_ground(c.point, c.dir, out), c.t);
        EXPECT_EQ(std::vector<int32_t>(out, out + 3), std::vector<int32_t>(c.out, c.out + 3));
    }
    weapon_last_round = nullptr;
    EXPECT_EQ(weapon_time_of_flight(), 0);
    weapon_round r{};
    r.type = 24;
    r.position = launch_at(0, 0, 0);
    r.mobile.position = &r.position;
    weapon_last_round = &r;
    designated_target.kind = TARGET_NONE;
    EXPECT_EQ(weapon_time_of_flight(), 0);
    designated_target.kind = TARGET_POINT;
    int32_t speed = weapon_info[24].max_speed;
    designated_target.position[0] = speed * 3 + speed / 2;
    EXPECT_EQ(weapon_time_of_flight(), 3);
    designated_target.position[0] = speed - 1;
    EXPECT_EQ(weapon_time_of_flight(), 0);
    weapon_last_round = nullptr;
}
