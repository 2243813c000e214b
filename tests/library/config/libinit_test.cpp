#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "library/config/libinit.h"
#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/joystick.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/system/window.h"
#include "config_fixture.h"
#include "support/tempdir.h"

namespace fs = std::filesystem;

namespace {

std::string trace;

// Each recording step notes its name and what start-up has done before it:
// d = debug on, c = CD root set, p = preferences loaded.
void note(const char *name)
{
    trace += name;
    trace += "[";
    if (debug_on)
        trace += "d";
    if (cd_root != nullptr)
        trace += "c";
    if (prefs_path != nullptr)
        trace += "p";
    trace += "] ";
}

void ui_exit() { prefs_set_int("Saved After UI", 1); trace += "ui-exit "; }
void joy_exit() { trace += "joy-exit "; }
void mouse_exit_note() { trace += "mouse-exit "; }

} // namespace

class LibraryInit : public ConfigTest {};

TEST_F(LibraryInit, RunsItsStepsInOrderAndTheExitListBackwards)
{
    std::string work = test_enter_temp_dir();
    fs::create_directories("cd");
    std::ofstream("cd/z44.rop") << "marker";
    setenv("Z44_CD", (work + "/cd").c_str(), 1);

    libinit_hooks = {
        .ticks_restart = [] { note("ticks"); },
        .thread_init = [] { note("thread"); },
        .mouse_init = [] { note("mouse"); exit_register(mouse_exit_note); },
        .joy_init = [] { note("joy"); exit_register(joy_exit); },
        .maths_init = [] { note("maths"); },
        .ui_init = [] { note("ui"); exit_register(ui_exit); },
    };
    library_init("z44.rop");
    EXPECT_EQ(trace, "ticks[d] thread[dc] mouse[dc] joy[dcp] maths[dcp] ui[dcp] ");
    EXPECT_EQ(std::string(cd_root), work + "/cd/");

    trace.clear();
    exit_run();
    EXPECT_EQ(trace, "ui-exit joy-exit mouse-exit ");
    // The preferences were saved after the UI's callback ran.
    std::ifstream in("prefs.cfg", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Saved After UI=1\r\n");
    EXPECT_EQ(libinit_zero(), 0);
}

TEST_F(LibraryInit, RunsTheWiredStepsOfTheLibrary)
{
    test_enter_temp_dir();
    app_active = 1;
    library_init("z44.rop");
    EXPECT_EQ(debug_on, 1);
    EXPECT_EQ(thread_current, 0);
    EXPECT_STREQ(thread_table[0].name, "System");
    EXPECT_NE(prefs_path, nullptr);
    // The maths tables were loaded from the CD, or built and written here.
    EXPECT_TRUE(fs::exists("SINCOS.TBL") || file_exists("SINCOS.TBL"));
    // The pointer and the joystick are up.
    EXPECT_EQ(pointer_get_shape(), pointer_shapes[POINTER_ARROW]);
    EXPECT_EQ(joy_present, 1);
}
