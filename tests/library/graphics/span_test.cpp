/*
 * Tests the span fillers, which walk the rows of span_edge_table from first_row to last_row and
 * fill each row between its left and right x on the selected screen. Each row also carries u, v
 * and a shade at both ends, which the textured and shaded routines step across the row. The
 * helpers write table rows directly, build a checker texture, and install a shade table that adds
 * the level to the colour. sentinel_screen from the fixture records written pixels and checks that
 * nothing outside the screen changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "draw_fixture.h"
#include "library/graphics/colour.h"
#include "library/graphics/edge.h"
#include "library/3dvisual/fxterr.h"
#include "library/graphics/span.h"

namespace {
// One row of the span edge table.
void table_row(int32_t y, int32_t left, int32_t right, int32_t lu = 0, int32_t lv = 0, int32_t ru = 0,
               int32_t rv = 0, int32_t ls = 0, int32_t rs = 0)
{
    // Every per-row field is written, so nothing from an earlier test leaks into this row; callers
    // pass u and v as 16.16 fixed point and shades with the level from bit 23 up.
    span_edge_record &t = span_edge_table;
    t.left_x[y] = left;
    t.right_x[y] = right;
    t.left_u[y] = lu;
    t.left_v[y] = lv;
    t.right_u[y] = ru;
    t.right_v[y] = rv;
    t.left_shade[y] = ls;
    t.right_shade[y] = rs;
}

void table_rows(int32_t first, int32_t last)
{
    // Both bounds are inclusive rows.
    span_edge_table.first_row = first;
    span_edge_table.last_row = last;
}

// A texture W wide and 32 high of 4 x 4 checker cells; the two cell colours
// change along the rows so that a wrong width shows.
std::vector<uint8_t> checker(int32_t width)
{
    std::vector<uint8_t> t((size_t)width * 32);
    // Odd cells take 1 + (y & 7) and even cells 10 + (x & 7): (5, 0) is in an odd cell and gives
    // 1, while (0, 0) gives 10, so reading the wrong row or width shows as a wrong value.
    for (int32_t y = 0; y < 32; y++)
        for (int32_t x = 0; x < width; x++)
            t[(size_t)y * width + x] = (uint8_t)((((x >> 2) + (y >> 2)) & 1) ? 1 + (y & 7) : 10 + (x & 7));
    return t;
}

// A shade table that is not the identity: colour c at level l draws c + l.
void offset_shade_table()
{
    // The uint8_t cast wraps the sum: colour 250 at level 10 gives 4.
    for (int c = 0; c < 256; c++)
        for (int l = 0; l < 256; l++)
            shade_table[c * 256 + l] = (uint8_t)(c + l);
}
} // namespace

TEST(SpanSolid, ColourWordsGiveSolidAndCheckerboard)
{
    sentinel_screen s(12, 6);
    table_rows(0, 3);
    table_row(0, 0, 11);
    table_row(1, 3, 9);
    table_row(2, 1, 2);
    table_row(3, 5, 5);
    // With all four bytes 5, every pixel from left to right inclusive takes 5 and all others stay
    // 0.
    span_solid(0x05050505);
    for (int32_t y = 0; y < 4; y++)
        for (int32_t x = 0; x < 12; x++) {
            const bool in = x >= span_edge_table.left_x[y] && x <= span_edge_table.right_x[y];
            EXPECT_EQ(s.at(x, y), in ? 5 : 0);
        }
    s.fill(0);
    // Pixel (x, y) takes byte 0 when x + y is even, from whatever row and
    // column a span starts.
    span_solid(0x07050705);
    EXPECT_EQ(s.at(0, 0), 5);
    EXPECT_EQ(s.at(1, 0), 7);
    for (int32_t y = 0; y < 4; y++)
        for (int32_t x = span_edge_table.left_x[y]; x <= span_edge_table.right_x[y]; x++)
            EXPECT_EQ(s.at(x, y), (x + y) % 2 ? 7 : 5) << x << "," << y;
    s.fill(0);
    // Starting at row 1 checks that the checker phase follows the absolute row, not the first row
    // drawn.
    table_rows(1, 2);
    span_solid(0x07050705);
    for (int32_t y = 1; y <= 2; y++)
        for (int32_t x = span_edge_table.left_x[y]; x <= span_edge_table.right_x[y]; x++)
            EXPECT_EQ(s.at(x, y), (x + y) % 2 ? 7 : 5) << x << "," << y;
    EXPECT_TRUE(s.border_intact());
}

TEST(SpanRows, ReversedEndsAreExchangedInTheTable)
{
    sentinel_screen s(10, 4);
    table_rows(2, 2);
    // Left 6 and right 2 are stored reversed; the routine draws 2..6 and writes the exchanged ends
    // back into the table.
    table_row(2, 6, 2);
    span_solid(0x01010101);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}));
    EXPECT_EQ(span_edge_table.left_x[2], 2);
    EXPECT_EQ(span_edge_table.right_x[2], 6);
}

TEST(SpanStipples, HalfColumnAndQuarterPatterns)
{
    sentinel_screen s(12, 6);
    table_rows(4, 4);
    table_row(4, 3, 3);
    // 4 + 3 is odd, so the half stipple leaves this lone pixel out, while (4, 4) below is drawn.
    span_stipple_half(0x02020202);
    EXPECT_TRUE(s.pixels_not(0).empty());
    table_row(4, 4, 4);
    span_stipple_half(0x02020202);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{4, 4}}));

    s.fill(0);
    table_rows(1, 1);
    table_row(1, 0, 9);
    // Row 1 is odd, so the quarter pattern draws only x % 4 == 2: pixels 2 and 6 of 0..9.
    span_stipple_quarter(0x02020202);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{2, 1}, {6, 1}}));

    s.fill(0);
    table_rows(0, 5);
    // Left ends of (y * 5) % 3 give 0, 2, 1, 0, 2, 1, so spans start at both parities.
    for (int32_t y = 0; y < 6; y++)
        table_row(y, (y * 5) % 3, 11);
    span_stipple_half(0x02020202);
    for (auto [x, y] : s.pixels_not(0))
        EXPECT_EQ((x + y) % 2, 0);
    s.fill(0);
    span_stipple_column(0x02020202);
    for (auto [x, y] : s.pixels_not(0))
        EXPECT_TRUE(x % 2 == 0 && y % 2 == 0);
    // Even rows 0, 2 and 4 start at 0, 1 and 2 and end at 11, giving 6 + 5 + 5 even columns.
    EXPECT_EQ(s.pixels_not(0).size(), 16u);
    s.fill(0);
    span_stipple_quarter(0x02020202);
    for (auto [x, y] : s.pixels_not(0))
        EXPECT_EQ(x % 4, y % 2 ? 2 : 0);
    EXPECT_TRUE(s.border_intact());
}

TEST(SpanTranslucent, RemapAndTheShiftedRows)
{
    sentinel_screen s(10, 8);
    for (int32_t y = 0; y < 8; y++)
        for (int32_t x = 0; x < 10; x++)
            s.at(x, y) = (uint8_t)(y * 16 + x);
    table_rows(0, 6);
    for (int32_t y = 0; y <= 6; y++)
        table_row(y, 2, 5);
    // 0xCC from bit 0: 0, 0, 1, (row skipped), 1, (skipped), 0.
    span_translucent_alt(0xCC);
    auto row = [&](int32_t y) {
        std::vector<int> r;
        for (int32_t x = 1; x <= 6; x++)
            r.push_back(s.at(x, y) - y * 16);
        return r;
    };
    // A bit of 0 copies each pixel from its right neighbour and a bit of 1 from its left, so row 0
    // pixel 2 becomes 3 and row 2 pixel 3 becomes 2; a row drawn with bit 1 leaves the next row
    // alone without using a bit, and columns 1 and 6 lie outside the span.
    EXPECT_EQ(row(0), (std::vector<int>{1, 3, 4, 5, 6, 6}));
    EXPECT_EQ(row(1), (std::vector<int>{1, 3, 4, 5, 6, 6}));
    EXPECT_EQ(row(2), (std::vector<int>{1, 2, 2, 3, 4, 6}));
    EXPECT_EQ(row(3), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(row(4), (std::vector<int>{1, 2, 2, 3, 4, 6}));
    EXPECT_EQ(row(5), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(row(6), (std::vector<int>{1, 3, 4, 5, 6, 6}));

    // A span ending at the screen's right edge reads nothing beyond the row.
    table_rows(7, 7);
    table_row(7, 6, 9);
    // Pixel 8 takes its right neighbour 9, while pixel 9 has none inside the row and keeps its own
    // value.
    span_translucent_alt(0x00);
    EXPECT_EQ(s.at(6, 7), 7 * 16 + 7);
    EXPECT_EQ(s.at(8, 7), 7 * 16 + 9);
    EXPECT_EQ(s.at(9, 7), 7 * 16 + 9);
    EXPECT_TRUE(s.border_intact());

    uint8_t invert[256];
    for (int i = 0; i < 256; i++)
        invert[i] = (uint8_t)~i;
    table_rows(3, 3);
    table_row(3, 0, 1);
    // Row 3 was skipped by the first pass, so x 0 still holds 3 * 16 before the remap.
    span_translucent(invert);
    EXPECT_EQ(s.at(0, 3), (uint8_t)~(3 * 16));
    EXPECT_EQ(s.at(2, 3), 3 * 16 + 2);
}

TEST(SpanTex, EveryFamilyAndWidthAgainstAPlainReference)
{
    offset_shade_table();
    // Level 7 in bits 23 up, so with the offset shade table this family draws texel + 7.
    const int32_t shade = 7 << 23;
    for (int32_t size_class = 0; size_class < 6; size_class++) {
        // Widths run from 16 to 512; the height is always 32.
        const int32_t w = 16 << size_class;
        const std::vector<uint8_t> texels = checker(w);
        soft_texture tex{size_class, 0, texels.data()};
        // Rows in every direction across the texture, one of a single pixel.
        struct row_case {
            double u0, v0, u1, v1; // texels
            int32_t left, right;
        };
        const row_case rows[] = {{0.25, 0.5, w - 0.75, 31.5, 0, 63},
                                 {w - 1.1, 2.3, 0.6, 30.2, 3, 40},
                                 {5.5, 31.2, 9.75, 0.1, 10, 20},
                                 {3.7, 4.2, 3.7, 4.2, 7, 7}};
        for (int family = 0; family < 5; family++) {
            // Checker texels are 1..8 and 10..17, so a background of 200 cannot pass for a drawn
            // pixel, and no texel is treated as transparent or glass.
            sentinel_screen s(64, 4, 200);
            table_rows(0, 3);
            for (int32_t y = 0; y < 4; y++) {
                const row_case &r = rows[y];
                // Texel coordinates go in as 16.16; the shade runs from level 10 at the left end
                // to 90 at the right.
                table_row(y, r.left, r.right, (int32_t)(r.u0 * 65536), (int32_t)(r.v0 * 65536),
                          (int32_t)(r.u1 * 65536), (int32_t)(r.v1 * 65536), 10 << 23, 90 << 23);
            }
            switch (family) {
            case 0: span_tex(&tex); break;
            case 1: span_tex_shade(shade, &tex); break;
            case 2: span_tex_gouraud(&tex); break;
            case 3: span_tex_trans(&tex); break;
            default: span_tex_glass(&tex, nullptr, nullptr); break;
            }
            for (int32_t y = 0; y < 4; y++) {
                const row_case &r = rows[y];
                const int32_t span = r.right - r.left;
                for (int32_t i = 0; i <= span; i++) {
                    // A one-pixel span has no length, so t is 0 and the pixel takes the left-end
                    // values.
                    const double t = span ? (double)i / span : 0.0;
                    const double u = r.u0 + (r.u1 - r.u0) * t, v = r.v0 + (r.v1 - r.v0) * t;
                    // Stepping rounds each step down by under 1/65536 texel;
                    // skip points that close to a texel boundary.
                    if (std::fabs(u - std::round(u)) < 0.002 || std::fabs(v - std::round(v)) < 0.002)
                        continue;
                    const uint8_t texel = texels[(size_t)std::floor(v) * w + (size_t)std::floor(u)];
                    int expect = texel;
                    if (family == 1)
                        expect = texel + 7;
                    if (family == 2) {
                        // The level runs 10 + 80t: halfway along a row it is 50, and the drawn
                        // colour is texel + 50.
                        const double level = 10 + 80 * t;
                        if (std::fabs(level - std::round(level)) < 0.01)
                            continue;
                        expect = (texel + (int)std::floor(level)) & 255;
                    }
                    ASSERT_EQ(s.at(r.left + i, y), expect)
                        << "class " << size_class << " family " << family << " row " << y << " pixel " << i;
                }
            }
            EXPECT_TRUE(s.border_intact());
        }
    }
}

TEST(SpanTex, TransparentTexelsAndGlass)
{
    sentinel_screen s(8, 1, 40);
    const std::vector<uint8_t> zeros(16 * 16, 0);
    soft_texture blank{0, 0, zeros.data()};
    table_rows(0, 0);
    // u and v run from 0 to 15, so the span crosses the whole all-zero texture.
    table_row(0, 0, 7, 0, 0, 15 << 16, 15 << 16);
    span_tex_trans(&blank);
    span_tex_trans_shade(3 << 23, &blank);
    span_tex_trans_gouraud(&blank);
    EXPECT_TRUE(s.pixels_not(40).empty());

    std::vector<uint8_t> glass(16 * 16, 0);
    glass[0] = 255;
    glass[1] = 253;
    glass[2] = 252;
    glass[3] = 254;
    soft_texture g{0, 0, glass.data()};
    uint8_t a[256], b[256];
    for (int i = 0; i < 256; i++) {
        a[i] = (uint8_t)(i + 1);
        b[i] = (uint8_t)(i + 2);
    }
    table_row(0, 0, 3, 0, 0, 3 << 16, 0);
    // The tables are indexed by the pixel already on screen: a[40] is 41 and b[40] is 42.
    span_tex_glass(&g, a, b);
    EXPECT_EQ(s.at(0, 0), 40);  // 255 leaves the pixel
    EXPECT_EQ(s.at(1, 0), 42);  // 253 through table B
    EXPECT_EQ(s.at(2, 0), 252); // drawn as it is
    EXPECT_EQ(s.at(3, 0), 41);  // 254 through table A
}

TEST(SpanTex, DarknessClassesReadTheirOwnTables)
{
    sentinel_screen s(4, 1);
    std::vector<uint8_t> tex(64 * 2, 3);
    for (int k = 0; k < 4; k++)
        std::memset(terrain_dark_tables[k], 100 + k, sizeof terrain_dark_tables[k]);
    table_rows(0, 0);
    table_row(0, 0, 3, 0, 0, 63 << 16, 1 << 16, 0, 0);
    soft_texture t{7, 0, tex.data()};
    // Every texel is 3, so the drawn value shows only which darkness table was read.
    span_tex_gouraud(&t);
    EXPECT_EQ(s.at(0, 0), 101); // class 7: the second table
    span_tex_gouraud_dark4(&t);
    EXPECT_EQ(s.at(3, 0), 103);
    // A size class beyond the family draws nothing.
    s.fill(0);
    // Class 11 falls outside what the routines handle, so neither call may touch the screen.
    soft_texture odd{11, 0, tex.data()};
    span_tex(&odd);
    span_tex_gouraud(&odd);
    EXPECT_TRUE(s.pixels_not(0).empty());
}

TEST(SpanGouraud, ShadeStepsAlongTheRowThroughTheColourWord)
{
    sentinel_screen s(6, 2);
    offset_shade_table();
    table_rows(0, 1);
    table_row(0, 0, 4, 0, 0, 0, 0, 0, 40 << 23);
    table_row(1, 2, 2, 0, 0, 0, 0, 5 << 23, 99 << 23);
    // As with span_solid, the colour byte follows (x + y) parity; the shade climbs 0 to 40 over
    // four steps, 10 per pixel, so pixel 1 gets 0x20 + 10.
    span_gouraud(0x20102010);
    EXPECT_EQ(s.at(0, 0), 0x10 + 0);
    EXPECT_EQ(s.at(1, 0), 0x20 + 10);
    EXPECT_EQ(s.at(4, 0), 0x10 + 40);
    EXPECT_EQ(s.at(2, 1), 0x20 + 5); // a single pixel takes the left shade
}
