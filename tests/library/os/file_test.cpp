/*
 * Checks the file layer that looks a name up in the working folder first and in a CD folder
 * second, matching names without regard to case. The CD folder is found through a marker file. The
 * fixture builds a working folder and a sibling folder holding the marker, points $Z44_CD at it
 * and runs cd_find_drive, which must set cd_root to that folder plus a trailing slash. TearDown
 * frees cd_root and restores the variable. The tests cover file records and their position,
 * whole-file save and load, merged folder listings and CD-only records, and which failures end the
 * process with exit code 10 and which return null or 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/os/filepath.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "support/tempdir.h"
#include "support/text_file.h"

namespace fs = std::filesystem;
using testing::ExitedWithCode;

namespace {

const char *const TEST_PATH = "\\tests\\file";

// A working folder and a CD folder (holding the marker) side by side.
class Files : public testing::Test {
protected:
    void SetUp() override
    {
        // Failures are fatal only outside the exit list and after debug_init.
        program_exiting = 0;
        debug_on = 0;
        // The incoming $Z44_CD is kept so that TearDown can put it back; an unset variable is kept
        // as an empty string.
        const char *data_set = getenv("Z44_CD");
        saved_cd = data_set != nullptr ? data_set : "";
        work = test_enter_temp_dir();
        cd = work + "-cd";
        fs::create_directories(cd);
        // cd_find_drive looks for this marker; a folder without it is not taken as the CD root.
        test_write_text(fs::path(cd) / "z44.rop", "marker");
        setenv("Z44_CD", cd.c_str(), 1);
        cd_find_drive("z44.rop");
        ASSERT_NE(cd_root, nullptr);
        // The root ends in '/' so that names can be appended to it directly; TearDown releases it
        // with memory_free.
        ASSERT_EQ(std::string(cd_root), cd + "/");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(cd, ec);
        program_exiting = 0;
        debug_on = 0;
        // The sample data set again for the tests that read it.
        setenv("Z44_CD", saved_cd.c_str(), 1);
        // Some tests free and clear cd_root themselves, so it is freed here only while it is still
        // set.
        if (cd_root != nullptr)
            memory_free(cd_root, TEST_PATH, 0);
        cd_root = nullptr;
    }
    std::string saved_cd;
    std::string work;
    std::string cd;
};

} // namespace

TEST_F(Files, CdRootIsTheFirstCandidateThatHoldsTheMarker)
{
    // A root that still holds the marker is kept.
    setenv("Z44_CD", "/nonexistent", 1);
    cd_find_drive("z44.rop");
    EXPECT_EQ(std::string(cd_root), cd + "/");

    // Without the marker in $Z44_CD, the build's sample data folder is next.
    fs::remove(fs::path(cd) / "z44.rop");
    // The expectation below is checked only if the sample folder really holds the marker.
    std::string sample = cd_sample_folder();
    cd_find_drive("z44.rop");
    if (fs::exists(fs::path(sample) / "z44.rop")) {
        EXPECT_EQ(std::string(cd_root), sample + "/");
    }

    // A marker found nowhere leaves no CD root; a null marker changes nothing.
    cd_find_drive("no-such-marker.rop");
    EXPECT_EQ(cd_root, nullptr);
    cd_find_drive(nullptr);
    EXPECT_EQ(cd_root, nullptr);

    // The marker is found without regard to case.
    test_write_text(fs::path(cd) / "Z44.ROP", "marker");
    setenv("Z44_CD", cd.c_str(), 1);
    cd_find_drive("z44.rop");
    EXPECT_EQ(std::string(cd_root), cd + "/");
}

TEST_F(Files, ReadsFallBackToTheCdAndWritesStayInTheWorkingFolder)
{
    test_write_text(fs::path(cd) / "MISSIONS" / "ONE.MSN", "from the cd");
    // The CD copy lives under upper-case MISSIONS/ONE.MSN. The open asks for lower case with a
    // backslash, and the record's name is cd_root followed by the caller's own spelling.
    file_record *file = file_open("missions\\one.msn", FILE_ACCESS_READ, FILE_OPEN, TEST_PATH, 1);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(file->name), cd + "/missions\\one.msn");
    char text[32] = {};
    EXPECT_EQ(file_read(file, text, 11, TEST_PATH, 2), 11);
    EXPECT_STREQ(text, "from the cd");
    file_close(file);

    // Writes go only to the working folder, so the folder must exist there first. The new file is
    // found as MISSIONS/one.msn, keeping the existing folder's case and the caller's leaf name,
    // while the CD copy is left unchanged.
    fs::create_directories("MISSIONS");
    file = file_open("missions\\one.msn", FILE_ACCESS_WRITE, FILE_CREATE, TEST_PATH, 3);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file_write_string(file, "mine", TEST_PATH, 4), 4);
    file_close(file);
    EXPECT_EQ(test_read_text("MISSIONS/one.msn"), "mine");
    EXPECT_EQ(test_read_text(fs::path(cd) / "MISSIONS" / "ONE.MSN"), "from the cd");

    // Now the disk copy is read first.
    EXPECT_EQ(file_size_by_name("MISSIONS\\ONE.MSN"), 4);
}

// Each part of a path is matched without regard to case, both on the CD and on disk. A missing
// name gives a size of 0 or an exists result of 0 instead of failing.
TEST_F(Files, NamesAreFoundWithoutRegardToCase)
{
    test_write_text(fs::path(cd) / "3DPAL.RGB", std::string(768, 'p'));
    test_write_text(fs::path(cd) / "COCKPITS" / "Cockpits.Rgb", "c");
    EXPECT_EQ(file_size_by_name("3dpal.rgb"), 768);
    EXPECT_EQ(file_exists("cockpits\\COCKPITS.RGB"), 1);
    EXPECT_EQ(file_exists("cockpits\\missing.rgb"), 0);
    EXPECT_EQ(file_size_by_name("missing.bin"), 0);

    // A file created after a folder was listed is still found.
    EXPECT_EQ(file_exists("late.txt"), 0);
    // The file is created in a different case from the name asked for, right after a lookup of
    // that name failed, so matching must see names that appeared later.
    test_write_text("LATE.TXT", "x");
    EXPECT_EQ(file_exists("late.txt"), 1);
}

// file_save returns 1 on success and 0 when the folder is missing. file_load returns 0 when asked
// for more bytes than the file holds (12 of 11). file_load_variable allocates a block of the
// file's length, reports the length and leaves the free to the caller.
TEST_F(Files, SaveWritesTheWorkingFolderAndReportsFailure)
{
    const char data[] = "saved bytes";
    EXPECT_EQ(file_save("pilot.dat", data, 11, TEST_PATH, 1), 1);
    EXPECT_EQ(test_read_text("pilot.dat"), "saved bytes");
    EXPECT_FALSE(fs::exists(fs::path(cd) / "pilot.dat"));
    EXPECT_EQ(file_save("no-folder\\pilot.dat", data, 11, TEST_PATH, 2), 0);

    char buffer[16] = {};
    EXPECT_EQ(file_load("pilot.dat", buffer, 11, TEST_PATH, 3), 1);
    EXPECT_STREQ(buffer, "saved bytes");
    EXPECT_EQ(file_load("pilot.dat", buffer, 12, TEST_PATH, 4), 0);

    int32_t length = -1;
    auto *block = static_cast<char *>(file_load_variable("PILOT.DAT", &length, TEST_PATH, 5));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(length, 11);
    EXPECT_EQ(std::string(block, 11), "saved bytes");
    memory_free(block, TEST_PATH, 6);
}

TEST_F(Files, DirListNamesEachFileOnceWithTheDiskCopyFirst)
{
    test_write_text("uidata/b.lbm", "disk");
    test_write_text("uidata/a.lbm", "disk");
    test_write_text("uidata/notes.txt", "disk");
    fs::create_directories("uidata/sub.lbm");
    test_write_text(fs::path(cd) / "UIDATA" / "B.LBM", "cd");
    test_write_text(fs::path(cd) / "UIDATA" / "c.lbm", "cd");
    test_write_text(fs::path(cd) / "UIDATA" / "d.txt", "cd");

    std::vector<std::string> names;
    std::vector<uint32_t> flags;
    dir_entry *list = dir_list("UIDATA", "*.LBM");
    for (dir_entry *e = list; e != nullptr; e = dir_list_next(e)) {
        names.push_back(dir_list_name(e));
        flags.push_back(e->flags);
    }
    dir_list_free(list);
    EXPECT_EQ(names, (std::vector<std::string>{"a.lbm", "b.lbm", "c.lbm"}));
    EXPECT_EQ(flags, (std::vector<uint32_t>{0, 0, DIR_ENTRY_CD}));
    EXPECT_EQ(fs::current_path().string(), work); // listed without changing folder

    // A pattern that matches nothing returns null rather than an empty list.
    EXPECT_EQ(dir_list("uidata", "*.none"), nullptr);
}

// Positions are byte offsets kept on the record. After ten bytes tell reads 10, and seeking to 2
// then writing "ab" overwrites in place rather than inserting.
TEST_F(Files, RecordsKeepTheirPosition)
{
    file_record *file = file_open("log.txt", FILE_ACCESS_WRITE, FILE_CREATE, TEST_PATH, 1);
    ASSERT_NE(file, nullptr);
    file_write_string(file, "0123456789", TEST_PATH, 2);
    EXPECT_EQ(file_tell(file), 10);
    EXPECT_EQ(file_size(file), 10);
    file_seek(file, 2);
    file_write_string(file, "ab", TEST_PATH, 3);
    file_close(file);
    EXPECT_EQ(test_read_text("log.txt"), "01ab456789");

    // Opening at the end appends.
    file = file_open("log.txt", FILE_ACCESS_WRITE, FILE_OPEN_END, TEST_PATH, 4);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file_tell(file), 10);
    file_write_string(file, "Z", TEST_PATH, 5);
    file_close(file);
    EXPECT_EQ(test_read_text("log.txt"), "01ab456789Z");

    file = file_open("log.txt", FILE_ACCESS_READ, FILE_OPEN, TEST_PATH, 6);
    char c[4] = {};
    // Skipping 3 bytes and reading 2 gives "b4" and leaves the position at 5. The read of 16 below
    // then stops at the 6 bytes left.
    file_skip(file, 3);
    EXPECT_EQ(file_read(file, c, 2, TEST_PATH, 7), 2);
    EXPECT_STREQ(c, "b4");
    EXPECT_EQ(file_tell(file), 5);
    // A short read returns what it got and is not fatal by default.
    char rest[16] = {};
    EXPECT_EQ(file_read(file, rest, 16, TEST_PATH, 8), 6);
    EXPECT_STREQ(rest, "56789Z");
    // A detached record reopens its file for each access.
    file_detach(file);
    file_seek(file, 1);
    EXPECT_EQ(file_read(file, c, 3, TEST_PATH, 9), 3);
    EXPECT_STREQ(c, "1ab");
    // The stream is null again after the read, so the detached record closed the file while
    // keeping its position for the seek.
    EXPECT_EQ(file->stream, nullptr);
    file_close(file);
}

// Each failure runs in a child after debug_init. The messages name the caller's path and line, and
// most also carry the library's own location.
TEST_F(Files, OpenFailuresAndWrongAccessAreFatal)
{
    debug_init();
    EXPECT_EXIT(file_open("missing.bin", FILE_ACCESS_READ, FILE_OPEN, "\\source\\caller", 12), ExitedWithCode(10),
                "FATAL \\*\\*\\* Cannot Open file missing\\.bin \\(\\\\source\\\\caller:12\\) "
                "\\(\\\\library\\\\os\\\\file:311\\)");
    EXPECT_EXIT(
        {
            file_record *file = file_open("rw.bin", 3, FILE_CREATE, TEST_PATH, 1);
            file_write(file, "x", 1, "\\source\\caller", 13);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* Write file on Read Only File rw\\.bin \\(\\\\source\\\\caller:13\\) "
        "\\(\\\\library\\\\os\\\\file:419\\)");
    EXPECT_EXIT(
        {
            file_record *file = file_open("w.bin", FILE_ACCESS_WRITE, FILE_CREATE, TEST_PATH, 1);
            char c;
            file_read(file, &c, 1, "\\source\\caller", 14);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Read file on Write Only file w\\.bin \\(\\\\source\\\\caller:14\\)");
    // Short reads return what they got by default. file_set_errors_fatal makes the 4-byte read of
    // this 2-byte file end the process.
    EXPECT_EXIT(
        {
            test_write_text("short.bin", "ab");
            file_record *file = file_open("short.bin", FILE_ACCESS_READ, FILE_OPEN, TEST_PATH, 1);
            file_set_errors_fatal(file);
            char c[4];
            file_read(file, c, 4, "\\source\\caller", 15);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Read failed on file short\\.bin \\(\\\\source\\\\caller:15\\) "
                            "\\(\\\\library\\\\os\\\\file:493\\)");
    EXPECT_EXIT(
        {
            char c[4];
            file_load("gone.bin", c, 4, TEST_PATH, 1);
        },
        ExitedWithCode(10), "FATAL \\*\\*\\* Cannot open : Load File gone\\.bin \\(\\\\library\\\\os\\\\file:647\\)");
    EXPECT_EXIT(
        {
            int32_t length;
            file_load_variable("gone.bin", &length, TEST_PATH, 1);
        },
        ExitedWithCode(10),
        "FATAL \\*\\*\\* Cannot open : Load Variable Length File gone\\.bin \\(\\\\library\\\\os\\\\file:754\\)");
}

// With program_exiting set, failed opens (including one given mode 7) return null instead of
// ending the process, and file_load_variable also resets length from 5 to 0.
TEST_F(Files, WhileExitingAFailedOpenReturnsNull)
{
    debug_init();
    program_exiting = 1;
    EXPECT_EQ(file_open("missing.bin", FILE_ACCESS_READ, FILE_OPEN, TEST_PATH, 1), nullptr);
    EXPECT_EQ(file_open("x", FILE_ACCESS_READ, 7, TEST_PATH, 2), nullptr);
    int32_t length = 5;
    EXPECT_EQ(file_load_variable("missing.bin", &length, TEST_PATH, 3), nullptr);
    EXPECT_EQ(length, 0);
}

// cd_file_open resolves names only under cd_root. cd_file_check and cd_file_read are fatal on a
// record opened from the working folder, and cd_file_open is fatal once cd_root is gone.
TEST_F(Files, CdRecordsReadOnlyFromTheCd)
{
    test_write_text(fs::path(cd) / "TABLE.BIN", "abcdef");
    file_record *file = cd_file_open("table.bin", TEST_PATH, 1);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(cd_file_check(file), 1);
    char c[4] = {};
    EXPECT_EQ(cd_file_read(file, c, 3, TEST_PATH, 2), 3);
    EXPECT_STREQ(c, "abc");
    cd_file_close(file);

    debug_init();
    test_write_text("disk.bin", "x");
    file = file_open("disk.bin", FILE_ACCESS_READ, FILE_OPEN, TEST_PATH, 3);
    EXPECT_EXIT(cd_file_check(file), ExitedWithCode(10),
                "FATAL \\*\\*\\* Read CD File from file that is not on CD !!! \\(\\\\library\\\\os\\\\file:1812\\)");
    EXPECT_EXIT(cd_file_read(file, c, 1, TEST_PATH, 4), ExitedWithCode(10),
                "Read CD File from file that is not on CD !!! \\(\\\\library\\\\os\\\\file:1773\\)");
    // cd_root is freed and cleared by hand so the next open finds no CD root; TearDown then sees
    // null and skips its own free.
    memory_free(cd_root, TEST_PATH, 0);
    cd_root = nullptr;
    EXPECT_EXIT(cd_file_open("table.bin", TEST_PATH, 5), ExitedWithCode(10),
                "FATAL \\*\\*\\* No ReadOnly Path for Open CD File\n \\(\\\\library\\\\os\\\\file:1709\\)");
}

namespace {
// Counts calls of the hook installed in file_pointer_update.
int pointer_updates;
void count_pointer_update() { pointer_updates++; }
} // namespace

// Asking for 30000 bytes from a 20000-byte file gives pieces of 8192 and 8192, then 3616 bytes
// (20000 - 16384). Only the two full pieces call the hook, and read_chunked returns the 20000
// bytes actually read.
TEST_F(Files, ChunkedReadsMoveThePointerAfterEachPiece)
{
    test_write_text("big.bin", std::string(20000, 'b'));
    file_pointer_update = count_pointer_update;
    std::vector<char> buffer(30000);
    FILE *stream = fopen("big.bin", "rb");
    EXPECT_EQ(read_chunked(buffer.data(), 1, 30000, stream), 20000u);
    fclose(stream);
    EXPECT_EQ(pointer_updates, 2); // two whole pieces of 8192, then a short one
    // The hook is cleared so later reads in the process do not call into this counter.
    file_pointer_update = nullptr;
}

// str_join writes a then b into out, using at most size bytes including the terminator. With size
// 10, "abc" plus "defghijkl" keeps 9 characters; with size 8, the 7 characters of "3DDATA\" fit
// and b is cut entirely; with size 1, out is left empty. The '#' fill shows the byte at out[size]
// is untouched in every case.
TEST(FileNames, StrJoinKeepsToTheOutputSize)
{
    struct {
        size_t size;
        const char *a, *b, *out;
    } cases[] = {
        {32, "3DDATA\\", "3DOBJS.BIN", "3DDATA\\3DOBJS.BIN"},
        {8, "3DDATA\\", "3DOBJS.BIN", "3DDATA\\"},
        {10, "abc", "defghijkl", "abcdefghi"},
        {1, "abc", "def", ""},
        {5, "", "", ""},
    };
    for (auto &c : cases) {
        char out[40];
        memset(out, '#', sizeof out);
        EXPECT_EQ(str_join(out, c.size, c.a, c.b), out);
        EXPECT_STREQ(out, c.out) << c.size;
        EXPECT_EQ(out[c.size], '#');
    }
}

// A star matches any run of characters, including an empty one, and ? matches exactly one
// character, without regard to case. So "*.*" matches README, which has no dot, and "a*b*c" fails
// on "aXbYbZ" because it must end in c.
TEST(FileNames, WildcardsMatchWithoutRegardToCase)
{
    struct {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*.lbm", "MOUSE.LBM", true}, {"*.lbm", "mouse.bm", false}, {"*.*", "README", true},
        {"shot????.raw", "SHOT0012.RAW", true}, {"shot????.raw", "shot12.raw", false}, {"*", "x", true},
        {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
    };
    for (auto &c : cases)
        EXPECT_EQ(filepath_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The working folder is cut to fit the buffer: a 6-byte buffer holds 5 characters plus the
// terminator.
TEST(FileNames, WorkingFolderIsCutToTheBuffer)
{
    std::string work = test_enter_temp_dir();
    char buffer[256];
    file_get_cwd(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), work);
    char small[6];
    file_get_cwd(small, sizeof small);
    EXPECT_EQ(std::string(small), work.substr(0, 5));
}
