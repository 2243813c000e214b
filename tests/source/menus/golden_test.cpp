// Golden frames of the main, quick-start, combat and war-zone screens and
// the last help page as the display shows them, drawn from the sample data's
// menu pictures.
//
// The stored pictures are golden/<screen>.png beside this file; to make them
// again after a deliberate change of the pictures or the screens, run
//   Z44_GOLDEN_UPDATE=1 build/test/tests/test_source_menus --gtest_filter='MenuGolden*'
// and look at them before committing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/graphics/colour.h"
#include "library/ui/uscreen.h"
#include "platform/display/surface.h"
#include "platform/image/png_read.h"
#include "platform/image/png_write.h"
#include "source/initgame.h"
#include "source/menus/menus.h"

namespace {

std::string golden_path(const std::string &name)
{
    const char *source = std::getenv("Z44_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/source/menus/golden/" + name + ".png";
}

// Pixels differing by more than 8 in some channel.
int differing(const std::vector<uint32_t> &a, const std::vector<uint32_t> &b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs((int)(a[i] >> shift & 255) - (int)(b[i] >> shift & 255)) > 8) {
                n++;
                break;
            }
    return n;
}

} // namespace

void frontend_expect_golden(const char *name)
{
    std::vector<uint32_t> shown;
    int32_t width = 0, height = 0;
    surface_visible_xrgb(shown, width, height);
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 480);
    const std::string path = golden_path(name);
    if (std::getenv("Z44_GOLDEN_UPDATE")) {
        ASSERT_TRUE(png_write_xrgb(path.c_str(), shown.data(), width, height, width)) << path;
        return;
    }
    std::vector<uint32_t> stored;
    int w = 0, h = 0;
    ASSERT_TRUE(png_read_xrgb(path.c_str(), stored, w, h)) << path;
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const int n = differing(shown, stored);
    if (n > 640 * 480 / 500) {
        // What was shown, in the system's temporary folder, to look at.
        const std::string actual = (std::filesystem::temp_directory_path() / (std::string(name) + "." + std::to_string(getpid()) + ".shown.png")).string();
        png_write_xrgb(actual.c_str(), shown.data(), width, height, width);
        ADD_FAILURE() << name << ": " << n << " pixels differ from " << path << "; shown: " << actual
                      << " (Z44_GOLDEN_UPDATE=1 stores the new pictures)";
    }
}

namespace {

TEST(MenuGolden, TheMainMenusAsShown)
{
    frontend_start();
    ui_palette_set_table(frontend_ui_colours);
    ui_palette_install();
    const struct {
        ui_object *screen;
        const char *name;
    } screens[] = {{main_screen, "main"}, {quickstart_screen, "quickstart"}, {combat_screen, "combat"},
                   {warzone_screen, "warzone"}};
    for (const auto &s : screens) {
        screen_stack_goto(s.screen);
        frontend_settle();
        frontend_expect_golden(s.name);
    }
}

// The last page of the flight's keys: the avionics and display keys in
// their panel, clear of the page buttons.
TEST(MenuGolden, TheFourthHelpPageAsShown)
{
    frontend_start();
    ui_palette_set_table(frontend_ui_colours);
    ui_palette_install();
    screen_stack_goto(main_screen);
    screen_stack_goto(help_pages[HELP_PAGE_COUNT - 1]);
    frontend_settle();
    frontend_expect_golden("help4");
}

} // namespace
