#include <gtest/gtest.h>

#include <cstdlib>

#include "draw_fixture.h"
#include "library/graphics/edge.h"
#include "library/graphics/polygon.h"
#include "library/graphics/span.h"

namespace {
std::vector<clip_vertex> screen_polygon(std::initializer_list<std::pair<int32_t, int32_t>> points)
{
    std::vector<clip_vertex> v;
    for (auto [x, y] : points)
        v.push_back(screen_vertex(x, y));
    link_vertices(v);
    return v;
}

// A table whose entry p is p + 1: every pixel a span writes counts once.
struct counting_table {
    uint8_t table[256];
    counting_table()
    {
        for (int i = 0; i < 256; i++)
            table[i] = (uint8_t)(i + 1);
    }
};
} // namespace

TEST(EdgeScan, WorkedExampleOfAnXMajorRightEdge)
{
    // (0, 10) -> (10, 12): runs 0..2, 3..7, 8..10; a right edge keeps the
    // largest pixel of each run and the last row is the end vertex.
    auto tri = screen_polygon({{0, 10}, {10, 12}, {0, 12}});
    edge_scan_flat(&tri[0]);
    const span_edge_record &t = span_edge_table;
    EXPECT_EQ(t.first_row, 10);
    EXPECT_EQ(t.last_row, 12);
    EXPECT_EQ(t.right_x[10], 2);
    EXPECT_EQ(t.right_x[11], 7);
    EXPECT_EQ(t.right_x[12], 10);
    for (int row = 10; row <= 12; row++)
        EXPECT_EQ(t.left_x[row], 0);
    EXPECT_EQ(t.head, &tri[0]);

    auto small = screen_polygon({{0, 0}, {4, 2}, {0, 2}});
    edge_scan_flat(&small[0]);
    EXPECT_EQ(t.right_x[0], 0);
    EXPECT_EQ(t.right_x[1], 2);
    EXPECT_EQ(t.right_x[2], 4);
}

TEST(EdgeScan, LeftEdgesKeepTheSmallestPixelOfEachRun)
{
    // Upward x-major edges: (10, 12) -> (0, 10) runs from the right end
    // (code 7), (0, 12) -> (10, 10) from the left end (code 3).
    auto a = screen_polygon({{10, 12}, {0, 10}, {12, 10}});
    edge_scan_flat(&a[0]);
    const span_edge_record &t = span_edge_table;
    EXPECT_EQ(t.left_x[12], 8);
    EXPECT_EQ(t.left_x[11], 3);
    EXPECT_EQ(t.left_x[10], 0);
    auto b = screen_polygon({{0, 12}, {10, 10}, {12, 12}});
    edge_scan_flat(&b[0]);
    EXPECT_EQ(t.left_x[12], 0);
    EXPECT_EQ(t.left_x[11], 3);
    EXPECT_EQ(t.left_x[10], 8);
}

TEST(EdgeScan, DegenerateShapes)
{
    const span_edge_record &t = span_edge_table;
    auto one = screen_polygon({{7, 9}});
    edge_scan_flat(&one[0]);
    EXPECT_EQ(t.first_row, 9);
    EXPECT_EQ(t.last_row, 9);
    EXPECT_EQ(t.left_x[9], 7);
    EXPECT_EQ(t.right_x[9], 7);

    auto flat_row = screen_polygon({{3, 5}, {9, 5}, {1, 5}});
    edge_scan_flat(&flat_row[0]);
    EXPECT_EQ(t.first_row, 5);
    EXPECT_EQ(t.last_row, 5);
    EXPECT_EQ(t.left_x[5], 1);
    EXPECT_EQ(t.right_x[5], 9);

    // A vertical left edge writes its x into every row; a 45-degree right
    // edge moves one pixel a row.
    auto tri = screen_polygon({{5, 0}, {9, 4}, {5, 4}});
    edge_scan_flat(&tri[0]);
    for (int row = 0; row <= 4; row++) {
        EXPECT_EQ(t.left_x[row], 5);
        EXPECT_EQ(t.right_x[row], 5 + row);
    }
}

TEST(EdgeScan, AttributesStepAlongTheMajorAxis)
{
    std::vector<clip_vertex> v = {screen_vertex(0, 0), screen_vertex(0, 4), screen_vertex(0, 0)};
    v[1].shade = 400;
    v[1].u = 0x40000;
    v[1].v = -0x40000;
    link_vertices(v);
    edge_scan_tex_gouraud(&v[0]);
    const span_edge_record &t = span_edge_table;
    for (int row = 0; row <= 4; row++) {
        EXPECT_EQ(t.right_shade[row], 100 * row);
        EXPECT_EQ(t.right_u[row], 0x10000 * row);
        EXPECT_EQ(t.right_v[row], -0x10000 * row);
    }
    // x-major ending at a right edge: the last row takes the vertex exactly.
    std::vector<clip_vertex> w = {screen_vertex(0, 0), screen_vertex(10, 2), screen_vertex(0, 2)};
    w[1].shade = 1003;
    link_vertices(w);
    edge_scan_gouraud(&w[0]);
    EXPECT_EQ(t.right_shade[0], 200);  // pixel 2 of the edge, 100 a pixel
    EXPECT_EQ(t.right_shade[1], 700);
    EXPECT_EQ(t.right_shade[2], 1003);
}

TEST(EdgeScan, CounterClockwiseListsFileTheirSidesReversed)
{
    auto ccw = screen_polygon({{0, 0}, {0, 6}, {6, 6}});
    edge_scan_flat(&ccw[0]);
    const span_edge_record &t = span_edge_table;
    EXPECT_EQ(t.right_x[3], 0); // the downward edge is the left side
    EXPECT_EQ(t.left_x[3], 3);
}

TEST(PolygonFill, ClockwiseAndCounterClockwiseFillTheSamePixels)
{
    // With vertical and 45-degree edges both walks of an edge give the same
    // x on every row. (A horizontal edge widens a row only in its own
    // direction, so lists must run clockwise as the drawers require.)
    sentinel_screen s(20, 20);
    auto cw = screen_polygon({{5, 1}, {10, 6}, {5, 11}});
    poly_flat(&cw[0], 0x03030303);
    const pixel_set cw_pixels = s.pixels_not(0);
    s.fill(0);
    auto ccw = screen_polygon({{5, 1}, {5, 11}, {10, 6}});
    poly_flat(&ccw[0], 0x03030303);
    EXPECT_EQ(s.pixels_not(0), cw_pixels);
    EXPECT_EQ(cw_pixels.size(), 36u);
    EXPECT_TRUE(s.border_intact());

    // Other slopes are walked from the other end and filed on the other side:
    // a y-major edge may move a row end by one pixel, an x-major edge keeps
    // the inner instead of the outer end of each run (here runs of up to
    // three pixels), never more.
    s.fill(0);
    auto general = screen_polygon({{3, 1}, {17, 6}, {6, 14}});
    poly_flat(&general[0], 0x03030303);
    std::vector<std::pair<int32_t, int32_t>> spans_cw;
    for (int32_t y = 0; y < 20; y++) {
        int32_t lo = 99, hi = -1;
        for (int32_t x = 0; x < 20; x++)
            if (s.at(x, y)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        spans_cw.push_back({lo, hi});
    }
    s.fill(0);
    auto reversed = screen_polygon({{3, 1}, {6, 14}, {17, 6}});
    poly_flat(&reversed[0], 0x03030303);
    for (int32_t y = 0; y < 20; y++) {
        int32_t lo = 99, hi = -1;
        for (int32_t x = 0; x < 20; x++)
            if (s.at(x, y)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        EXPECT_EQ(lo == 99, spans_cw[y].first == 99) << y;
        if (lo != 99) {
            EXPECT_LE(std::abs(lo - spans_cw[y].first), 1) << y;
            EXPECT_LE(std::abs(hi - spans_cw[y].second), 2) << y;
        }
    }
}

TEST(PolygonFill, EveryPixelOfAFanIsWrittenOnce)
{
    // A convex hexagon, as the clips hand fans of triangles on: the hub row
    // and every vertex row are written by two edges but filled once.
    sentinel_screen s(40, 40);
    counting_table count;
    auto hexagon = screen_polygon({{10, 4}, {26, 4}, {34, 18}, {26, 33}, {10, 33}, {3, 18}});
    poly_translucent(&hexagon[0], count.table);
    int32_t covered = 0;
    for (int32_t y = 0; y < 40; y++)
        for (int32_t x = 0; x < 40; x++) {
            ASSERT_LE(s.at(x, y), 1) << x << "," << y;
            covered += s.at(x, y);
            const bool inside = y >= 4 && y <= 33 && x >= 3 && x <= 34;
            if (!inside) {
                EXPECT_EQ(s.at(x, y), 0) << x << "," << y;
            }
        }
    // Rows 4 and 33 are the full top and bottom edges; the middle row reaches
    // both side vertices.
    for (int32_t x = 10; x <= 26; x++) {
        EXPECT_EQ(s.at(x, 4), 1);
        EXPECT_EQ(s.at(x, 33), 1);
    }
    for (int32_t x = 3; x <= 34; x++)
        EXPECT_EQ(s.at(x, 18), 1);
    EXPECT_GT(covered, 700);
    EXPECT_TRUE(s.border_intact());
}
