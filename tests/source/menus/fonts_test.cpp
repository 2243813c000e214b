// The menu fonts cut from a crafted glyph picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "library/graphics/blit.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "source/menus/menus.h"
#include "support/tempdir.h"
#include "tools/datakit/iff_pbm.h"

namespace {

constexpr int W = 640, H = 480;

struct glyph_picture {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(W * H, 0);
    void put(int c, int x, int y, uint8_t colour)
    {
        pixels[(size_t)(17 * (c / 32) + y) * W + 17 * (c % 32) + x] = colour;
    }
    void write()
    {
        std::filesystem::create_directories("fonts");
        std::vector<uint8_t> palette(768, 0);
        std::vector<uint8_t> file = iff_pbm::picture(W, H, pixels, palette, true);
        std::ofstream("fonts/11x15.lbm", std::ios::binary).write(reinterpret_cast<const char *>(file.data()),
                                                                 (std::streamsize)file.size());
    }
};

int32_t width15(int c) { return menu_font_15->width_table[c]; }
int32_t width19(int c) { return menu_font_19->width_table[c]; }

TEST(MenuFonts, WidthsFromTheCraftedPicture)
{
    test_enter_temp_dir();
    glyph_picture p;
    for (int x = 0; x <= 5; x++)
        p.put('A', x, 3, 2);        // 'A': pixels in columns 0-5
    for (int x = 0; x <= 15; x++)
        p.put('B', x, 16, 1);       // 'B': only cell lines (colour 1)
    p.put('1', 3, 2, 2);            // digits of widths 3 and 9
    p.put('8', 9, 7, 2);
    p.put(200, 7, 0, 3);            // an accented letter, colour 3
    p.put('C', 0, 0, 2);            // a pixel in column 0 only
    p.write();
    fonts_build();
    EXPECT_EQ(width15('A'), 5) << "the largest column holding a pixel";
    EXPECT_EQ(width15('B'), 4) << "colour 1 is no pixel: a blank glyph is 4 wide";
    EXPECT_EQ(width15(' '), 4);
    EXPECT_EQ(width15('C'), 4) << "a pixel in column 0 alone measures 0, so 4";
    EXPECT_EQ(width15(200), 7);
    for (int c = '0'; c <= '9'; c++) {
        EXPECT_EQ(width15(c), 9) << "digits are as wide as the widest: " << (char)c;
        EXPECT_EQ(width19(c), 9);
    }
    EXPECT_EQ(width19('A'), 5);
    EXPECT_NE(menu_font_15->width_table, menu_font_19->width_table) << "each font has its own table";
    EXPECT_EQ(menu_font_15->height, 15);
    EXPECT_EQ(menu_font_19->height, 19);
    EXPECT_EQ(menu_font_15->cell_width, 11);
    EXPECT_EQ(menu_font_15->flags & (FONT_PROPORTIONAL | FONT_OWN_COLOURS), FONT_PROPORTIONAL);
    // Stored as the colour minus 1; colours 0 and 1 stay empty.
    EXPECT_EQ(menu_glyphs['A' * 256 + 3 * 16 + 2], 1);
    EXPECT_EQ(menu_glyphs[200 * 256 + 0 * 16 + 7], 2);
    EXPECT_EQ(menu_glyphs['B' * 256 + 15 * 16 + 3], 0);
}

TEST(MenuFonts, GlyphsAboveByte127AreDrawnInTheTextColour)
{
    test_enter_temp_dir();
    glyph_picture p;
    p.put(0xE9, 4, 5, 2);  // 'é'
    p.put(0xE9, 6, 5, 3);  // a colour that draws as 0
    p.write();
    fonts_build();
    screen_record *s = screen_create(40, 40);
    std::fill(s->pixels, s->pixels + 40 * 40, 7);
    screen_select(s);
    // As a text hands it over: a signed char of an accented letter.
    const char accented = (char)0xE9;
    font_draw_glyph(accented, 10, 10, 99);
    EXPECT_EQ(s->pixels[(10 + 5) * 40 + 10 + 4], 99);
    EXPECT_EQ(s->pixels[(10 + 5) * 40 + 10 + 6], 0);
    EXPECT_EQ(s->pixels[(10 + 4) * 40 + 10 + 4], 7) << "glyph value 0 is transparent";
    font_draw_glyph_shadow(0xE9, 20, 10, 55);
    EXPECT_EQ(s->pixels[(10 + 5 + 1) * 40 + 20 + 4], 55) << "one pixel lower";
    // Through the font record, as the toolkit draws texts.
    font_select(menu_font_15);
    text_colour = 42;
    text_cursor = {0, 20};
    font_draw_string("\xE9");
    EXPECT_EQ(s->pixels[(20 + 5) * 40 + 4], 42);
    EXPECT_EQ(text_cursor.x, 6 + 1) << "the advance is the width plus one";
    screen_free(s);
}

} // namespace
