// Air combat pursuit: the target angles against the double-precision
// reference, the pursuit shaping, the throttle by range and angle off the
// nose, the cases combat leaves to the cruise, and the commitment to the
// player's flight path.
#include <gtest/gtest.h>

#include <cmath>

#include "movement_fixture.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "support/drone_reference.h"

namespace {
struct manoeuvre_request {
    int32_t calls = 0;
    int32_t throttle = 0, pitch = 0, roll = 0;
} requested;
// While set, the airframe's step is only recorded; the other tests fly it.
bool recording = false;
} // namespace

extern "C" void __real__Z18airframe_manoeuvreP5droneiiiii(drone *, int32_t, int32_t, int32_t, int32_t, int32_t);

// The airframe's step as the pursuit requests it.
extern "C" void __wrap__Z18airframe_manoeuvreP5droneiiiii(drone *d, int32_t throttle, int32_t coordinate,
                                                              int32_t pitch, int32_t roll, int32_t minimum_speed)
{
    if (!recording) {
        __real__Z18airframe_manoeuvreP5droneiiiii(d, throttle, coordinate, pitch, roll, minimum_speed);
        return;
    }
    requested.calls++;
    requested.throttle = throttle;
    requested.pitch = pitch;
    requested.roll = roll;
}

namespace {

constexpr int32_t BASE = 100000000;
constexpr int32_t FOOT = 256;
constexpr double DEG = M_PI / 180;

class AirCombat : public MovementTest {
protected:
    drone *fighter = nullptr, *enemy = nullptr;
    void SetUp() override
    {
        MovementTest::SetUp();
        requested = manoeuvre_request{};
        recording = true;
        objtype_set_class(DRONE_DEFAULT_OBJECT_TYPE, DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, SHIP_KIND_NONE);
        task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 2);
        fighter = t->first_drone;
        enemy = fighter->next;
        for (drone *d : {fighter, enemy}) {
            d->drone_class = DRONE_CLASS_FIXED_WING;
            d->position.x = BASE;
            d->position.z = BASE;
            d->position.altitude = 10000 * FOOT;
            d->speed = 400 * 432;
            d->heading = d->pitch = d->roll = 0;
            movement_orient(d);
        }
        enemy->own_target = target_record{};
        enemy->own_target.kind = TARGET_MOBILE;
        enemy->own_target.object = &enemy->object;
        fighter->target = &enemy->own_target;
        fighter->flags |= DRONE_FLAG_ENGAGING;
    }
    void TearDown() override
    {
        fighter->target = nullptr;
        user_drone = nullptr;
        recording = false;
        MovementTest::TearDown();
    }
    // The enemy at a bearing (degrees from the fighter's nose) and range.
    void enemy_at(double bearing_deg, double range_ft, int32_t altitude = 10000 * FOOT)
    {
        enemy->position.x = BASE + (int32_t)(std::sin(bearing_deg * DEG) * range_ft * FOOT);
        enemy->position.z = BASE + (int32_t)(std::cos(bearing_deg * DEG) * range_ft * FOOT);
        enemy->position.altitude = altitude;
    }
};

TEST_F(AirCombat, TargetAnglesMatchTheReference)
{
    struct row {
        double heading, pitch, roll; // degrees
        double v[3];
    };
    const row rows[] = {
        {0, 0, 0, {0, 1000, 0}},     {0, 0, 0, {1000, 0, 0}},     {0, 0, 0, {-1000, 0, 0}},
        {0, 0, 0, {0, 0, 1000}},     {0, 0, 0, {0, 0, -1000}},    {0, 0, 0, {0, -1000, 0}},
        {0, 0, 0, {0, 0, 0}},        {30, 10, 20, {500, 800, -300}}, {200, -25, -60, {-700, 100, 400}},
        {90, 45, 170, {300, -200, -900}},
    };
    for (const row &r : rows) {
        drone *d = fighter;
        auto binary = [](double deg) { return (int32_t)(uint32_t)(int64_t)std::llround(deg / 360 * 4294967296.0); };
        d->heading = binary(r.heading);
        d->pitch = binary(r.pitch);
        d->roll = binary(r.roll);
        movement_orient(d);
        double lr, ud, roll_to;
        target_angles(d, r.v, &lr, &ud, &roll_to);
        drone_reference::angles ref =
            drone_reference::target_angles(r.heading * DEG, r.pitch * DEG, r.roll * DEG, r.v);
        SCOPED_TRACE(testing::Message() << r.heading << " " << r.pitch << " " << r.roll << " " << r.v[0] << " "
                                        << r.v[1] << " " << r.v[2]);
        EXPECT_NEAR(lr, ref.lr, 1e-3);
        EXPECT_NEAR(ud, ref.ud, 1e-3);
        EXPECT_NEAR(std::remainder(roll_to - ref.roll_to, 2 * M_PI), 0, 1e-3);
        EXPECT_FALSE(std::isnan(lr) || std::isnan(ud) || std::isnan(roll_to));
    }
}

TEST_F(AirCombat, PursuitShapingTradesThrottleForPullAndPullForRoll)
{
    struct row {
        double angle, roll_to, throttle; // degrees, degrees, -1..1
        double want_angle, want_throttle;
    };
    for (const row &r : {row{40, 0, 1, 40, 0}, row{80, 0, 1, 80, -1.0 / 6}, row{10, 0, 1, 10, 2.0 / 3},
                         row{10, 30, 1, 0, 2.0 / 3}, row{10, 10, 0.5, 6, 1.0 / 3}, row{-70, 0, -1, -70, -1}}) {
        double angle = r.angle * DEG, throttle = r.throttle;
        pursuit_shaping(&angle, r.roll_to * DEG, &throttle);
        EXPECT_NEAR(angle / DEG, r.want_angle, 1e-9) << r.angle << " " << r.roll_to;
        EXPECT_NEAR(throttle, r.want_throttle, 1e-9) << r.angle << " " << r.roll_to;
    }
}

TEST_F(AirCombat, TheThrottleFollowsRangeAndTheAngleOffTheNose)
{
    struct row {
        double bearing, range_ft;
    };
    // A target standing still: the lead point is the target itself, and
    // speed matching brakes fully.
    enemy->speed = 0;
    double match = speed_match_throttle(fighter, 0) / 2147483648.0;
    for (const row &r : {row{0, 400}, row{0, 1000}, row{0, 2400}, row{0, 5000}, row{0, 60}, row{100, 5000},
                         row{-120, 2000}}) {
        SCOPED_TRACE(testing::Message() << r.bearing << " " << r.range_ft);
        requested = manoeuvre_request{};
        fighter->air_phase = 0;
        fighter->position.x = fighter->position.z = BASE; // the last row's step moved it
        enemy_at(r.bearing, r.range_ft);
        int32_t flew = phase_air_combat(fighter);
        double ref = drone_reference::pursuit_throttle(r.range_ft, r.bearing * DEG, match);
        if (ref == 2) {
            EXPECT_EQ(flew, 0);
            EXPECT_EQ(requested.calls, 0);
            continue;
        }
        ASSERT_EQ(flew, 1);
        EXPECT_EQ(fighter->air_phase, 4);
        // Dead ahead the shaping leaves the throttle whole; far off the
        // nose it brakes at -1.
        EXPECT_NEAR(requested.throttle / 2147483647.0, ref, 0.01);
    }
}

TEST_F(AirCombat, CombatLeavesLowTargetsHelicopterFightersAndHomeGoersToTheCruise)
{
    enemy_at(0, 5000);
    EXPECT_EQ(phase_air_combat(fighter), 1);
    enemy_at(0, 5000, 1000 * FOOT); // under 1500 ft above its ground
    EXPECT_EQ(phase_air_combat(fighter), 0);
    enemy_at(0, 5000);
    fighter->flags |= DRONE_FLAG_GOING_HOME;
    EXPECT_EQ(phase_air_combat(fighter), 0);
    fighter->flags &= ~DRONE_FLAG_GOING_HOME;
    objtype_set_class(DRONE_DEFAULT_OBJECT_TYPE, DRONE_CLASS_FIXED_WING, MOVE_KIND_TRANSPORT, SHIP_KIND_NONE);
    EXPECT_EQ(phase_air_combat(fighter), 0);
}

TEST_F(AirCombat, AFighterCommitsToThePlayersPathOnceThePlayerIsFarOffItsNose)
{
    user_drone = enemy;
    enemy_at(100, 5000);
    enemy->heading = 0;
    enemy->velocity[0] = 0;
    enemy->velocity[1] = 8640;
    ASSERT_EQ(phase_air_combat(fighter), 1);
    EXPECT_EQ(fighter->movement.combat_committed, 1);
    EXPECT_EQ(requested.throttle, -2147483647); // braking
    EXPECT_GT(requested.roll, 0);               // rolling toward the player on the right
    int32_t roll = requested.roll, pitch = requested.pitch;
    // The player reverses and moves: the fighter keeps to the recorded path.
    enemy_at(100, 6000);
    enemy->heading = (int32_t)0x80000000;
    enemy->velocity[1] = -8640;
    ASSERT_EQ(phase_air_combat(fighter), 1);
    EXPECT_EQ(fighter->movement.combat_committed, 1);
    EXPECT_EQ(requested.roll, roll);
    EXPECT_EQ(requested.pitch, pitch);
    user_drone = nullptr;
}

TEST_F(AirCombat, SpeedMatchingIsTheSpeedDifferenceOverTheAcceleration)
{
    // The fighter row's acceleration is 12960 units/s^2.
    struct row {
        int32_t difference;
        int32_t want;
    };
    for (const row &r : {row{0, 0}, row{6480, 1073741824}, row{-6480, -1073741824}, row{12960, 0x7FFFFFFF},
                         row{-20000, -0x7FFFFFFF}}) {
        EXPECT_EQ(speed_match_throttle(fighter, fighter->speed + r.difference), r.want) << r.difference;
    }
}

} // namespace

// The drone tests draw the war model's random numbers as 0, so that the
// evasion and combat cases stay exact.
extern "C" int32_t __wrap__Z10war_randomv()
{
    return 0;
}
