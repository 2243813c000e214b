// The game flow's campaign texts: which file and section each level and
// result shows, how a section is cut from the loaded text, and the sample
// texts read whole.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend_fixture.h"
#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/system/memory.h"
#include "library/ui/uoaccess.h"
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "support/tempdir.h"

using testing::ExitedWithCode;

namespace {

std::string section(const std::string &text, const char *word)
{
    // The length is passed explicitly, so the scan never depends on the string's terminating zero.
    char *s = gameflow_text_section(text.data(), (int32_t)text.size(), word);
    if (s == nullptr)
        return "<none>";
    std::string out = s;
    memory_free(s, "test", __LINE__);
    return out;
}

TEST(CampaignText, SectionsAreCutWithinTheLoadedLength)
{
    struct row {
        std::string text;
        const char *word;
        std::string shown;
    };
    // Each row checks one cutting rule. A doubled colon shows as one, so "06::30" gives "06: 30".
    // Words after a heading on its line, and blank lines after it, are skipped. A heading at the
    // end of the text gives an empty section. A single colon ends a section. Headings match
    // case-sensitively. A truncated heading is not found.
    const row rows[] = {
        {":Description\r\nFirst.\r\n:Situation\r\nSecond.\r\n", ":Description", "First.\r\n"},
        {":Description\r\nFirst.\r\n:Situation\r\nSecond.\r\n", ":Situation", "Second.\r\n"},
        {":Situation\r\nAt 06::30 the raid::starts.\r\n:Failure\r\nx", ":Situation",
         "At 06: 30 the raid: starts.\r\n"},
        {"x\n:Failure   trailing words\n\n\r\nLost.\n", ":Failure", "Lost.\n"},
        {"text before\n:Success", ":Success", ""},
        {"text before\n:Success\r\n", ":Success", ""},
        {":Success\nends at a colon:", ":Success", "ends at a colon"},
        {":situation\nlower case\n", ":Situation", "<none>"},
        {":Failur", ":Failure", "<none>"},
    };
    for (const row &r : rows)
        EXPECT_EQ(section(r.text, r.word), r.shown) << r.text;
    // No terminating zero after the loaded bytes: the scan stops at the length.
    const std::string text = ":Situation\nAbc";
    // The length stops one byte short of the string, so the scan must end after "Ab" even though
    // "c" and a zero follow in memory.
    char *s = gameflow_text_section(text.data(), (int32_t)text.size() - 1, ":Situation");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "Ab");
    memory_free(s, "test", __LINE__);
}

void write_level(const std::string &name, const std::string &text)
{
    std::filesystem::create_directories("missdata");
    // Binary mode keeps each "\n" as written, so the sections come back with the exact line
    // endings the expectations use.
    std::ofstream("missdata/" + name + ".txt", std::ios::binary) << text;
}

// All four headings appear, each with a distinct body. This lets a row tell from the shown text
// which section was chosen.
const std::string LEVEL_TEXT = ":Description\nDesc.\n:Situation\nSit.\n:Failure\nFail.\n:Success\nWon.\n";

struct CampaignScreen : testing::Test {
    void SetUp() override
    {
        // A temporary folder keeps the missdata files written below out of the working tree.
        test_enter_temp_dir();
        display_set_size(640, 480);
        display_clip_full();
        // The show function writes the chosen section into this object, and the test reads it back
        // from here.
        situation_text = object_create(UI_TEXT, nullptr, "Situation Text", {TAG_BOUNDS, 0, 0, 99, 99, TAG_END});
        // Levels up to 11 exist because a failure at level 10 reads the next level's file,
        // ISRALL11.
        for (int level = 0; level <= 11; level++) {
            char name[24];
            std::snprintf(name, sizeof name, "ISRALL%02d", level);
            write_level(name, std::string("level ") + std::to_string(level) + "\n" + LEVEL_TEXT);
        }
        frontend_recorded.text_paths.clear();
    }
};

TEST_F(CampaignScreen, EachLevelAndResultShowsItsFileAndSection)
{
    struct row {
        int32_t level, result;
        const char *file;
        const char *shown;
    };
    // At level 0 each result shows its own section of ISRALL00. Above level 0, success and
    // outstanding show the level's own Situation. A failure shows the Failure section of the next
    // level's file: level 5 reads ISRALL06.
    const row rows[] = {
        {0, CAMPAIGN_RESULT_NONE, "ISRALL00", "Desc.\n"},
        {0, CAMPAIGN_RESULT_FAILURE, "ISRALL00", "Fail.\n"},
        {0, CAMPAIGN_RESULT_SUCCESS, "ISRALL00", "Won.\n"},
        {5, CAMPAIGN_RESULT_FAILURE, "ISRALL06", "Fail.\n"},
        {5, CAMPAIGN_RESULT_SUCCESS, "ISRALL05", "Sit.\n"},
        {5, CAMPAIGN_RESULT_OUTSTANDING, "ISRALL05", "Sit.\n"},
        {10, CAMPAIGN_RESULT_FAILURE, "ISRALL11", "Fail.\n"},
    };
    for (const row &r : rows) {
        frontend_recorded.text_paths.clear();
        gameflow_show_mission_text(1, r.level, r.result);
        // Exactly one file is opened for each call.
        ASSERT_EQ(frontend_recorded.text_paths.size(), 1u);
        EXPECT_EQ(frontend_recorded.text_paths[0], r.file) << r.level << "/" << r.result;
        EXPECT_STREQ(object_get_text(situation_text), r.shown) << r.level << "/" << r.result;
    }
}

// The sample campaign texts read as sentences: every section of every
// zone's level files runs whole (no colon cuts it short), each sentence
// opens with a capital, and a new pilot's first situation (level 3) tells
// where the campaign begins rather than a day number.
TEST(CampaignText, TheSampleTextsReadAsSentences)
{
    const char *const codes[] = {"ISRAL", "KOREA", "CYPUS"};
    for (const char *code : codes)
        for (int level = 0; level <= 11; level++) {
            char file[16];
            std::snprintf(file, sizeof file, "%sL%02d.txt", code, level);
            // The sample data root comes from the Z44_CD environment variable. Each zone code has
            // files for levels 0 to 11.
            const std::string name = std::string(std::getenv("Z44_CD")) + "/missdata/" + file;
            std::ifstream in(name, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ASSERT_FALSE(text.empty()) << name;
            for (const char *word : {":Description", ":Situation", ":Failure", ":Success"}) {
                char *s = gameflow_text_section(text.data(), (int32_t)text.size(), word);
                ASSERT_NE(s, nullptr) << name << " " << word;
                const std::string shown = s;
                memory_free(s, "test", __LINE__);
                // Every section must end with a full stop and a CRLF line ending. A section cut
                // short at a colon would fail this.
                EXPECT_EQ(shown.substr(shown.size() - 3), ".\r\n") << name << " " << word << ": " << shown;
                EXPECT_TRUE(std::isupper((unsigned char)shown[0])) << name << " " << word << ": " << shown;
                // Each ". " inside a section must be followed by a capital letter, which starts
                // the next sentence.
                for (size_t at = shown.find(". "); at != std::string::npos; at = shown.find(". ", at + 1))
                    EXPECT_TRUE(std::isupper((unsigned char)shown[at + 2])) << name << " " << word << ": " << shown;
                EXPECT_EQ(shown.find("Day"), std::string::npos) << name;
                if (level == 3 && std::string(word) == ":Situation")
                    EXPECT_NE(shown.find("where the campaign began"), std::string::npos) << shown;
            }
        }
}

TEST_F(CampaignScreen, AMissingSectionIsFatal)
{
    // Level 3 is rewritten with only a Description, so the Situation that a success needs is
    // missing. The process exits with code 10 and names the source file.
    write_level("ISRALL03", ":Description\nOnly this.\n");
    EXPECT_EXIT(
        {
            debug_init();
            gameflow_show_mission_text(1, 3, CAMPAIGN_RESULT_SUCCESS);
        },
        ExitedWithCode(10), "Cannot find find in ptr \\(\\\\source\\\\menus\\\\gameflow:[0-9]+\\)");
}

TEST_F(CampaignScreen, AnUnknownResultAtLevelZeroIsFatal)
{
    // The rows above give no section for an outstanding result at level 0, so the call exits
    // fatally.
    EXPECT_EXIT(
        {
            debug_init();
            gameflow_show_mission_text(1, 0, CAMPAIGN_RESULT_OUTSTANDING);
        },
        ExitedWithCode(10), "Unknown Campaign Result \\(\\\\source\\\\menus\\\\gameflow:[0-9]+\\)");
}

TEST_F(CampaignScreen, ALevelFromALogCannotStretchTheFileName)
{
    // A level of many digits still names a file through bounded formats (the
    // mission name keeps its nine characters): it is simply not there.
    EXPECT_EXIT(
        {
            debug_init();
            gameflow_show_mission_text(1, 2000000000, CAMPAIGN_RESULT_SUCCESS);
        },
        ExitedWithCode(10), "Cannot open : Load Variable Length File missdata.ISRALL200.txt \\(");
}

TEST(GameFlow, TheQuickStartKindTakesOnlyAirOrGround)
{
    quickstart_type = QUICKSTART_AIR;
    EXPECT_EQ(quickstart_type_set(QUICKSTART_GROUND), QUICKSTART_GROUND);
    EXPECT_EQ(quickstart_type, QUICKSTART_GROUND);
    // Values other than air or ground come back as given, but the stored kind keeps its last valid
    // value.
    EXPECT_EQ(quickstart_type_set(3), 3);
    EXPECT_EQ(quickstart_type, QUICKSTART_GROUND);
    EXPECT_EQ(quickstart_type_set(0), 0);
    EXPECT_EQ(quickstart_type, QUICKSTART_GROUND);
}

} // namespace
