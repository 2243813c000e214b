// The head-up display at night in the program's own frame: Korea's air
// quick start with its take-off time set to 23:00 (a copy of its mission
// file in the working folder, which the game reads before the CD's). At
// light level 0 the HUD draws in its night colour, 208; its lines must
// stand above the darkened sky behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/tempdir.h"
#include "tests/tools/z44_run.h"

namespace {

// The HUD's glass on the 640 x 480 picture, and a stretch of sky beside
// it, left of the canopy's frame.
constexpr int HUD_LEFT = 200, HUD_TOP = 20, HUD_RIGHT = 440, HUD_BOTTOM = 210;
constexpr int SKY_LEFT = 20, SKY_TOP = 20, SKY_RIGHT = 160, SKY_BOTTOM = 110;

int brightness(uint32_t p) { return (int)((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3; }

TEST(Z44Hud, AtNightTheHudsLinesStandAboveTheSky)
{
    test_enter_temp_dir();
    write_file("prefs.cfg", "Animations=0\n");
    // The quick start's mission file, taking off at 23:00.
    const std::string mission =
        read_file((std::filesystem::path(std::getenv("Z44_CD")) / "missdata" / "KOREAQ01.dta").string());
    const size_t time = mission.find(":TIME\n");
    ASSERT_NE(time, std::string::npos);
    const size_t value = time + 6, end = mission.find('\n', value);
    ASSERT_NE(end, std::string::npos);
    std::filesystem::create_directory("missdata");
    write_file("missdata/KOREAQ01.dta", mission.substr(0, value) + "23:0" + mission.substr(end));

    std::vector<uint32_t> shown;
    ASSERT_TRUE(run_for_frame(script_korea_air_frame("hud.png"), "hud.png", shown));
    // The sky: what all but its brightest 2% (the stars) reach.
    std::vector<int> sky;
    for (int y = SKY_TOP; y <= SKY_BOTTOM; y++)
        for (int x = SKY_LEFT; x <= SKY_RIGHT; x++)
            sky.push_back(brightness(shown[(size_t)y * FRAME_WIDTH + x]));
    std::sort(sky.begin(), sky.end());
    const int sky_level = sky[sky.size() * 98 / 100];
    EXPECT_LE(sky_level, 30) << "a night sky";
    int lines = 0;
    for (int y = HUD_TOP; y <= HUD_BOTTOM; y++)
        for (int x = HUD_LEFT; x <= HUD_RIGHT; x++)
            lines += brightness(shown[(size_t)y * FRAME_WIDTH + x]) >= sky_level + 20;
    EXPECT_GE(lines, 1000) << "the HUD's lines and figures above the sky (" << sky_level << ")";
}

} // namespace
