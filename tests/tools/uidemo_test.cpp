// End to end: the UI demonstration program, headless, builds its screen;
// the input script clicks its button through the window procedure, the
// object manager and the button's callback; the PNG dumps show the lamp
// turn from red to green and the button's bevel in the UI colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <atomic>
#include <thread>

#include "library/graphics/colour.h"
#include "platform/image/png_read.h"
#include "support/tempdir.h"
#include "tools/uidemo/demo_screen.h"

namespace {

// Runs the demonstration (behind prefix, a command such as nice) with its
// output in uidemo.log; its exit code.
int run_uidemo(const std::string &arguments, const std::string &prefix = "")
{
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    const char *binary_dir = std::getenv("Z44_BINARY_DIR");
    std::string command = prefix + std::string(binary_dir ? binary_dir : ".") + "/tools/uidemo/uidemo " + arguments +
                          " > uidemo.log 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The run hash line of the last run ("" when there is none).
std::string run_hash_line()
{
    std::ifstream log("uidemo.log");
    std::string line;
    while (std::getline(log, line))
        if (line.rfind("run hash ", 0) == 0)
            return line;
    return "";
}

// A script that clicks the demonstration's button (or, without the click,
// only looks), then quits.
void write_click_script(const char *path, bool click)
{
    const int x = (DEMO_BUTTON_X1 + DEMO_BUTTON_X2) / 2, y = (DEMO_BUTTON_Y1 + DEMO_BUTTON_Y2) / 2;
    std::ofstream script(path);
    script << "2500 shot before.png\n"
           << "3000 mouse_move " << x << " " << y << "\n";
    if (click)
        script << "3100 mouse_down left\n"
               << "3300 mouse_up left\n";
    script << "5000 shot after.png\n"
           << "5200 quit\n";
}

struct frame {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    uint32_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

uint32_t ui_rgb(int colour)
{
    const uint8_t *c = &ui_colours_default[(colour - UI_COLOUR_FIRST) * 3];
    return (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
}

} // namespace

TEST(UiDemo, AScriptedClickOnTheButtonLightsTheLamp)
{
    test_enter_temp_dir();
    write_click_script("click.txt", true);
    ASSERT_EQ(run_uidemo("--script click.txt"), 0);
    frame before, after;
    ASSERT_TRUE(png_read_xrgb("before.png", before.pixels, before.width, before.height));
    ASSERT_TRUE(png_read_xrgb("after.png", after.pixels, after.width, after.height));
    ASSERT_EQ(after.width, 640);
    ASSERT_EQ(after.height, 480);
    const int lamp_x = (DEMO_LAMP_X1 + DEMO_LAMP_X2) / 2, lamp_y = (DEMO_LAMP_Y1 + DEMO_LAMP_Y2) / 2;
    EXPECT_EQ(before.at(lamp_x, lamp_y), 0xE61E1Eu); // red
    EXPECT_EQ(after.at(lamp_x, lamp_y), 0x28DC3Cu);  // green
    // The released button: raised bevel corners and edges, face inside.
    EXPECT_EQ(after.at(DEMO_BUTTON_X1, DEMO_BUTTON_Y1), ui_rgb(251));
    EXPECT_EQ(after.at(DEMO_BUTTON_X2, DEMO_BUTTON_Y2), ui_rgb(246));
    EXPECT_EQ(after.at(DEMO_BUTTON_X1 + 10, DEMO_BUTTON_Y1), ui_rgb(250));
    EXPECT_EQ(after.at(DEMO_BUTTON_X1 + 10, DEMO_BUTTON_Y2), ui_rgb(247));
    EXPECT_EQ(after.at(DEMO_BUTTON_X1 + 5, DEMO_BUTTON_Y1 + 5), ui_rgb(249));
}

// The same script gives the same run hash twice, and again at the lowest
// priority with a busy loop beside it: the run goes by the
// program's own clock. The hash is of what the run showed: without the
// click it differs.
TEST(UiDemo, TheSameScriptGivesTheSameHashWhateverTheLoad)
{
    test_enter_temp_dir();
    write_click_script("click.txt", true);
    write_click_script("look.txt", false);
    ASSERT_EQ(run_uidemo("--script click.txt --hash"), 0);
    std::string first = run_hash_line();
    ASSERT_NE(first, "");
    // The quit at 5,200 ms stopped the clock on tick 1,040.
    EXPECT_NE(first.find(" ticks 1040"), std::string::npos) << first;
    ASSERT_EQ(run_uidemo("--script click.txt --hash"), 0);
    EXPECT_EQ(run_hash_line(), first);

    std::atomic<bool> stop{false};
    std::thread busy_loop([&stop] {
        while (!stop.load(std::memory_order_relaxed)) {
        }
    });
    int loaded = run_uidemo("--script click.txt --hash", "nice -n 19 ");
    stop = true;
    busy_loop.join();
    ASSERT_EQ(loaded, 0);
    EXPECT_EQ(run_hash_line(), first);

    ASSERT_EQ(run_uidemo("--script look.txt --hash"), 0);
    std::string look = run_hash_line();
    EXPECT_NE(look, "");
    EXPECT_NE(look, first);
}

#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/ui/utext.h"

// The demonstration text: its sections, found as the UI finds them.
TEST(DatakitUitext, DemoTextHasItsSections)
{
    cd_find_drive("z44.rop");
    int32_t length = 0;
    char *text = static_cast<char *>(file_load_variable("uidata\\uidemo.txt", &length, "\\tests", __LINE__));
    ASSERT_NE(text, nullptr);
    std::string plain;
    for (int32_t i = 0; i < length; i++)
        if (text[i] != '\r')
            plain += text[i];
    memory_free(text, "\\tests", __LINE__);
    int32_t begin = 0, end = 0;
    ASSERT_EQ(text_find_section(plain.data(), (int32_t)plain.size(), "#WELCOME", &begin, &end), 1);
    EXPECT_EQ(plain.substr(begin, 11), "Welcome to ");
    EXPECT_EQ(plain.substr(end, 13), "#WELCOME BACK");
    ASSERT_EQ(text_find_section(plain.data(), (int32_t)plain.size(), "#HELP", &begin, &end), 1);
    EXPECT_EQ(plain.substr(end), "#END\n");
}
