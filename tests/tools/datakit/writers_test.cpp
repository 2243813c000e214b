// The datakit's file writing: every file of the sample data has one writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/tempdir.h"
#include "tools/datakit/datakit.h"

namespace {

std::string read(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One writer may write its file again (the last text stands); a second
// writer of the same file, named in any case, ends the builder with both
// writers' names, before anything is written.
TEST(DatakitWriters, ASecondWriterOfOneFileIsRefused)
{
    test_enter_temp_dir();
    datakit_set_writer("mission_files");
    datakit_write_text(".", "missdata\\ISRALQ01.txt", "first");
    datakit_write_text(".", "missdata\\ISRALQ01.txt", "again");
    EXPECT_EQ(read("missdata/ISRALQ01.txt"), "again");
    datakit_set_writer("campaign_texts");
    datakit_write_text(".", "missdata\\ISRALL01.txt", "level 1");
    EXPECT_EXIT(datakit_write_text(".", "MISSDATA\\isralq01.TXT", "other"), testing::ExitedWithCode(1),
                "^datakit: MISSDATA/isralq01.TXT is written by both mission_files and campaign_texts\n$");
    EXPECT_EQ(read("missdata/ISRALQ01.txt"), "again");
}

} // namespace
