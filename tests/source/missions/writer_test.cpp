// The mission writer: every sample mission loads, saves and loads again to
// the same world; the sections it writes and omits; its numbers,
// folders and the quick start it does not save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/system/memory.h"
#include "missions_fixture.h"
#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/initgame.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/mwriter.h"
#include "source/menus/missions/warzone.h"
#include "support/text_file.h"

using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::Not;

namespace {

std::string data_path_of(const mission *m)
{
    char *base = mission_base_name(current_war_zone, m->game_flow, m->number);
    char path[64];
    mission_file_path(path, sizeof path, base, "dta");
    memory_free(base, "test", __LINE__);
    return path;
}

std::string saved_text(const std::string &path)
{
    std::string name = path;
    for (char &c : name)
        if (c == '\\')
            c = '/';
    return test_read_text(name);
}

// Start-up's list of the sample data; each mission loads in its own zone,
// is saved into the working folder (where the loader looks first) and
// loads again to the same world.
TEST_F(MissionTest, EverySampleMissionLoadsSavesAndReloadsToTheSameWorld)
{
    mission_list_load();
    int32_t missions = 0, by_flow[MISSION_FLOW_MAX + 1] = {};
    bool wind_270 = false, eight_five = false, infinite = false;
    std::set<int32_t> object_types;
    for (mission *m = mission_list_head; m != nullptr; m = m->next) {
        SCOPED_TRACE(std::to_string(m->war_zone) + " " + std::to_string(m->game_flow) + " " + std::to_string(m->number));
        current_war_zone = m->war_zone;
        fakes_reset();
        mission_load(m);
        const std::string first = world_dump();
        for (const auto &[key, o] : fakes.grid.objects)
            object_types.insert(o.type);
        ASSERT_NE(task_user(), nullptr);
        const obj_position player_start = task_first_drone(task_user())->position;
        EXPECT_TRUE(player_start.x != 0 || player_start.z != 0) << "the player starts where the file puts him";
        EXPECT_EQ(mission_changed, 0) << "a sample mission has its counts";
        wind_270 |= mission_wind_direction == (int32_t)(270u * WIND_UNITS_PER_DEGREE);
        eight_five |= mission_start_time == 8 * TICKS_PER_HOUR + 5 * TICKS_PER_MINUTE;
        infinite |= mission_infinite_weapons != 0;

        const std::string path = data_path_of(m);
        mission_save_data(path.c_str());
        fakes_reset();
        mission_load(m);
        EXPECT_EQ(world_dump(), first);
        EXPECT_EQ(mission_changed, 0);
        missions++;
        by_flow[m->game_flow]++;
    }
    EXPECT_GE(missions, 60);
    for (int32_t flow = GAMEFLOW_QUICK_START; flow <= GAMEFLOW_CAPTURE_FLAG; flow++)
        EXPECT_GT(by_flow[flow], 0) << "flow " << flow;
    EXPECT_TRUE(wind_270 && eight_five && infinite) << "the samples hold the cases a save used to lose";
    EXPECT_EQ(object_types, (std::set<int32_t>{GAMEPLAY_AAA, GAMEPLAY_SAM, GAMEPLAY_TANK, GAMEPLAY_APC, GAMEPLAY_RECON,
                                                GAMEPLAY_LASER, GAMEPLAY_KEEP, GAMEPLAY_EXTRA}))
        << "every gameplay object type is saved and loaded again";
}

// Whole degrees: every degree a file can hold comes back as itself, and a
// negative angle as its positive turn.
TEST(MissionWriter, WindDirectionRoundsToTheNearestDegree)
{
    for (uint32_t degrees = 0; degrees < 360; degrees++)
        EXPECT_EQ(mission_wind_degrees((int32_t)(degrees * (uint32_t)WIND_UNITS_PER_DEGREE)), (int32_t)degrees);
    EXPECT_EQ(mission_wind_degrees(-90 * WIND_UNITS_PER_DEGREE), 270);
    EXPECT_EQ(mission_wind_degrees(-1), 0);
    EXPECT_EQ(mission_wind_degrees(INT32_MIN), 180);
}

TEST_F(MissionTest, SavedFileHoldsWhatTheWorldHolds)
{
    // An enemy task (no player's task), a drone without waypoints.
    // A drone the file places keeps its start; one it does not place has none.
    load_text(":TASK\n:SIDE\n2\n:TASK TYPE\n6\n:BATTLE CELL\n2\n:DRONE\n:DRONE TYPE\n234\n"
              ":DRONE\n:DRONE TYPE\n234\n:DRONE START\n100,200,300,-4,5,6,7\n:FAILURE COUNT\n1\n");
    mission_infinite_weapons = 1;
    mission_start_time = 8 * TICKS_PER_HOUR + 5 * TICKS_PER_MINUTE;
    mission_wind_direction = -90 * WIND_UNITS_PER_DEGREE;
    mission_save_data("missdata\\OUT.dta");
    const std::string text = saved_text("missdata\\OUT.dta");
    EXPECT_THAT(text, Not(HasSubstr(":User Task")));
    EXPECT_THAT(text, Not(HasSubstr(":Waypoint")));
    EXPECT_THAT(text, Not(HasSubstr(":EOF")));
    EXPECT_THAT(text, HasSubstr(":Task\n:Side\n2\n:Task Type\n6\n:Battle Cell\n2\n:Drone\n:Drone Type\n234\n:Drone\n"
                                ":Drone Type\n234\n:Drone Start\n100,200,300,-4,5,6,7\n"));
    EXPECT_THAT(text, HasSubstr(":Wind Direction\n270\n"));
    EXPECT_THAT(text, HasSubstr(":Infinite Weapons\n1\n"));
    EXPECT_THAT(text, HasSubstr(":Time\n8:5\n"));
    EXPECT_THAT(text, HasSubstr(":Failure Count\n1\n"));
    mission_start_time = 13 * TICKS_PER_HOUR + 45 * TICKS_PER_MINUTE;
    mission_save_data("missdata\\OUT.dta");
    EXPECT_THAT(saved_text("missdata\\OUT.dta"), HasSubstr(":Time\n13:45\n"));
}

// The working folder has no "missdata" yet: the writer makes it.
TEST_F(MissionTest, SaveIntoAFreshFolderMakesTheFolder)
{
    ASSERT_FALSE(std::filesystem::exists("missdata"));
    current_war_zone = WAR_ZONE_NEVADA;
    mission *m = mission_new();
    m->game_flow = GAMEFLOW_SINGLE;
    m->number = 3;
    mission_selected = m;
    mission_changed = 1;
    EXPECT_EQ(mission_save_current(), 1);
    EXPECT_TRUE(std::filesystem::exists("missdata/USAS03.dta"));
    EXPECT_EQ(mission_changed, 0);
}

TEST_F(MissionTest, NothingSavedIsReportedAsNotSaved)
{
    current_war_zone = WAR_ZONE_NEVADA;
    mission_changed = 1;
    mission_selected = nullptr;
    EXPECT_EQ(mission_save_current(), 0);
    mission *quick = mission_new();
    quick->game_flow = GAMEFLOW_QUICK_START;
    quick->number = 1;
    mission_selected = quick;
    EXPECT_EQ(mission_save_current(), 0);
    EXPECT_EQ(mission_changed, 1);
    EXPECT_FALSE(std::filesystem::exists("missdata/USAQ01.dta"));
}

// A new mission takes the first number whose text (with or without the
// language folder) and data files are all absent.
TEST_F(MissionTest, NewMissionTakesAFreeNumber)
{
    current_war_zone = WAR_ZONE_NEVADA;
    product_language = 2;
    write("missdata\\USAS01.txt", ":TITLE\nA\n");
    write("missdata\\usa\\USAS02.txt", ":TITLE\nB\n");
    write("missdata\\USAS03.dta", ":EOF\n");
    mission *m = mission_new();
    m->game_flow = GAMEFLOW_SINGLE;
    EXPECT_EQ(mission_save(m), 1);
    EXPECT_EQ(m->number, 4);
    EXPECT_TRUE(std::filesystem::exists("missdata/USAS04.dta"));
}

TEST_F(MissionTest, NoFreeNumberIsFatal)
{
    current_war_zone = WAR_ZONE_NEVADA;
    for (int32_t n = 1; n <= 149; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "missdata\\USAV%02d.dta", n);
        write(name, "");
    }
    mission *m = mission_new();
    m->game_flow = 8;
    EXPECT_EXIT(
        {
            debug_init();
            mission_save(m);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Too many missions - Cannot find a spare mission slot \\(");
}

} // namespace

namespace {

int32_t waypoints_of(const drone *d)
{
    int32_t n = 0;
    for (const waypoint *wp = d->first_waypoint; wp != nullptr; wp = wp->next)
        n++;
    return n;
}

// A network respawn draws its waypoint as rand() % 7 of the player's own
// route (% 16 of the first drone of the third task in capture the flag) and
// stops the program when the route is shorter; the flags are in the fourth
// task.
TEST_F(MissionTest, NetworkMissionsHoldTheRespawnRoutes)
{
    mission_list_load();
    int32_t files = 0;
    for (mission *m = mission_list_head; m != nullptr; m = m->next) {
        if (m->game_flow != GAMEFLOW_MULTIPLAYER && m->game_flow != GAMEFLOW_CAPTURE_FLAG)
            continue;
        for (uint32_t team : {0u, (uint32_t)MISSION_TEAM_FLAG}) {
            net_self_index = 0;
            net_player_table[0].flags = team;
            current_war_zone = m->war_zone;
            mission_load(m);
            files++;
            std::vector<task *> tasks;
            for (task *t = task_first(); t != nullptr; t = task_next(t))
                tasks.push_back(t);
            ASSERT_GE(tasks.size(), 2u);
            for (int32_t side = 0; side < 2; side++) {
                int32_t leads = 0;
                for (drone *d = task_first_drone(tasks[side]); d != nullptr; d = drone_next(d), leads++)
                    EXPECT_GE(waypoints_of(d), 7) << m->war_zone << " " << m->game_flow;
                EXPECT_EQ(leads, 16);
            }
            if (m->game_flow == GAMEFLOW_CAPTURE_FLAG) {
                ASSERT_GE(tasks.size(), 4u);
                EXPECT_GE(waypoints_of(task_first_drone(tasks[2])), 16);
                bool flag = false;
                for (drone *d = task_first_drone(tasks[3]); d != nullptr; d = drone_next(d))
                    flag |= drone_get_object_type(d) == 995;
                EXPECT_TRUE(flag);
            }
        }
    }
    net_self_index = -1;
    net_player_table[0].flags = 0;
    EXPECT_GE(files, 12);
}

} // namespace
