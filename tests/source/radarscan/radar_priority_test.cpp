// The target priority against a reference written from its definition:
// class value scaled by the off-heading factor for surface targets, less
// 10000 x the distance over 20 statute miles (held at 0.95 of it), with
// fractions formed toward zero and products rounded half up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "support/case_name.h"
#include "radar_fixture.h"
#include "source/avionics/avionics.h"
#include "source/radar/radar.h"
#include "source/radar/tarscan.h"

namespace {

// 2^31, which stands for one in the 1.31 fractions that the priority is worked in.
constexpr long double TWO31 = 2147483648.0L;

// a / b as a 1.31 fraction, toward zero; a x f rounded half up.
long double frac(long double a, long double b) { return std::floor(a * TWO31 / b); }
// Rounding half up: mul(10000, 2^30) is 5,000.
long double mul(long double a, long double f) { return std::floor(a * f / TWO31 + 0.5L); }

// class_value is the shape's value as the test passes it: 30,000 for the fighter and 50,000 for
// the tank.
int64_t reference(int32_t class_value, int32_t cls, int32_t side, long double dx, long double dy, long double dz,
                  uint32_t heading)
{
    // A neutral aircraft (side 0) scores 2 and any other non-enemy aircraft scores 1, whatever the
    // distance.
    if (cls == TARGET_CLASS_AIR && side == 0)
        return 2;
    if (cls == TARGET_CLASS_AIR && side != 2)
        return 1;
    // d is the three-dimensional distance, cut toward zero.
    const long double d = std::floor(std::sqrt(dx * dx + dy * dy + dz * dz));
    long double base = class_value;
    if (cls == TARGET_CLASS_SURFACE) {
        const long double h = heading / 4294967296.0L * 2 * M_PI;
        // The sine table's values, within a unit of the 1.31 sine.
        const long double s = std::round(std::sin(h) * 2147483647.0L), c = std::round(std::cos(h) * 2147483647.0L);
        // f is the target's distance along the heading and l its distance across it, both taken as
        // magnitudes.
        const long double f = std::fabs(std::floor((dx * s + dy * c) / TWO31 + 0.5L));
        const long double l = std::fabs(std::floor((dx * c - dy * s) / TWO31 + 0.5L));
        long double v = 0;
        // When l < f, v = 1 - (l / f / 16) x the share of distance, with the distance held at
        // 66,232,320, which is 0.98 of 67,584,000. Otherwise, or when f is 0, v stays 0 and the
        // class value drops to 0.
        if (f != 0 && l < f) {
            const long double r = std::floor(frac(l, f) / 16);
            const long double e = d >= 67584000 ? 66232320 : d;
            v = 2147483647.0L - mul(r, frac(e, 67584000));
        }
        base = mul(base, v);
    }
    // Beyond 27,033,600 units the distance counts as 25,681,920, which is 0.95 of the scale, so
    // the distance term tops out at 9,500.
    const long double q = d >= 27033600 ? 25681920 : d;
    // For example, a fighter at 27,033,599 gives 10,000 x (1 - 1/27,033,600), which rounds to
    // 10,000 and leaves 30,000 - 10,000 = 20,000.
    return (int64_t)std::fabs(base - mul(10000, frac(q, 27033600)));
}

struct priority_case {
    const char *name;
    int32_t shape, cls, side;
    int32_t dx, dy, dz;
    uint32_t heading;
    // With -1 the case is checked only against the reference. With -2 the code must refuse the
    // target by returning -1.
    int32_t expected; // -1: the reference's value
};

const priority_case CASES[] = {
    // 27,033,600 away scores as 25,681,920; one unit nearer by its distance.
    {"AtTheScaleScoresAsTheCap", SHAPE_FIGHTER, 2, 2, 0, 27033600, 0, 0, 30000 - 9500},
    {"OneUnitInsideTheScale", SHAPE_FIGHTER, 2, 2, 0, 27033599, 0, 0, 30000 - 10000},
    {"FarBeyondTheScale", SHAPE_FIGHTER, 2, 2, 90000000, 0, 0, 0, 30000 - 9500},
    {"EnemyAircraftClose", SHAPE_FIGHTER, 2, 2, 1000000, 2000000, 300000, 0, -1},
    {"NeutralAircraftAlways2", SHAPE_FIGHTER, 2, 0, 100, 100, 0, 0, 2},
    {"AlliedAircraftAlways1", SHAPE_FIGHTER, 2, 1, 50000000, 0, 0, 0, 1},
    {"CivilianAircraftAlways1", SHAPE_FIGHTER, 2, 3, 5000, 0, 0, 0, 1},
    {"SurfaceStraightAheadKeepsItsClass", SHAPE_TANK, 1, 2, 0, 5000000, -1280000, 0, -1},
    {"SurfaceAt45DegreesLosesItsClass", SHAPE_TANK, 1, 2, 3000000, 3000000, 0, 0, -1},
    {"SurfaceAsternLosesItsClass", SHAPE_TANK, 1, 2, -100, -9000000, 0, 0, -1},
    {"SurfaceOffTheNose", SHAPE_TANK, 1, 1, 1000000, 6000000, 0, 0x12345678u, -1},
    {"SurfaceFarOffHeadingScale", SHAPE_TANK, 1, 2, 5000000, 70000000, 0, 0, -1},
    {"SurfaceAtTheOwnPositionHasNoHeadingLine", SHAPE_TANK, 1, 2, 0, 0, 0, 0, 0},
    {"SceneryIsNoTarget", SHAPE_SCENERY, 1, 2, 0, 1000, 0, 0, -2},
};

class TargetPriority : public ::testing::TestWithParam<priority_case> {
protected:
    void SetUp() override { radar_start(30 << 22, 30 << 22, 0); }
};

TEST_P(TargetPriority, MatchesTheReference)
{
    const priority_case &c = GetParam();
    cockpit_data.heading = (int32_t)c.heading;
    drone *d = radar_place_drone(c.shape, c.side, 2, own_position.x + c.dx, own_position.z + c.dy,
                                 own_position.altitude + c.dz);
    target_record r{};
    r.kind = TARGET_MOBILE;
    r.target_class = c.cls;
    r.object = &d->object;
    const int32_t got = tgtlist_priority(&r, own_position.x, own_position.z, own_position.altitude);
    // Scenery is no target, so the priority must be -1.
    if (c.expected == -2) {
        EXPECT_EQ(got, -1);
        return;
    }
    const int64_t want = reference(c.shape == SHAPE_FIGHTER ? 30000 : 50000, c.cls, c.side, c.dx, c.dy, c.dz,
                                   c.heading);
    // The reference may differ from the code by one unit.
    EXPECT_NEAR(got, want, 1);
    if (c.expected >= 0) {
        EXPECT_EQ(got, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetPriority, ::testing::ValuesIn(CASES), case_name());

TEST_F(TargetPriority, SurfaceAt45DegreesScoresByDistanceAlone)
{
    drone *d = radar_place_drone(SHAPE_TANK, 2, 3, own_position.x + 3000000, own_position.z + 3000000, 0);
    target_record r{};
    r.kind = TARGET_MOBILE;
    r.target_class = TARGET_CLASS_SURFACE;
    r.object = &d->object;
    // d3 = floor(sqrt(2) x 3,000,000) = 4,242,640.
    const int64_t d3 = (int64_t)std::floor(std::sqrt(2.0L * 3000000.0L * 3000000.0L));
    // The expected value is the distance term alone: 10,000 x 4,242,640 / 27,033,600 = 1,569.4,
    // which rounds to 1,569.
    EXPECT_EQ(tgtlist_priority(&r, own_position.x, own_position.z, 0),
              (int32_t)std::floor(10000 * frac(d3, 27033600) / TWO31 + 0.5L));
}

TEST_F(TargetPriority, EqualPrioritiesStandNewestFirst)
{
    target_record a{}, b{}, c{};
    gndobj_entry *ea = radar_place_ground(SHAPE_TANK, 2, own_position.x, own_position.z + 4000000);
    gndobj_entry *eb = radar_place_ground(SHAPE_TANK, 2, own_position.x, own_position.z + 4000000);
    // ec is nearer, at 1,000,000 units, and so it stands ahead of the two at 4,000,000.
    gndobj_entry *ec = radar_place_ground(SHAPE_TANK, 2, own_position.x, own_position.z + 1000000);
    for (auto [r, e] : {std::pair{&a, ea}, std::pair{&b, eb}, std::pair{&c, ec}}) {
        r->kind = TARGET_GROUND;
        r->target_class = TARGET_CLASS_SURFACE;
        r->object = e;
        r->position[0] = own_position.x;
        r->position[1] = e == ec ? own_position.z + 1000000 : own_position.z + 4000000;
    }
    // The lists are emptied, so only a, b and c are in the ground list.
    radar_lists_empty();
    tgtlist_add_ground(&a);
    tgtlist_add_ground(&c);
    // b ties with a and, being added later, stands before it, giving the order c, b, a.
    tgtlist_add_ground(&b);
    EXPECT_EQ(radar_ground_list.head, &c);
    EXPECT_EQ(c.next, &b);
    EXPECT_EQ(b.next, &a);
    EXPECT_EQ(radar_ground_list.tail, &a);
    EXPECT_EQ(a.prev, &b);
}

} // namespace
