// The debriefing's judgement: fixtures of records, counts and end reasons
// against the result, the report's lines (typos kept), the fate and the
// tallies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/maths/random.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/debrief/judge.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/logscrn.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/models/models.h"
#include "source/weapons/decoys.h"
#include "source/weapons/impacts.h"
#include "support/tempdir.h"

namespace {

// The world of a fixture: where the aircraft came down.
int32_t landing_feature = 6, landing_side = 1, landing_front = 0, ejected = 0;

// These are the hooks handed to debrief_world. Route, runway target and ground object lookups
// return nothing. Landing feature, side and front and the ejection flag read the globals above, so
// each fixture can set where the aircraft came down.
waypoint *no_route() { return nullptr; }
int32_t no_runway_target() { return 0; }
gndobj_entry *no_object(int32_t, int32_t) { return nullptr; }
int32_t feature_at(int32_t, int32_t) { return landing_feature; }
int32_t side_at(int32_t, int32_t) { return landing_side; }
int32_t front_at(int32_t, int32_t) { return landing_front; }
int32_t is_ejected() { return ejected; }
// Type 500 is named ZSU-23 and any other type "type N". Both name hooks share one static string,
// so a returned pointer holds only until the next call.
const char *name_of(int32_t type)
{
    static std::string s;
    s = type == 500 ? "ZSU-23" : "type " + std::to_string(type);
    return s.c_str();
}
// The anti-aircraft and SAM hooks return types 500 and 501, and 500 is the type the ZSU-23 name
// answers to.
int32_t aaa() { return 500; }
int32_t sam() { return 501; }
int32_t strike_task() { return 1; }

// SetUp resets every global the judge reads or writes and makes a fresh pilot "Ace" at rank 3,
// which the report prints as 1st Lieutenant. The table tests call it again for each row, because
// one fixture's changes must not reach the next.
struct Judge : ::testing::Test {
    void SetUp() override
    {
        debrief_init();
        debrief_free_records();
        // The hooks are given by position, in the order of debrief_world's fields. TearDown puts
        // debrief_world_default back.
        debrief_world = {no_route, no_runway_target, no_object, feature_at, side_at,    front_at,
                         is_ejected, name_of,        name_of,   aaa,        sam,        strike_task};
        landing_feature = 6;
        landing_side = 1;
        landing_front = 0;
        ejected = 0;
        flight_end_reason = FLIGHT_END_PLAYER;
        flight_end_object = 0;
        flight_model.landing_outcome = 0;
        flight_model.landing_fail_bits = 0;
        mission_failure_count = mission_success_count = mission_outstanding_count = 0;
        mission_humans_loaded_count = mission_humans_deployed_count = 0;
        recon_waypoint_count = recon_sent_count = mine_waypoint_count = mines_good = 0;
        debrief_force_success = debrief_force_outstanding = 0;
        user_drone = nullptr;
        random_seed = 0;
        log_free_all();
        current_pilot = log_new();
        log_set_call_sign(current_pilot, "Ace");
        current_pilot->rank = 3;
    }
    void TearDown() override
    {
        debrief_free_records();
        debrief_world = debrief_world_default;
        log_free_all();
        gameflow_set(GAMEFLOW_NONE);
        selected_waypoint = nullptr;
        selected_drone = nullptr;
        current_task = nullptr;
        // The zone and mission a campaign row flew: the next test's log
        // entries are of no zone and mission 0, as in a new process.
        current_war_zone = 0;
        mission_number = 0;
        random_seed = 0;
    }
};

// Builds a drone whose shape is the given type and whose object state is 2 << 1, the same value
// the enemy AAA site below carries in its flags.
drone enemy(int32_t type)
{
    drone d{};
    d.object.shape = (uint16_t)type;
    d.object.state = 2 << 1;
    return d;
}

// what labels failures, arrange sets the world and records, result and fate are compared exactly,
// and each string in lines only has to appear somewhere in debrief_text.
struct fixture {
    const char *what;
    std::function<void()> arrange;
    int32_t result;
    std::vector<std::string> lines;
    int32_t fate;
};

TEST_F(Judge, FixturesGiveTheirResultLinesAndFate)
{
    // The records keep pointers to these objects, so they are static and outlive the lambdas that
    // record them.
    static gndobj_entry aaa_site{500, 0, 0, 0, 0, 2 << 1};
    static gndobj_entry dog_kennel{13, 0, 0, 0, 0, 3 << 1};
    static drone migs[2] = {enemy(154), enemy(155)};
    // Every fixture runs after a fresh SetUp and a 1000-tick time record, so debrief_flight_ticks
    // is 1000 each time.
    const fixture fixtures[] = {
        {"landed at base", [] { dbrecord_landing(1, 10, 10); }, DEBRIEF_SUCCESS, {"Good flying."}, FATE_NONE},
        {"never landed, ended by the player: no good flying to lose", [] {}, DEBRIEF_FAILURE, {}, FATE_NONE},
        {"never landed, ended by a peer",
         [] { flight_end_reason = FLIGHT_END_PEER_ENDED; },
         DEBRIEF_FAILURE, {"Good flying.", "Mission failed because you did not land."}, FATE_NONE},
        {"landed away from base",
         [] {
             landing_feature = 0;
             dbrecord_landing(2, 10, 10);
         },
         DEBRIEF_FAILURE, {"Good flying.", "Mission failed due to not returning to landing point."}, FATE_NONE},
        {"defences outstanding, heavy landing",
         [] {
             mission_outstanding_count = 1;
             dbrecord_ground_object_destroyed(&aaa_site, DBRECORD_CAUSE_PLAYER);
             dbrecord_landing(3, 10, 10);
         },
         DEBRIEF_SUCCESS,
         {"Outstanding number of targets destroyed.", "Mission not outstanding due to heavy landing.",
          "\nTargets destroyed by Ace:", "  Enemy Targets:", "  1 x ZSU-23"},
         FATE_NONE},
        {"intact on an enemy runway, far from the front",
         [] {
             landing_side = 2;
             landing_front = 3;
             dbrecord_landing(1, 10, 10);
         },
         DEBRIEF_FAILURE,
         {"Misson failed due to landing in enemy territory.",
          "1st Lieutenant Ace was captured by enemy forces and is now a prisoner of war."},
         FATE_PRISONER},
        {"shot down",
         [] {
             flight_end_reason = FLIGHT_END_SHOT_DOWN;
             flight_end_object = 500;
             dbrecord_landing(1, 10, 10);
         },
         DEBRIEF_FAILURE,
         {"Z44 was shot down by ZSU-23.", "1st Lieutenant Ace was killed."},
         FATE_KILLED},
        {"crash landing with criteria",
         [] {
             flight_end_reason = FLIGHT_END_CRASH;
             flight_model.landing_outcome = LANDING_CRASH;
             // 0x05 has two bits set, and two criteria lines are expected, one for each bit.
             flight_model.landing_fail_bits = 0x05;
         },
         DEBRIEF_FAILURE,
         {"Mission failed because you crash landed.\n", "\nLanding criteria that you failed to meet:",
          "-\tDescent rate too high", "-\tRoll angle too high"},
         FATE_KILLED},
        {"civilian type 13 is never listed",
         [] {
             dbrecord_ground_object_destroyed(&dog_kennel, DBRECORD_CAUSE_PLAYER);
             dbrecord_landing(1, 10, 10);
         },
         DEBRIEF_SUCCESS, {"Good flying."}, FATE_NONE},
        {"merged kill lists",
         [] {
             dbrecord_drone_destroyed(&migs[0], DBRECORD_CAUSE_PLAYER);
             dbrecord_drone_destroyed(&migs[1], DBRECORD_CAUSE_ENEMY);
             dbrecord_landing(1, 10, 10);
         },
         DEBRIEF_SUCCESS,
         {"\nTargets destroyed by Ace:", "  1 x type 153", "\nTargets destroyed by enemy forces:",
          "  Enemy Friendly Fire Casualties:"},
         FATE_NONE},
        {"casualties too high",
         [] {
             static gndobj_entry house{300, 0, 0, 0, 0, 1 << 1};
             dbrecord_ground_object_destroyed(&house, DBRECORD_CAUSE_PLAYER);
             dbrecord_landing(1, 10, 10);
         },
         DEBRIEF_FAILURE, {"Allied or civilian casualties too high."}, FATE_NONE},
        {"recon short",
         [] {
             recon_waypoint_count = 2;
             recon_sent_count = 1;
             dbrecord_landing(1, 10, 10);
         },
         DEBRIEF_FAILURE, {"You failed to send all required reconnaissance data."}, FATE_NONE},
    };
    for (const fixture &f : fixtures) {
        // SetUp is called by hand because the test body runs all fixtures. It also frees the
        // previous fixture's records before new ones are written.
        SetUp();
        dbrecord_time(1000);
        f.arrange();
        ASSERT_EQ(debrief_judge(), 1) << f.what;
        EXPECT_EQ(debrief_result, f.result) << f.what << "\n" << debrief_text;
        EXPECT_EQ(debrief_pilot_fate, f.fate) << f.what;
        EXPECT_EQ(debrief_flight_ticks, 1000) << f.what;
        for (const std::string &line : f.lines)
            EXPECT_NE(std::string(debrief_text).find(line), std::string::npos)
                << f.what << ": no \"" << line << "\" in\n" << debrief_text;
    }
}

// A judged flight with one air kill is followed by freeing the records. The next debrief_judge
// returns 0 and clears the tallies: no air kills, no ticks and a failure result.
TEST_F(Judge, AFlightWithoutRecordsIsNotJudgedAndKeepsNothingOfTheLast)
{
    static drone mig = enemy(3);
    dbrecord_time(500);
    dbrecord_drone_destroyed(&mig, DBRECORD_CAUSE_PLAYER);
    ASSERT_EQ(debrief_judge(), 1);
    EXPECT_EQ(debrief_air_kills, 1);
    debrief_free_records();
    EXPECT_EQ(debrief_judge(), 0);
    EXPECT_EQ(debrief_air_kills, 0);
    EXPECT_EQ(debrief_flight_ticks, 0);
    EXPECT_EQ(debrief_result, DEBRIEF_FAILURE);
}

// The planner's selection moves to the player's route, at its first
// waypoint, whatever the player last picked on the map.
waypoint route_points[3];
drone route_owner;
// The route hook returns the middle waypoint, so the judge has to walk back along prev to reach
// the first one.
waypoint *fixture_route() { return &route_points[1]; }

TEST_F(Judge, TheRouteIsShownFromItsFirstWaypoint)
{
    route_owner = drone{};
    for (int32_t i = 0; i < 3; i++) {
        route_points[i] = waypoint{};
        route_points[i].type = 2;
        route_points[i].owner = &route_owner;
        route_points[i].prev = i > 0 ? &route_points[i - 1] : nullptr;
        route_points[i].next = i < 2 ? &route_points[i + 1] : nullptr;
    }
    route_owner.first_waypoint = &route_points[0];
    static waypoint elsewhere{};
    selected_waypoint = &elsewhere;
    debrief_world.route = fixture_route;
    dbrecord_time(10);
    ASSERT_EQ(debrief_judge(), 1);
    // The judge sets both the waypoint and its owner drone as the selection.
    EXPECT_EQ(selected_waypoint, &route_points[0]);
    EXPECT_EQ(selected_drone, &route_owner);

    // Without records nothing is judged and the selection stays.
    debrief_free_records();
    selected_waypoint = &route_points[2];
    EXPECT_EQ(debrief_judge(), 0);
    EXPECT_EQ(selected_waypoint, &route_points[2]);
}

TEST_F(Judge, EjectionFatesFollowTheDrawnBands)
{
    // r = rand() % 100 of the shared seed: seed 0 gives 38 first.
    struct row {
        uint32_t seed;
        int32_t enemy_territory, fate;
    };
    std::vector<row> rows;
    // Each row draws r from the seed the judge will use and applies the bands. At home, below 80
    // means no harm, below 97 means injured, and anything else means killed. Only the home rows
    // are compared on fate. The enemy-territory rows check just the ejection line and the failure.
    for (uint32_t seed : {0u, 1u, 7u, 12u, 99u}) {
        random_seed = seed;
        const int32_t r = random_rand() % 100;
        rows.push_back({seed, 0, r < 80 ? FATE_NONE : r < 97 ? FATE_INJURED : FATE_KILLED});
        rows.push_back({seed, 1, r < 40 ? FATE_NONE : r < 50 ? FATE_INJURED : r < 70 ? FATE_MISSING : r < 97 ? FATE_PRISONER : FATE_KILLED});
    }
    for (const row &r : rows) {
        SetUp();
        ejected = 1;
        landing_side = r.enemy_territory ? 2 : 1;
        // Feature 0 places the aircraft away from base, as in the landed-away fixture.
        landing_feature = 0;
        dbrecord_time(10);
        dbrecord_landing(1, 0, 0);
        // SetUp and the row-building draw moved random_seed, so it is set again just before
        // debrief_judge, which then draws the same r as the row.
        random_seed = r.seed;
        debrief_judge();
        EXPECT_NE(std::string(debrief_text).find("\nPilot Ejected."), std::string::npos);
        EXPECT_EQ(debrief_result, DEBRIEF_FAILURE);
        if (r.enemy_territory == 0)
            EXPECT_EQ(debrief_pilot_fate, r.fate) << "seed " << r.seed;
    }
}

TEST_F(Judge, LoggingAddsTheFlightAndTheFateToThePilot)
{
    struct row {
        // flow is the value handed to gameflow_set. The flow 4 rows also add a campaign mission
        // and start with the given lives. lost is the expected aircraft_lost, which stays 0 only
        // for an escaped pilot.
        int32_t flow, fate, lives, status, level, lost;
    };
    const row rows[] = {
        {3, FATE_MISSING, 0, LOG_STATUS_MIA, 3, 1},
        {2, FATE_KILLED, 0, LOG_STATUS_KILLED_IN_TRAINING, 3, 1},
        {3, FATE_KILLED, 0, LOG_STATUS_KIA, 3, 1},
        {4, FATE_KILLED, 2, LOG_STATUS_ACTIVE, 2, 1},
        {4, FATE_KILLED, 0, LOG_STATUS_ACTIVE, 0, 1},
        {3, FATE_ESCAPED, 0, LOG_STATUS_ACTIVE, 3, 0},
    };
    test_enter_temp_dir();
    for (const row &r : rows) {
        SetUp();
        current_pilot->status = LOG_STATUS_ACTIVE;
        current_pilot->campaign_zone = 1;
        log_set_campaign_lives(current_pilot, r.lives);
        gameflow_set(r.flow);
        log_add_mission(current_pilot, 0, r.flow == 4 ? 1 : 0, 0);
        if (r.flow == 4)
            log_add_campaign_mission(current_pilot, 0);
        // The tallies are set directly instead of judged, so only debrief_update_log is tested
        // here. A flow 2 flight adds to total time but not to combat time.
        debrief_result = DEBRIEF_FAILURE;
        debrief_flight_ticks = 1000;
        debrief_air_kills = 2;
        debrief_lost = 1;
        debrief_pilot_fate = r.fate;
        debrief_update_log(current_pilot);
        EXPECT_EQ(current_pilot->status, r.status) << r.flow << "/" << r.fate;
        EXPECT_EQ(log_get_campaign_level(current_pilot), r.level) << r.flow << "/" << r.fate;
        EXPECT_EQ(current_pilot->aircraft_lost, r.lost);
        EXPECT_EQ(current_pilot->air_kills, 2);
        EXPECT_EQ(current_pilot->total_time, 1000);
        EXPECT_EQ(current_pilot->combat_time, r.flow == 2 ? 0 : 1000);
    }
}

// A pilot shot down and killed in his first campaign mission (a campaign
// starts with three lives): the report ends with his fate, and the log keeps
// him Active while a life is left, the mission flown and failed, the
// aircraft lost, a life gone and the front one level back; with no life
// left the campaign is lost.
TEST_F(Judge, AKilledCampaignPilotLosesALifeAndStaysActive)
{
    struct row {
        int32_t lives, lives_after, level_after;
    };
    // Each row gives lives before, lives after and front level after, starting from level 3. A
    // pilot on his last life ends with 0 lives at level 2, still Active. With no lives left the
    // level drops to 0.
    const row rows[] = {{3, 2, 2}, {2, 1, 2}, {1, 0, 2}, {0, 0, 0}};
    enum { CYPRUS = 3, MISSION = 5 };
    test_enter_temp_dir();
    for (const row &r : rows) {
        SetUp();
        current_pilot->status = LOG_STATUS_ACTIVE;
        current_pilot->campaign_zone = CYPRUS;
        log_set_campaign_level(current_pilot, 3);
        log_set_campaign_lives(current_pilot, r.lives);
        current_war_zone = CYPRUS;
        mission_number = MISSION;
        gameflow_set(GAMEFLOW_CAMPAIGN);
        // The flight thread enters the mission as the flight starts.
        log_add_mission(current_pilot, CYPRUS, 1, MISSION);
        log_add_campaign_mission(current_pilot, MISSION);
        flight_end_reason = FLIGHT_END_SHOT_DOWN;
        flight_end_object = 500;
        dbrecord_time(2000);
        ASSERT_EQ(debrief_judge(), 1);
        const std::string report = debrief_text;
        const std::string fate = "\n1st Lieutenant Ace was killed.";
        ASSERT_GE(report.size(), fate.size()) << report;
        EXPECT_EQ(report.substr(report.size() - fate.size()), fate) << "the fate is the report's last line";
        debrief_update_log(current_pilot);
        // log_update_ranks runs so the check at the end shows that the rank stays at 3 after the
        // failed campaign mission.
        log_update_ranks(current_pilot);
        EXPECT_EQ(log_get_campaign_lives(current_pilot), r.lives_after) << r.lives;
        EXPECT_EQ(log_get_campaign_level(current_pilot), r.level_after) << r.lives;
        // The log screen's details: status, times, total, outstanding,
        // successful, failed, campaign, won zones, kills (air, ground,
        // friendly), aircraft lost.
        std::vector<std::string> lines;
        std::string details = logscrn_details_text(current_pilot), line;
        // The details are split at each newline. Text after the last newline would be dropped, so
        // 13 lines also means the text ends with a newline.
        for (char c : details)
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        ASSERT_EQ(lines.size(), 13u) << details;
        EXPECT_EQ(lines[0], "Active") << r.lives;
        EXPECT_EQ(lines[3], "1") << "the campaign mission flown";
        EXPECT_EQ(lines[6], "1") << "and failed";
        // Zone 3 is the one the details print as Cyprus.
        EXPECT_EQ(lines[7], "Cyprus level " + std::to_string(r.level_after));
        EXPECT_EQ(lines[12], "1") << "the aircraft lost";
        EXPECT_EQ(current_pilot->rank, 3) << "a campaign mission earns no promotion";
    }
}

} // namespace
