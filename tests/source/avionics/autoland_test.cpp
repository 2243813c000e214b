// The autoland: its refusals in order (the first failing test wins), the
// approach it builds from the runway beacon, switching on and off with the
// player's route put back, silence in the free-for-all game modes and the
// random camera presets.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "avionics_fixture.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/ils.h"
#include "source/avionics/ilsbeacn.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/weapons/damage.h"

namespace {

constexpr int32_t BEACON_X = 100000000, BEACON_Z = 100000000;
// Binary angle units in a degree, rounded: a full turn of 2^32 over 360 is about 11930464.7.
constexpr int32_t DEGREE = 11930465;

class Autoland : public testing::Test {
protected:
    drone player{};
    waypoint route[2]{};
    void SetUp() override
    {
        avionics_test_start();
        autoland_reset();
        game_mode = 0;
        std::memset(failure_flags, 0, sizeof failure_flags);
        ils_clear_airfields();
        airfield_record &a = airfield_table[0];
        a.tag = ILS_BEACON_OBJECT;
        // Runway 36 at the beacon; the approach test reads it as pointing north.
        a.beacon[0] = ils_beacon_slot{BEACON_X, BEACON_Z, 0, 0, 0, 0, 0, 36, ILS_BEACON_OBJECT};
        ils_selected_airfield = 0;
        ils_localizer_flag = ils_glideslope_flag = 0;
        ils_steering_cue = 0;
        // 20,000 ft south of the beacon on the runway's line, heading north.
        cockpit_data = cockpit_data_record{};
        // Distances run 256 units to the foot, so this is 20,000 ft, the same as the south offset
        // below.
        cockpit_data.ils_range = 20000 * 256;
        player.position.x = BEACON_X;
        player.position.z = BEACON_Z - 20000 * 256;
        player.position.altitude = 1000 * 256;
        // The network player and the engaging flag are set so that the switch-on test can see them
        // cleared.
        player.network_player = 5;
        player.flags = DRONE_FLAG_ENGAGING;
        route[0].next = &route[1];
        route[1].prev = &route[0];
        player.first_waypoint = player.current_waypoint = &route[0];
        player.previous_waypoint = nullptr;
        user_drone = &player;
    }
    void TearDown() override
    {
        autoland_reset();
        user_drone = nullptr;
        ils_clear_airfields();
        std::memset(failure_flags, 0, sizeof failure_flags);
        game_mode = 0;
    }
};

// Each row starts again from SetUp, so only its own change is in force. The "gear and no beacon"
// row sets two faults and expects the gear, showing that the gear is tested before the beacon.
TEST_F(Autoland, TheFirstFailingTestIsTheReason)
{
    struct row {
        const char *name;
        void (*set)();
        const char *reason; // null: allowed
    };
    // Each limit comes as a pass and a refusal on either side of it. 4106240 is 16,040 ft times
    // 256, and one unit less is too close. 89.5 degrees off heading passes and 90 fails. Pitch and
    // roll pass just inside 20 degrees and fail at 20, with the sign flipped between the two rows
    // to show that the size of the angle is what counts.
    const row rows[] = {
        {"clear", [] {}, nullptr},
        {"gear and no beacon", [] { failure_flags[FAILURE_GEAR_BYTE] |= FAILURE_GEAR_BIT; ils_selected_airfield = -1; },
         "gear failure"},
        {"autopilot", [] { failure_flags[1] |= 0x80; }, "autopilot failure"},
        {"no beacon", [] { ils_selected_airfield = -1; }, "no ils beacon"},
        {"outside the cone", [] { ils_localizer_flag = ils_glideslope_flag = 1; }, "outside ils cone"},
        {"at 16,040 ft", [] { cockpit_data.ils_range = 4106240; }, nullptr},
        {"a unit closer", [] { cockpit_data.ils_range = 4106239; }, "too close"},
        {"89 degrees off", [] { cockpit_data.heading = -89 * DEGREE - DEGREE / 2; }, nullptr},
        {"90 degrees off", [] { cockpit_data.heading = 90 * DEGREE; }, "heading <> runway"},
        {"pitch 19.99", [] { cockpit_data.pitch = 20 * DEGREE - 1; }, nullptr},
        {"pitch 20", [] { cockpit_data.pitch = -20 * DEGREE; }, "pitch too extreme"},
        {"roll 19.99", [] { cockpit_data.roll = -20 * DEGREE + 1; }, nullptr},
        {"roll 20", [] { cockpit_data.roll = 20 * DEGREE; }, "roll too extreme"},
    };
    for (const row &r : rows) {
        SetUp();
        r.set();
        const char *reason = autoland_refusal();
        if (r.reason == nullptr) {
            EXPECT_EQ(reason, nullptr) << r.name << ": " << reason;
        } else {
            ASSERT_NE(reason, nullptr) << r.name;
            EXPECT_STREQ(reason, r.reason) << r.name;
        }
        TearDown();
    }
}

TEST_F(Autoland, AltAInAFreeForAllChangesNothing)
{
    // Game modes 4 and 5: the toggle leaves the autoland off and the player's route untouched.
    for (int32_t mode : {4, 5}) {
        game_mode = mode;
        autoland_toggle(0);
        EXPECT_EQ(autoland_active, 0);
        EXPECT_EQ(player.current_waypoint, &route[0]);
    }
}

TEST_F(Autoland, SwitchingOnBuildsTheApproachAndSwitchingOffPutsTheRouteBack)
{
    autoland_toggle(0);
    ASSERT_EQ(autoland_active, 1);
    EXPECT_EQ(model_frozen, 1);
    EXPECT_EQ(player.first_waypoint, &autoland_route[1]);
    EXPECT_EQ(player.current_waypoint, &autoland_route[1]);
    EXPECT_EQ(player.previous_waypoint, &autoland_route[1]);
    EXPECT_NE(player.flags & DRONE_FLAG_GOING_HOME, 0u);
    EXPECT_EQ(player.flags & DRONE_FLAG_ENGAGING, 0u);
    EXPECT_EQ(player.network_player, -1);
    // Runway 36 points north: the points lie south of the beacon.
    struct want {
        char letter;
        int32_t z, altitude, speed, type;
    };
    // The first three points are 15,840, 7,920 and 3,960 ft south of the beacon, at 500, 250 and
    // 125 ft; each halves the one before. 'y' lies 600 ft past the beacon on the ground, and 'z'
    // is the landing point at the beacon.
    const want points[] = {{'v', BEACON_Z - 4055040, 128000, 86400, WAYPOINT_TURNING},
                           {'w', BEACON_Z - 2027520, 64000, 73440, WAYPOINT_TURNING},
                           {'x', BEACON_Z - 1013760, 32000, 64800, WAYPOINT_TURNING},
                           {'y', BEACON_Z + 153600, 0, 56160, WAYPOINT_TURNING},
                           {'z', BEACON_Z, 0, 0, WAYPOINT_LANDING}};
    for (int32_t i = 0; i < 5; i++) {
        // The approach occupies entries 1 to 5 of autoland_route; entry 0 stays outside it, with
        // no predecessor.
        const waypoint &w = autoland_route[i + 1];
        SCOPED_TRACE(points[i].letter);
        EXPECT_EQ(w.letter, points[i].letter);
        // A unit of slack allows for rounding in the placing along the runway's line.
        EXPECT_NEAR(w.x, BEACON_X, 1);
        EXPECT_NEAR(w.z, points[i].z, 1);
        EXPECT_EQ(w.altitude, points[i].altitude);
        EXPECT_EQ(w.speed, points[i].speed);
        EXPECT_EQ(w.type, points[i].type);
        EXPECT_EQ(w.owner, &player);
    }
    EXPECT_EQ(autoland_route[0].prev, nullptr);
    EXPECT_EQ(autoland_route[5].next, nullptr);

    // A second toggle switches the autoland off and gives back the fixture's own two-point route.
    autoland_toggle(0);
    EXPECT_EQ(autoland_active, 0);
    EXPECT_EQ(model_frozen, 0);
    EXPECT_EQ(player.first_waypoint, &route[0]);
    EXPECT_EQ(player.current_waypoint, &route[0]);
    EXPECT_EQ(player.previous_waypoint, nullptr);
}

TEST_F(Autoland, LosingTheAutopilotEndsTheApproach)
{
    autoland_toggle(0);
    ASSERT_EQ(autoland_active, 1);
    // The same failure bit as the "autopilot" refusal row; the next update ends the approach.
    failure_flags[1] |= 0x80;
    autoland_update();
    EXPECT_EQ(autoland_active, 0);
    EXPECT_EQ(player.current_waypoint, &route[0]);
}

TEST_F(Autoland, TheRandomCameraIsOneOfSixPresets)
{
    std::set<int32_t> seen;
    // Five hundred draws are enough for the set to settle on exactly the six presets.
    for (int32_t i = 0; i < 500; i++)
        seen.insert(autoland_random_preset());
    EXPECT_EQ(seen, (std::set<int32_t>{0, 3, 4, 5, 15, 16}));
}

} // namespace

// The hand-back after the roll-out sinks the aircraft at 75 ft per minute
// (1.25 ft/s), not 75 ft a second: a sink of 75 ft/s at the wheels rated
// the autoland's own landing a crash.
TEST_F(Autoland, TheHandBackOnTheRunwaySinksSeventyFiveFeetAMinute)
{
    autoland_toggle(0);
    ASSERT_EQ(autoland_active, 1);
    // Rolling out: airbrake out, gear down, reheat off, a second gone.
    player.position.altitude = 0;
    player.position.z = BEACON_Z;
    cockpit_data.reheat = 0;
    airbrake_state = AIRBRAKE_OUT;
    gear_state = GEAR_DOWN;
    // Stage 6 with the timer set 201 ticks back, so the next update hands the aircraft back.
    autoland_stage = 6;
    autoland_time = game_time - 201;
    autoland_update();
    EXPECT_EQ(autoland_active, 0);
    EXPECT_EQ(model_frozen, 0);
    // 75 ft a minute divided by 60 gives 1.25 ft/s.
    EXPECT_NEAR(flight_model.state.velocity[2], 1.25, 0.01); // down, ft/s
}
