#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// The sample data set carries the marker file by which the game finds its CD.
TEST(Datakit, SampleDataHasTheCdMarker)
{
    const char *cd = std::getenv("Z44_CD");
    ASSERT_NE(cd, nullptr);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(cd) / "z44.rop"));
}
