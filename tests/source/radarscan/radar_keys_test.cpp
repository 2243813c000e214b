// The radar's state and keys: the range cycles and table rows, power,
// automatic ECM, the dogfight and mode keys, raid resolution and the
// ground map's freeze with its own-track trail.
#include <gtest/gtest.h>

#include <cmath>

#include "support/case_name.h"
#include "radar_fixture.h"
#include "source/drone/skill.h"
#include "source/radar/radar.h"
#include "source/radar/radar_p.h"
#include "source/radar/tarscan.h"
#include "source/radar/threat.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

namespace {

// Units of one nautical mile as these tests use them: each air range row is checked as its miles
// times NM, so 25 nm is 38,886,400 units.
constexpr int32_t NM = 1555456;

// The tests below rely on the fixture's radar_start leaving air search at 35 nm and the ground map
// at 10 nm.
class RadarKeys : public ::testing::Test {
protected:
    void SetUp() override { radar_start(20 << 22, 20 << 22, 5000 * FEET); }
};

struct range_case {
    const char *name;
    // A direction of 1 is the up key and 0 the down key; when air is 0 the ground map's cycle is
    // stepped and the mode field plays no part.
    int32_t air, mode, start_nm, direction, expected_nm;
};

// Air search goes 15, 25, 35 and then wraps to 15. Short range goes up from 10 to 8, from 6 wraps
// to 10, and from 10 goes down to 6. The ground map goes up from 2 to 5 and from 10 wraps to 2,
// and a range outside its cycle jumps to 10 going up.
const range_case RANGE_CASES[] = {
    {"Search15Up", 1, RADAR_TWS, 15, 1, 25},   {"Search25Up", 1, RADAR_TWS, 25, 1, 35},
    {"Search35UpWraps", 1, RADAR_TWS, 35, 1, 15}, {"Search35Down", 1, RADAR_TWS, 35, 0, 25},
    {"Search15DownWraps", 1, RADAR_TWS, 15, 0, 35}, {"Acm10Up", 1, RADAR_ACM, 10, 1, 8},
    {"Acm6UpWraps", 1, RADAR_ACM, 6, 1, 10},    {"Acm10DownWraps", 1, RADAR_ACM, 10, 0, 6},
    {"RcrUnchanged", 1, RADAR_RCR, 35, 1, 35},  {"Ground2Up", 0, 0, 2, 1, 5},
    {"Ground10UpWraps", 0, 0, 10, 1, 2},        {"Ground2DownWraps", 0, 0, 2, 0, 10},
    {"GroundOutsideCycle", 0, 0, 7, 1, 10},
};

class RadarRangeKeys : public RadarKeys, public ::testing::WithParamInterface<range_case> {};

TEST_P(RadarRangeKeys, StepThroughTheirCycle)
{
    const range_case &c = GetParam();
    radar_air_mode = c.air;
    // Exactly one of the two mode flags is set, because radar_step_range picks the air or the
    // ground cycle from them.
    radar_ground_mode = !c.air;
    radar_mode = c.mode;
    if (c.air) {
        radar_saved_range_nm = c.start_nm;
        // The RCR case loads the TWS row first and only then switches the mode, so the step key
        // meets a real 35 nm row and must leave it as it is.
        radar_set_range_params(c.mode == RADAR_RCR ? RADAR_TWS : c.mode);
        radar_mode = c.mode;
    } else {
        radar_ground_range_nm = c.start_nm;
    }
    radar_step_range(c.direction);
    EXPECT_EQ(c.air ? radar_range_nm : radar_ground_range_nm, c.expected_nm);
    if (c.air) {
        // The whole row goes with the range.
        EXPECT_EQ(radar_range_units, c.expected_nm * NM);
        // The scale is the range in units over 40: for 25 nm that is 38,886,400 / 40 = 972,160.
        EXPECT_EQ(radar_scale, (int32_t)((int64_t)c.expected_nm * NM / 40));
    } else {
        EXPECT_EQ(radar_ground_range_units, c.expected_nm * NM);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RadarRangeKeys, ::testing::ValuesIn(RANGE_CASES), case_name());

TEST_F(RadarKeys, RangeKeysOutsideBothModesChangeNothing)
{
    // With both flags clear, the step key touches neither range, and both keep the fixture's 35
    // and 10.
    radar_air_mode = radar_ground_mode = 0;
    radar_step_range(1);
    EXPECT_EQ(radar_range_nm, 35);
    EXPECT_EQ(radar_ground_range_nm, 10);
}

TEST_F(RadarKeys, TableRowsCarryTheirAnglesAndScanWidth)
{
    struct row {
        int32_t mode, nm, scan_az_deg, scan_el, bars, slew_az, slew_el;
    };
    // After the mode and range, the fields follow the struct: scan azimuth, scan elevation, bars,
    // slew azimuth and slew elevation, with all angles in degrees.
    const row rows[] = {{RADAR_TWS, 15, 15, 60, 6, 45, 15}, {RADAR_TWS, 35, 60, 30, 2, 0, 45},
                        {RADAR_ACM, 10, 10, 40, 40, 55, 0}, {RADAR_ACM, 6, 60, 20, 20, 30, 20}};
    for (const row &r : rows) {
        radar_saved_range_nm = r.nm;
        radar_set_range_params(r.mode);
        EXPECT_EQ(radar_range_nm, r.nm);
        EXPECT_EQ(radar_scan_az_deg, r.scan_az_deg);
        EXPECT_EQ(radar_scan_el, radar_degrees(r.scan_el));
        EXPECT_EQ(radar_scan_bars, r.bars);
        EXPECT_EQ(radar_slew_az_limit, radar_degrees(r.slew_az));
        EXPECT_EQ(radar_slew_el_limit, radar_degrees(r.slew_el));
        // The expected width is the range times the tangent of the scan azimuth. For 15 nm at 15
        // degrees that is 23,331,840 x 0.268, about 6.25 million units, and it may be off by 0.5%.
        const double w = r.nm * (double)NM * std::tan(r.scan_az_deg * M_PI / 180.0);
        // The sine table's steps of 360/8192 degrees.
        EXPECT_NEAR(radar_scan_width_units, w, w * 5e-3) << r.nm;
    }
    // radar_degrees rounds up. 55 degrees is 656,175,559.1 binary units and comes out as
    // 656,175,560, while 45 degrees is exactly 2^32 / 8 and needs no rounding.
    EXPECT_EQ(radar_degrees(55), 0x271c71c8);
    EXPECT_EQ(radar_degrees(45), 0x20000000);
}

TEST_F(RadarKeys, RTwiceSwitchesOnThenOffBringingThePageForwardOnlyOnce)
{
    // Starting from off, two presses switch the radar on and then off. Only the switch on brings
    // the page forward, but both presses sound a click and call fix_active.
    radar_on = 0;
    radar_toggle_power(0x13, nullptr);
    radar_toggle_power(0x13, nullptr);
    EXPECT_EQ(fake.messages, (std::vector<std::string>{"RADAR ON", "RADAR OFF"}));
    EXPECT_EQ(fake.to_front, 1);
    EXPECT_EQ(fake.fix_active, 2);
    EXPECT_EQ(fake.clicks, 2);
    EXPECT_EQ(radar_on, 0);
}

struct ecm_case {
    const char *name;
    // pod and failed set up the aircraft, auto_on and forces_before give the state before the key,
    // and the last four fields are what the key must leave.
    int32_t pod, failed, auto_on, forces_before;
    int32_t auto_after, forces_after, lamp;
    const char *message; // "" none
};

// Switching on lowers forces_type by one (3 to 2) but never below 0. Switching off restores
// radar_saved_forces_type. With no pod, or with the ECM failure, the key changes nothing and shows
// no message.
const ecm_case ECM_CASES[] = {
    {"NoPodStaysOffSilently", 0, 0, 0, 3, 0, 3, 0, ""},
    {"OnLowersTheSkill", 1, 0, 0, 3, 1, 2, AVIONICS_LAMP_AUTO_ECM, "AUTO ECM ON"},
    {"OnAtSkillZeroKeepsIt", 1, 0, 0, 0, 1, 0, AVIONICS_LAMP_AUTO_ECM, "AUTO ECM ON"},
    {"OffRestoresTheSavedSkill", 1, 0, 1, 2, 0, 3, 0, "AUTO ECM OFF"},
    {"FailedEcmDoesNotToggle", 1, 1, 0, 3, 0, 3, 0, ""},
};

class RadarEcmKey : public RadarKeys, public ::testing::WithParamInterface<ecm_case> {};

TEST_P(RadarEcmKey, TogglesAsThePodAndFailureAllow)
{
    const ecm_case &c = GetParam();
    fake.ecm_pod = c.pod;
    failure_flags[FAILURE_ECM_BYTE] = c.failed ? FAILURE_ECM_BIT : 0;
    radar_auto_ecm = c.auto_on;
    // The saved skill is 3 in every case, so the off case has something to restore.
    radar_saved_forces_type = 3;
    forces_type = c.forces_before;
    radar_toggle_auto_ecm(0x12, nullptr);
    // The failure bit is cleared again straight after the key, so it cannot reach the checks or
    // later tests.
    failure_flags[FAILURE_ECM_BYTE] = 0;
    EXPECT_EQ(radar_auto_ecm, c.auto_after);
    EXPECT_EQ(forces_type, c.forces_after);
    EXPECT_EQ(avionics_lamps & AVIONICS_LAMP_AUTO_ECM, c.lamp);
    // An empty message in the table means that no message at all may appear.
    EXPECT_EQ(fake.messages, *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, RadarEcmKey, ::testing::ValuesIn(ECM_CASES), case_name());

TEST_F(RadarKeys, DogfightThenModeKeyReturnsToTheSavedSearchRange)
{
    // Weapons 21 and 24 are aboard: the key tries 23, finds it missing and then selects 24.
    fake.loaded = {21, 24};
    radar_saved_range_nm = 25;
    radar_set_range_params(RADAR_TWS);
    radar_on = 0;
    // The dogfight key switches the radar on, brings the page forward and enters short range, yet
    // it keeps the 25 nm search range saved for the way back.
    radar_key_dogfight(0x25, nullptr);
    EXPECT_EQ(radar_mode, RADAR_ACM);
    EXPECT_EQ(radar_saved_range_nm, 25);
    EXPECT_EQ(radar_on, 1);
    EXPECT_EQ(fake.to_front, 1);
    // The first of 23, 24, 21, 22 that is aboard.
    EXPECT_EQ(fake.select_calls, (std::vector<int32_t>{23, 24}));
    EXPECT_EQ(weapon_current_type, 24);
    // The mode key leaves short range for search at the saved 25 nm, not at the fixture's 35.
    radar_key_mode(0x20, nullptr);
    EXPECT_EQ(radar_mode, RADAR_TWS);
    EXPECT_EQ(radar_range_nm, 25);
}

TEST_F(RadarKeys, ModeKeyFromSearchAt35StartsShortRangeAt10)
{
    // From the fixture's 35 nm search, the mode key enters short range at its 10 nm row.
    radar_key_mode(0x20, nullptr);
    EXPECT_EQ(radar_mode, RADAR_ACM);
    EXPECT_EQ(radar_range_nm, 10);
}

TEST_F(RadarKeys, ModeKeyWithAnotherPageActiveDoesNothing)
{
    // With another page on the left display, the mode key is ignored and search stays.
    fake.left_page = 8;
    radar_key_mode(0x20, nullptr);
    EXPECT_EQ(radar_mode, RADAR_TWS);
}

TEST_F(RadarKeys, DogfightInGroundModeSwitchesToAir)
{
    radar_air_mode = 0;
    radar_ground_mode = 1;
    // In ground mode the dogfight key first toggles to air mode, exactly once as mode_toggles
    // counts it, and then enters short range.
    weapon_air_mode = 0;
    radar_key_dogfight(0x25, nullptr);
    EXPECT_EQ(fake.mode_toggles, 1);
    EXPECT_EQ(radar_air_mode, 1);
    EXPECT_EQ(radar_mode, RADAR_ACM);
}

// Two fighters four miles apart in one group on the 35 nm picture.
class RadarTrackKey : public RadarKeys {
protected:
    // The drone placed 60,000 ft north of the player at its altitude; the designation is checked
    // against it.
    drone *leader = nullptr;
    void SetUp() override
    {
        RadarKeys::SetUp();
        leader = radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(0), north_of_own(60000), 5000 * FEET);
    }
    // A scan has to fill the visible list before auto_target_update can designate from it.
    void designate_leader()
    {
        radar_tick();
        auto_target_update();
    }
};

TEST_F(RadarTrackKey, ASingleContactCannotEnterRaidResolution)
{
    designate_leader();
    // The lone fighter is designated but leads no group, so the key stays in search.
    ASSERT_EQ(designated_target.object, &leader->object);
    radar_track_or_freeze(0x23, nullptr);
    EXPECT_EQ(radar_mode, RADAR_TWS);
}

TEST_F(RadarTrackKey, AGroupLeaderEntersWithAWindowAQuarterWiderThanTheGroup)
{
    // 3 nm beyond the leader: within 4 x the 35 nm scale on the picture.
    const int32_t three_nm_ft = 3 * NM / FEET;
    radar_place_drone(SHAPE_FIGHTER, 2, 2, east_of_own(0), north_of_own(60000 + three_nm_ft), 5000 * FEET);
    designate_leader();
    ASSERT_TRUE(radar_air_visible[0]->leader);
    radar_track_or_freeze(0x23, nullptr);
    EXPECT_EQ(radar_mode, RADAR_RCR);
    EXPECT_EQ(radar_previous_mode, RADAR_TWS);
    // The window is the group's 3 nm span plus a quarter of it: 3 + 0.75 = 3.75 nm.
    EXPECT_NEAR(radar_rcr_window, 3 * NM + 3 * NM / 4, 2 * FEET);
    // The picture scale follows the window, at twice the window over 40.
    EXPECT_EQ(radar_scale, radar_rcr_window * 2 / 40);
    // H again returns to the mode of before.
    radar_track_or_freeze(0x23, nullptr);
    EXPECT_EQ(radar_mode, RADAR_TWS);
    EXPECT_EQ(radar_range_nm, 35);
}

TEST_F(RadarTrackKey, AnIndexOfAnEarlierPicturePastTheVisibleCountNamesNothing)
{
    designate_leader();
    // Only one contact is visible, so index 5 is past the count and the key must not enter RCR.
    target_visible_index = 5;
    radar_track_or_freeze(0x23, nullptr);
    EXPECT_EQ(radar_mode, RADAR_TWS);
    // With the radar off, even index 0 does not start raid resolution.
    radar_on = 0;
    target_visible_index = 0;
    radar_track_or_freeze(0x23, nullptr);
    EXPECT_EQ(radar_mode, RADAR_TWS);
}

TEST_F(RadarKeys, GroundMapFreezesAndRestoresItsSubMode)
{
    radar_air_mode = 0;
    radar_ground_mode = 1;
    // Freezing saves the sub-mode and shows FRZ. The mode key leaves the frozen sub-mode as it is,
    // and a second press restores FTT.
    radar_ground_submode = GROUND_FTT;
    radar_track_or_freeze(0x23, nullptr);
    EXPECT_EQ(radar_ground_frozen, 1);
    EXPECT_EQ(radar_ground_submode, GROUND_FRZ);
    radar_key_mode(0x20, nullptr);
    EXPECT_EQ(radar_ground_submode, GROUND_FRZ);
    radar_track_or_freeze(0x23, nullptr);
    EXPECT_EQ(radar_ground_frozen, 0);
    EXPECT_EQ(radar_ground_submode, GROUND_FTT);
    EXPECT_EQ(fake.messages, (std::vector<std::string>{"RADAR FROZEN", "RADAR RESTORED"}));
}

TEST_F(RadarKeys, FrozenTrailKeepsTheLast299SamplesExactly)
{
    radar_air_mode = 0;
    radar_ground_mode = 1;
    radar_tick(); // the map's axes: heading north
    radar_track_or_freeze(0x23, nullptr);
    const int32_t origin_z = own_position.z;
    // STEP is one unit more than the 256,000 that takes no sample, so each step takes exactly one
    // sample.
    constexpr int32_t STEP = 256001, SAMPLES = 305;
    // Steps of exactly 1,000 ft take no sample.
    own_position.z += 256000;
    gndradar_trail_update();
    // The write node being equal to the oldest node means the trail is still empty.
    EXPECT_EQ(radar_trail_write, radar_trail_oldest);
    // The position goes back to the origin, so the first step of the loop is measured from where
    // the freeze began.
    own_position.z = origin_z;
    for (int32_t k = 1; k <= SAMPLES; k++) {
        own_position.z = origin_z + k * STEP;
        gndradar_trail_update();
    }
    int32_t n = 0;
    // 305 samples with room for 299 drop the first six, so the oldest one kept is sample 7, at y =
    // 7 x 256,001.
    int32_t expected = SAMPLES - 298;
    for (const radar_trail_node *node = radar_trail_oldest; node != radar_trail_write; node = node->next) {
        // The map's axes follow the northward heading, so moving north shows only in y.
        EXPECT_EQ(node->x, 0);
        EXPECT_NEAR(node->y, expected * STEP, 1) << n;
        expected++;
        n++;
    }
    EXPECT_EQ(n, 299);
}

} // namespace
