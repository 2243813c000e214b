// The screen stack with its fades, the screen-shot key and the
// continuous-move key, through the toolkit's threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "library/config/prefs.h"
#include "library/graphics/palette.h"
#include "library/system/input.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/ui/repaint.h"
#include "library/ui/uscreen.h"
#include "platform/board/glide.h"
#include "support/tempdir.h"
#include "ui_fixture.h"

#include "../../platform/board/board_fixture.h"

namespace {

// Creates the screens as hidden boxes filling the root, named S0, S1 and so on.
std::vector<ui_object *> make_screens(ui_object *root, int count)
{
    std::vector<ui_object *> screens;
    for (int i = 0; i < count; i++)
        screens.push_back(object_create(UI_BOX, root, ("S" + std::to_string(i)).c_str(),
                                        {TAG_FILL_PARENT, TAG_VISIBLE, 0, TAG_END}));
    return screens;
}

std::vector<std::string> shown_screens(const ui_object *root)
{
    std::vector<std::string> out;
    for (const ui_object *c = root->first_child; c != nullptr; c = c->next)
        if (c->flags & OBJ_VISIBLE)
            out.push_back(c->name);
    return out;
}

// Returns the level of the first palette effect with mode 0 and count 256, or −1 when there is
// none.
int32_t fade_level()
{
    for (palette_effect *e = palette_effect_list(); e != nullptr; e = e->next)
        if (e->mode == 0 && e->count == 256)
            return e->level;
    return -1;
}

// Set by the front-end thread once its pop has returned; the test loop polls it.
volatile int32_t front_end_done;
void front_end_pop()
{
    screen_stack_pop();
    front_end_done = 1;
}

void key(int32_t code)
{
    // Posts the key and settles, so its effect is complete before the caller checks.
    ui_test_post(EV_KEY, code, 0, 0);
    ui_test_settle();
}

long file_size(const char *name)
{
    struct stat st;
    // Gives −1 for a file that does not exist.
    return stat(name, &st) == 0 ? (long)st.st_size : -1;
}

} // namespace

TEST(UiScreens, GotoPushesOrPopsBackAndShowsOnlyTheTarget)
{
    // The first screen is the one named "Screen".
    ui_object *first = ui_test_start_threads();
    ui_object *root = ui_root;
    std::vector<ui_object *> s = make_screens(root, 3);
    screen_stack_goto(first);
    screen_stack_goto(s[0]);
    screen_stack_goto(s[1]);
    EXPECT_EQ(screen_stack_count, 3);
    EXPECT_EQ(shown_screens(root), (std::vector<std::string>{"S1"}));
    EXPECT_EQ(fade_level(), 0);
    // Going to a screen already on the stack pops back to it.
    screen_stack_goto(s[0]);
    EXPECT_EQ(screen_stack_count, 2);
    EXPECT_EQ(screen_stack[1], s[0]);
    EXPECT_EQ(shown_screens(root), (std::vector<std::string>{"S0"}));
    // Pop: the previous screen, after the idle thread has run (the clock
    // must move for the 20-tick sleeps).
    thread_create("Front End", front_end_pop, 0, 0);
    while (!front_end_done) {
        timer_virtual_advance_ticks(20);
        thread_wait_idle();
    }
    EXPECT_EQ(screen_stack_count, 1);
    EXPECT_EQ(shown_screens(root), (std::vector<std::string>{"Screen"}));
    EXPECT_EQ(fade_level(), 0);
    ui_test_settle();
    // After the pop the centre pixel shows the root's fill of 0x10.
    EXPECT_EQ(ui_test_back_pixel(320, 240), 0x10);
}

TEST(UiScreens, A33rdScreenIsShownButNotPushed)
{
    ui_test_start_threads();
    std::vector<ui_object *> s = make_screens(ui_root, 33);
    for (ui_object *screen : s)
        screen_stack_goto_locked(screen);
    EXPECT_EQ(screen_stack_count, SCREEN_STACK_SIZE);
    EXPECT_EQ(screen_stack[31], s[31]);
    EXPECT_EQ(shown_screens(ui_root), (std::vector<std::string>{"S32"}));
    // The pop removes s[31], which is on top, and shows s[30], since S32 was never pushed.
    screen_stack_pop_locked();
    EXPECT_EQ(shown_screens(ui_root), (std::vector<std::string>{"S30"}));
}

TEST(UiScreens, AltSWritesTheFrontBufferAsRawRgb)
{
    test_enter_temp_dir();
    ui_test_start_threads();
    // Without a board nothing is written.
    key(4127);
    EXPECT_EQ(file_size("shot0000.raw"), -1);
    ASSERT_NO_FATAL_FAILURE(BoardTest::open_board());
    grBufferClear(0xFF8040FFu, 0, 0);
    // The swap makes the cleared buffer the front buffer.
    grBufferSwap(0);
    key(4127);
    // Each press writes the next numbered file.
    key(4127);
    // 921600 equals 640 × 480 × 3.
    ASSERT_EQ(file_size("shot0000.raw"), 921600);
    EXPECT_EQ(file_size("shot0001.raw"), 921600);
    FILE *f = std::fopen("shot0000.raw", "rb");
    uint8_t rgb[3] = {};
    ASSERT_EQ(std::fread(rgb, 1, 3, f), 3u);
    std::fclose(f);
    EXPECT_EQ(rgb[0], 0xF8);
    EXPECT_EQ(rgb[1], 0x80);
    EXPECT_EQ(rgb[2], 0x40);
    // Shuts the board down so later tests start without one.
    grGlideShutdown();
}

TEST(UiScreens, With1000ShotsTheKeyTakesNoShot)
{
    test_enter_temp_dir();
    ui_test_start_threads();
    // Creates the empty files shot0000.raw to shot0999.raw.
    for (int i = 0; i < 1000; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%04d.raw", i);
        std::fclose(std::fopen(name, "wb"));
    }
    ASSERT_NO_FATAL_FAILURE(BoardTest::open_board());
    key(4127);
    // The press writes nothing: shot0000.raw stays empty and no shot1000.raw appears.
    EXPECT_EQ(file_size("shot0000.raw"), 0);
    EXPECT_EQ(file_size("shot1000.raw"), -1);
    grGlideShutdown();
}

TEST(UiScreens, AltMFlipsContinuousMoveAndKeepsThePreference)
{
    ui_test_start_threads();
    int32_t value = -1;
    // The preference starts at 1.
    EXPECT_EQ(prefs_get_int("UI Continuous Move", &value), 1);
    EXPECT_EQ(value, 1);
    // The key clears the repaint flag and also stores 0 in the preference.
    key(4146);
    EXPECT_EQ(repaint_state.continuous_move, 0);
    EXPECT_EQ(prefs_get_int("UI Continuous Move", &value), 1);
    EXPECT_EQ(value, 0);
}
