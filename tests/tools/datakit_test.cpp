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

#include "platform/movie/player.h"

#include <string>

// Every movie the game names is in the sample data and plays to its end.
TEST(Datakit, MoviesPlayToTheirEnd)
{
    const char *cd = std::getenv("Z44_CD");
    ASSERT_NE(cd, nullptr);
    const char *names[] = {"qm_logo", "qm_short", "ovalis_f", "intro", "9_fin", "c1_fin",
                           "c2_fin", "k1_fin", "k2_fin", "m1_fin", "m2_fin"};
    for (const char *name : names) {
        std::string path = std::string(cd) + "/anims/" + name + ".rpl";
        std::string why;
        movie_player *m = movie_open(path.c_str(), 0x200000, &why);
        ASSERT_NE(m, nullptr) << name << ": " << why;
        EXPECT_EQ(movie_width(m), 320u);
        EXPECT_EQ(movie_height(m), 200u);
        EXPECT_EQ(movie_sound_channels(m), 1u);
        int32_t result;
        while ((result = movie_play_frame(m)) == MOVIE_FRAME_SHOWN) {
        }
        EXPECT_EQ(result, MOVIE_FRAME_END) << name << ": " << movie_error(m);
        EXPECT_EQ(movie_current_frame(m), movie_frame_count(m)) << name;
        movie_shutdown(m);
    }
}
