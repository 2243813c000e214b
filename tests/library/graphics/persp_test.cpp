#include <gtest/gtest.h>

#include <cmath>

#include "draw_fixture.h"
#include "library/graphics/colour.h"
#include "library/graphics/persp.h"
#include "library/graphics/polygon.h"

namespace {
// Texel (x, y) of a 64-wide texture is its column, so with the identity
// shade table and shade 0 a pixel shows the texel column it sampled.
struct column_texture {
    std::vector<uint8_t> texels = std::vector<uint8_t>(64 * 64);
    soft_texture record{2, 0, nullptr};
    column_texture()
    {
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                texels[(size_t)y * 64 + x] = (uint8_t)x;
        record.texels = texels.data();
        shade_table_identity();
    }
};

void persp_row(int32_t y, int32_t left, int32_t right, double lu, double ru, double left_depth, double right_depth)
{
    span_edge_table.first_row = span_edge_table.last_row = y;
    span_edge_table.left_x[y] = left;
    span_edge_table.right_x[y] = right;
    persp_edge_record &p = persp_edge_tables;
    p.left_u[y] = lu * 65536;
    p.right_u[y] = ru * 65536;
    p.left_v[y] = p.right_v[y] = 0;
    p.left_shade[y] = p.right_shade[y] = 0;
    p.left_iz[y] = 1.0 / left_depth;
    p.right_iz[y] = 1.0 / right_depth;
}
} // namespace

TEST(PerspSpan, SixteenPixelsAreAffine)
{
    sentinel_screen s(20, 1);
    column_texture tex;
    persp_row(0, 0, 15, 0, 30, 100, 400);
    persp_span_fill(&tex.record);
    for (int32_t i = 0; i < 16; i++)
        EXPECT_EQ(s.at(i, 0), (i * 122880) >> 16) << i; // 30 texels / 16 a pixel
    EXPECT_TRUE(s.border_intact());
}

TEST(PerspSpan, SeventeenPixelsAreOneBlockAndOneLastPixel)
{
    sentinel_screen s(20, 1);
    column_texture tex;
    persp_row(0, 0, 16, 0, 32, 100, 100);
    persp_span_fill(&tex.record);
    // Equal depths: the block ends at 16/17 of the way, linearly.
    const int32_t end = (int32_t)std::nearbyint(32.0 * 65536 * 16 / 17);
    const int32_t step = end >> 4;
    for (int32_t i = 0; i < 16; i++)
        EXPECT_EQ(s.at(i, 0), (i * step) >> 16) << i;
    EXPECT_EQ(s.at(16, 0), end >> 16);
}

TEST(PerspSpan, BlockEndsAreThePerspectiveCorrectTexels)
{
    sentinel_screen s(64, 1);
    column_texture tex;
    const double izl = 1.0 / 100, izr = 1.0 / 400, ru = 63.5;
    persp_row(0, 0, 63, 0, ru, 100, 400);
    persp_span_fill(&tex.record);
    for (int j = 0; j < 4; j++) {
        const double t = j / 4.0;
        const double u = t * ru * izr / (t * izr + (1 - t) * izl);
        EXPECT_EQ(s.at(16 * j, 0), (int)std::floor(u)) << j;
    }
    // Far from affine: a quarter of the way along shows texel 4, not 15.
    EXPECT_EQ(s.at(16, 0), 4);
    // Within a block the texels never step back.
    for (int32_t x = 1; x < 64; x++)
        EXPECT_GE(s.at(x, 0), s.at(x - 1, 0)) << x;
}

TEST(PerspSpan, ASinglePixelTruncatesItsValues)
{
    sentinel_screen s(4, 1);
    column_texture tex;
    tex.texels[0] = 7;
    tex.texels[1] = 9;
    shade_table[7 * 256 + 0] = 50;
    shade_table[7 * 256 + 1] = 51;
    persp_row(0, 2, 2, 65535.6 / 65536, 0, 10, 10);
    persp_edge_tables.left_shade[0] = (1 << 23) - 0.4;
    persp_span_fill(&tex.record);
    EXPECT_EQ(s.at(2, 0), 50);
}

TEST(PerspScan, VertexRowsAndAHorizontalTopEdge)
{
    std::vector<clip_vertex> quad = {screen_vertex(0, 0), screen_vertex(10, 0), screen_vertex(10, 10),
                                     screen_vertex(0, 10)};
    const int32_t depths[] = {100, 200, 400, 100};
    for (int i = 0; i < 4; i++) {
        quad[i].depth = depths[i];
        quad[i].u = (i * 16) << 16;
        quad[i].v = (i * 4) << 16;
        quad[i].shade = i << 24;
    }
    link_vertices(quad);
    persp_edge_scan(&quad[0]);
    const span_edge_record &t = span_edge_table;
    const persp_edge_record &p = persp_edge_tables;
    EXPECT_EQ(t.first_row, 0);
    EXPECT_EQ(t.last_row, 10);
    // The top row reaches both top vertices; its attributes come from the
    // two sloped edges that reach it.
    EXPECT_EQ(t.left_x[0], 0);
    EXPECT_EQ(t.right_x[0], 10);
    EXPECT_DOUBLE_EQ(p.right_u[0], 16 << 16);
    EXPECT_DOUBLE_EQ(p.right_iz[0], 1.0 / 200);
    EXPECT_NEAR(p.left_u[0], 0, 1e-6);
    EXPECT_NEAR(p.left_iz[0], 1.0 / 100, 1e-12);
    // Half way down the right edge (depth 200 to 400), u is perspective
    // correct: not the affine 24 texels.
    const double iz = (1.0 / 200 + 1.0 / 400) / 2;
    EXPECT_NEAR(p.right_iz[5], iz, 1e-12);
    EXPECT_NEAR(p.right_u[5] / 65536, (16.0 / 200 + 32.0 / 400) / 2 / iz, 1e-6);
}

TEST(PerspPolygon, DrawsInsideItsOutline)
{
    sentinel_screen s(40, 30, 255);
    column_texture tex;
    std::vector<clip_vertex> quad = {screen_vertex(2, 1), screen_vertex(37, 3), screen_vertex(30, 28),
                                     screen_vertex(5, 25)};
    const int32_t depths[] = {300, 600, 1200, 150};
    for (int i = 0; i < 4; i++) {
        quad[i].depth = depths[i];
        quad[i].u = (i & 1 ? 60 : 1) << 16;
        quad[i].v = (i & 2 ? 60 : 1) << 16;
    }
    poly_tex_perspective(link_vertices(quad), &tex.record);
    const pixel_set drawn = s.pixels_not(255);
    EXPECT_GT(drawn.size(), 600u);
    for (auto [x, y] : drawn)
        EXPECT_LT(s.at(x, y), 64);
    EXPECT_TRUE(s.border_intact());
}
