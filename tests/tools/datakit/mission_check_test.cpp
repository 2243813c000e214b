// The datakit's mission check: a small good mission passes; each rule
// refuses a mission made bad in one place, naming the rule, the file and
// the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <string>
#include <vector>

#include "tools/datakit/mission_check.h"

namespace {

// The good mission: the player's offensive sweep and an enemy fighter, a missile
// on each wing tip. Line numbers are the file's (1 for the first).
const std::vector<std::string> good_data = {
    "# a mission for the check",                                   // 1
    ":TASK",                                                       // 2
    ":USER TASK",                                                  // 3
    ":SIDE",                                                       // 4
    "1",                                                           // 5
    ":TASK TYPE",                                                  // 6
    "6",                                                           // 7
    ":DRONE",                                                      // 8
    ":DRONE TYPE",                                                 // 9
    "231",                                                         // 10
    ":DRONE START",                                                // 11
    "1000,1000,0,0,0,0,0",                                         // 12
    ":WAYPOINT",                                                   // 13
    "1,1000,1000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",                 // 14
    "2,90000,90000,768000,0,129600,0,0,0,0,0,0,0,0,0,0,0,0,0",     // 15
    ":TASK",                                                       // 16
    ":SIDE",                                                       // 17
    "2",                                                           // 18
    ":TASK TYPE",                                                  // 19
    "3",                                                           // 20
    ":DRONE",                                                      // 21
    ":DRONE TYPE",                                                 // 22
    "234",                                                         // 23
    ":WAYPOINT",                                                   // 24
    "1,500000,500000,768000,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0",        // 25
    "2,600000,600000,768000,0,129600,0,0,0,0,0,0,0,0,0,0,0,0,0",   // 26
    ":WEAPON",                                                     // 27
    "0,1,1",                                                       // 28
    "5,26,0",                                                      // 29
    ":EOF"};                                                       // 30
// The mission's title and briefing text, and its header; with good_data these pass the check.
const std::vector<std::string> good_text = {":TITLE", "A test", ":BRIEFING", "Fly.", ":EOF"};
const std::vector<std::string> good_header = {":GAME FLOW", "3", ":WAR ZONE", "1", ":CAMPAIGN LEVEL", "0", ":EOF"};
// A last waypoint that fills out extra drones in the bad cases.
const std::string WAYPOINT = "2,700000,700000,768000,0,129600,0,0,0,0,0,0,0,0,0,0,0,0,0";

// The world of the check: every shape but the M1A1's; pylon 0 carries one
// AIM-9L (id 1), nothing else is carried anywhere.
constexpr int32_t NO_SHAPE_TYPE = 244;
// ObjectTypeWithoutShape uses type 244, and MoreOnAPylonThanItCarries asks pylon 0 for 3 where
// this world carries 1.
const mission_check_world world{[](int32_t type) { return type != NO_SHAPE_TYPE; },
                                [](int32_t pylon, int32_t id) { return pylon == 0 && id == 1 ? 1 : 0; }};

// Every line, the last included, ends with a line feed; LastLineWithoutLineFeed removes the final
// one.
std::string join(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines)
        s += l + "\n";
    return s;
}

// Replaces line n (1-based) with the lines given (none deletes it).
struct edit {
    int32_t line;
    std::vector<std::string> with;
};

std::vector<std::string> edited(std::vector<std::string> lines, std::vector<edit> edits)
{
    // From the last line up, so that earlier numbers still hold.
    std::sort(edits.begin(), edits.end(), [](const edit &a, const edit &b) { return a.line > b.line; });
    for (const edit &e : edits) {
        // Erase then insert at the same place: an empty list deletes the line, and a longer one
        // pushes the later lines down.
        lines.erase(lines.begin() + (e.line - 1));
        lines.insert(lines.begin() + (e.line - 1), e.with.begin(), e.with.end());
    }
    return lines;
}

std::vector<std::string> many_drones(int32_t n)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < n; i++)
        lines.insert(lines.end(), {":DRONE", ":DRONE TYPE", "234", ":WAYPOINT", WAYPOINT, WAYPOINT});
    lines.push_back(":WEAPON");
    return lines;
}

struct bad_case {
    const char *name;
    std::vector<edit> data_edits;
    std::vector<edit> text_edits, header_edits;
    std::string base;
    std::string rule, file; // file's extension
    int32_t line;
};

// Lets gtest print a case by its name.
std::ostream &operator<<(std::ostream &out, const bad_case &c) { return out << c.name; }

class MissionCheckRule : public testing::TestWithParam<bad_case> {};

TEST(MissionCheck, TheGoodMissionPasses)
{
    // The check takes the base name and the three files' texts; any fault it finds fails this test
    // with its text.
    const auto faults = mission_check({"ISRALS01", join(good_data), join(good_text), join(good_header)}, world);
    for (const mission_fault &f : faults)
        ADD_FAILURE() << mission_fault_text(f);
}

TEST_P(MissionCheckRule, RefusesTheBadMissionNamingRuleFileAndLine)
{
    const bad_case &c = GetParam();
    const std::string base = c.base.empty() ? "ISRALS01" : c.base;
    std::string data = join(edited(good_data, c.data_edits));
    // LastLineWithoutLineFeed is the only line-format case without data edits.
    if (c.rule == "line format" && c.data_edits.empty())
        data.pop_back(); // the last line without its line feed
    const auto faults = mission_check(
        {base, data, join(edited(good_text, c.text_edits)), join(edited(good_header, c.header_edits))}, world);
    // e.g. "missdata\ISRALS01.dta" for the default base and the data file.
    const std::string file = "missdata\\" + base + "." + c.file;
    bool found = false;
    std::string all;
    for (const mission_fault &f : faults) {
        all += "\n  " + mission_fault_text(f);
        // Rule, file and line must all match one fault; all faults are collected to show what was
        // found instead.
        found = found || (f.rule == c.rule && f.file == file && f.line == c.line);
    }
    EXPECT_TRUE(found) << "wanted " << c.rule << " at " << file << " line " << c.line << "; found:" << all;
}

const std::vector<bad_case> bad_cases = {
        bad_case{"LeadWithOneWaypoint", {{26, {}}}, {}, {}, "", "waypoints", "dta", 25},
        bad_case{"StartWaypointIsTheLast", {{24, {":START WAYPOINT", "1", ":WAYPOINT"}}}, {}, {}, "", "waypoints", "dta", 28},
        bad_case{"ArmedHelicopterInAGroundVehicleTask", {{20, {"9"}}, {23, {"222"}}}, {}, {}, "", "task type", "dta", 23},
        bad_case{"ArtilleryFormationOutsideAnArtilleryTask", {{20, {"8"}}, {23, {"90", ":FORMATION TYPE", "2"}}}, {}, {}, "",
                 "task type", "dta", 25},
        bad_case{"SoldierLeaderAtATargetWaypoint",
                 {{20, {"9"}}, {23, {"916"}}, {26, {"4,600000,600000,0,0,2592,0,0,0,0,0,0,0,0,0,0,0,0,0"}}}, {}, {}, "",
                 "task type", "dta", 26},
        bad_case{"TaskTypeAbove22", {{20, {"23"}}}, {}, {}, "", "task type", "dta", 20},
        bad_case{"ObjectTypeOutOfRange", {{23, {"1500"}}}, {}, {}, "", "object type", "dta", 23},
        bad_case{"ObjectTypeWithoutShape", {{20, {"8"}}, {23, {"244"}}}, {}, {}, "", "object type", "dta", 23},
        bad_case{"ObjectTypeWithoutClass", {{23, {"1237"}}}, {}, {}, "", "drone class", "dta", 23},
        bad_case{"FormationOutOfRange", {{23, {"234", ":FORMATION TYPE", "200"}}}, {}, {}, "", "formation", "dta", 25},
        bad_case{"TwoPatrolsOfOneSide",
                 {{20, {"15"}},
                  {27, {":TASK", ":SIDE", "2", ":TASK TYPE", "15", ":DRONE", ":DRONE TYPE", "234", ":WAYPOINT", WAYPOINT,
                        WAYPOINT, ":WEAPON"}}},
                 {}, {}, "", "combat air patrol", "dta", 27},
        bad_case{"PatrolOfNeitherSide", {{18, {"0"}}, {20, {"15"}}}, {}, {}, "", "combat air patrol", "dta", 16},
        bad_case{"BattleCellWithOneSide", {{20, {"3", ":BATTLE CELL", "1"}}}, {}, {}, "", "battle cell", "dta", 16},
        bad_case{"PlayerWithoutAStartPlace", {{11, {}}, {12, {}}}, {}, {}, "", "player", "dta", 8},
        bad_case{"NoPlayersTask", {{3, {}}}, {}, {}, "", "player", "dta", 0},
        bad_case{"MoreDronesThanThePool", {{27, many_drones(400)}}, {}, {}, "", "drone pool", "dta", 0},
        bad_case{"MoreOnAPylonThanItCarries", {{28, {"0,1,3"}}}, {}, {}, "", "payload", "dta", 28},
        bad_case{"PylonOutOfRange", {{28, {"11,1,1"}}}, {}, {}, "", "payload", "dta", 28},
        bad_case{"ShortWaypointLine", {{26, {"2,600000,600000"}}}, {}, {}, "", "line format", "dta", 26},
        bad_case{"GameplayWithData", {{29, {"5,26,0", ":GAMEPLAY", "1"}}}, {}, {}, "", "line format", "dta", 31},
        bad_case{"LastLineWithoutLineFeed", {}, {}, {}, "", "line format", "dta", 30},
        bad_case{"UnknownTag", {{29, {"5,26,0", ":OBJECTIVE", "1"}}}, {}, {}, "", "tags", "dta", 30},
        bad_case{"TaskDataBeforeAnyTask", {{2, {":SIDE", "1", ":TASK"}}}, {}, {}, "", "tags", "dta", 3},
        bad_case{"TextLineBeforeAnyTag", {}, {{1, {"Stray words", ":TITLE"}}}, {}, "", "names and texts", "txt", 1},
        bad_case{"WarZoneOutOfRange", {}, {}, {{4, {"5"}}}, "", "names and texts", "mis", 4},
        bad_case{"NumberTheListNeverLooksFor", {}, {}, {}, "ISRALS31", "names and texts", "mis", 0},
        bad_case{"BaseNameOverNineCharacters", {}, {}, {}, "ISRALS0001", "names and texts", "mis", 0},
        bad_case{"DeathMatchLeadWithTooFewRespawnPoints", {}, {}, {{2, {"5"}}}, "ISRALM01", "respawn", "dta", 8},
        bad_case{"DeathMatchWithoutALeadForEachPlayer", {}, {}, {{2, {"5"}}}, "ISRALM01", "respawn", "dta", 16},
        bad_case{"CaptureTheFlagWithoutAThirdTask", {}, {}, {{2, {"6"}}}, "ISRAMC01", "respawn", "dta", 0}};

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Rules, MissionCheckRule, testing::ValuesIn(bad_cases),
                         [](const testing::TestParamInfo<bad_case> &info) { return std::string(info.param.name); });

// Every rule the check knows is shown refusing a mission above.
TEST(MissionCheck, EveryRuleHasABadMission)
{
    std::set<std::string> shown;
    for (const bad_case &c : bad_cases)
        shown.insert(c.rule);
    // The set holds each rule once, so a count of 1 means the rule has at least one bad case.
    for (const std::string &rule : mission_check_rules)
        EXPECT_EQ(shown.count(rule), 1u) << rule;
}

// The text the datakit stops with names the file, the line and the rule.
TEST(MissionCheck, FaultTextNamesFileLineAndRule)
{
    EXPECT_EQ(mission_fault_text({"waypoints", "missdata\\ISRALC01.dta", 57, "no leg"}),
              "missdata\\ISRALC01.dta line 57: waypoints: no leg");
    EXPECT_EQ(mission_fault_text({"player", "missdata\\ISRALC01.dta", 0, "none"}), "missdata\\ISRALC01.dta: player: none");
}

} // namespace
