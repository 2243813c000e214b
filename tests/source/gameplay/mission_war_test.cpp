// The sample missions as the game loads them: every gameplay object a
// mission file places is stored, each AAA and SAM site gets its ground
// target, the battle cells pass their checks, the war starts within the
// sector-record pool; and mission loads, map rebuilds and flights give back
// every target record they take.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/view.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/gameflow.h"
#include "source/models/models.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"
#include "source/warmodel/battle.h"
#include "source/warmodel/war.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/targets.h"
#include "support/tempdir.h"

namespace {

// One sample mission: the flow and number set on the mission record.
struct sample_mission {
    int32_t flow, number;
    const char *letter; // in the file name
};

// Every flow of a zone that the sample data fills.
std::vector<sample_mission> sample_missions()
{
    // Sixteen missions per zone: two quick starts, three singles and eleven campaign missions.
    std::vector<sample_mission> out{{GAMEFLOW_QUICK_START, 1, "Q"}, {GAMEFLOW_QUICK_START, 2, "Q"}};
    for (int32_t n = 1; n <= 3; n++)
        out.push_back({GAMEFLOW_SINGLE, n, "S"});
    for (int32_t n = 1; n <= 11; n++)
        out.push_back({GAMEFLOW_CAMPAIGN, n, "C"});
    return out;
}

// Indexed by war zone, with index 0 unused and zones 1 to 3 giving the file-name prefix.
const char *const zone_codes[] = {"", "ISRAL", "KOREA", "CYPUS"};

// The gameplay objects a mission file lists, by type, read from the text
// as it stands.
std::map<int32_t, int32_t> objects_in_file(int32_t zone, const sample_mission &m)
{
    char name[32];
    // Prefix, flow letter and two-digit number, so zone 2 campaign 7 gives KOREAC07.dta.
    std::snprintf(name, sizeof name, "%s%s%02d.dta", zone_codes[zone], m.letter, (int)m.number);
    // The data root is read from Z44_CD, which must be set.
    const std::filesystem::path path = std::filesystem::path(std::getenv("Z44_CD")) / "missdata" / name;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    static const std::map<std::string, int32_t> types = {
        {":GAMEPLAY AAA", GAMEPLAY_AAA},     {":GAMEPLAY SAM", GAMEPLAY_SAM},     {":GAMEPLAY TANKS", GAMEPLAY_TANK},
        {":GAMEPLAY APC", GAMEPLAY_APC},     {":GAMEPLAY RECON", GAMEPLAY_RECON}, {":GAMEPLAY LASER", GAMEPLAY_LASER},
        {":GAMEPLAY KEEP", GAMEPLAY_KEEP},   {":GAMEPLAY EXTRA", GAMEPLAY_EXTRA},
    };
    std::map<int32_t, int32_t> out;
    int32_t type = 0;
    std::string line;
    while (std::getline(in, line)) {
        // A trailing carriage return is stripped so files with CRLF line ends still match the
        // section names.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line starting with a colon opens a section, and unknown sections set type 0 so their
        // lines are not counted.
        if (!line.empty() && line[0] == ':') {
            auto it = types.find(line);
            type = it == types.end() ? 0 : it->second;
        } else if (type != 0 && line.find(',') != std::string::npos) {
            out[type]++;
        }
    }
    return out;
}

// Counts stored objects by type in the same map shape as objects_in_file, so the two compare
// directly; a type with no objects is absent from both.
std::map<int32_t, int32_t> objects_stored()
{
    std::map<int32_t, int32_t> out;
    for (const gameplay_object &o : gameplay_objects)
        if (o.type != 0)
            out[o.type]++;
    return out;
}

class MissionWarTest : public testing::Test {
protected:
    std::string folder;

    void SetUp() override
    {
        folder = test_enter_temp_dir();
        // The sample data is found by the file z44.rop, and cd_root must then be set.
        cd_find_drive("z44.rop");
        ASSERT_NE(cd_root, nullptr) << "the sample data set is missing";
        // Shapes load once per process, and later tests reuse the table.
        if (obj3d_shape_table == nullptr)
            obj3d_load_shapes_from("3ddata\\");
        trig_init();
        payload_tables_load();
        // Tasks, drones, waypoints, the mission list and the sectors are reset so each load starts
        // from an empty world.
        tasks_free_all();
        std::memset(drone_in_use, 0, sizeof drone_in_use);
        std::memset(waypoint_in_use, 0, sizeof waypoint_in_use);
        task_counter = 0;
        current_task = user_task = nullptr;
        user_drone = selected_drone = debug_view_drone = nullptr;
        mission_list_free();
        gameplay_clear_sectors();
        battle_cells_init(); // no cell holds a task of an earlier test
    }

    void TearDown() override
    {
        gameplay_clear_sectors();
        tasks_free_all();
        mission_list_free();
        battle_cells_init();
    }

    // The flow is set both on the mission record and in gameflow_state before the load.
    static void load(int32_t zone, const sample_mission &s)
    {
        mission *m = mission_new();
        m->game_flow = s.flow;
        m->war_zone = zone;
        m->number = s.number;
        gameflow_state = s.flow;
        mission_load(m);
    }
};

TEST_F(MissionWarTest, EveryMissionStoresAllItsObjectsAndStartsTheWarWithinThePool)
{
    for (int32_t zone = WAR_ZONE_ISRAEL; zone <= WAR_ZONE_CYPRUS; zone++) {
        set_war_zone(zone);
        for (const sample_mission &s : sample_missions()) {
            SCOPED_TRACE(testing::Message() << "zone " << zone << " " << s.letter << s.number);
            // Each load replaces the previous mission's objects, so the stored counts must match
            // this file alone.
            load(zone, s);
            EXPECT_EQ(objects_stored(), objects_in_file(zone, s));
            for (const gameplay_object &o : gameplay_objects)
                if (o.type == GAMEPLAY_AAA || o.type == GAMEPLAY_SAM) {
                    EXPECT_NE(o.ground_target, nullptr) << o.x << "," << o.z;
                }
            // The target count right after the load is the baseline the war must return to.
            const int32_t in_use = targets_in_use;
            battle_cells_init(); // a mission's battle cells pass their checks
            war_initialise();
            // The war's start must fit in the WAR_POOL_SLOTS sector records and split its use
            // exactly between the allied and enemy counts.
            EXPECT_LE(war_pool_used, WAR_POOL_SLOTS);
            EXPECT_EQ(war_pool_used, war_stats.allied_used + war_stats.enemy_used);
            // Releasing the war must give back every target record it took.
            war_release_all();
            EXPECT_EQ(targets_in_use, in_use);
        }
    }
}

TEST_F(MissionWarTest, LoadsRebuildsAndTenFlightsGiveBackEveryTargetRecord)
{
    // Quick start 2 in Korea has SAM sites, as the assert below checks.
    const sample_mission ground{GAMEFLOW_QUICK_START, 2, "Q"};
    set_war_zone(WAR_ZONE_KOREA);
    load(WAR_ZONE_KOREA, ground);
    ASSERT_GT(objects_stored()[GAMEPLAY_SAM], 0);
    const int32_t in_use = targets_in_use;
    ASSERT_GT(in_use, 0) << "the AAA and SAM sites hold ground targets";
    // Reloading the same mission and rebuilding the map must each leave the count at the first
    // load's value.
    for (int32_t i = 0; i < 3; i++) {
        load(WAR_ZONE_KOREA, ground);
        EXPECT_EQ(targets_in_use, in_use) << "load " << i;
        gameplay_build_map();
        EXPECT_EQ(targets_in_use, in_use) << "rebuild " << i;
    }
    // Each flight over the SAM sites for a while, on the game's own clock.
    const gameplay_object *site = nullptr;
    // The last SAM in the pool becomes the site the player flies near.
    for (const gameplay_object &o : gameplay_objects)
        if (o.type == GAMEPLAY_SAM)
            site = &o;
    obj_position over{};
    // The player sits 20000 units from the site along z at altitude 100000.
    over.x = site->x;
    over.z = site->z + 20000;
    over.altitude = 100000;
    // player_position is swapped for the flights and restored afterwards.
    obj_position *saved_player = player_position;
    player_position = &over;
    for (int32_t flight = 0; flight < 10; flight++) {
        // Each flight starts the war afresh and ends by releasing it, and the count must return to
        // the baseline every time.
        battle_cells_init();
        war_initialise();
        game_time = 0;
        for (frame_count = 0; frame_count < 50; frame_count++) {
            // 50 frames of 100 time units each take game_time to 5000 in every flight.
            game_time += 100;
            war_update();
        }
        war_release_all();
        EXPECT_EQ(targets_in_use, in_use) << "flight " << flight;
    }
    player_position = saved_player;
}

} // namespace
