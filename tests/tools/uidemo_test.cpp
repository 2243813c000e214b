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

#include "library/graphics/colour.h"
#include "platform/image/png_read.h"
#include "support/tempdir.h"
#include "tools/uidemo/demo_screen.h"

namespace {

int run_uidemo(const std::string &arguments)
{
    setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    const char *binary_dir = std::getenv("Z44_BINARY_DIR");
    std::string command =
        std::string(binary_dir ? binary_dir : ".") + "/tools/uidemo/uidemo " + arguments + " > uidemo.log 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
    const int x = (DEMO_BUTTON_X1 + DEMO_BUTTON_X2) / 2, y = (DEMO_BUTTON_Y1 + DEMO_BUTTON_Y2) / 2;
    std::ofstream("click.txt") << "2500 shot before.png\n"
                               << "3000 mouse_move " << x << " " << y << "\n"
                               << "3100 mouse_down left\n"
                               << "3300 mouse_up left\n"
                               << "5000 shot after.png\n"
                               << "5200 quit\n";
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
