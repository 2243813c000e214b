// The targeting pod: its line of sight over a ridge against a march in
// doubles, the underground start and the ray above 27,000 ft; the designate
// key; the ceiling; the laser spot; night vision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "library/3dvisual/view.h"
#include "library/graphics/palette.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "mfd_globals.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/lantirn_p.h"
#include "source/avionics/view.h"
#include "source/initgame.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

namespace {

constexpr int32_t FEET = 256;
// East coordinate of the ridge's crest.
constexpr int32_t RIDGE_X = 0x6000000;

// A ridge running north-south: 2,000 ft at its crest, flanks of 1 in 2.
int32_t ridge(int32_t x, int32_t)
{
    // Height falls one unit for every two units east or west of the crest: 4,000 ft from the crest
    // the ground is 2,000 − 4,000 / 2 = 0 ft, and further out it stays at 0.
    const double away = std::fabs((double)x - RIDGE_X);
    const double h = 2000.0 * FEET - away / 2;
    return h > 0 ? (int32_t)h : 0;
}
// Objects never block the sight line, so only the terrain stops the ray.
int32_t clear_los(const int32_t *, const int32_t *, int32_t) { return 1; }

// The first contact with the ridge of a ray from the start along the unit
// direction, marched in small steps in doubles.
double reference_contact(const int32_t start[3], const double d[3], double range)
{
    // Steps of 4 units (1/64 ft) are far finer than the 260-unit tolerance the tests allow. The
    // march returns the range when the ray never dips below the ground.
    for (double m = 0; m <= range; m += 4) {
        const double x = start[0] + m * d[0], z = start[1] + m * d[1], a = start[2] + m * d[2];
        if (a < ridge((int32_t)x, (int32_t)z))
            return m;
    }
    return range;
}

class Pod : public testing::Test {
protected:
    obj_position aircraft{};
    // Sets up a working pod on the active left display in ground mode, with no failures and no
    // designation, so each test changes only what it checks.
    void SetUp() override
    {
        trig_init();
        lantirn_world = {ridge, clear_los};
        player_position = &aircraft;
        player_object = nullptr;
        player_roll = 0;
        lantirn_reset();
        std::memset(failure_flags, 0, sizeof(failure_flags));
        designated_target = {};
        weapon_air_mode = 0;
        weapon_current_type = 36;
        mfd_globals_clear();
        mfd_active = MFD_LEFT;
        mfd_left_page = MFD_LANTIRN;
        lantirn_zoom = 1;
    }
    void TearDown() override
    {
        player_position = nullptr;
        std::memset(failure_flags, 0, sizeof(failure_flags));
        mfd_globals_clear();
    }
    // The aircraft at an altitude (ft) west of the ridge, heading east.
    void place(int32_t altitude_ft, int32_t west_ft)
    {
        // With 0x08000000 taken as 11.25 degrees (as the designate test states), 0x40000000 is a
        // quarter turn, which gives the eastward heading.
        aircraft = {RIDGE_X - west_ft * FEET, 0x6000000, altitude_ft * FEET, {}};
        matrix_from_angles(0x40000000, 0, 0, &aircraft.matrix);
    }
};

matrix3 looking(double east, double north, double up)
{
    // The direction is normalised and then scaled to the fixed-point unit of 0x7fffffff. The tests
    // read the forward direction back from row 1 of the matrix that results.
    const double n = std::sqrt(east * east + north * north + up * up);
    const int32_t v[3] = {(int32_t)(east / n * 0x7fffffff), (int32_t)(north / n * 0x7fffffff),
                          (int32_t)(up / n * 0x7fffffff)};
    matrix3 m;
    matrix_from_forward(v, &m);
    return m;
}

TEST_F(Pod, LineOfSightMeetsTheRidgeWhereAMarchInDoublesDoes)
{
    struct row {
        int32_t altitude_ft, west_ft;
        double east, up;
    };
    // Each row gives an altitude, a distance west of the crest and a direction east and up. The
    // row {1500, 9000, 1, 0.02} climbs, but the flank rises faster and meets the ray about 8,300
    // ft on. The last row looks steeply down from 3,000 ft west of the crest.
    const row rows[] = {{3000, 12000, 1, -0.1}, {2500, 8000, 1, -0.05}, {6000, 20000, 1, -0.3},
                        {1500, 9000, 1, 0.02},  {4000, 3000, 1, -1.5}};
    for (const row &r : rows) {
        place(r.altitude_ft, r.west_ft);
        const matrix3 sight = looking(r.east, 0, r.up);
        const int32_t start[3] = {aircraft.x, aircraft.z, aircraft.altitude};
        double d[3];
        for (int i = 0; i < 3; i++)
            d[i] = sight.m[1][i] / 2147483648.0;
        const double expected = reference_contact(start, d, LANTIRN_RANGE);
        const int32_t got = lantirn_line_of_sight(LANTIRN_RANGE, start, &sight, 0);
        // A tolerance of 260 units, about 1 ft, is allowed between the pod's own march and the
        // fine reference march.
        EXPECT_NEAR(got, expected, 260) << r.altitude_ft << " ft, " << r.west_ft << " ft west";
    }
}

TEST_F(Pod, LineOfSightStopsAtItsRange)
{
    // From 40,000 ft west flying level at 3,000 ft, the ridge lies far beyond 5,000 ft. The ray
    // therefore ends at the given range, at most 300 units short of it.
    place(3000, 40000);
    const matrix3 sight = looking(1, 0, 0);
    const int32_t start[3] = {aircraft.x, aircraft.z, aircraft.altitude};
    const int32_t got = lantirn_line_of_sight(5000 * FEET, start, &sight, 0);
    EXPECT_LE(got, 5000 * FEET);
    EXPECT_GE(got, 5000 * FEET - 300);
}

TEST_F(Pod, AStartUnderTheGroundSeesNothing)
{
    place(3000, 100);
    const matrix3 sight = looking(1, 0, -0.1);
    // At 100 ft west of the crest the ground stands at 2,000 − 50 = 1,950 ft, so a start at 1,000
    // ft is below it and the pod reports a length of 0.
    const int32_t start[3] = {aircraft.x, aircraft.z, 1000 * FEET}; // inside the ridge
    EXPECT_EQ(lantirn_line_of_sight(LANTIRN_RANGE, start, &sight, 0), 0);
}

TEST_F(Pod, AboveTwentySevenThousandFeetTheRayIsWorkedOutNotMarched)
{
    place(30000, 60000);
    const int32_t start[3] = {aircraft.x, aircraft.z, aircraft.altitude};
    // This is the aircraft's height over 27,000 ft (30,000 − 27,000). The rows expect the whole
    // part of the ray's length over its vertical, times this height; a rising ray, or one that
    // would run past the range, gives the range.
    const int64_t above = 3000LL * FEET;
    struct row {
        double east, up;
        int64_t expected;
    };
    const row rows[] = {
        {0.0001, -1, above},              // straight down: length / vertical = 1
        {1, -0.6, 1 * above},             // 31 degrees: 1.17, whole part 1
        {1, -0.5, 2 * above},             // 26.6 degrees: 2.24, whole part 2
        {1, 0.1, LANTIRN_RANGE},          // upward: the range
        {1, -0.01, LANTIRN_RANGE},        // far beyond the range
    };
    for (const row &r : rows) {
        const matrix3 sight = looking(r.east, 0, r.up);
        EXPECT_EQ(lantirn_line_of_sight(LANTIRN_RANGE, start, &sight, 0), r.expected) << r.east << " " << r.up;
    }
}

TEST_F(Pod, DesignatingTwiceCastsThenReleasesTheSpot)
{
    place(3000, 12000);
    lantirn_elevation = -0x08000000; // 11.25 degrees down
    // The first press casts the sight onto the ground and holds the spot there. Flying east at
    // 3,000 ft from 12,000 ft west, a ray 11.25 degrees down meets the western flank about 10,000
    // ft on, some 2,000 ft short of the crest.
    lantirn_key_designate(LANTIRN_KEY_DESIGNATE, nullptr);
    EXPECT_EQ(lantirn_spot_valid, 1);
    EXPECT_EQ(lantirn_spot_hold, 1);
    EXPECT_EQ(lantirn_designating, 1);
    EXPECT_GT(lantirn_spot_x, aircraft.x);
    EXPECT_LT(lantirn_spot_x, RIDGE_X) << "the spot on the ridge's western flank";
    int32_t x = 0, z = 0, altitude = 0;
    // A return of 0 means a spot is given; the spot read back equals the stored one and lies at
    // the terrain height under it.
    EXPECT_EQ(lantirn_laser_spot(&x, &z, &altitude), 0);
    EXPECT_EQ(x, lantirn_spot_x);
    EXPECT_EQ(altitude, ridge(x, z));
    // The second press releases the spot, after which lantirn_laser_spot returns -1.
    lantirn_key_designate(LANTIRN_KEY_DESIGNATE, nullptr);
    EXPECT_EQ(lantirn_spot_valid, 0);
    EXPECT_EQ(lantirn_laser_spot(&x, &z, &altitude), -1);
}

TEST_F(Pod, DesignateKeyActsOnlyOnAWorkingPodPageInGroundMode)
{
    struct row {
        const char *name;
        int32_t page, air, pod_failed, laser_failed, automatic, altitude_ft;
    };
    const row rows[] = {
        {"not the pod page", MFD_MAP, 0, 0, 0, 0, 3000},  {"air weapon mode", MFD_LANTIRN, 1, 0, 0, 0, 3000},
        {"pod failed", MFD_LANTIRN, 0, 1, 0, 0, 3000},    {"laser failed", MFD_LANTIRN, 0, 0, 1, 0, 3000},
        {"automatic", MFD_LANTIRN, 0, 0, 0, 1, 3000},     {"at the ceiling", MFD_LANTIRN, 0, 0, 0, 0, 25000},
    };
    for (const row &r : rows) {
        // SetUp runs again for each row because the rows change globals that the fixture resets.
        // Each row breaks exactly one of the key's conditions, and in every one of them
        // lantirn_key_flag is still set to 1.
        SetUp();
        place(r.altitude_ft, 12000);
        mfd_left_page = r.page;
        weapon_air_mode = r.air;
        // A failed pod or laser is written as its bit in its own failure byte; 0 clears that byte.
        failure_flags[LANTIRN_POD_BYTE] = r.pod_failed ? LANTIRN_POD_BIT : 0;
        failure_flags[LANTIRN_LASER_BYTE] = r.laser_failed ? LANTIRN_LASER_BIT : 0;
        lantirn_auto = r.automatic;
        lantirn_key_designate(LANTIRN_KEY_DESIGNATE, nullptr);
        EXPECT_EQ(lantirn_spot_valid, 0) << r.name;
        EXPECT_EQ(lantirn_key_flag, 1) << r.name;
    }
}

TEST_F(Pod, ClimbingToTheCeilingDropsTheDesignationAndTheSpot)
{
    // 25,000 ft is the same ceiling the designate-key rows use. A single update there drops both
    // the spot and the designation.
    place(25000, 12000);
    lantirn_spot_valid = 1;
    lantirn_update();
    EXPECT_EQ(lantirn_spot_valid, 0);
    EXPECT_EQ(designated_target.kind, TARGET_NONE);
}

TEST_F(Pod, AFailedLaserGivesNoSpotEvenWithOneValid)
{
    place(3000, 12000);
    lantirn_spot_valid = 1;
    // The laser's failure bit alone withholds the spot. With the bit cleared the same spot is
    // given, and with the pod page gone from the left display and nothing designated it is
    // withheld again.
    failure_flags[LANTIRN_LASER_BYTE] = LANTIRN_LASER_BIT;
    int32_t x, z, altitude;
    EXPECT_EQ(lantirn_laser_spot(&x, &z, &altitude), -1);
    failure_flags[LANTIRN_LASER_BYTE] = 0;
    EXPECT_EQ(lantirn_laser_spot(&x, &z, &altitude), 0);
    mfd_left_page = MFD_MAP;
    EXPECT_EQ(lantirn_laser_spot(&x, &z, &altitude), -1) << "no pod page, nothing designated";
}

TEST_F(Pod, AutomaticModeIsKeptOnlyForLaserGuidedBombs)
{
    // Asking for manual mode with type 36 gives manual mode and puts the zoom back to 1. With type
    // 30 the same request leaves automatic mode on, and a hold of the spot is then refused.
    weapon_current_type = 36;
    lantirn_zoom = 9;
    lantirn_set_auto(0);
    EXPECT_EQ(lantirn_get_auto(), 0);
    EXPECT_EQ(lantirn_zoom, 1);
    weapon_current_type = 30;
    lantirn_set_auto(0);
    EXPECT_EQ(lantirn_get_auto(), 1);
    lantirn_hold_spot(1);
    EXPECT_EQ(lantirn_spot_hold, 0) << "automatic: no hold";
}

// ---- Night vision ----

class NightVision : public testing::Test {
protected:
    void SetUp() override
    {
        // Palettes are built and the default view settings copied, with a cockpit view and a pod
        // fitted: the conditions under which the key may turn night vision on.
        trig_init();
        night_vision_palettes();
        game_view_settings = view3d_default_settings;
        view_mode = VIEW_COCKPIT;
        pod_targeting_flag = 1;
    }
    void TearDown() override
    {
        // The look is switched off so that the sensor view and the effect levels do not carry into
        // other tests.
        night_vision_look_off();
        pod_targeting_flag = 0;
        night_vision_word = 0;
    }
    // The current level of one night vision effect.
    int32_t level(int32_t effect) const { return night_vision_effects[effect]->level; }
};

TEST_F(NightVision, TheKeyNeedsAPodAndAViewThatAllowsIt)
{
    struct row {
        int32_t pod, view, toggles;
    };
    // Only the cockpit and chase views with a pod fitted toggle night vision; the free, parked and
    // crash views, and a missing pod, leave it off.
    const row rows[] = {{0, VIEW_COCKPIT, 0}, {1, VIEW_COCKPIT, 1}, {1, VIEW_CHASE, 1},
                        {1, VIEW_FREE, 0},    {1, VIEW_PARKED, 0},  {1, VIEW_CRASH, 0}};
    for (const row &r : rows) {
        night_vision_word = 0;
        pod_targeting_flag = r.pod;
        view_mode = r.view;
        night_vision_key(0x2F, nullptr);
        EXPECT_EQ(night_vision_word, r.toggles) << r.pod << " " << r.view;
    }
    pod_targeting_flag = 1;
    view_mode = VIEW_COCKPIT;
    night_vision_word = 0;
    night_vision_key(0x2F, nullptr);
    night_vision_key(0x2F, nullptr);
    EXPECT_EQ(night_vision_word, 0) << "twice: on, then off again";
    EXPECT_EQ(game_view_settings.object_level, 2);
}

TEST_F(NightVision, TheLookFollowsTheLightAndTheWeather)
{
    struct row {
        const char *name;
        int32_t darkness, weather;
        int32_t brighten, darken, whiten, grey;
    };
    // The rows expect brighten = darkness × 0.8333 and both darken and grey = (full − darkness) /
    // 4. Whiten stays full except in fog, where it drops to 0. At night (darkness full) darken and
    // grey are therefore 0.
    const int32_t full = 0x7fffffff;
    const row rows[] = {
        {"day", 0, CLOUD_CLEAR, 0, full / 4, full, (int32_t)(full * 0.25)},
        {"night", full, CLOUD_CLEAR, (int32_t)(full * 0.8333333), 0, full, 0},
        {"dusk", full / 2, CLOUD_LAYER, (int32_t)((double)(full - (full - full / 2)) * 0.8333333),
         (full - full / 2) / 4, full, (int32_t)((double)(full - full / 2) * 0.25)},
        {"fog at night", full, CLOUD_FOG, (int32_t)(full * 0.8333333), 0, 0, 0},
    };
    for (const row &r : rows) {
        // Palettes are rebuilt at each row, so each row starts from freshly built palettes.
        night_vision_palettes();
        game_view_settings.darkness = r.darkness;
        game_view_settings.cloud_mode = r.weather;
        night_vision_look_on();
        EXPECT_EQ(level(NIGHT_TINT_1), 1) << r.name;
        EXPECT_EQ(level(NIGHT_TINT_2), 1) << r.name;
        EXPECT_EQ(level(NIGHT_FADE_1), r.brighten) << r.name;
        EXPECT_EQ(level(NIGHT_FADE_3), r.brighten) << r.name;
        EXPECT_EQ(level(NIGHT_FADE_4), r.darken) << r.name;
        EXPECT_EQ(level(NIGHT_FADE_6), r.whiten) << r.name;
        EXPECT_EQ(level(NIGHT_FADE_7), r.grey) << r.name;
        EXPECT_EQ(view3d_settings.view_type, VIEW_TYPE_SENSOR) << r.name;
    }
    // Switching off drops every effect back to level 0 and the view back to the normal type.
    night_vision_look_off();
    for (int32_t e = 0; e < NIGHT_VISION_EFFECTS; e++)
        EXPECT_EQ(level(e), 0);
    EXPECT_EQ(view3d_settings.view_type, VIEW_TYPE_NORMAL);
}

} // namespace
