/*
 * Tests the screen-space line rasterisers by drawing into a sentinel_screen and comparing the
 * exact set of changed pixels, while border_intact checks that nothing was written outside the
 * buffer. The routines read shared globals that each test sets just before drawing: line_pattern
 * for the styled variants, and palette_words, lfb_pixels and lfb_stride for the 32-bit framebuffer
 * path. Some patterned routines store the advanced pattern back into line_pattern and others leave
 * it unchanged, so the order of calls within a test matters. The last test writes through
 * display_surface_pixels and display_row_offsets, clipped by display_set_clip.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "draw_fixture.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/linerast.h"
#include "library/graphics/palette.h"

namespace {
// A line's two end points with the exact pixels it must light; a set, so the order listed is
// irrelevant.
struct line_case {
    int32_t x1, y1, x2, y2;
    pixel_set pixels;
};

// Hand-worked pixel sets: both ends drawn, the line walked from end 1, so a
// line and its reverse may differ.
const line_case line_cases[] = {
    {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
    {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
    {0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
    {1, 4, 0, 0, {{1, 4}, {1, 3}, {0, 2}, {0, 1}, {0, 0}}},
    {4, 0, 0, 2, {{4, 0}, {3, 1}, {2, 1}, {1, 2}, {0, 2}}},
    {2, 2, 2, 2, {{2, 2}}},
    {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
    {5, 0, 5, 3, {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
    {7, 5, 4, 5, {{7, 5}, {6, 5}, {5, 5}, {4, 5}}},
};
} // namespace

TEST(LineDraw, ExactPixelSetsAndNothingOutside)
{
    for (const line_case &c : line_cases) {
        sentinel_screen s(8, 6);
        // Only the low byte of the colour reaches the 8-bit screen, so 0x107 writes 7, as the loop
        // below checks.
        line_draw(0x107, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(s.pixels_not(0), c.pixels) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        for (auto [x, y] : c.pixels)
            EXPECT_EQ(s.at(x, y), 7);
        EXPECT_TRUE(s.border_intact());
    }
}

TEST(LineDraw, EveryOctantDrawsMajorPlusOnePixelsFromEndToEnd)
{
    // Each end is 9 steps along one axis and 4 along the other, with every sign combination, so
    // together they cover all eight octants from the centre (10, 10).
    const int32_t ends[][2] = {{9, 4}, {9, -4}, {-9, 4}, {-9, -4}, {4, 9}, {4, -9}, {-4, 9}, {-4, -9}};
    for (auto &e : ends) {
        sentinel_screen s(21, 21);
        line_draw(3, 10, 10, 10 + e[0], 10 + e[1]);
        pixel_set p = s.pixels_not(0);
        // A major length of 9 gives 9 + 1 = 10 pixels when both ends are drawn.
        EXPECT_EQ(p.size(), 10u);
        EXPECT_TRUE(p.count({10, 10}) && p.count({10 + e[0], 10 + e[1]}));
        // One pixel per step of the major axis.
        std::set<int32_t> major;
        // Ten distinct major-axis coordinates among ten pixels means no step of the major axis was
        // skipped or doubled.
        for (auto [x, y] : p)
            major.insert(std::abs(e[0]) > std::abs(e[1]) ? x : y);
        EXPECT_EQ(major.size(), 10u);
        EXPECT_TRUE(s.border_intact());
    }
}

TEST(LineDrawLfb, WritesThePaletteWordOfTheLowByteThroughTheStride)
{
    // An 11-by-6 buffer of 32-bit words, stride 11 * 4 bytes, prefilled with a marker so stray
    // writes show.
    std::vector<uint32_t> buffer(11 * 6, 0xDEADBEEF);
    lfb_pixels = reinterpret_cast<uint8_t *>(buffer.data());
    lfb_stride = 11 * 4;
    palette_words[0xFF] = 0x00123456;
    // The low byte 0xFF selects palette word 0x00123456, and the line is the same as
    // line_cases[1], whose pixel set is reused below.
    line_draw_lfb(0x1FF, 4, 1, 0, 0);
    for (int32_t y = 0; y < 6; y++)
        for (int32_t x = 0; x < 11; x++) {
            const bool on = line_cases[1].pixels.count({x, y}) != 0;
            EXPECT_EQ(buffer[(size_t)y * 11 + x], on ? 0x00123456u : 0xDEADBEEFu) << x << "," << y;
        }
}

TEST(LinePattern, AlternatingPatternDrawsEveryOtherPixelAndIsStoredBack)
{
    sentinel_screen s(8, 2);
    // The pattern is consumed one bit per pixel and the advanced word is stored back: five pixels
    // (an odd count) draw 0, 2, 4 and leave the alternating word one step out of phase,
    // 0x55555555.
    line_pattern = 0xAAAAAAAA;
    line_draw_pattern(9, 0, 0, 4, 0);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{0, 0}, {2, 0}, {4, 0}}));
    EXPECT_EQ(line_pattern, 0x55555555u);
    // The next line continues the sequence: it starts with a gap.
    line_draw_pattern(9, 0, 1, 3, 1);
    EXPECT_EQ(s.at(0, 1), 0);
    EXPECT_EQ(s.at(1, 1), 9);
    EXPECT_TRUE(s.border_intact());
}

TEST(LinePattern, DashPatternDrawsTwoAndSkipsTwo)
{
    sentinel_screen s(8, 1);
    // Bits 1100 repeating: pixels 0 and 1 drawn, 2 and 3 skipped, 4 and 5 drawn, 6 and 7 skipped.
    line_pattern = 0xCCCCCCCC;
    line_draw_pattern(9, 0, 0, 7, 0);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{0, 0}, {1, 0}, {4, 0}, {5, 0}}));
}

TEST(LinePattern, RemapLeavesThePatternSoLinesStartInPhase)
{
    // The screen starts at 5 everywhere, and the table maps each index i to i + 1, so a remapped
    // pixel reads 6.
    sentinel_screen s(8, 2, 5);
    uint8_t table[256];
    for (int i = 0; i < 256; i++)
        table[i] = (uint8_t)(i + 1);
    line_pattern = 0xAAAAAAAA;
    // Both rows start drawing at x = 0 because the remap variant does not store the pattern back,
    // as checked next.
    line_draw_pattern_remap(table, 0, 0, 4, 0);
    line_draw_pattern_remap(table, 0, 1, 4, 1);
    EXPECT_EQ(line_pattern, 0xAAAAAAAAu);
    for (int32_t y = 0; y < 2; y++)
        for (int32_t x = 0; x < 5; x++)
            EXPECT_EQ(s.at(x, y), x % 2 == 0 ? 6 : 5);
    // The plain remap line has no pattern, so both pixels of the column are remapped.
    line_draw_remap(table, 7, 0, 7, 1);
    EXPECT_EQ(s.at(7, 0), 6);
    EXPECT_EQ(s.at(7, 1), 6);
}

TEST(LineXor, DrawingTwiceRestoresThePixels)
{
    sentinel_screen s(9, 7, 0x35);
    s.at(3, 3) = 0x80;
    const std::vector<uint8_t> before = s.buffer;
    line_draw_xor(0, 0, 8, 6);
    // The xor value is 0xFF here, so 0x35 becomes 0xCA; a second pass over the same pixels undoes
    // it.
    EXPECT_EQ(s.at(0, 0), 0x35 ^ 0xFF);
    line_draw_xor(0, 0, 8, 6);
    EXPECT_EQ(s.buffer, before);

    line_pattern = 0x12345678;
    line_draw_pattern_xor(8, 0, 0, 6);
    EXPECT_NE(s.buffer, before);
    // The patterned xor line stores its advanced pattern, so redrawing the same pixels needs the
    // starting word set again.
    line_pattern = 0x12345678; // the caller restores the phase
    line_draw_pattern_xor(8, 0, 0, 6);
    EXPECT_EQ(s.buffer, before);
}

TEST(OneDirectionLines, ColumnsRowsAndDiagonals)
{
    sentinel_screen s(8, 8);
    // Colour 4 down column 2 from row 5 to row 1; both ends are included.
    vline_draw(4, 2, 5, 1);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}));
    s.fill(0);
    // Walked leftward: the pattern's first bit lands on x1.
    line_pattern = 0x80000000;
    // Only the top bit is set, so of the five pixels walked from x = 5 to x = 1 on row 0, only the
    // first is drawn.
    hline_draw_pattern(4, 5, 0, 1);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{5, 0}}));
    EXPECT_EQ(line_pattern, 0x80000000u);
    s.fill(0);
    line_pattern = 0xAAAAAAAA;
    // Column 7 walked from row 6 to row 3 with an alternating pattern: rows 6 and 4 drawn, 5 and 3
    // skipped.
    vline_draw_pattern(4, 7, 6, 3);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{7, 6}, {7, 4}}));
    s.fill(0);
    // The length comes from the x span 1..4; y2 = 0 lies above y1 = 3, so the diagonal climbs.
    diagline_draw(4, 1, 3, 4, 0);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{1, 3}, {2, 2}, {3, 1}, {4, 0}}));
    s.fill(0);
    // y2 only gives the direction.
    diagline_draw(4, 1, 3, 4, 100);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{1, 3}, {2, 4}, {3, 5}, {4, 6}}));
    s.fill(0);
    // From (4, 0) toward x = 0, going down since y2 = 7 > 0; the alternating word left by the
    // column above keeps every other one of the five pixels.
    diagline_draw_pattern(4, 4, 0, 0, 7);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{4, 0}, {2, 2}, {0, 4}}));
    EXPECT_TRUE(s.border_intact());
}

TEST(DisplayXorPixel, ClipWindowIsInclusive)
{
    // A 16-byte-per-row surface of 4 rows, filled with 0x10; display_row_offsets gives each row's
    // start.
    std::vector<uint8_t> surface(16 * 4, 0x10);
    display_surface_pixels = surface.data();
    for (int i = 0; i < 4; i++)
        display_row_offsets[i] = i * 16;
    // Clip from (2, 1) to (9, 2), both corners included: (9, 1) is inside, while x = 10 and row 3
    // are outside.
    display_set_clip(2, 1, 9, 2);
    display_xor_pixel(9, 1);
    display_xor_pixel(10, 1);
    display_xor_pixel(5, 3);
    EXPECT_EQ(surface[16 + 9], 0x10 ^ 0xB9);
    EXPECT_EQ(surface[16 + 10], 0x10);
    EXPECT_EQ(surface[3 * 16 + 5], 0x10);

    // The plot-routine lines clip every pixel; drawn twice they restore.
    const std::vector<uint8_t> before = surface;
    // The ends lie well outside the clip, so the routine must clip each pixel rather than the
    // segment.
    line_plot_xor2(-5, 0, 20, 3);
    EXPECT_NE(surface, before);
    line_plot_xor2(-5, 0, 20, 3);
    EXPECT_EQ(surface, before);
    line_pattern = 0xF0F0F0F0;
    // Sixteen pixels on row 1; the first four bits of 0xF0 are set, so pixels 0–3 draw and 4–7
    // skip, with 0 and 1 also falling outside the clip.
    line_plot_xor2_pattern(0, 1, 15, 1);
    EXPECT_EQ(line_pattern, 0xF0F0F0F0u); // 16 turns: half a word, same pattern
    EXPECT_EQ(surface[16 + 2], 0x10 ^ 0xB9); // pixel 2 of the line: bit set
    EXPECT_EQ(surface[16 + 5], 0x10);        // pixel 5: bit clear
}
