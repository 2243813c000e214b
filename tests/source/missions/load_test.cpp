// The mission data file and the mission load: what each tag does, the bad
// files the loader refuses, the file a record names, and the reset before
// reading.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "library/debug/fatal.h"
#include "missions_fixture.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/campaign.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"

using testing::ExitedWithCode;

namespace {

// A task and lead drone (an F-15) that the lines under test act on.
const std::string task_and_drone = ":TASK\n:USER TASK\n:SIDE\n1\n:TASK TYPE\n3\n:DRONE\n:DRONE TYPE\n225\n";

// One parameterized case: name labels it, dta is the whole data file, and check runs after the
// load.
struct data_case {
    std::string name;
    std::string dta;
    std::function<void()> check;
};

// Combines MissionTest's per-test reset with a data_case parameter, so every case starts from a
// fresh world.
class DataFile : public MissionTest, public testing::WithParamInterface<data_case> {};

// load_text writes the text as ISRALS09.dta and loads it through a single-mission record.
TEST_P(DataFile, SetsUpTheWorld)
{
    load_text(GetParam().dta);
    GetParam().check();
}

// Returns the first drone of the user task, or null when the file set no user task.
drone *lead()
{
    task *t = task_user();
    return t == nullptr ? nullptr : task_first_drone(t);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, DataFile,
    testing::Values(
        data_case{"OnlyEofIsAnEmptyChangedWorld", ":EOF\n:TASK\n",
                  [] {
                      // Reading stops at :EOF, so the :TASK after it creates nothing.
                      EXPECT_EQ(task_first(), nullptr);
                      // 8640000 is the reset start time: at 720000 per hour, it is 12:00.
                      EXPECT_EQ(mission_start_time, 8640000);
                      EXPECT_EQ(mission_failure_count, 0);
                      EXPECT_EQ(mission_success_count, 0);
                      // With no count tag, the mission is marked as changed. The grid fake has
                      // also been cleared once.
                      EXPECT_EQ(mission_changed, 1);
                      EXPECT_EQ(fakes.grid.clears, 1);
                  }},
        data_case{"FailureCountMakesItUnchanged", ":FAILURE COUNT\n2\n:SUCCESS COUNT\n3\n:OUTSTANDING COUNT\n4\n"
                                                  ":HUMANS LOADED COUNT\n5\n:HUMANS DEPLOYED COUNT\n6\n",
                  [] {
                      // A count tag makes the mission unchanged. The dump line shows the five
                      // counts in the order of their tags.
                      EXPECT_EQ(mission_changed, 0);
                      EXPECT_EQ(world_dump().find("counts 2 3 4 5 6\n") != std::string::npos, true) << world_dump();
                  }},
        data_case{"TimeHalfPastSix", ":TIME\n6:30\n", [] { EXPECT_EQ(mission_start_time, 4680000); }},
        data_case{"TimeMidnight", ":TIME\n0:0\n", [] { EXPECT_EQ(mission_start_time, 0); }},
        data_case{"TimeFiveAfterEight", ":TIME\n 8: 5\n", [] { EXPECT_EQ(mission_start_time, 8 * 720000 + 5 * 12000); }},
        data_case{"WindNinetyIsJustOverAQuarterTurn", ":WIND DIRECTION\n90\n:WIND SPEED\n12\n",
                  [] {
                      // Each degree is 11930465 units, so 90 degrees gives 1073741850. That is
                      // just over 1 << 30 = 1073741824.
                      EXPECT_EQ(mission_wind_direction, 90 * 11930465);
                      EXPECT_GT(mission_wind_direction, 1 << 30);
                      EXPECT_EQ(mission_wind_speed, 12);
                  }},
        data_case{"WindTwoSeventyWrapsUnsigned", ":WIND DIRECTION\n270\n",
                  [] { EXPECT_EQ((uint32_t)mission_wind_direction, 270u * 11930465u); }},
        data_case{"ConditionsAndComments", "# a comment\n:WEATHER CONDITION\n3\n#:WEATHER CONDITION\n:INFINITE WEAPONS\n1\n"
                                           ":LASER TIMEOUT\n40\n",
                  [] {
                      // Lines starting with "#" are skipped, even when they look like a tag, as
                      // "#:WEATHER CONDITION" does.
                      EXPECT_EQ(mission_weather, 3);
                      EXPECT_EQ(mission_infinite_weapons, 1);
                      EXPECT_EQ(mission_laser_timeout, 40);
                  }},
        data_case{"DroneTypeResetsTheFormation", task_and_drone + ":FORMATION TYPE\n12\n:DRONE TYPE\n234\n",
                  [] {
                      // A later :DRONE TYPE sets the formation back to 0, so a file must give the
                      // formation after the type.
                      ASSERT_NE(lead(), nullptr);
                      EXPECT_EQ(drone_get_object_type(lead()), 234);
                      EXPECT_EQ(lead()->formation, 0);
                  }},
        data_case{"FormationAfterTheType", task_and_drone + ":FORMATION TYPE\n12\n",
                  [] {
                      ASSERT_NE(lead(), nullptr);
                      EXPECT_EQ(lead()->formation, 12);
                  }},
        data_case{"DataUnderDroneIsIgnored", task_and_drone + ":DRONE\n17\n:DRONE\n",
                  [] {
                      // The line "17" under :DRONE is ignored. The drone from task_and_drone plus
                      // the two new ones make three.
                      ASSERT_NE(lead(), nullptr);
                      int32_t drones = 0;
                      for (drone *d = lead(); d != nullptr; d = drone_next(d))
                          drones++;
                      EXPECT_EQ(drones, 3);
                  }},
        data_case{"DataUnderUnknownAndForeignTagsIsIgnored", ":TITLE\nnot here\n:NOT A TAG\n7\n:ALLIED CAP\n5\n:GUN\n500\n",
                  [] { EXPECT_EQ(task_first(), nullptr); }},
        data_case{"DroneFlagsAndValues", task_and_drone + ":KILL FAILURE\n:KILL SUCCESS\n:KILL OUTSTANDING\n"
                                                          ":LASER DESIGNATED\n:START WAYPOINT\n1\n:DRONE CARGO\n3\n"
                                                          ":DRONE ONBOARD\n4\n:DRONE NOTIFY\n2\n:DRONE EXPLODE\n1\n"
                                                          ":DRONE UNARMED\n1\n",
                  [] {
                      // The flag tags take no data line. DRONE EXPLODE and DRONE UNARMED set their
                      // flags from a data value of 1.
                      drone *d = lead();
                      ASSERT_NE(d, nullptr);
                      const uint32_t want = DRONE_FLAG_KILL_FAILURE | DRONE_FLAG_KILL_SUCCESS |
                                            DRONE_FLAG_KILL_OUTSTANDING | DRONE_FLAG_LASER_DESIGNATED |
                                            DRONE_FLAG_EXPLODE | DRONE_FLAG_UNARMED;
                      EXPECT_EQ(d->flags & want, want);
                      EXPECT_EQ(d->start_waypoint, 1);
                      EXPECT_EQ(d->cargo, 3);
                      EXPECT_EQ(d->onboard, 4);
                      EXPECT_EQ(d->notify_kind, 2);
                  }},
        data_case{"WaypointLineWithItsNineteenthDropped",
                  task_and_drone + ":WAYPOINT\n2,1048576,2097152,0,11,400,13,14,15,1,2,3,4,5,6,7,8,99,123\n",
                  [] {
                      // The values run in this order: type, x, z, altitude, arrival, speed, two
                      // further values, the radius as the ninth, the eight target classes, and
                      // then the hold time. That makes 18 numbers; the 19th, 123, is dropped.
                      ASSERT_NE(lead(), nullptr);
                      const waypoint *wp = lead()->first_waypoint;
                      ASSERT_NE(wp, nullptr);
                      // Reading a waypoint also selects the first waypoint of the drone.
                      EXPECT_EQ(selected_waypoint, wp);
                      EXPECT_EQ(wp->type, 2);
                      EXPECT_EQ(wp->x, 1048576);
                      EXPECT_EQ(wp->z, 2097152);
                      EXPECT_EQ(wp->arrival, 11);
                      EXPECT_EQ(wp->target_radius, 15);
                      for (int32_t slot = 0; slot < 8; slot++)
                          EXPECT_EQ(wp->target_classes[slot], slot + 1);
                      EXPECT_EQ(wp->hold_time, 99);
                  }},
        data_case{"GameplaySidesAndObjects", ":GAMEPLAY\n:GAMEPLAY SIDES\n1,2 2\n63,63 1\n:GAMEPLAY SAM\n5000000,9000000\n"
                                             ":GAMEPLAY EXTRA\n5000000,9000000\n",
                  [] {
                      // Each GAMEPLAY SIDES line is "x,z side" and is stored at side[x][z]. The
                      // GAMEPLAY line itself takes no data.
                      EXPECT_EQ(fakes.grid.side[1][2], 2);
                      EXPECT_EQ(fakes.grid.side[63][63], 1);
                      // The SAM and EXTRA lines give the same coordinates and still make two
                      // objects.
                      ASSERT_EQ(fakes.grid.objects.size(), 2u);
                      EXPECT_EQ(fakes.grid.objects.begin()->second.type, 2);
                  }},
        data_case{"DestroyedObjects", ":DESTROY\n100,200\n-5,7\n",
                  [] {
                      int32_t x, y;
                      // Pairs are kept in file order, so index 1 is the second pair. A negative x
                      // is accepted.
                      ASSERT_EQ(destroy_list.count, 2);
                      destroy_list_get(1, &x, &y);
                      EXPECT_EQ(x, -5);
                      EXPECT_EQ(y, 7);
                  }},
        data_case{"WeaponCountZeroEmptiesThePylon", ":WEAPON\n3,9,2\n3,9,0\n",
                  [] {
                      // Lines apply in order: the second line's count of 0 empties pylon 3 and
                      // clears its type as well.
                      EXPECT_EQ(payload_type(3), PAYLOAD_NONE);
                      EXPECT_EQ(payload_count(3), 0);
                  }},
        data_case{"WeaponOutOfRangeValues", ":WEAPON\n11,9,2\n-1,9,2\n2,27,1\n3,9,7\n",
                  [] {
                      // Pylons 2 and 3 stay empty: a type of 27 on pylon 2 and a count of 7 on
                      // pylon 3 load nothing.
                      EXPECT_EQ(payload_type(2), PAYLOAD_NONE);
                      EXPECT_EQ(payload_type(3), PAYLOAD_NONE);
                      EXPECT_EQ(payload_count(3), 0);
                  }},
        data_case{"WeaponLoadsThePylon", ":WEAPON\n2,9,6\n",
                  [] {
                      EXPECT_EQ(payload_type(2), 9);
                      EXPECT_EQ(payload_count(2), 6);
                      // The pylon's weight is the count times the weapon's unit weight.
                      EXPECT_EQ(pylons[2].actual_weight, 6 * wpns[9].weight);
                  }}),
    case_name());

// A count over the pylon's capacity stores 0; the type still goes in, and
// the weight follows the stored count, so no phantom mass is carried.
TEST_F(MissionTest, WeaponOverCapacityWeighsWhatIsStored)
{
    // The capacity of pylon 3 for weapon 7 is cut to 1, so the count of 2 below is over it.
    pylons[3].capacity[7] = 1;
    load_text(":WEAPON\n3,7,2\n");
    EXPECT_EQ(payload_type(3), 7);
    EXPECT_EQ(payload_count(3), 0);
    EXPECT_EQ(pylons[3].actual_weight, 0);
    EXPECT_EQ(payload_total_weight(), 0);
}

TEST_F(MissionTest, ResetForgetsTheLastMissionsConditions)
{
    load_text(":INFINITE WEAPONS\n1\n:WIND DIRECTION\n90\n:WIND SPEED\n20\n:WEATHER CONDITION\n2\n:LASER TIMEOUT\n30\n"
              ":TIME\n6:00\n");
    // The second load gives none of the first load's tags. Every condition returns to its reset
    // value, and the time returns to 12:00.
    load_text(":FAILURE COUNT\n0\n");
    EXPECT_EQ(mission_infinite_weapons, 0);
    EXPECT_EQ(mission_wind_direction, 0);
    EXPECT_EQ(mission_wind_speed, 0);
    EXPECT_EQ(mission_weather, 0);
    EXPECT_EQ(mission_laser_timeout, 0);
    EXPECT_EQ(mission_start_time, 8640000);
}

TEST_F(MissionTest, UserTaskLeadAndFirstWaypointAreSelected)
{
    // The task without :USER TASK comes first. The user task comes second, and its lead drone is
    // the last drone read, so the waypoint goes to it.
    load_text(":TASK\n:SIDE\n2\n:TASK TYPE\n3\n:DRONE\n:DRONE TYPE\n234\n" + task_and_drone +
              ":WAYPOINT\n1,4194304,4194304,0,0,300,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
    ASSERT_NE(task_user(), nullptr);
    // The current task and the selected drone follow the user task, not the first task in the
    // file.
    EXPECT_EQ(task_current(), task_user());
    EXPECT_EQ(drone_selected(), lead());
    EXPECT_EQ(selected_waypoint, lead()->first_waypoint);
}

// Which data file a record names, and the number the pilot log keeps.
TEST_F(MissionTest, RecordNamesItsDataFile)
{
    // Single missions and campaign missions keep their number for the pilot log. Multiplayer
    // becomes number 1 and capture the flag becomes team 2; quick start keeps its number. All
    // three of these log 0.
    struct {
        int32_t flow, number;
        const char *file;
        int32_t loaded_number, log_number;
    } cases[] = {
        {GAMEFLOW_SINGLE, 4, "missdata\\KOREAS04.dta", 4, 4},
        {GAMEFLOW_CAMPAIGN, 12, "missdata\\KOREAC12.dta", 12, 12},
        {GAMEFLOW_MULTIPLAYER, 7, "missdata\\KOREAM01.dta", 1, 0},
        {GAMEFLOW_CAPTURE_FLAG, 0, "missdata\\KOREAMC2.dta", 2, 0},
        {GAMEFLOW_QUICK_START, 2, "missdata\\KOREAQ02.dta", 2, 0},
    };
    current_war_zone = WAR_ZONE_KOREA;
    for (const auto &c : cases) {
        // Each file holds a success count of number + 100, which proves that this exact file was
        // read.
        write(c.file, ":SUCCESS COUNT\n" + std::to_string(c.number + 100) + "\n");
        mission *m = mission_new();
        m->game_flow = c.flow;
        m->number = c.number;
        mission_load(m);
        EXPECT_EQ(m->number, c.loaded_number) << c.file;
        EXPECT_EQ(mission_log_number, c.log_number) << c.file;
        EXPECT_EQ(mission_success_count, c.number + 100) << c.file;
    }
}

// Quick start type 1 is air combat: mission 1 of the zone; 2 ground attack.
TEST_F(MissionTest, QuickStartTypeOneIsTheAirMission)
{
    current_war_zone = WAR_ZONE_CYPRUS;
    write("missdata\\CYPUSQ01.dta", ":SUCCESS COUNT\n1\n");
    write("missdata\\CYPUSQ02.dta", ":SUCCESS COUNT\n2\n");
    quickstart_type = QUICKSTART_AIR;
    mission_load_quick_start();
    EXPECT_EQ(mission_success_count, 1);
    // The quick start record is placed at the head of the list.
    EXPECT_EQ(mission_list_head->game_flow, GAMEFLOW_QUICK_START);
    quickstart_type = QUICKSTART_GROUND;
    mission_load_quick_start();
    EXPECT_EQ(mission_success_count, 2);
    // Loading them again adds no records.
    int32_t before = 0, after = 0;
    for (mission *m = mission_list_head; m != nullptr; m = m->next)
        before++;
    // The last pass, with i = 2, loads the air mission, so success count 1 is expected.
    for (int32_t i = 0; i < 3; i++) {
        quickstart_type = i % 2 == 0 ? QUICKSTART_AIR : QUICKSTART_GROUND;
        mission_load_quick_start();
    }
    for (mission *m = mission_list_head; m != nullptr; m = m->next)
        after++;
    EXPECT_EQ(after, before);
    EXPECT_EQ(mission_success_count, 1);
}

TEST_F(MissionTest, ScanFormatReadsFieldByField)
{
    int32_t v[4] = {};
    // %d skips the blank before -7, but the format's "," does not match the blank after it, so
    // only 2 fields are counted.
    EXPECT_EQ(mission_scan_format(" 3, -7 ,9", "%d,%d,%d", v, 4), 2) << "a blank before a comma is a mismatch";
    // A blank in the format matches any run of blanks, including three of them.
    EXPECT_EQ(mission_scan_format("3,   -7 9", "%d,%d %d", v, 4), 3);
    EXPECT_EQ(v[1], -7);
    EXPECT_EQ(v[2], 9);
    EXPECT_EQ(mission_scan_format("5,x", "%d,%d", v, 4), 1);
    // A value past INT32_MAX gives -1 and no field count, while INT32_MIN itself is accepted.
    EXPECT_EQ(mission_scan_format("2147483648", "%d", v, 4), -1);
    EXPECT_EQ(mission_scan_format("-2147483648", "%d", v, 4), 1);
    EXPECT_EQ(v[0], INT32_MIN);
}

// Bad data files are fatal with the file's name, its line and what is wrong.
TEST_F(MissionTest, BadDataFilesAreFatalWithTheirLine)
{
    // Already regex-escaped: each doubled backslash in the source is a regex backslash pair. That
    // is why the loop below does not escape backslashes.
    const std::string file = "Mission data file missdata\\\\ISRALS09.dta, line ";
    struct {
        std::string dta, message;
    } cases[] = {
        {":GAMEPLAY\n1,1\n", "Gameplay should have no data"},
        {":SIDE\n1\n", file + "2: SIDE comes before a TASK"},
        {":TASK\n:USER TASK\n:DRONE TYPE\n225\n", file + "4: DRONE TYPE comes before a DRONE of its task"},
        {":KILL SUCCESS\n", file + "1: KILL SUCCESS comes before a TASK"},
        {":TASK\n:SIDE\n3\n", file + "3: SIDE 3 is not 0-2"},
        {":TASK\n:TASK TYPE\n23\n", file + "3: TASK TYPE 23 is not 0-22"},
        {":TASK\n:BATTLE CELL\n5\n", file + "3: BATTLE CELL 5 is not 0-4"},
        {task_and_drone + ":DRONE TYPE\n1000000\n", file + "11: DRONE TYPE 1000000 has no shape"},
        {task_and_drone + ":DRONE TYPE\n-3\n", file + "11: DRONE TYPE -3 has no shape"},
        {task_and_drone + ":FORMATION TYPE\n164\n", file + "11: FORMATION TYPE 164 is not 0-163"},
        {":WEATHER CONDITION\n4\n", file + "2: WEATHER CONDITION 4 is not 0-3"},
        {task_and_drone + ":WAYPOINT\n1,2,3,4,5,6,7,8,9,0,0,0,17,0,0,0,0,0,0\n",
         file + "11: WAYPOINT 17 is not 0-16"},
        {task_and_drone + ":WAYPOINT\n1,2,3,4,5,6,7,8,9,0,0,0,0,0,0,0,0\n",
         file + "11: WAYPOINT needs 18 numbers, the line has 17"},
        {task_and_drone + ":DRONE NOTIFY\n9\n", file + "11: DRONE NOTIFY 9 is not 0-8"},
        {task_and_drone + ":DRONE START\n1,2,3\n", file + "11: DRONE START needs 7 numbers, the line has 3"},
        {":GAMEPLAY SIDES\n64,0 1\n", file + "2: GAMEPLAY SIDES sector 64,0 is not on the 64 x 64 grid"},
        {":GAMEPLAY SIDES\n-1,0 1\n", file + "2: GAMEPLAY SIDES sector -1,0 is not on the 64 x 64 grid"},
        {":GAMEPLAY TANKS\n5\n", file + "2: GAMEPLAY TANKS needs 2 numbers, the line has 1"},
        {":WEAPON\n1,2\n", file + "2: WEAPON needs 3 numbers, the line has 2"},
        {":WIND SPEED\n99999999999\n", file + "2: a number of WIND SPEED leaves 32 bits"},
        {":DESTROY\n1,-99999999999\n", file + "2: a number of DESTROY leaves 32 bits"},
        {":TIME\n24:0\n", file + "2: TIME 24:0 is not within a day"},
        {":TIME\n12:-1\n", file + "2: TIME 12:-1 is not within a day"},
        {":TIME\n2000:0\n", file + "2: TIME 2000:0 is not within a day"},
        {":TIME\n12\n", file + "2: TIME needs 2 numbers, the line has 1"},
    };
    for (const auto &c : cases) {
        std::string pattern;
        // Every other regex metacharacter is escaped, so the message is matched literally.
        for (char ch : c.message) {
            if (std::string("()*+?.[]{}|^$").find(ch) != std::string::npos)
                pattern += '\\';
            pattern += ch;
        }
        EXPECT_EXIT(
            {
                debug_init();
                load_text(c.dta);
            },
            ExitedWithCode(10), "FATAL \\*\\*\\* " + pattern + " \\(")
            << c.dta;
    }
}

// A data file that holds nothing of a mission ends the program naming it,
// not later with "No user drone set"; a file too large to load names the
// file and the limit.
TEST_F(MissionTest, AnEmptyOrDamagedDataFileIsFatalNamingTheFile)
{
    // The dot is escaped here by hand because these messages are used as regexes as they stand.
    const std::string no_tag = "Mission data file missdata\\\\ISRALS09\\.dta holds no tag line";
    struct damaged {
        const char *what;
        std::string bytes;
        std::string message;
    };
    // Empty, zeroed, single-line, and comment-or-number-only files have no tag line, so each one
    // gets the same message. The oversize case is 2147483658 bytes, 10 more than 2^31.
    const damaged cases[] = {
        {"empty", "", no_tag},
        {"zeroed", std::string(4096, '\0'), no_tag},
        {"no line end", std::string(3000, 'x'), no_tag},
        {"only comments and numbers", "# mission\n1,2,3\n", no_tag},
        {"over 2 GB", "", "Load Variable Length File missdata\\\\ISRALS09\\.dta: 2147483658 bytes, more than the 2 GB"},
    };
    for (const damaged &c : cases) {
        // The file is written first and then resized, so the oversize case needs no real content.
        write("missdata\\ISRALS09.dta", c.bytes);
        if (std::string(c.what) == "over 2 GB")
            std::filesystem::resize_file("missdata/ISRALS09.dta", 2147483658u); // sparse: takes no room
        EXPECT_EXIT(
            {
                debug_init();
                load_text_file();
            },
            ExitedWithCode(10), c.message)
            << c.what;
    }
}

TEST_F(MissionTest, MissingDataFileIsFatal)
{
    // Nevada with training and number 29 names USAT29.dta. No such file exists in the test's
    // temporary folder, so the load is fatal and names the path.
    current_war_zone = WAR_ZONE_NEVADA;
    mission *m = mission_new();
    m->game_flow = GAMEFLOW_TRAINING;
    m->number = 29;
    EXPECT_EXIT(
        {
            debug_init();
            mission_load(m);
        },
        ExitedWithCode(10), "missdata\\\\USAT29.dta");
}

} // namespace
