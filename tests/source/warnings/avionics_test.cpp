// The avionics step: the order of its chain, the cockpit data sample and
// the waypoint steering, the quick starts' radar and weapon, the radar and
// threat timing under time acceleration, and the avionics keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/caution.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/vcockpit.h"
#include "library/graphics/screen.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "warnings_fixture.h"

namespace {

using strings = std::vector<std::string>;

// Keeps the recorded calls in their order and drops every one whose name is in skip, including
// repeats; an empty skip returns all of them.
strings calls_without(const strings &skip)
{
    strings out;
    for (const std::string &c : calls)
        if (std::find(skip.begin(), skip.end(), c) == skip.end())
            out.push_back(c);
    return out;
}

// Sets up a step that should reach every branch of the chain, so the whole sequence can be
// compared at once: radar on with the ground picture frozen, gunner control and the chase view.
TEST(AvionicsStep, RunsItsChainInOrder)
{
    warnings_start({{0x8000000, 0x9000000, 256000}});
    radar_on = 1;
    radar_ground_frozen = 1;
    control_mode = CONTROL_GUNNER;
    view_mode = VIEW_CHASE;
    failure_flags[2] = 0x80; // engine fire: the damage smoke
    // Both timers start past their periods (0.25 s and 0.5 s, from the four and two rebuilds a
    // second checked further down), so this one step rebuilds both the contact lists and the
    // threat list.
    avionics_state.threat_time = 0.6f;
    avionics_state.radar_time = 0.3f;
    game_time = 10;
    avionics_update();
    const strings expected = {"ils_localizer_deviation", "ils_glideslope_deviation", "ils_cone_test",
                              "ils_time_to_go", "ils_distance", "threat_missile_soonest", "threat_list_empty",
                              "threat_warning_update", "radar_lists_empty", "tarscan_update", "airradar_update",
                              "auto_target_update", "lantirn_update", "weapon_in_range_update",
                              "gndradar_trail_update", "userdr_damage_smoke", "userdr_trail_haze"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(avionics_state.air_radar_ran, 1);
    // With the ground picture frozen only the air radar runs, which is why airradar_update appears
    // in the chain and gndradar_update does not.
    EXPECT_EQ(avionics_state.ground_radar_ran, 0);
    // The bingo check is due again 4,000 ticks on.
    EXPECT_EQ(caution_state.bingo_time, 4010);
}

// With the radar switched off, weapon type 28 still gets the ground picture; the second case turns
// the radar on but marks it and the threat warning as failed.
TEST(AvionicsStep, GroundPictureForGuidedWeaponsWithTheRadarOff)
{
    warnings_start();
    avionics_state.radar_time = 0.3f;
    weapon_current_type = 28;
    avionics_update();
    // Removes the calls that every step makes, so only the radar chain is left to compare.
    EXPECT_EQ(calls_without({"threat_missile_soonest", "ils_localizer_deviation", "ils_glideslope_deviation",
                             "ils_cone_test", "ils_time_to_go", "ils_distance", "userdr_trail_haze",
                             "weapon_in_range_update"}),
              (strings{"radar_lists_empty", "tarscan_update", "gndradar_update"}));
    // A failed radar makes no picture even when on; the threat warning's
    // failure skips its list.
    warnings_start();
    radar_on = 1;
    failure_flags[0] = 0x10;
    failure_flags[2] = 0x04;
    avionics_state.radar_time = 0.3f;
    avionics_state.threat_time = 0.6f;
    avionics_update();
    EXPECT_EQ(calls_of("tarscan_update"), 0);
    EXPECT_EQ(calls_of("threat_warning_update"), 0);
    // The contact lists are still emptied on schedule even though no scan follows.
    EXPECT_EQ(calls_of("radar_lists_empty"), 1);
}

// Autoland freezes the cockpit sample, so the stale airspeed of 123 survives a player airspeed of
// 300; the ILS cone test and the bingo stamp are skipped as well.
TEST(AvionicsStep, CockpitDataFrozenUnderAutoland)
{
    warnings_start({{0x8000000, 0x9000000, 256000}});
    player_airspeed = 300;
    autoland_active = 1;
    cockpit_data.airspeed = 123;
    avionics_update();
    EXPECT_EQ(cockpit_data.airspeed, 123);
    EXPECT_EQ(calls_of("ils_cone_test"), 0);
    EXPECT_EQ(caution_state.bingo_time, 0) << "no bingo check during autoland";
}

TEST(CockpitData, SamplesTheFlightInIntegerUnits)
{
    warnings_start();
    fake.terrain = 10000;
    // item aliases the raw flight data, so the indices below are the sample's inputs; fractions
    // are truncated, so 87.9 gives 87 and 20000.9 gives 20000.
    double *item = cockpit_flight_data;
    item[0] = -0.3;        // Mach, not below 0
    item[2] = 87.9;        // engine
    item[3] = 55.5;        // reheat
    item[4] = 401.9;       // true airspeed copy
    item[6] = -1.0e12;     // alpha beyond 32 bits: saturated
    item[7] = 401.9;
    item[8] = std::nan(""); // equivalent airspeed: NaN gives 0
    item[9] = 640.2;
    item[10] = 8.5;
    item[13] = 20000.9;
    player_heading = 7;
    player_fuel_flow = 5400;
    gear_state = GEAR_DOWN;
    cockpit_data_update();
    const cockpit_data_record &d = cockpit_data;
    EXPECT_EQ(d.heading, 7);
    EXPECT_EQ(d.mach, 0.0);
    EXPECT_EQ(d.engine, 87);
    EXPECT_EQ(d.reheat, 55);
    EXPECT_EQ(d.true_airspeed, 401);
    EXPECT_EQ(d.true_airspeed_copy, 401);
    EXPECT_EQ(d.angle_of_attack, INT32_MIN);
    EXPECT_EQ(d.equivalent_airspeed, 0);
    EXPECT_EQ(d.engine_temperature, 640);
    EXPECT_EQ(d.g_load, 8.5);
    EXPECT_EQ(d.altitude, 20000);
    // Height is altitude minus terrain: 20000 − 10000 = 10000.
    EXPECT_EQ(d.height_above_ground, 10000);
    EXPECT_EQ(d.fuel_flow, 5400);
    EXPECT_EQ(d.gear_lights[0] + d.gear_lights[1] + d.gear_lights[2], 3);
    // 5000 − 10000 is negative and is clamped to 0; a gear that is still lowering leaves its light
    // out.
    item[13] = 5000;
    gear_state = GEAR_LOWERING;
    cockpit_data_update();
    EXPECT_EQ(cockpit_data.height_above_ground, 0) << "below the ground reads 0";
    EXPECT_EQ(cockpit_data.gear_lights[0], 0);
}

TEST(CockpitData, WaypointSteeringAndItsDefaults)
{
    // 1,000,000 units north at 100 knots (170 ft/s): (1,000,000 / 256) / 170 x 200.
    warnings_start({{0x8000000, 0x8000000 + 1000000, 256000}});
    player_airspeed = 100;
    cockpit_data_update();
    // Worked through: 1000000 / 256 = 3906, 3906 / 170 = 22, and 22 × 200 = 4400.
    EXPECT_EQ(waypoint_steering.time_to_go, 1000000 / 256 / 170 * 200);
    EXPECT_EQ(waypoint_steering.distance, 1000000 / 840);
    EXPECT_EQ(waypoint_steering.letter, 'A');
    EXPECT_EQ(waypoint_steering.bearing, 0);
    // The cockpit range keeps raw world units (1000000), while the steering distance is divided by
    // 840 (1190).
    EXPECT_EQ(cockpit_data.waypoint_range, 1000000);
    player_airspeed = 0;
    cockpit_data_update();
    EXPECT_EQ(waypoint_steering.time_to_go, -1) << "speed 0";
    // Without a waypoint the data keep the last steering, then the defaults.
    user_drone->current_waypoint = nullptr;
    cockpit_data_update();
    EXPECT_EQ(cockpit_data.waypoint_range, 1000000 / 840);
    EXPECT_EQ(waypoint_steering.letter, STEERING_DEFAULT_LETTER);
    EXPECT_EQ(waypoint_steering.distance, STEERING_DEFAULT_DISTANCE);
    EXPECT_EQ(waypoint_steering.time_to_go, STEERING_DEFAULT_TIME);
    EXPECT_EQ((uint32_t)waypoint_steering.bearing, STEERING_DEFAULT_BEARING);
    cockpit_data_update();
    EXPECT_EQ(cockpit_data.waypoint_range, STEERING_DEFAULT_DISTANCE);
    // A waypoint at the far side of the world: the distance saturates.
    EXPECT_EQ(avionics_time_to_go(INT64_MAX / 2, 1), INT32_MAX);
    // Spans of 2^32 − 1 on both axes, whose squares together do not fit in 64 bits, still give a
    // finite, positive distance.
    EXPECT_EQ(avionics_distance(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 3037000498ll);
}

TEST(AvionicsReset, QuickStartsSetRadarAndWeaponOnePassAtMost)
{
    struct quick_case {
        int32_t type;
        int32_t cycle[4];
        int32_t want_type, want_ground;
    };
    // The fourth cycle slot stays 0. The air case should land on 24 and the ground case on 28 with
    // the ground mode set; the third case has no type to find, so want_type is -1.
    for (const quick_case &q : {quick_case{QUICKSTART_AIR, {21, 24, 23}, 24, 0},
                                quick_case{QUICKSTART_GROUND, {21, 27, 28}, 28, 1},
                                quick_case{QUICKSTART_AIR, {21, 23, 27}, -1, 0}}) {
        warnings_start();
        gameflow_state = GAMEFLOW_QUICK_START;
        quickstart_type = q.type;
        // fake.weapon_cycle is the order in which the stubbed weapon_select_next steps through the
        // types.
        std::copy(std::begin(q.cycle), std::end(q.cycle), fake.weapon_cycle);
        avionics_reset();
        EXPECT_EQ(radar_on, 1);
        EXPECT_EQ(radar_ground_mode, q.want_ground);
        // When no matching type exists, only the limit on passes is checked, not the type that
        // ends up selected.
        if (q.want_type > 0) {
            EXPECT_EQ(weapon_current_type, q.want_type);
        }
        EXPECT_LE(calls_of("weapon_select_next"), STATION_COUNT) << "one pass round the stations";
        EXPECT_EQ(mfd_map_half_width, MAP_SCALE_WIDEST);
    }
    // Outside a quick start the radar stays off; the reset clears what the
    // cautions remember.
    warnings_start();
    caution_state.landing_called = 1;
    caution_state.aoa_lamp = 12;
    avionics_reset();
    EXPECT_EQ(radar_on, 0);
    EXPECT_EQ(calls_of("weapon_select_next"), 0);
    EXPECT_EQ(caution_state.landing_called, 0);
    EXPECT_EQ(caution_state.aoa_lamp, 0);
    EXPECT_EQ(caution_state.closest_distance, CAUTION_NO_DISTANCE);
    EXPECT_EQ(calls_of("autoland_reset"), 1);
}

// The contact lists are rebuilt four times and the threat list twice per
// simulated second whatever the acceleration (k steps of one frame_dt each).
TEST(AvionicsStep, RebuildsPerSimulatedSecondAtAnyAcceleration)
{
    for (int32_t k : {1, 2, 4, 8}) {
        warnings_start();
        time_accel = k;
        frame_dt = 0.01;
        // 0x147ae14 is 0.01 × 2^31, so the fixed-point step matches frame_dt.
        frame_dt_fixed = 0x147ae14;
        // Ten simulated seconds: 1,000 steps of 10 ms, run as frames of k steps.
        for (int32_t frame = 0; frame < 1000 / k; frame++)
            for (int32_t step = 0; step < k; step++)
                avionics_update();
        SCOPED_TRACE(k);
        // Ten seconds at four rebuilds a second gives 40 and at two gives 20; the tolerance allows
        // for where the first period falls.
        EXPECT_NEAR(calls_of("radar_lists_empty"), 40, 4);
        EXPECT_NEAR(calls_of("threat_warning_update"), 20, 2);
    }
}

TEST(AvionicsView, CockpitDrawsThePanelEveryViewClearsAndBadges)
{
    warnings_start();
    view_mode = VIEW_CHASE;
    view_mode_avionics();
    // Without a virtual cockpit screen, the chase view only clears the threat missiles and draws
    // the acceleration badge.
    EXPECT_EQ(calls, (strings{"threat_missiles_clear", "time_accel_badge"}));
    warnings_start();
    // The current screen is remembered so the test can check that the panel drawing puts it back.
    screen_record *current = screen_current();
    vcockpit_screen = screen_create(8, 8);
    view_mode_avionics();
    EXPECT_EQ(calls, (strings{"instrument_panel_first", "message_panel_draw", "instrument_panel_second", "mfd_update",
                              "threat_missiles_clear", "time_accel_badge"}));
    EXPECT_EQ(screen_current(), current) << "the remembered screen is selected again";
    // The screen is freed and the global is nulled so the next test starts without a cockpit
    // screen.
    screen_free(vcockpit_screen);
    vcockpit_screen = nullptr;
}

TEST(AvionicsViewDeath, UnknownViewMode)
{
    warnings_start();
    view_mode = 15;
    // The escaped dot makes the death-message regex match a literal full stop.
    EXPECT_EXIT(view_mode_avionics(), testing::ExitedWithCode(10), "Unknown view mode\\.");
}

TEST(AvionicsKeys, WaypointKeysWrapAndYieldToTheLink)
{
    warnings_start({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}});
    avionics_key_waypoint(AVIONICS_KEY_PREVIOUS_WAYPOINT, nullptr);
    // The route has three waypoints, so stepping back from index 0 goes to index 2.
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(2)) << "Shift+N at the first selects the last";
    avionics_key_waypoint(AVIONICS_KEY_NEXT_WAYPOINT, nullptr);
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(0)) << "N past the last wraps to the first";
    // While the link takes the key, or under gunner control, the key leaves the waypoint
    // unchanged.
    fake.link_takes_key = 1;
    avionics_key_waypoint(AVIONICS_KEY_NEXT_WAYPOINT, nullptr);
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(0));
    fake.link_takes_key = 0;
    control_mode = CONTROL_GUNNER;
    avionics_key_waypoint(AVIONICS_KEY_NEXT_WAYPOINT, nullptr);
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(0));
    // With no current waypoint, the next key has nothing to step from and leaves it null.
    user_drone->current_waypoint = nullptr;
    control_mode = CONTROL_PILOT;
    avionics_key_waypoint(AVIONICS_KEY_NEXT_WAYPOINT, nullptr);
    EXPECT_EQ(user_drone->current_waypoint, nullptr);
}

TEST(AvionicsKeys, RangeKeysByThePageOfTheActiveDisplay)
{
    warnings_start();
    fake.active_mfd = 2;
    fake.right_page = MFD_MAP;
    mfd_map_half_width = MAP_SCALE_WIDEST;
    // Seven presses end at the narrowest scale; a single press down from there gives 0x100000.
    for (int32_t n = 0; n < 7; n++)
        avionics_key_range(AVIONICS_KEY_RANGE_UP, nullptr);
    EXPECT_EQ(mfd_map_half_width, MAP_SCALE_NARROWEST);
    avionics_key_range(AVIONICS_KEY_RANGE_DOWN, nullptr);
    EXPECT_EQ(mfd_map_half_width, 0x100000);

    fake.right_page = MFD_LANTIRN;
    // From 63, two presses stop at 64, so the zoom tops out there.
    lantirn_zoom = 63;
    avionics_key_range(AVIONICS_KEY_RANGE_UP, nullptr);
    avionics_key_range(AVIONICS_KEY_RANGE_UP, nullptr);
    EXPECT_EQ(lantirn_zoom, 64);
    lantirn_zoom = 5;
    // Kind 2 with no line of sight counts as a hidden designated target, and the zoom holds at 5.
    designated_target.kind = 2;
    fake.line_of_sight = 0;
    avionics_key_range(AVIONICS_KEY_RANGE_UP, nullptr);
    EXPECT_EQ(lantirn_zoom, 5) << "a hidden designated target";
    lantirn_zoom = 1;
    // Zoom 1 does not go lower.
    avionics_key_range(AVIONICS_KEY_RANGE_DOWN, nullptr);
    EXPECT_EQ(lantirn_zoom, 1);
    designated_target.kind = 0;

    fake.right_page = MFD_RADAR;
    avionics_key_range(AVIONICS_KEY_RANGE_UP, nullptr);
    avionics_key_range(AVIONICS_KEY_RANGE_DOWN, nullptr);
    // The radar page hands the step to radar_step_range with 1 for up and 0 for down.
    EXPECT_EQ(calls, (strings{"radar_step_range 1", "radar_step_range 0"}));
    // Outside the cockpit's views and on other pages nothing changes.
    view_mode = VIEW_CHASE;
    avionics_key_range(AVIONICS_KEY_RANGE_UP, nullptr);
    view_mode = VIEW_COCKPIT;
    fake.right_page = 8;
    avionics_key_range(AVIONICS_KEY_RANGE_UP, nullptr);
    // The chase view and the unknown page 8 add nothing, so only the two radar calls are recorded.
    EXPECT_EQ(calls.size(), 2u);
}

TEST(AvionicsKeys, CautionKeyDarkensTheLampUntilTheNextFailure)
{
    warnings_start();
    failure_flags[0] = 0x20;
    caution_master();
    EXPECT_TRUE(cockpit_warnings & COCKPIT_LAMP_CAUTION);
    // After the key, the lamp stays dark even though the byte 0 failure is still set.
    avionics_key_caution(AVIONICS_KEY_CAUTION, nullptr);
    caution_master();
    EXPECT_FALSE(cockpit_warnings & COCKPIT_LAMP_CAUTION);
    // The failure is cleared and a pass is run before the new one, so the byte 3 failure arrives
    // as a fresh change and lights the lamp again.
    failure_flags[0] = 0;
    caution_master();
    failure_flags[3] = 0x80;
    caution_master();
    EXPECT_TRUE(cockpit_warnings & COCKPIT_LAMP_CAUTION) << "lit again by the next failure";
}

} // namespace
