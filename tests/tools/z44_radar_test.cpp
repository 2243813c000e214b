// The radar page in the program's own frame: Korea's air quick start opens
// with the radar page on the left display and the MiGs ahead on it. An
// enemy contact must stand apart from the page's texts and marks, which are
// greys: its symbol and its figures are drawn in red, and only red pixels
// count as enemy contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "tests/tools/z44_run.h"

namespace {

// The left display on the 640 x 480 picture, inside its frame.
constexpr int DISPLAY_LEFT = 74, DISPLAY_TOP = 329, DISPLAY_RIGHT = 216, DISPLAY_BOTTOM = 471;

struct pixel {
    int r, g, b;
    explicit pixel(uint32_t p) : r((int)(p >> 16 & 255)), g((int)(p >> 8 & 255)), b((int)(p & 255)) {}
    int chroma() const { return std::max({r, g, b}) - std::min({r, g, b}); }
    int brightness() const { return (r + g + b) / 3; }
    // A red: red high, and well above green and blue.
    bool red() const { return r >= 150 && r - g >= 100 && r - b >= 100; }
};

TEST(Z44Radar, AnEnemyContactStandsApartFromThePagesText)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    std::vector<uint32_t> shown;
    ASSERT_TRUE(run_for_frame(script_korea_air_frame("radar.png"), "radar.png", shown));
    int red = 0, light_grey = 0;
    for (int y = DISPLAY_TOP; y <= DISPLAY_BOTTOM; y++)
        for (int x = DISPLAY_LEFT; x <= DISPLAY_RIGHT; x++) {
            const pixel p(shown[(size_t)y * FRAME_WIDTH + x]);
            red += p.red();
            light_grey += p.chroma() <= 16 && p.brightness() >= 180;
        }
    EXPECT_GE(light_grey, 300) << "the page's texts and marks";
    EXPECT_GE(red, 40) << "the enemy contacts' symbols and figures are drawn in red";
}

} // namespace
