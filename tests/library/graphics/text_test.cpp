/*
 * Tests text drawing: the fixed 3x5 and 5x9 glyph drawers, font records that supply a draw
 * routine, cell sizes, flags and an optional width table, the text cursor each string advances,
 * clipping of glyphs, and drawing into a 32-bit frame buffer. font_select makes a record current,
 * and the string routines call its draw routine per character before moving the cursor. Tests
 * change the shared current font and text colour, so the fixture puts back the small font in
 * colour 15 after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gfx_fixture.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"

namespace {

// Renders h rows of w pixels as '#' for set and '.' for clear, with rows separated by single
// spaces.
std::string glyph_rows(const screen_record *s, int32_t x, int32_t y, int32_t w, int32_t h)
{
    std::string out;
    for (int32_t r = 0; r < h; r++) {
        for (int32_t c = 0; c < w; c++)
            out += s->pixels[(y + r) * s->width + x + c] ? '#' : '.';
        out += ' ';
    }
    // Drops the separator after the last row; h must be at least 1.
    out.pop_back();
    return out;
}

std::vector<std::string> recorded;
// Logs each call as "character@x,y:colour" so tests can see the position and colour the font code
// passed.
void recording_draw(int32_t character, int32_t x, int32_t y, int32_t colour)
{
    recorded.push_back(std::to_string(character) + "@" + std::to_string(x) + "," + std::to_string(y) + ":" +
                       std::to_string(colour));
    if (character == 'm')
        text_cursor.x += 100; // a routine that moves the cursor
}

// The text tests leave the font and the text colour as a program starts
// with them: the small font in colour 15.
class TextTest : public testing::Test {
protected:
    // Runs after every test in these suites, so later tests start from the same font and colour.
    void TearDown() override
    {
        font_select(&font_small);
        text_colour = 15;
    }
};
using TextFonts = TextTest;
using TextClip = TextTest;
using TextBoard = TextTest;

} // namespace

TEST_F(TextFonts, TheGivenGlyphsAndTheSpecialCharacters)
{
    screen_record *s = blank_screen(40, 20);
    glyph_draw_3x5('A', 1, 1, 9);
    EXPECT_EQ(glyph_rows(s, 1, 1, 3, 5), "### #.# ### #.# #.#");
    EXPECT_EQ(s->pixels[1 * 40 + 1], 9);
    glyph_draw_5x9('A', 10, 1, 9);
    EXPECT_EQ(glyph_rows(s, 10, 1, 5, 9), ".###. #...# #...# ##### #...# #...# #...# ..... .....");
    glyph_draw_3x5(127, 20, 1, 9);
    EXPECT_EQ(glyph_rows(s, 20, 1, 3, 5), "### ### ### ### ###");
    glyph_draw_5x9(127, 30, 1, 9);
    EXPECT_EQ(glyph_rows(s, 30, 1, 5, 9), "....# ...## ..### .#### ##### .#### ..### ...## ....#");
}

TEST_F(TextFonts, EveryPrintableCharacterHasItsOwnGlyph)
{
    // Each table holds height bytes per character, indexed by character code.
    for (const auto &[glyphs, height] : {std::pair{font_glyphs_3x5.data(), 5}, std::pair{font_glyphs_5x9.data(), 9}}) {
        std::set<std::vector<uint8_t>> seen;
        for (int c = 33; c <= 126; c++) {
            std::vector<uint8_t> g(glyphs + c * height, glyphs + (c + 1) * height);
            EXPECT_NE(g, std::vector<uint8_t>(height, 0)) << (char)c;
            EXPECT_TRUE(seen.insert(g).second) << "duplicate glyph for " << (char)c;
        }
        for (int c = 0; c <= 32; c++)
            EXPECT_EQ(std::vector<uint8_t>(glyphs + c * height, glyphs + (c + 1) * height),
                      std::vector<uint8_t>(height, 0));
    }
}

TEST_F(TextFonts, FixedFontsAdvanceByTheCellWidthPlusOne)
{
    blank_screen(100, 20);
    EXPECT_EQ(font_current.draw, font_small.draw); // the small font at start
    EXPECT_EQ(text_colour, 15);
    text_cursor = {2, 3};
    font_draw_string("ab\xc8z");
    // Four characters, including the byte 0xc8, advance 3 + 1 each: 2 + 16.
    EXPECT_EQ(text_cursor.x, 2 + 4 * 4);
    EXPECT_EQ(font_height(), 6);
    font_select(&font_large);
    // The large cells advance 5 + 1, so three characters give 18.
    EXPECT_EQ(font_string_width("abc"), 18);
    EXPECT_EQ(font_height(), 10);
    EXPECT_EQ(menu_font, &font_large);
    text_cursor = {0, 0};
    font_draw_string_down("xy");
    // Drawing down moves y by the large font's 10 per character and leaves x alone.
    EXPECT_EQ(text_cursor.y, 20);
    EXPECT_EQ(text_cursor.x, 0);
}

TEST_F(TextFonts, ProportionalOwnColoursAndRoutinesThatMoveTheCursor)
{
    static uint8_t widths[256];
    widths['i'] = 0;
    widths['m'] = 7;
    widths[200] = 3;
    const font_record own = {recording_draw, 9, 12, FONT_OWN_COLOURS | FONT_PROPORTIONAL, widths};
    font_select(&own);
    text_colour = 44;
    text_cursor = {10, 5};
    font_draw_string("im\xc8");
    // The advance of width + 1 is added after the routine: 'i' moves 10 to 11, 'm' adds 100 itself
    // and then 8 to reach 119, and byte 200 adds 4 to reach 123.
    EXPECT_EQ(recorded, (std::vector<std::string>{"105@10,5:0", "109@11,5:0", "200@119,5:0"}));
    EXPECT_EQ(text_cursor.x, 123);
    // 0 + 1 for 'i' and 7 + 1 for 'm'.
    EXPECT_EQ(font_string_width("im"), 9);
    EXPECT_EQ(font_height(), 13);
    // Without flag bit 0 the routine gets the text colour.
    const font_record coloured = {recording_draw, 4, 4, 0, nullptr};
    font_select(&coloured);
    recorded.clear();
    font_draw_char('q');
    EXPECT_EQ(recorded, (std::vector<std::string>{"113@123,5:44"}));
}

TEST_F(TextClip, GlyphsAreCutPixelByPixelAtTheClipEdges)
{
    screen_record *s = blank_screen(20, 20);
    screen_set_clip(5, 5, 12, 9);
    glyph_draw_5x9('H', 9, 3, 1); // columns 9..13, rows 3..11
    for (int32_t y = 0; y < 20; y++)
        for (int32_t x = 0; x < 20; x++) {
            bool in_clip = x >= 5 && x <= 12 && y >= 5 && y <= 9;
            // The glyph's last two rows are blank, so rows 10 and 11 would stay clear even without
            // clipping.
            bool in_glyph = x >= 9 && x <= 13 && y >= 3 && y <= 9 && (x == 9 || x == 13 || y == 6);
            EXPECT_EQ(s->pixels[y * 20 + x], (in_clip && in_glyph) ? 1 : 0) << x << "," << y;
        }
    std::fill(s->pixels, s->pixels + 400, 0);
    text_cursor = {13, 5};
    font_draw_char('H'); // wholly right of the clip window
    // The small cell still advances 4 although nothing is drawn.
    EXPECT_EQ(text_cursor.x, 17);
    for (int i = 0; i < 400; i++)
        ASSERT_EQ(s->pixels[i], 0);
}

TEST_F(TextBoard, GlyphsGiveTheSamePixelsInTheFrameBuffer)
{
    for (int i = 0; i < 256; i++)
        palette_words[i] = 0x010203u * (uint32_t)i + 0x100000u;
    const int32_t w = 64, h = 24, stride = w * 4 + 16;
    screen_record *s = blank_screen(w, h);
    std::vector<uint8_t> board((size_t)stride * h, 0);
    screen_set_clip(3, 2, 60, 20);
    // The same text is drawn once with each target; afterwards each nonzero screen pixel must
    // appear in the board as its palette word and each zero pixel must leave the board zero.
    for (int target = 0; target < 2; target++) {
        gfx_glide_mode = target;
        lfb_pixels = board.data();
        lfb_stride = stride;
        text_colour = 77;
        text_cursor = {1, 1};
        font_select(&font_small);
        font_draw_string("Zq9%");
        text_cursor = {20, 14};
        font_select(&font_large);
        font_draw_string("gjK@~");
    }
    gfx_glide_mode = 0;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            uint32_t word;
            std::memcpy(&word, board.data() + y * stride + x * 4, 4);
            uint8_t c = s->pixels[y * w + x];
            ASSERT_EQ(word, c ? palette_words[c] : 0u) << x << "," << y;
        }
}
