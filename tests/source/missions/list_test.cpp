// The mission list: base names and paths, the list file against the scan,
// and bad list files and headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/system/memory.h"
#include "missions_fixture.h"
#include "source/apnet/apnet.h"
#include "source/initgame.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/warzone.h"

using testing::ExitedWithCode;

namespace {

// Copies a heap string from the mission name functions into a std::string and releases the
// original through memory_free, tagged with "test" and this line. Each expectation can then
// compare by value without leaking.
std::string taken(char *text)
{
    std::string s = text;
    memory_free(text, "test", __LINE__);
    return s;
}

// Base names of number 5 by war zone (rows 1-4) and game flow (columns
// 1-8). Training writes its "T" at offset 3, over the zone codes of zones
// 1-3; war zone 4's flow letters follow "USA".
const char *const base_names[5][9] = {
    {},
    {"", "ISRALQ05", "ISRT05", "ISRALS05", "ISRALC05", "ISRALM01", "ISRALMC2", "ISRALL05", "ISRALV05"},
    {"", "KOREAQ05", "KORT05", "KOREAS05", "KOREAC05", "KOREAM01", "KOREAMC2", "KOREAL05", "KOREAV05"},
    {"", "CYPUSQ05", "CYPT05", "CYPUSS05", "CYPUSC05", "CYPUSM01", "CYPUSMC2", "CYPUSL05", "CYPUSV05"},
    {"", "USAQ05", "USAT05", "USAS05", "USAC05", "USAM01", "USAMC2", "USAL05", "USAV05"},
};
// Indexed by product_language from 1 to 6. Slots 0 and 1 are empty because English text sits
// directly in missdata; every other language adds its folder, with a trailing backslash, in front
// of the base name.
const char *const language_folders[7] = {"", "", "usa\\", "french\\", "german\\", "spanish\\", "italian\\"};
// Uses the same index as language_folders. English's list file is the only one directly under
// missdata.
const char *const list_files[7] = {"",
                                   "missdata\\missions.blk",
                                   "missdata\\usa\\missions.blk",
                                   "missdata\\french\\missions.blk",
                                   "missdata\\german\\missions.blk",
                                   "missdata\\spanish\\missions.blk",
                                   "missdata\\italian\\missions.blk"};

// Each of the six languages is checked against all 32 zone and flow pairs. The base name never
// depends on the language; the text path is the language folder followed by the base name.
TEST_F(MissionTest, BaseNamesAndTextPathsOfEveryZoneFlowAndLanguage)
{
    for (int32_t language = 1; language <= 6; language++) {
        product_language = language;
        EXPECT_STREQ(mission_list_file(), list_files[language]);
        for (int32_t zone = 1; zone <= 4; zone++) {
            for (int32_t flow = 1; flow <= 8; flow++) {
                // Flows 5 and 6 ignore the number: multiplayer is always "M01", and capture the
                // flag is "MC" plus a team digit. The digit is 2 here because SetUp leaves
                // net_self_index at -1.
                EXPECT_EQ(taken(mission_base_name(zone, flow, 5)), base_names[zone][flow]) << zone << " " << flow;
                EXPECT_EQ(taken(mission_text_path(zone, flow, 5)), std::string(language_folders[language]) + base_names[zone][flow])
                    << zone << " " << flow << " " << language;
            }
        }
    }
    // Language 0 is outside 1-6 and still gets the English list file.
    product_language = 0;
    EXPECT_STREQ(mission_list_file(), "missdata\\missions.blk") << "an unknown language reads English";
    // The number is always written with two digits: 1 becomes "01" and 30 stays "30".
    EXPECT_EQ(taken(mission_base_name(4, 2, 1)), "USAT01");
    EXPECT_EQ(taken(mission_base_name(1, 3, 30)), "ISRALS30");
}

// Capture the flag's file is the team's: "1" with the team bit of this
// machine's player entry, else "2".
TEST_F(MissionTest, CaptureTheFlagFileFollowsTheTeamBit)
{
    // Only entry 3, this machine's entry, is read.
    net_self_index = 3;
    net_player_table[3].flags = MISSION_TEAM_FLAG;
    EXPECT_EQ(taken(mission_base_name(2, 6, 0)), "KOREAMC1");
    // Every bit except the team bit is set, so the result shows that only that one bit decides the
    // team.
    net_player_table[3].flags = ~(uint32_t)MISSION_TEAM_FLAG;
    EXPECT_EQ(taken(mission_base_name(2, 6, 0)), "KOREAMC2");
    net_player_table[3].flags = MISSION_TEAM_FLAG;
    // With index -1 no entry is read at all, even though entry 3 still carries the team bit.
    net_self_index = -1;
    EXPECT_EQ(taken(mission_base_name(2, 6, 0)), "KOREAMC2") << "no player entry";
    // SetUp does not reset the player table, so the entry is cleared here for the tests that
    // follow.
    net_player_table[3].flags = 0;
}

// A value copy of one list record. The first list can then be freed before the second is loaded
// and still be compared. The defaulted == compares every field.
struct listed {
    int32_t number, flow, zone, level;
    std::string title, description, briefing, success;
    bool operator==(const listed &) const = default;
};

// Walks the list from mission_list_head through next, in list order. A null text pointer becomes
// an empty string, so a missing title compares equal to a missing title.
std::vector<listed> list_now()
{
    std::vector<listed> out;
    auto text = [](const char *t) { return t == nullptr ? std::string() : std::string(t); };
    for (const mission *m = mission_list_head; m != nullptr; m = m->next)
        out.push_back({m->number, m->game_flow, m->war_zone, m->campaign_level, text(m->title), text(m->description),
                       text(m->briefing), text(m->success)});
    return out;
}

// English has the sample list file; American English (the same texts in
// "usa\") has none and is scanned: the two lists are the same, in order.
TEST_F(MissionTest, ListFileEqualsTheScan)
{
    // Language 1 reads missdata\missions.blk. The list is freed before switching, so the second
    // load starts from an empty list.
    product_language = 1;
    mission_list_load();
    const std::vector<listed> from_block = list_now();
    mission_list_free();
    product_language = 2;
    // If a usa list file existed, both loads would read a file, and the test would no longer
    // compare a file against a scan.
    ASSERT_FALSE(std::filesystem::exists(cd() / "missdata" / "usa" / "missions.blk"));
    mission_list_load();
    const std::vector<listed> from_scan = list_now();
    // Both lists must match field by field and in the same order.
    EXPECT_EQ(from_block, from_scan);
    // Without this check, two empty lists would pass as equal.
    ASSERT_FALSE(from_block.empty());

    // Every mission of the sample data is there once per number a scan
    // tries: the network files three times each.
    int32_t network = 0, campaign = 0;
    // Flows 5 and 6 are the network flows (the "M01" and "MC2" names); flow 4 is the campaign
    // ("C").
    for (const listed &m : from_scan) {
        network += m.flow == 5 || m.flow == 6;
        campaign += m.flow == 4;
    }
    // The sample data gives 18 network records because each network file is counted three times.
    EXPECT_EQ(network, 3 * 2 * 3);
    EXPECT_EQ(campaign, 3 * 11);
}

// Four bytes, low byte first. For example, 46 gives 0x2e 0 0 0, and -1 gives four 0xff bytes.
std::string word(int32_t v)
{
    return std::string{(char)(v & 0xff), (char)(v >> 8 & 0xff), (char)(v >> 16 & 0xff), (char)(v >> 24 & 0xff)};
}

// A list record is laid out as the number, the text length, the text, the header length, then the
// header. The list ends with a number word of -1.
std::string record(int32_t number, const std::string &text, const std::string &header)
{
    return word(number) + word((int32_t)text.size()) + text + word((int32_t)header.size()) + header;
}

// Game flow 3 and war zone 1, both within range. The string is 25 bytes long.
const std::string good_header = ":GAME FLOW\n3\n:WAR ZONE\n1\n";

TEST_F(MissionTest, BadListFilesAreFatalWithTheirName)
{
    // The size is 4 + 4 + 9 + 4 + 25 = 46. Inside it, the text length word is at byte 4 and the
    // header length word is at byte 17.
    const std::string ok = record(1, ":TITLE\nA\n", good_header);
    ASSERT_EQ(ok.size(), 46u);
    // Each message is a regex: the doubled backslash matches one backslash, and parentheses are
    // escaped. The reported byte is the offset of the word that fails. Without a -1 terminator the
    // read fails at 46; a 30-byte cut fails at the header length at 17, whose 25 bytes run past
    // the end; numbers 31 and -2 fail at 0; text lengths of 1000 and -5 fail at 4; a header length
    // of 900 after "ab" fails at 10. Header errors name the mission and its record's start, so the
    // second record reports byte 46, and an overflowing game flow is reported as -2147483648.
    struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {ok, "Mission list file missdata\\\\missions.blk is corrupt at byte 46"},
        {ok.substr(0, 30), "Mission list file missdata\\\\missions.blk is corrupt at byte 17"},
        {word(31) + ok.substr(4) + word(-1), "Mission list file missdata\\\\missions.blk is corrupt at byte 0"},
        {word(-2) + ok.substr(4) + word(-1), "Mission list file missdata\\\\missions.blk is corrupt at byte 0"},
        {word(1) + word(1000) + ":TITLE\n" + word(-1), "Mission list file missdata\\\\missions.blk is corrupt at byte 4"},
        {word(1) + word(-5) + word(-1), "Mission list file missdata\\\\missions.blk is corrupt at byte 4"},
        {word(1) + word(2) + "ab" + word(900) + word(-1), "Mission list file missdata\\\\missions.blk is corrupt at byte 10"},
        {record(2, ":TITLE\nA\n", ":GAME FLOW\n3\n:WAR ZONE\n5\n") + word(-1),
         "Mission header missdata\\\\missions.blk \\(mission 2 at byte 0\\): WAR ZONE 5 is not 1-4"},
        {record(2, "", ":GAME FLOW\n9\n:WAR ZONE\n1\n") + word(-1),
         "Mission header missdata\\\\missions.blk \\(mission 2 at byte 0\\): GAME FLOW 9 is not 1-8"},
        {ok + record(3, "", good_header + ":CAMPAIGN LEVEL\n11\n") + word(-1),
         "Mission header missdata\\\\missions.blk \\(mission 3 at byte 46\\): CAMPAIGN LEVEL 11 is not 0-10"},
        {record(2, "", ":GAME FLOW\n99999999999\n:WAR ZONE\n1\n") + word(-1),
         "Mission header missdata\\\\missions.blk \\(mission 2 at byte 0\\): GAME FLOW -2147483648 is not 1-8"},
    };
    // Every case overwrites the same list file, and each one runs in its own death-test child.
    // That child must exit with code 10 and print "FATAL *** ", the message, then " (".
    for (const auto &c : cases) {
        write("missdata\\missions.blk", c.bytes);
        EXPECT_EXIT(
            {
                debug_init();
                mission_list_load();
            },
            ExitedWithCode(10), std::string("FATAL \\*\\*\\* ") + c.message + " \\(")
            << c.message;
    }
}

// The header error of a scanned mission names the .mis file, where a list file error would name a
// byte offset.
TEST_F(MissionTest, ScannedHeaderIsCheckedWithItsPath)
{
    // A working folder of its own files only: the sample data's list file
    // must not be found.
    product_language = 4;
    // These are the three files of one mission: its text under the language folder, and its header
    // and data in missdata. War zone 0 is below the allowed 1-4.
    write("missdata\\german\\CYPUSS07.txt", ":TITLE\nA\n");
    write("missdata\\CYPUSS07.mis", ":GAME FLOW\n3\n:WAR ZONE\n0\n");
    write("missdata\\CYPUSS07.dta", ":EOF\n");
    EXPECT_EXIT(
        {
            debug_init();
            mission_list_load();
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Mission header missdata\\\\CYPUSS07.mis: WAR ZONE 0 is not 1-4 \\(");
}

// A list file record's parts are read where they lie: the last line of the
// text part needs no line feed and does not run into the header part.
TEST_F(MissionTest, ListRecordPartsEndWhereTheirLengthSays)
{
    // Neither part ends with a line feed. If the record's lengths were not respected, the title
    // would run on into ":GAME FLOW".
    write("missdata\\missions.blk", record(7, ":TITLE\nLast line", ":GAME FLOW\n3\n:WAR ZONE\n2") + word(-1));
    mission_list_load();
    ASSERT_NE(mission_list_head, nullptr);
    // The title is the text line under :TITLE, read up to the end of the text part.
    EXPECT_STREQ(mission_list_head->title, "Last line");
    EXPECT_EQ(mission_list_head->war_zone, 2);
    EXPECT_EQ(mission_list_head->number, 7);
    // The -1 word after the single record ends the list.
    EXPECT_EQ(mission_list_head->next, nullptr);
}

TEST_F(MissionTest, DeletingAMissionDeletesItsDataFile)
{
    // With the Korea zone and flow 3, each file name is "KOREAS" followed by the two-digit number.
    current_war_zone = WAR_ZONE_KOREA;
    write("missdata\\KOREAS04.dta", ":EOF\n");
    write("missdata\\KOREAS00.dta", ":EOF\n");
    mission *keep = mission_new();
    mission *four = mission_new();
    four->game_flow = 3;
    four->number = 4;
    mission *zero = mission_new();
    zero->game_flow = 3;
    // Both deleted records are freed by the test below. mission_delete is only expected to unlink
    // them and remove their files.
    mission_delete(four);
    mission_delete(zero);
    EXPECT_FALSE(std::filesystem::exists("missdata/KOREAS04.dta"));
    // The record with number 0 is deleted, yet KOREAS00.dta is left in place.
    EXPECT_TRUE(std::filesystem::exists("missdata/KOREAS00.dta")) << "number 0 has no file of its own";
    // Only the untouched record remains, and it has no predecessor. TearDown's mission_list_free
    // releases it.
    EXPECT_EQ(mission_list_head, keep);
    EXPECT_EQ(keep->prev, nullptr);
    memory_free(four, "test", __LINE__);
    memory_free(zero, "test", __LINE__);
}

} // namespace
