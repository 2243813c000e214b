#include <gtest/gtest.h>

#include <cstdint>

#include "draw_fixture.h"
#include "library/graphics/line.h"
#include "library/graphics/linerast.h"
#include "library/graphics/palette.h"
#include "library/graphics/view.h"

namespace {
pixel_set row_pixels(int32_t y, int32_t x1, int32_t x2)
{
    pixel_set p;
    for (int32_t x = x1; x <= x2; x++)
        p.insert({x, y});
    return p;
}

// A small deterministic generator for the sweep below.
uint32_t sweep_seed = 12345;
int32_t sweep_value(int32_t range)
{
    sweep_seed = sweep_seed * 1103515245u + 12345u;
    return (int32_t)((sweep_seed >> 8) % (uint32_t)(2 * range + 1)) - range;
}
} // namespace

TEST(DrawLine, AxisAlignedMappingAndEdges)
{
    sentinel_screen s(101, 101);
    standard_view();
    // A zero-length line draws one pixel; world y1 is the bottom row.
    draw_line(-1000, -1000, -1000, -1000, 0x105);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{0, 100}}));
    EXPECT_EQ(s.at(0, 100), 5);
    s.fill(0);
    // A line along the top edge is drawn, not clipped away.
    draw_line(-1000, 1000, 1000, 1000, 5);
    EXPECT_EQ(s.pixels_not(0), row_pixels(0, 0, 100));
    s.fill(0);
    // A line far beyond both sides is cut to the viewport.
    draw_line(-5000, 0, 5000, 0, 5);
    EXPECT_EQ(s.pixels_not(0), row_pixels(50, 0, 100));
    EXPECT_TRUE(s.border_intact());
}

TEST(DrawLine, LinesOutsideOrMissingACornerDrawNothing)
{
    sentinel_screen s(101, 101);
    standard_view();
    draw_line(-3000, 1200, 3000, 5000, 5);   // both ends above the window
    draw_line(900, 1500, 1500, 900, 5);      // passes outside the top-right corner
    draw_line(-2000, -900, -900, -2000, 5);  // passes outside the bottom-left corner
    EXPECT_TRUE(s.pixels_not(0).empty());
    // A line through the top-left corner itself keeps just that point.
    draw_line(-2000, 0, 0, 2000, 5);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{0, 0}}));
}

TEST(DrawLine, NothingEverLandsOutsideTheViewport)
{
    draw_test_tables();
    sentinel_screen s(80, 70);
    view2d_set(10, 8, 51, 41, -3000, -2000, 3000, 2000);
    view2d_set_centre(250, -100);
    for (uint32_t angle : {0u, 0x15555555u, 0x9abcdef0u}) {
        view2d_set_angle(angle);
        for (int i = 0; i < 300; i++)
            draw_line(sweep_value(9000), sweep_value(9000), sweep_value(9000), sweep_value(9000), 7);
    }
    pixel_set drawn = s.pixels_not(0);
    EXPECT_GT(drawn.size(), 500u);
    for (auto [x, y] : drawn) {
        EXPECT_TRUE(x >= 10 && x <= 60 && y >= 8 && y <= 48) << x << "," << y;
    }
    EXPECT_TRUE(s.border_intact());
}

TEST(DrawLine, BoardTargetLocksAroundEachLine)
{
    standard_view();
    {
        open_board board(0x000000);
        palette_words[0x21] = 0x00AABBCC;
        draw_line(-1000, 0, 1000, 0, 0x321);
        EXPECT_EQ(lfb_stride, BOARD_STRIDE_PIXELS * 4);
        for (int32_t x = 0; x < 110; x++)
            EXPECT_EQ(open_board::pixel(x, 50), x <= 100 ? 0x00AABBCCu : 0u) << x;
        EXPECT_EQ(open_board::pixel(50, 49), 0u);
        // The lock is given back after every line: a read of the front
        // buffer is possible right away.
        GrLfbInfo_t info;
        EXPECT_TRUE(grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, GR_LFBWRITEMODE_ANY, GR_ORIGIN_ANY, FXFALSE,
                              &info));
        grLfbUnlock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER);
    }
    // A lock that fails (no board) hands out no buffer: nothing is drawn.
    lfb_pixels = nullptr;
    gfx_glide_mode = 1;
    draw_line(-1000, 0, 1000, 0, 0x21);
    gfx_glide_mode = 0;
    EXPECT_EQ(lfb_pixels, nullptr);
}

TEST(DrawLine, StyledEntriesClipFirst)
{
    sentinel_screen s(101, 101, 0x40);
    standard_view();
    line_pattern = 0xCCCCCCCC;
    draw_line_pattern(-5000, 0, 5000, 0, 9);
    EXPECT_EQ(s.at(0, 50), 9);
    EXPECT_EQ(s.at(2, 50), 0x40);
    draw_line_xor(-1000, 1000, 1000, 1000);
    EXPECT_EQ(s.at(77, 0), 0x40 ^ 0xFF);
    uint8_t table[256];
    for (int i = 0; i < 256; i++)
        table[i] = (uint8_t)(255 - i);
    draw_line_remap(1000, -3000, 1000, 3000, table);
    EXPECT_EQ(s.at(100, 30), 255 - 0x40);
    EXPECT_TRUE(s.border_intact());
}

TEST(ViewClipLine, WindowCoordinatesWithCallerOutcodes)
{
    standard_view();
    int32_t x1 = -2000, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(view2d_clip_line(&x1, &y1, view2d_outcode(-2000, 0), &x2, &y2, 0), 1);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 50);
    EXPECT_EQ(x2, 50);
    // An end that cannot reach the window abandons.
    x1 = 900, y1 = 1500, x2 = 1500, y2 = 900;
    EXPECT_EQ(view2d_clip_line(&x1, &y1, OUT_TOP, &x2, &y2, OUT_RIGHT), 0);
}

TEST(Polyline, SegmentsBetweenSuccessiveVertices)
{
    sentinel_screen s(101, 101);
    standard_view();
    std::vector<clip_vertex> one(1);
    draw_polyline(link_vertices(one), 3);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{}));
    std::vector<clip_vertex> path(3);
    path[0].x = -1000, path[0].depth = 0;
    path[1].x = 0, path[1].depth = 0;
    path[2].x = 0, path[2].depth = -5000; // clipped at the bottom
    draw_polyline(link_vertices(path), 3);
    pixel_set expect = row_pixels(50, 0, 50);
    for (int32_t y = 50; y <= 100; y++)
        expect.insert({50, y});
    EXPECT_EQ(s.pixels_not(0), expect);

    s.fill(0);
    std::vector<clip_vertex> screen_path = {screen_vertex(1, 1), screen_vertex(4, 1), screen_vertex(4, 3)};
    draw_polyline_screen(link_vertices(screen_path), 2);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}}));
}

TEST(WorldPlot, PointsInsideTheViewportInclusive)
{
    sentinel_screen s(110, 110);
    standard_view();
    view2d_draw_point(1000, 1000, 4);  // maps to (100, 0): on the viewport edge
    view2d_draw_point(1020, 0, 4);     // maps to column 101: outside
    view2d_draw_point(0, -1020, 4);    // row 101: outside
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{100, 0}}));
}

TEST(WorldPlot, CircleRadiusUsesTheXScaleOnly)
{
    draw_test_tables();
    sentinel_screen s(101, 101);
    view2d_set(0, 0, 101, 101, -1000, -4000, 1000, 4000); // y squeezed four times
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
    view2d_draw_circle(0, 0, 200, 6); // 10 pixels
    pixel_set p = s.pixels_not(0);
    EXPECT_TRUE(p.count({60, 50}) && p.count({40, 50}) && p.count({50, 40}) && p.count({50, 60}));
    EXPECT_FALSE(p.count({61, 50}));
}
