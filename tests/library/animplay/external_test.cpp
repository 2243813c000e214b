#include <gtest/gtest.h>

#include "library/animplay/anim.h"
#include "library/system/input.h"
#include "support/tempdir.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void write_program(const char *name)
{
    std::ofstream(name) << "#!/bin/sh\necho ran > ran.txt\n";
    fs::permissions(name, fs::perms::owner_all);
}

void post_click()
{
    input_event click = {EV_MOUSE_CLICK, 1, 10, 10, 0};
    ASSERT_EQ(event_post(&click), 1);
}

} // namespace

// The file runs as a program of its own: a name that a command interpreter
// would split runs nothing else. Afterwards the ring is empty.
TEST(MovieRunExternal, RunsTheFileAndEmptiesTheRing)
{
    test_enter_temp_dir();
    const char *name = "intro;touch hacked";
    write_program(name);
    post_click();
    EXPECT_EQ(movie_run_external(name), 0);
    EXPECT_TRUE(fs::exists("ran.txt"));
    EXPECT_FALSE(fs::exists("hacked"));
    input_event event;
    EXPECT_EQ(event_get(&event), 0);
}

TEST(MovieRunExternal, MissingFileRunsNothingAndKeepsTheRing)
{
    test_enter_temp_dir();
    post_click();
    EXPECT_EQ(movie_run_external("none.exe"), 0);
    input_event event;
    EXPECT_EQ(event_get(&event), 1);
}
