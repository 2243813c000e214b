// The safe writer: whatever fails, and wherever it fails, the file is either
// as it was or wholly new, and a failure is said on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "support/tempdir.h"
#include "support/text_file.h"

namespace fs = std::filesystem;
using testing::ExitedWithCode;

namespace {

const char *const TEST_PATH = "\\tests\\safewrite";

std::string read_all(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The injected fault: a write reaching fault_offset fails there (ENOSPC),
// or the step fault_step fails (EIO).
uint64_t fault_offset = UINT64_MAX;
int fault_step = -1;

size_t inject(file_safe_step step, uint64_t offset, size_t count)
{
    if (step != FILE_SAFE_WRITE)
        return step == fault_step ? 0 : 1;
    if (offset >= fault_offset)
        return 0;
    return fault_offset - offset < count ? (size_t)(fault_offset - offset) : count;
}

class SafeWrite : public testing::Test {
protected:
    void SetUp() override
    {
        test_enter_temp_dir();
        fault_offset = UINT64_MAX;
        fault_step = -1;
        file_safe_fault = inject;
    }
    void TearDown() override { file_safe_fault = nullptr; }

    // Saves `fresh` over `old` (or over no file) with every fault in turn;
    // each failure leaves the old file and no temporary, and says so.
    void every_fault_keeps_the_old_file(const char *name, const std::string &old, const std::string &fresh,
                                        void (*save)(const char *name, const std::string &bytes))
    {
        for (bool had_old : {true, false}) {
            // Faults 0 .. size - 1 fail the write at that byte, the next
            // three the sync, the close and the rename. Without an old file
            // every 61st byte is enough to see that nothing is left behind.
            std::vector<uint64_t> faults;
            for (uint64_t k = 0; k < fresh.size() + 3; k++)
                if (had_old || k % 61 == 0 || k + 1 >= fresh.size())
                    faults.push_back(k);
            testing::internal::CaptureStderr();
            for (uint64_t k : faults) {
                if (had_old)
                    test_write_text(name, old);
                else
                    fs::remove(name);
                fault_offset = k < fresh.size() ? k : UINT64_MAX;
                fault_step = k < fresh.size() ? -1 : FILE_SAFE_SYNC + (int)(k - fresh.size());
                save(name, fresh);
                if (had_old)
                    ASSERT_EQ(read_all(name), old) << name << ": fault " << k;
                else
                    ASSERT_FALSE(fs::exists(name)) << name << ": fault " << k;
                ASSERT_FALSE(fs::exists(std::string(name) + ".new")) << name << ": fault " << k;
            }
            // One line for every failed save.
            const std::string said = testing::internal::GetCapturedStderr();
            const std::string line = std::string("cannot write ") + name + " (";
            const std::string tail = had_old ? "): the old file is kept\n" : "): no file was written\n";
            uint64_t lines = 0;
            for (size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1)) {
                const size_t end = said.find('\n', at);
                ASSERT_NE(end, std::string::npos);
                const std::string reason = said.substr(at + line.size(), end + 1 - at - line.size());
                EXPECT_NE(reason.find(tail), std::string::npos) << reason;
                lines++;
            }
            EXPECT_EQ(lines, faults.size()) << said.substr(0, 400);
        }
        fault_offset = UINT64_MAX;
        fault_step = -1;
        save(name, fresh);
        EXPECT_EQ(read_all(name), fresh) << name;
        EXPECT_FALSE(fs::exists(std::string(name) + ".new"));
    }
};

void save_through_file_save(const char *name, const std::string &bytes)
{
    file_save(name, bytes.data(), (int32_t)bytes.size(), TEST_PATH, __LINE__);
}

// The preferences' own save: prefs.cfg as the program keeps it, with two
// settings changed since it was read.
void save_through_prefs(const char *name, const std::string &)
{
    prefs_load(name);
    prefs_set_int("Animations", 0);
    prefs_set_int("Sound effects", 1);
    prefs_save();
}

const char OLD_PREFS[] = "Screen Mode=2\r\nSound effects=0\r\nAnimations=1\r\nJoystick Ax Min=-32768\r\n"
                         "Joystick Ax Max=32767\r\nSound Card=2\r\nDetail=3\r\n";

TEST_F(SafeWrite, PrefsCfgFailingAtEveryByteKeepsTheOldFile)
{
    // The whole new file, as a save without faults writes it.
    test_write_text("prefs.cfg", OLD_PREFS);
    file_safe_fault = nullptr;
    save_through_prefs("prefs.cfg", "");
    const std::string fresh = read_all("prefs.cfg");
    ASSERT_NE(fresh, OLD_PREFS);
    ASSERT_NE(fresh.find("Animations=0\r\n"), std::string::npos);
    file_safe_fault = inject;
    every_fault_keeps_the_old_file("prefs.cfg", OLD_PREFS, fresh, [](const char *name, const std::string &bytes) {
        // Without an old file the program would read no settings: the text
        // is then saved as it stands.
        if (fs::exists(name))
            save_through_prefs(name, bytes);
        else
            save_through_file_save(name, bytes);
    });
}

TEST_F(SafeWrite, AMissionFileFailingAtEveryByteKeepsTheOldFile)
{
    const std::string sample = read_all(fs::path(getenv("Z44_CD")) / "missdata" / "CYPUSC02.dta");
    ASSERT_GT(sample.size(), 100u);
    std::string old = sample;
    old.replace(old.size() / 2, 4, "9999");
    every_fault_keeps_the_old_file("CYPUSC02.dta", old, sample, save_through_file_save);
}

// Saves 5000 bytes over "big.dat" with a limit of 1000 bytes per file; exits
// 0 when the save failed.
void save_under_a_size_limit()
{
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<char> bytes(5000, 'x');
    int32_t saved = file_save("big.dat", bytes.data(), (int32_t)bytes.size(), TEST_PATH, __LINE__);
    _exit(saved == 0 ? 0 : 1);
}

TEST_F(SafeWrite, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile)
{
    file_safe_fault = nullptr;
    test_write_text("big.dat", "old contents");
    // A child with a limit of 1000 bytes per file: the write past it fails
    // with EFBIG instead of killing the program with SIGXFSZ.
    EXPECT_EXIT(save_under_a_size_limit(), ExitedWithCode(0),
                "cannot write big\\.dat \\(File too large\\): the old file is kept");
    EXPECT_EQ(read_all("big.dat"), "old contents");
    EXPECT_FALSE(fs::exists("big.dat.new"));
}

TEST_F(SafeWrite, TheNewFileKeepsTheOldOnesPermissions)
{
    file_safe_fault = nullptr;
    test_write_text("shared.cfg", "a");
    fs::permissions("shared.cfg", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(file_save("shared.cfg", "bb", 2, TEST_PATH, __LINE__), 1);
    EXPECT_EQ(read_all("shared.cfg"), "bb");
    EXPECT_EQ(fs::status("shared.cfg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

} // namespace
