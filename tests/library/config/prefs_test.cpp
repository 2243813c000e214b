/*
 * Tests the preferences store through its linked list of key and value nodes. prefs_load fills
 * prefs_list from a file. The getters and setters find keys with no regard to case. prefs_save,
 * prefs_save_except or the exit list write the list back. Each test enters a fresh temporary
 * folder, and the ConfigTest fixture clears the exit state and the CD root around it. A file must
 * be loaded before values are read or set, and exit_run saves the list and then leaves both
 * prefs_list and prefs_path null.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "config_fixture.h"
#include "support/tempdir.h"
#include "support/text_file.h"

namespace fs = std::filesystem;
using rows = std::vector<std::pair<std::string, std::string>>;
using testing::ExitedWithCode;

namespace {

// Copies each node's key and value in list order from the head, so comparing with the expected
// rows checks order as well as content.
rows prefs_rows()
{
    rows out;
    for (prefs_node *node = prefs_list; node != nullptr; node = node->next)
        out.emplace_back(node->key, node->value);
    return out;
}

} // namespace

class Prefs : public ConfigTest {};

TEST_F(Prefs, FileTextsGiveTheirRows)
{
    // A key with an empty value is kept when its line ends ("A=\r\n"), but dropped when it is the
    // unterminated last line ("B=").
    struct {
        const char *text;
        rows expected; // newest first: the file's lines in reverse order
    } cases[] = {
        {"Sound Card=2\r\nMusic=1\r\n", {{"Music", "1"}, {"Sound Card", "2"}}},
        {"", {}},
        {"A=x=y\n", {{"A", "x=y"}}},
        {"A=1\n\n\r\nB=2", {{"B", "2"}, {"A", "1"}}},
        {"A=\r\nB=2", {{"B", "2"}, {"A", ""}}},
        {"A=1\r\nB=", {{"A", "1"}}},
        // A key written twice keeps one row with the later value.
        {"A=1\r\nB=2\r\na=3\r\n", {{"B", "2"}, {"A", "3"}}},
        // A line without '=' becomes the front of the next line's key.
        {"junk\r\nKey=v\r\n", {{"junk\r\nKey", "v"}}},
        // A last line without '=' is left out.
        {"A=1\r\nlast line", {{"A", "1"}}},
        {"no equals at all", {}},
    };
    // Each case loads in its own new folder, and the result holds only that file's rows, so one
    // case never feeds the next.
    for (auto &c : cases) {
        test_enter_temp_dir();
        test_write_text("prefs.cfg", c.text);
        prefs_load("prefs.cfg");
        EXPECT_EQ(prefs_rows(), c.expected) << c.text;
    }
}

TEST_F(Prefs, ReadsKeysWithoutRegardToCaseAndKeepsDefaults)
{
    test_enter_temp_dir();
    test_write_text("prefs.cfg", "sound card=2\r\nName=Maverick the Great\r\nRatio=0.5\r\n");
    prefs_load("prefs.cfg");

    // A hit stores the value and answers 1; a miss answers 0 and leaves the variable as it was, so
    // a caller's preset default (77 here) survives.
    int32_t card = -1;
    EXPECT_EQ(prefs_get_int("Sound Card", &card), 1);
    EXPECT_EQ(card, 2);
    int32_t missing = 77;
    EXPECT_EQ(prefs_get_int("Joystick Ax Min", &missing), 0);
    EXPECT_EQ(missing, 77);
    double ratio = 0;
    EXPECT_EQ(prefs_get_float("RATIO", &ratio), 1);
    EXPECT_EQ(ratio, 0.5);

    // With a size of 8, at most 8 bytes are written: seven characters and the terminator. The '#'
    // in the ninth byte proves nothing was written past them.
    char name[9];
    memset(name, '#', sizeof name);
    EXPECT_EQ(prefs_get_string("name", name, 8), 1);
    EXPECT_STREQ(name, "Maveric");
    EXPECT_EQ(name[8], '#');
    EXPECT_EQ(prefs_get_string("nothing", name, 8), 0);
}

// The values wrap to 32 bits: 4294967297 is 2^32 + 1 and reads 1, and -4294967298 reads -2. Digits
// stop at the first other character ("12abc" gives 12). A key with no digits still answers 1, with
// the value 0.
TEST_F(Prefs, NumbersOutOfTheIntRangeReadAsTheLibrarysAtoi)
{
    test_enter_temp_dir();
    test_write_text("prefs.cfg", "Big=4294967297\r\nNeg=-4294967298\r\nHuge=99999999999999999999\r\n"
                            "Tail=12abc\r\nNone=abc\r\n");
    prefs_load("prefs.cfg");
    const std::pair<const char *, int32_t> cases[] = {
        {"Big", 1}, {"Neg", -2}, {"Huge", -1}, {"Tail", 12}, {"None", 0}};
    for (const auto &[key, expected] : cases) {
        int32_t value = 77;
        EXPECT_EQ(prefs_get_int(key, &value), 1) << key;
        EXPECT_EQ(value, expected) << key;
    }
}

// No prefs.cfg exists in the new folder, so the load leaves an empty list. New keys go to the
// head, and a null string is stored as an empty value.
TEST_F(Prefs, SettingValues)
{
    test_enter_temp_dir();
    prefs_load("prefs.cfg");
    prefs_set_int("Detail", 3);
    prefs_set_string("Pilot", nullptr);
    EXPECT_EQ(prefs_rows(), (rows{{"Pilot", ""}, {"Detail", "3"}}));

    // The same value changes nothing; another replaces it in place.
    char *before = prefs_list->next->value;
    // The key differs only in case and the value is the same, so the node keeps the very same
    // value pointer.
    prefs_set_string("DETAIL", "3");
    EXPECT_EQ(prefs_list->next->value, before);
    prefs_set_int("detail", -12);
    EXPECT_EQ(prefs_rows(), (rows{{"Pilot", ""}, {"Detail", "-12"}}));

    // Typed text cannot add lines to the file.
    prefs_set_string("Pilot", "Ace\r\nSound Card=9\n");
    // Carriage returns and line feeds are removed, and the rest of the text is kept as one value.
    EXPECT_EQ(prefs_rows(), (rows{{"Pilot", "AceSound Card=9"}, {"Detail", "-12"}}));
    // The float is written with six decimals, and as a new key its row is now the head of the
    // list.
    prefs_set_float("Gain", 1.25);
    EXPECT_EQ(prefs_list->value, std::string("1.250000"));
}

TEST_F(Prefs, SaveAndReloadRoundTrip)
{
    test_enter_temp_dir();
    test_write_text("prefs.cfg", "A=1\r\nB=2\r\n");
    prefs_load("prefs.cfg");
    prefs_set_string("C", "three");
    prefs_save();
    // Saving writes from the head with CRLF endings. Because each load puts every line at the
    // head, the file's order flips on every load and save.
    EXPECT_EQ(test_read_text("prefs.cfg"), "C=three\r\nB=2\r\nA=1\r\n");

    // Each load and save turns the lines round.
    prefs_load("prefs.cfg");
    EXPECT_EQ(prefs_rows(), (rows{{"A", "1"}, {"B", "2"}, {"C", "three"}}));
    prefs_save();
    EXPECT_EQ(test_read_text("prefs.cfg"), "A=1\r\nB=2\r\nC=three\r\n");

    // Only the file leaves out the key matching "b" with no regard to case; the list in memory
    // still holds all three rows.
    prefs_save_except("b");
    EXPECT_EQ(test_read_text("prefs.cfg"), "A=1\r\nC=three\r\n");
    EXPECT_EQ(prefs_rows().size(), 3u);
}

TEST_F(Prefs, ReadFromTheCdAndSavedInTheWorkingFolder)
{
    std::string work = test_enter_temp_dir();
    std::string cd = work + "/cd";
    fs::create_directories(cd);
    test_write_text(cd + "/z44.rop", "");
    test_write_text(cd + "/PREFS.CFG", "Music=0\r\n");
    setenv("Z44_CD", cd.c_str(), 1);
    cd_find_drive("z44.rop");
    // The working folder has no prefs.cfg, so the rows come from the CD's PREFS.CFG found through
    // cd_find_drive. The save at exit goes to the working folder, and the CD copy stays as it was.
    prefs_load("prefs.cfg");
    EXPECT_EQ(prefs_rows(), (rows{{"Music", "0"}}));
    exit_run();
    EXPECT_EQ(test_read_text("prefs.cfg"), "Music=0\r\n");
    EXPECT_EQ(test_read_text(cd + "/PREFS.CFG"), "Music=0\r\n");
    EXPECT_EQ(prefs_list, nullptr);
    EXPECT_EQ(prefs_path, nullptr);
}

TEST_F(Prefs, ExitWithNoEntriesDeletesTheFile)
{
    test_enter_temp_dir();
    test_write_text("prefs.cfg", "nothing here");
    // The file has no '=', so nothing loads. With an empty list at exit, the file is removed
    // instead of written.
    prefs_load("prefs.cfg");
    exit_run();
    EXPECT_FALSE(fs::exists("prefs.cfg"));
}

TEST_F(Prefs, AnUnwritableFileAtExitDoesNotCrash)
{
    test_enter_temp_dir();
    // A folder in the file's place, which cannot be removed.
    fs::create_directories("prefs.cfg");
    test_write_text("prefs.cfg/keep", "x");
    // Each block runs in a child process. The first leaves through exit(0) with a change still
    // unsaved and must still end with code 0. The second uses _exit, which skips exit handlers, so
    // only its own prefs_save writes.
    EXPECT_EXIT(
        {
            debug_init();
            prefs_load("prefs.cfg");
            prefs_set_int("Detail", 2);
            exit(0);
        },
        ExitedWithCode(0), "");
    // Outside the exit list the failure is said and the program goes on.
    EXPECT_EXIT(
        {
            debug_init();
            prefs_load("prefs.cfg");
            prefs_set_int("Detail", 2);
            prefs_save();
            fprintf(stderr, "still running\n");
            _exit(0);
        },
        ExitedWithCode(0), "cannot write prefs\\.cfg \\(.*\\): the old file is kept\nstill running");
    // Neither child could replace the folder, so it is still there afterwards.
    EXPECT_TRUE(fs::is_directory("prefs.cfg"));
}
