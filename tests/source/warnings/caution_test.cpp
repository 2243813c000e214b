// The cautions and warnings as tables: the ground collision, the
// angle-of-attack indexer, the low-altitude lamp, the stall horn, the
// master caution, bingo fuel, the tones, the waypoint passage and the
// threat clock.
#include <gtest/gtest.h>

#include <cmath>

#include "source/avionics/avionics.h"
#include "source/avionics/caution.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/targets.h"
#include "support/case_name.h"
#include "warnings_fixture.h"

namespace {

// ---- Ground collision ----

struct collision_case {
    const char *name;
    int32_t seconds_to_ground; // the terrain is met this many seconds ahead (-1 never)
    int32_t climb_rate;
    int32_t gear;
    const char *message;       // null: none
    int32_t voice;             // the first speech, 0 none
};

class Collision : public testing::TestWithParam<collision_case> {};

TEST_P(Collision, WarnsByTheFirstSecondThatMeetsTheGround)
{
    const collision_case &c = GetParam();
    warnings_start();
    // Sinking 10,000 units a second from 256,000 over terrain placed so
    // that the ground is met at the given second.
    fake.velocity[2] = -10000;
    fake.terrain = c.seconds_to_ground < 0 ? -1000000 : 256000 - 10000 * c.seconds_to_ground;
    cockpit_data.climb_rate = c.climb_rate;
    cockpit_data.gear_lights[0] = c.gear;
    caution_state.pullup_timer = caution_state.collision_timer = CAUTION_TIMER_LIMIT;
    caution_ground_collision();
    for (const char *m : {CAUTION_PULL_UP, CAUTION_COLLISION})
        EXPECT_EQ(panel_shows(m), c.message != nullptr && std::string(m) == c.message) << m;
    EXPECT_EQ((cockpit_warnings & COCKPIT_LAMP_COLLISION) != 0, c.message != nullptr);
    EXPECT_EQ(speech, c.voice ? std::vector<int32_t>{c.voice} : std::vector<int32_t>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, Collision,
    testing::Values(collision_case{"pull up 6 s ahead descending", 6, -100, 0, CAUTION_PULL_UP, SAMPLE_PULLUP_VOICE},
                    collision_case{"alert 7 s ahead descending", 7, -100, 0, CAUTION_COLLISION, SAMPLE_COLLISION_VOICE},
                    collision_case{"alert 3 s ahead climbing", 3, 100, 0, CAUTION_COLLISION, SAMPLE_COLLISION_VOICE},
                    collision_case{"alert 15 s ahead", 15, -100, 0, CAUTION_COLLISION, SAMPLE_COLLISION_VOICE},
                    collision_case{"nothing 16 s ahead", 16, -100, 0, nullptr, 0},
                    collision_case{"gear down none", 2, -100, 1, nullptr, 0},
                    collision_case{"clear ground", -1, -100, 0, nullptr, 0}),
    case_name());

TEST(CollisionVoice, RepeatsEvery1000And2000TicksOfWarning)
{
    for (int32_t pull : {1, 0}) {
        warnings_start();
        fake.velocity[2] = -10000;
        fake.terrain = pull ? 236000 : 156000;
        cockpit_data.climb_rate = -100;
        frame_dt_fixed = 0x6666666; // 10 ticks a step
        for (int32_t step = 0; step < 600; step++)
            caution_ground_collision();
        // Timers start at 0: the first voice after 1,010 (2,010) ticks, then
        // every 1,010 (2,010).
        SCOPED_TRACE(pull);
        EXPECT_EQ(speech.size(), pull ? 5u : 2u);
        // The warning ends: both messages and the lamp go.
        fake.terrain = -1000000;
        caution_ground_collision();
        EXPECT_FALSE(panel_shows(CAUTION_PULL_UP));
        EXPECT_FALSE(panel_shows(CAUTION_COLLISION));
        EXPECT_EQ(cockpit_warnings & COCKPIT_LAMP_COLLISION, 0);
    }
}

// ---- Angle-of-attack indexer ----

struct aoa_case {
    const char *name;
    int32_t alpha;
    int32_t gear;
    int32_t lamp; // 0: outside the band
    const char *message;
};

class AoaIndexer : public testing::TestWithParam<aoa_case> {};

TEST_P(AoaIndexer, BandsAtTheirExactUnits)
{
    const aoa_case &c = GetParam();
    warnings_start();
    cockpit_data.gear_lights[0] = c.gear;
    cockpit_data.angle_of_attack = c.alpha;
    caution_aoa_indexer();
    EXPECT_EQ(caution_state.aoa_lamp, c.lamp);
    for (const char *m : {CAUTION_AOA_LOW, CAUTION_AOA_OK, CAUTION_AOA_HIGH})
        EXPECT_EQ(panel_shows(m), c.message != nullptr && std::string(m) == c.message) << m;
    for (int32_t lamp : {LAMP_AOA_HIGH, LAMP_AOA_ON_SPEED, LAMP_AOA_LOW})
        EXPECT_EQ(lamp_lit(lamp), lamp == c.lamp) << lamp;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AoaIndexer,
    testing::Values(aoa_case{"below 9", 107374181, 1, 0, nullptr},
                    aoa_case{"exactly 9", 107374182, 1, LAMP_AOA_LOW, CAUTION_AOA_LOW},
                    aoa_case{"last low unit", 146148191, 1, LAMP_AOA_LOW, CAUTION_AOA_LOW},
                    aoa_case{"exactly 12.25", 146148192, 1, LAMP_AOA_ON_SPEED, CAUTION_AOA_OK},
                    aoa_case{"last on-speed unit", 170009122, 1, LAMP_AOA_ON_SPEED, CAUTION_AOA_OK},
                    aoa_case{"above 14.25", 170009123, 1, LAMP_AOA_HIGH, CAUTION_AOA_HIGH},
                    aoa_case{"exactly 17", 202817900, 1, LAMP_AOA_HIGH, CAUTION_AOA_HIGH},
                    aoa_case{"above 17", 202817901, 1, 0, nullptr},
                    aoa_case{"gear up", 150000000, 0, 0, nullptr}),
    case_name());

TEST(AoaIndexerLamps, StateChangesAndTheBandLeft)
{
    warnings_start();
    cockpit_data.gear_lights[0] = 1;
    cockpit_data.angle_of_attack = 150000000;
    caution_aoa_indexer();
    cockpit_data.angle_of_attack = 180000000;
    caution_aoa_indexer();
    EXPECT_FALSE(lamp_lit(LAMP_AOA_ON_SPEED)) << "the previous lamp goes out";
    EXPECT_TRUE(lamp_lit(LAMP_AOA_HIGH));
    EXPECT_FALSE(panel_shows(CAUTION_AOA_OK));
    // Leaving the band: the messages go, the lamp is drawn unlit, the state stays.
    cockpit_data.gear_lights[0] = 0;
    caution_aoa_indexer();
    EXPECT_FALSE(lamp_lit(LAMP_AOA_HIGH));
    EXPECT_FALSE(panel_shows(CAUTION_AOA_HIGH));
    EXPECT_EQ(caution_state.aoa_lamp, LAMP_AOA_HIGH);
}

// Threat lamp 1 is lamp record 0: an indexer never set draws nothing, so
// the lamp stays lit with the gear up.
TEST(AoaIndexerLamps, ThreatLampOneStaysLitWithTheGearUp)
{
    warnings_start();
    cockpit_lamp_set(LAMP_THREAT_FIRST, 1);
    for (int32_t frame = 0; frame < 3; frame++)
        caution_aoa_indexer();
    EXPECT_TRUE(lamp_lit(LAMP_THREAT_FIRST));
}

// ---- Low altitude ----

struct low_case {
    const char *name;
    int32_t route_altitude; // -1: no route waypoint
    int32_t feet;
    int32_t climb_rate;
    int32_t lit;
};

class LowAltitude : public testing::TestWithParam<low_case> {};

TEST_P(LowAltitude, LightsByTheRouteAltitude)
{
    const low_case &c = GetParam();
    if (c.route_altitude < 0)
        warnings_start();
    else
        warnings_start({{0, 0, c.route_altitude}});
    cockpit_data.height_above_ground = c.feet * 256;
    cockpit_data.climb_rate = c.climb_rate;
    game_time = 5000;
    caution_low_altitude();
    EXPECT_EQ(caution_state.low_lamp, c.lit);
    EXPECT_EQ(lamp_lit(LAMP_LOW_ALTITUDE), c.lit != 0);
    EXPECT_EQ((cockpit_warnings & COCKPIT_LAMP_LOW_ALTITUDE) != 0, c.lit != 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LowAltitude,
                         testing::Values(low_case{"high route at 200 ft", 51201, 200, -1, 1},
                                         low_case{"high route at 201 ft", 51201, 201, -1, 0},
                                         low_case{"high route climbing", 51201, 50, 1, 0},
                                         low_case{"low route at 150 ft", 51200, 150, -1, 0},
                                         low_case{"low route at 100 ft", 51200, 100, -1, 1},
                                         low_case{"no route: the 200 ft rule", -1, 200, -1, 1}),
                         case_name());

TEST(LowAltitudeLamp, GoesOutAboveAndSpeaksEvery1000Ticks)
{
    warnings_start({{0, 0, 100000}});
    cockpit_data.climb_rate = -1;
    cockpit_data.height_above_ground = 150 * 256;
    for (game_time = 0; game_time <= 3000; game_time += 10)
        caution_low_altitude();
    // Lit at 0 (stamped), then speeches at 1,010, 2,020 and ... 3,030 is past.
    EXPECT_EQ(speech, (std::vector<int32_t>{SAMPLE_ALTITUDE_VOICE, SAMPLE_ALTITUDE_VOICE}));
    cockpit_data.height_above_ground = 201 * 256;
    caution_low_altitude();
    EXPECT_EQ(caution_state.low_lamp, 0);
    EXPECT_FALSE(lamp_lit(LAMP_LOW_ALTITUDE));
}

// ---- Stall horn ----

struct stall_case {
    const char *name;
    int32_t alpha, gear, tas, climb, height, pitch_degrees;
    bool horn;
};

class StallHorn : public testing::TestWithParam<stall_case> {};

TEST_P(StallHorn, SoundsWhenWanted)
{
    const stall_case &c = GetParam();
    warnings_start();
    cockpit_data.angle_of_attack = c.alpha;
    cockpit_data.gear_lights[0] = c.gear;
    cockpit_data.true_airspeed = c.tas;
    cockpit_data.climb_rate = c.climb;
    cockpit_data.height_above_ground = c.height;
    cockpit_data.pitch = c.pitch_degrees * 11930465;
    caution_stall_horn();
    caution_stall_horn();
    EXPECT_EQ(calls, c.horn ? std::vector<std::string>{"stall_start"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, StallHorn,
    testing::Values(stall_case{"slow approach past 15 deg", 0xaaaaaac, 1, 119, -1, 0, 0, true},
                    stall_case{"exactly 15 deg", 0xaaaaaab, 1, 119, -1, 0, 0, false},
                    stall_case{"gear up at 15 deg", 0xaaaaaac, 0, 119, -1, 0, 0, false},
                    stall_case{"slow in the air", 0, 0, 99, 1, 1281, 0, true},
                    stall_case{"slow on the ground", 0, 0, 99, 1, 1280, 0, false},
                    stall_case{"steep climb slow", 0, 0, 100, 1, 0, 45, true},
                    stall_case{"steep climb fast enough", 0, 0, 101, 1, 0, 45, false},
                    stall_case{"steep dive slow", 0, 0, 100, 1, 0, -45, true},
                    stall_case{"44 degrees slow", 0, 0, 50, 1, 0, 44, false}),
    case_name());

TEST(StallHornStops, WhenNoLongerWanted)
{
    warnings_start();
    cockpit_data.true_airspeed = 50;
    cockpit_data.height_above_ground = 5000;
    caution_stall_horn();
    cockpit_data.true_airspeed = 300;
    caution_stall_horn();
    caution_stall_horn();
    EXPECT_EQ(calls, (std::vector<std::string>{"stall_start", "stall_stop"}));
}

// ---- Master caution ----

struct caution_case {
    const char *name;
    int32_t byte, bits;
    uint16_t warnings;
    bool present;
};

class MasterCaution : public testing::TestWithParam<caution_case> {};

TEST_P(MasterCaution, FailuresAndWarningsLightIt)
{
    const caution_case &c = GetParam();
    warnings_start();
    if (c.byte >= 0)
        failure_flags[c.byte] = (uint8_t)c.bits;
    cockpit_warnings = c.warnings;
    caution_master();
    EXPECT_EQ((cockpit_warnings & COCKPIT_LAMP_FAILURE) != 0, c.present);
    EXPECT_EQ((cockpit_warnings & COCKPIT_LAMP_CAUTION) != 0, c.present);
}

INSTANTIATE_TEST_SUITE_P(Table, MasterCaution,
                         testing::Values(caution_case{"nothing", -1, 0, 0, false},
                                         caution_case{"byte 2 bit 4 ignored", 2, 0x10, 0, false},
                                         caution_case{"byte 2 bit 5", 2, 0x20, 0, true},
                                         caution_case{"byte 4 bit 5", 4, 0x20, 0, true},
                                         caution_case{"byte 4 top bits ignored", 4, 0xc0, 0, false},
                                         caution_case{"byte 1 any", 1, 0x80, 0, true},
                                         caution_case{"collision lamp", -1, 0, COCKPIT_LAMP_COLLISION, true},
                                         caution_case{"low-altitude lamp", -1, 0, COCKPIT_LAMP_LOW_ALTITUDE, true},
                                         caution_case{"air brake lamp only", -1, 0, COCKPIT_LAMP_AIRBRAKE, false}),
                         case_name());

// ---- Bingo fuel ----

// Endurance and time needed against double-precision figures.
TEST(Bingo, EnduranceAndNeedAgainstDoubles)
{
    for (int32_t fuel : {0, 1, 500, 6972, 12000})
        for (int32_t flow : {-5, 0, 1, 3000, 3599, 3600, 20000, 90000}) {
            const int32_t got = caution_endurance(fuel, flow);
            if (flow <= 0) {
                EXPECT_EQ(got, -1);
                continue;
            }
            const double want = std::min(std::floor((double)fuel * 720000.0 / flow), 2147483647.0);
            EXPECT_EQ(got, (int32_t)want) << fuel << " lb at " << flow << " lb/h";
        }
    for (int64_t distance : {0ll, 256ll * 1000, 50000000ll, 4000000000ll})
        for (int32_t knots : {0, 1, 100, 450}) {
            const int32_t speed = (int32_t)(knots * 1.7);
            const int32_t got = caution_time_needed(distance, knots);
            if (speed == 0) {
                EXPECT_EQ(got, -1);
                continue;
            }
            EXPECT_EQ(got, (int32_t)std::min<int64_t>(distance / 256 / speed * 200 + CAUTION_BINGO_RESERVE, INT32_MAX));
        }
}

TEST(Bingo, WarnsWhenTheRouteNeedsMoreThanTheFuelGives)
{
    struct bingo_case {
        int32_t fuel, flow, knots, distance;
        bool warns;
    };
    // 3,000 lb/h at cruise: 1,000 lb last 240,000 ticks; 100 knots over
    // 50,000,000 units needs 229,600 + 36,000; close by, the reserve alone
    // may be more than the fuel gives.
    for (const bingo_case &b : {bingo_case{1000, 3000, 100, 50000000, true},
                                bingo_case{2000, 3000, 100, 50000000, false},
                                bingo_case{1000, 0, 100, 50000000, false},
                                bingo_case{1000, 3000, 0, 50000000, false},
                                bingo_case{100, 3000, 450, 256, true},
                                bingo_case{1000, 3000, 450, 256, false}}) {
        warnings_start({{0x8000000, 0x8000000, 100000}, {0x8000000, 0x8000000 + b.distance, 0}});
        cockpit_data.fuel = b.fuel;
        cockpit_data.fuel_flow = b.flow;
        cockpit_data.airspeed = b.knots;
        caution_bingo();
        EXPECT_EQ(!speech.empty(), b.warns) << b.fuel << " " << b.flow << " " << b.knots;
    }
}

// ---- Tones ----

TEST(Tones, MissileWarningDuringTheInRangeToneStopsAlone)
{
    warnings_start();
    weapon_current_type = 23;
    fake.in_range = 1;
    caution_inrange_tone();
    fake.missile_soonest = 999;
    caution_missile_warning();
    caution_missile_warning();
    EXPECT_EQ(calls, (std::vector<std::string>{"inrange_tone_start", "threat_missile_soonest", "missile_tone_start",
                                               "missile_tone_frequency", "threat_missile_soonest",
                                               "missile_tone_frequency"}));
    calls.clear();
    fake.missile_soonest = 1000;
    caution_missile_warning();
    caution_inrange_tone();
    EXPECT_EQ(calls, (std::vector<std::string>{"threat_missile_soonest", "missile_tone_stop"}));
    EXPECT_EQ(caution_state.inrange_tone, 1);
    calls.clear();
    fake.missile_soonest = 10;
    caution_missile_warning();
    weapon_current_type = 24;
    caution_inrange_tone();
    EXPECT_EQ(calls, (std::vector<std::string>{"threat_missile_soonest", "missile_tone_start",
                                               "missile_tone_frequency", "inrange_tone_stop"}));
    EXPECT_EQ(caution_state.missile_warning, 1);
}

// ---- Waypoint passage ----

TEST(WaypointPassage, SequencesAtTheClosestPointWithinAMile)
{
    // Route: A at 10,000 ft, B on the ground, C on the ground.
    warnings_start({{0x8000000, 0x8000000 + 1000000, 2560000}, {0x8000000, 0x8000000 + 9000000, 0},
                    {0x8000000, 0x8000000 + 12000000, 0}});
    for (int32_t z = 0; z <= 1000000; z += 100000) {
        test_player.z = 0x8000000 + z;
        waypoint_passage();
    }
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(0)) << "not yet past";
    test_player.z += 100000;
    waypoint_passage();
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(1));
    EXPECT_EQ(user_drone->previous_waypoint, route_waypoint(0));
    EXPECT_EQ(calls_of("dbrecord_waypoint_reached"), 1);
    EXPECT_EQ(speech, std::vector<int32_t>{SAMPLE_LANDING_CALL});
    EXPECT_EQ(caution_state.closest_distance, CAUTION_NO_DISTANCE);
    // B to C (both on the ground): no landing call; and the call is made at
    // most once a flight.
    caution_state.landing_called = 1;
    route_waypoint(1)->altitude = 100;
    for (int32_t z = 8500000; z <= 9500000; z += 250000) {
        test_player.z = 0x8000000 + z;
        waypoint_passage();
    }
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(2));
    EXPECT_EQ(speech.size(), 1u);
}

TEST(WaypointPassage, FarPassesHoldsAndTheLastWaypoint)
{
    // Passed 1.1 miles abeam: never within the mile, never sequenced.
    warnings_start({{0x8000000 + 1486848, 0x8000000, 256000}, {0, 0, 0}});
    for (int32_t z = -2000000; z <= 2000000; z += 100000) {
        test_player.z = 0x8000000 + z;
        waypoint_passage();
    }
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(0));
    // The movement's hold keeps the aircraft at the waypoint.
    warnings_start({{0x8000000, 0x8000000 + 200000, 256000}, {0, 0, 0}});
    fake.hold_waypoint = 1;
    waypoint_passage();
    test_player.z += 500000;
    waypoint_passage();
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(0));
    EXPECT_EQ(calls_of("dbrecord_waypoint_reached"), 1);
    // A passed last waypoint changes nothing.
    warnings_start({{0x8000000, 0x8000000 + 200000, 256000}});
    waypoint_passage();
    test_player.z += 500000;
    waypoint_passage();
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(0));
    EXPECT_EQ(calls_of("dbrecord_waypoint_reached"), 0);
}

// The closest distance belongs to no waypoint in particular: when the drone
// movement moves the route on by itself (the autoland's drone arriving at
// its point x), the distance kept from x passes the next point as soon as it
// is within a mile, before the aircraft reaches it. On the autoland's
// approach this passes y (600 ft beyond the beacon) about 4,500 ft out, and
// the drone glides to the beacon z from there.
TEST(WaypointPassage, AWaypointTheMovementMadeCurrentIsPassedByTheDistanceKeptFromTheOneBefore)
{
    // x at 125 ft, y on the ground 4,560 ft beyond it, z on the ground.
    warnings_start({{0x8000000, 0x8000000 + 1000000, 32000}, {0x8000000, 0x8000000 + 2167360, 0},
                    {0x8000000, 0x8000000 + 1600000, 0}});
    for (int32_t z = 0; z <= 700000; z += 100000) {
        test_player.z = 0x8000000 + z;
        waypoint_passage();
    }
    EXPECT_EQ(caution_state.closest_distance, 300000);
    // The movement arrives at x 1,172 ft short of it and makes y current.
    user_drone->previous_waypoint = route_waypoint(0);
    user_drone->current_waypoint = route_waypoint(1);
    test_player.z += 50000; // 1,417,360 units from y: beyond a mile
    waypoint_passage();
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(1));
    test_player.z += 150000; // 1,267,360: within the mile, still short of y
    waypoint_passage();
    EXPECT_EQ(user_drone->current_waypoint, route_waypoint(2)) << "y passed without being reached";
    EXPECT_EQ(user_drone->previous_waypoint, route_waypoint(1));
}

// ---- Threat clock ----

TEST(ThreatClock, SectorsAtTheirEdges)
{
    struct clock_case {
        uint32_t bearing;
        int32_t clock;
    };
    for (const clock_case &c : {clock_case{0, 12}, clock_case{0x15555554, 12}, clock_case{0x15555555, 1},
                                clock_case{0x40000000, 3}, clock_case{0x80000000, 6},
                                clock_case{0x15555555u * 11 - 1, 10}, clock_case{0x15555555u * 11, 11},
                                clock_case{0xfffffffb, 11}, clock_case{0xfffffffc, 12}, clock_case{0xffffffff, 12}})
        EXPECT_EQ(threat_clock_position(c.bearing), c.clock) << std::hex << c.bearing;
}

TEST(ThreatClock, BearingFromTheNose)
{
    warnings_start();
    player_heading = 0x40000000; // east
    target_record threat{};
    threat.kind = 3;
    threat.position[0] = test_player.x;
    threat.position[1] = test_player.z - 1000000; // due south: 90 degrees right of the nose
    threat.position[2] = 100;
    threat_call_clock(&threat);
    EXPECT_EQ(clock_calls, std::vector<int32_t>{3});
}

} // namespace
