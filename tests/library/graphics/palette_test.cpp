#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "display_recorder.h"
#include "draw_fixture.h"
#include "platform/host/present.h"
#include "support/tempdir.h"

namespace {

// A shadow where entry i is (i, i, i) and the display shows it, with no
// effect left on the list by a test before.
void start_grey_ramp()
{
    while (palette_effect *e = palette_effect_list())
        palette_effect_free(e);
    display_recorder_install();
    uint8_t rgb[256 * 3];
    for (int i = 0; i < 768; i++)
        rgb[i] = (uint8_t)(i / 3);
    palette_set_entries(rgb, 0, 256, 1);
}

const uint8_t *shown(int entry) { return display_recorder.entries[entry]; }

} // namespace

TEST(PaletteFade, FullLevelReachesTheTargetForEveryComponent)
{
    start_grey_ramp();
    for (int32_t target : {0, 1, 77, 128, 254, 255}) {
        palette_effect *e = palette_effect_new(0, 0, 0, 256, 0x7fffffff, target, 255 - target, target);
        for (int i = 0; i < 256; i++) {
            ASSERT_EQ(shown(i)[0], target) << i;
            ASSERT_EQ(shown(i)[1], 255 - target) << i;
        }
        palette_effect_free(e);
        EXPECT_EQ(shown(200)[0], 200); // freed: the shadow shows again
    }
}

TEST(PaletteFade, HalfLevelAndLevelZero)
{
    start_grey_ramp();
    palette_effect *e = palette_effect_new(0, 0, 100, 1, 0x40000000, 0, 0, 0);
    EXPECT_EQ(shown(100)[0], 50);
    palette_effect_set_level(e, 0, 1);
    EXPECT_EQ(shown(100)[0], 100);
    palette_effect_set_level(e, -5, 1);
    EXPECT_EQ(shown(100)[0], 100);
}

TEST(PaletteGrey, WhiteTintsTo255AndFlagsChooseTheChannels)
{
    start_grey_ramp();
    palette_effect *e = palette_effect_new(1, 0, 255, 1, 1, 1, 1, 1);
    EXPECT_EQ(shown(255)[0], 255);
    EXPECT_EQ(shown(255)[2], 255);
    palette_effect_set_colour(e, 0, 1, 0, 1);
    const uint8_t red[3] = {200, 0, 0};
    palette_set_entries(red, 255, 1, 1);
    // 200 * 0.30 = 60.
    EXPECT_EQ(shown(255)[0], 0);
    EXPECT_EQ(shown(255)[1], 60);
    EXPECT_EQ(shown(255)[2], 0);
}

TEST(PaletteEffects, EqualKeysApplyInCreationOrderAndKeysSortTheList)
{
    start_grey_ramp();
    palette_effect *red = palette_effect_new(0, 5, 10, 1, 0x7fffffff, 255, 0, 0);
    palette_effect *blue = palette_effect_new(0, 5, 10, 1, 0x7fffffff, 0, 0, 255);
    EXPECT_EQ(shown(10)[2], 255); // the later one wins
    palette_effect *grey = palette_effect_new(1, 1, 10, 1, 1, 1, 1, 1);
    palette_effect *green = palette_effect_new(0, 9, 10, 1, 0x40000000, 0, 255, 0);
    palette_effect *order[] = {grey, red, blue, green};
    palette_effect *e = palette_effect_list();
    for (palette_effect *want : order) {
        ASSERT_EQ(e, want);
        e = e->next;
    }
    EXPECT_EQ(e, nullptr);
    // The fade with the higher key works on the already tinted colour.
    EXPECT_EQ(shown(10)[0], 0);
    EXPECT_EQ(shown(10)[1], 127); // 127.5 truncated by the final shift
    EXPECT_EQ(shown(10)[2], 127);
}

TEST(PaletteEffects, UnchangedValuesDoNotDirtyThePalette)
{
    start_grey_ramp();
    palette_effect *e = palette_effect_new(0, 0, 4, 8, 100, 10, 20, 30);
    size_t writes = display_recorder.writes.size();
    palette_effect_set_level(e, 100, 0);
    palette_effect_set_colour(e, 10, 20, 30 + 256, 0); // reduced to 8 bits: the same
    palette_effect_set_range(e, 4, 8, 0);
    EXPECT_EQ(palette_dirty, 0);
    palette_effect_set_kind(e, 3);
    EXPECT_EQ(palette_dirty, 0);
    palette_effect_set_range(e, 4, 9, 0);
    EXPECT_EQ(palette_dirty, 1);
    EXPECT_EQ(display_recorder.writes.size(), writes);
    palette_update();
    EXPECT_EQ(display_recorder.writes.size(), writes + 1);
    palette_update(); // clean: nothing sent
    EXPECT_EQ(display_recorder.writes.size(), writes + 1);
}

TEST(PaletteEffects, SuspendAndResumeKeepTheLevels)
{
    start_grey_ramp();
    palette_effect *a = palette_effect_new(0, 0, 0, 1, 77, 0, 0, 0);
    palette_effect *b = palette_effect_new(1, 0, 0, 1, 88, 1, 1, 1);
    palette_effects_suspend();
    EXPECT_EQ(a->level, 0);
    EXPECT_EQ(b->saved_level, 88);
    EXPECT_EQ(palette_dirty, 0);
    palette_effects_resume();
    EXPECT_EQ(a->level, 77);
    EXPECT_EQ(b->level, 88);
}

TEST(PaletteUpdate, ZoneOverrideNeedsBothFlagsAndWordsFollowTheWorkingPalette)
{
    start_grey_ramp();
    palette_zone_flag = 1;
    palette_dirty = 1;
    palette_update();
    EXPECT_EQ(shown(83)[0], 83);
    palette_flight_flag = 1;
    palette_dirty = 1;
    palette_update();
    EXPECT_EQ(shown(83)[1], 99);
    EXPECT_EQ(shown(114)[2], 135);
    EXPECT_EQ(shown(115)[0], 115);
    EXPECT_EQ(palette_words[83], 0x53632fu);
    EXPECT_EQ(palette_shadow[83][1], 83);
}

TEST(PaletteUpdate, ReadBackFillsTheShadowAndTheWords)
{
    display_recorder_install();
    display_recorder.entries[7][0] = 1;
    display_recorder.entries[7][1] = 2;
    display_recorder.entries[7][2] = 3;
    palette_read_back();
    EXPECT_EQ(palette_shadow[7][2], 3);
    EXPECT_EQ(palette_words[7], 0x010203u);
}

TEST(ColourTables, ShadeRampsWrapAtTheTop)
{
    shade_ramp_set(3, 250, 0x0180); // 1.5 per level
    EXPECT_EQ(shade_table[3 * 256 + 0], 250);
    EXPECT_EQ(shade_table[3 * 256 + 2], 253);
    EXPECT_EQ(shade_table[3 * 256 + 4], 0);
    shade_ramp_set(4, 100, -0x0100);
    EXPECT_EQ(shade_table[4 * 256 + 101], 255);
    shade_ramp_set_alt(4, 1, 1); // no alternate table yet: nothing happens
    static uint8_t alt[65536];
    shade_table_alt = alt;
    shade_ramp_set_alt(4, 1, 0x0200);
    EXPECT_EQ(alt[4 * 256 + 3], 7);
}

TEST(ColourTables, UiColoursInstallTheDefaultOrTheGivenTable)
{
    display_recorder_install();
    ui_palette_install();
    EXPECT_EQ(shown(246)[0], 66);
    EXPECT_EQ(shown(252)[2], 127);
    const uint8_t own[21] = {1, 2, 3};
    ui_palette_set_table(own);
    ui_palette_install();
    EXPECT_EQ(shown(246)[2], 3);
    EXPECT_EQ(shown(247)[0], 0);
}

TEST(PaletteText, ReadsEntriesAfterThreeHeaderLinesKeepingTheLowEightBits)
{
    test_enter_temp_dir();
    // Entry 0 plain; entry 1 over 8 bits and negative; entry 2 a number far
    // beyond the 32-bit range (10^23 - 1, whose low 8 bits are 0xff); entry
    // 3 spread over two lines; the line "7 8 x" ends the reading.
    std::FILE *f = std::fopen("pal.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("JASC-PAL\r\n0100\r\n256\r\n"
               "1 2 3\r\n"
               "300 -1 +256\r\n"
               "99999999999999999999999 0 17\r\n"
               "4 5\n6\n"
               "7 8 x\n"
               "9 9 9\n",
               f);
    std::fclose(f);
    uint32_t words[256];
    for (uint32_t &w : words)
        w = 0xdeadbeef;
    ASSERT_EQ(palette_text_read("pal.txt", words), 1);
    EXPECT_EQ(words[0], 0x010203u);
    EXPECT_EQ(words[1], 0x2cff00u);
    EXPECT_EQ(words[2], 0xff0011u);
    EXPECT_EQ(words[3], 0x040506u);
    EXPECT_EQ(words[4], 0xdeadbeefu) << "a bad line ends the reading";
    EXPECT_EQ(words[5], 0xdeadbeefu);
    EXPECT_EQ(palette_text_read("missing.txt", words), 0);
}

// The pause and the crash fade are fades of every colour to black: while the
// 3D board draws, they darken the picture the window shows at scan-out (the
// picture already drawn as well), not the board's palette, so the frames
// drawn meanwhile are not darkened twice; the 8-bit screen darkens through
// its palette as ever. A fade of fewer colours stays in the palette.
TEST(PaletteBoard, AFadeOfEveryColourToBlackDarkensTheBoardsPicture)
{
    start_grey_ramp();
    open_board board;
    grBufferClear(0x80808000, 0, 0);
    grBufferSwap(1);
    ASSERT_TRUE(grSstControl(GR_CONTROL_ACTIVATE));
    auto shown_pixel = [] {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(host_latest_frame(pixels, w, h));
        return pixels.empty() ? 0u : pixels[1000] & 0x00FFFFFF;
    };
    EXPECT_EQ(shown_pixel(), 0x808080u);

    palette_effect *pause = palette_effect_new(0, 0, 0, 256, 0, 0, 0, 0);
    palette_effect_set_level(pause, 0x40000000, 1); // half
    EXPECT_EQ(shown_pixel(), 0x404040u);
    EXPECT_EQ(palette_working[200][0], 200) << "the board's palette is not darkened";
    EXPECT_EQ(shown(200)[0], 100) << "the 8-bit screen is";

    palette_effect *one = palette_effect_new(0, 0, 200, 1, 0x40000000, 0, 0, 0);
    palette_update();
    EXPECT_EQ(palette_working[200][0], 100);
    EXPECT_EQ(shown_pixel(), 0x404040u);
    palette_effect_free(one);

    palette_effect_set_level(pause, 0x7fffffff, 1);
    EXPECT_EQ(shown_pixel(), 0u);
    palette_effect_set_level(pause, 0, 1);
    EXPECT_EQ(shown_pixel(), 0x808080u);
    palette_effect_free(pause);
    grSstControl(GR_CONTROL_DEACTIVATE);
}
