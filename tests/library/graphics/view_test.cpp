/*
 * Tests the 2D view: the angle reduced to tabled sine steps, the world window and screen viewport
 * with the scales between them, mapping between world and screen points, whole-polygon clip tests,
 * a point-in-polygon test, and saving the view either as a record or as 21 words. view2d_set also
 * makes the viewport the clip window, and every restore puts that clip back. draw_test_tables and
 * standard_view come from the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "draw_fixture.h"
#include "library/graphics/view.h"

TEST(View2d, AngleTakesTheNearestOfTheSineSteps)
{
    draw_test_tables();
    view2d_set_angle(0);
    EXPECT_EQ(view2d_state.sine, 0);
    EXPECT_EQ(view2d_state.cosine, 0x7fffffff);
    view2d_set_angle(0x40000000);
    EXPECT_EQ(view2d_state.sine, 0x7fffffff);
    EXPECT_EQ(view2d_state.angle, 0x40000000u);
    view2d_set_angle(0x80000000);
    EXPECT_EQ(view2d_state.sine, 0);
    EXPECT_EQ(view2d_state.cosine, -0x7fffffff);
    // Bit 18 rounds up to the next step.
    view2d_set_angle(1u << 18);
    int32_t step1 = view2d_state.sine;
    view2d_set_angle(1u << 19);
    EXPECT_EQ(view2d_state.sine, step1);
    EXPECT_GT(step1, 0);
    view2d_set_angle((1u << 18) - 1);
    EXPECT_EQ(view2d_state.sine, 0);
}

TEST(View2d, WindowViewportAndScales)
{
    sentinel_screen s(120, 120);
    view2d_set(10, 20, 101, 51, -1000, 0, 1000, 500);
    const view2d_record &v = view2d_state;
    // The last viewport pixel is origin + size - 1: 10 + 101 - 1 and 20 + 51 - 1.
    EXPECT_EQ(v.viewport_x2, 110);
    EXPECT_EQ(v.viewport_y2, 70);
    EXPECT_EQ(v.mid_x, 0);
    EXPECT_EQ(v.mid_y, 250);
    EXPECT_EQ(v.half_width, 1000);
    EXPECT_EQ(v.half_height, 250);
    // The scale is pixel span over world span as a 31-bit fraction: 100 pixels over 2000 units.
    EXPECT_EQ(v.scale_x, (int32_t)((100LL << 31) / 2000));
    // Negative because world y grows upwards while screen rows grow downwards.
    EXPECT_EQ(v.scale_y, -(int32_t)((50LL << 31) / 500));
    // The clip window becomes the viewport.
    EXPECT_EQ(clip_window.x1, 10);
    EXPECT_EQ(clip_window.y2, 70);
    // An empty window has no scale instead of a division by zero.
    view2d_set_window(5, 5, 5, 5);
    EXPECT_EQ(v.scale_x, 0);
    EXPECT_EQ(v.scale_y, 0);
}

TEST(View2d, WorldToScreenPutsTheWindowOnTheViewport)
{
    standard_view();
    int32_t sx, sy;
    view2d_world_to_screen(-1000, -1000, &sx, &sy);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sy, 100); // world y grows upwards
    view2d_world_to_screen(1000, 1000, &sx, &sy);
    EXPECT_EQ(sx, 100);
    EXPECT_EQ(sy, 0);
    view2d_world_to_screen(0, 0, &sx, &sy);
    EXPECT_EQ(sx, 50);
    EXPECT_EQ(sy, 50);
    // A centre (cx, cy) shows the world point (-cx, -cy) in the middle.
    view2d_set_centre(400, -200);
    view2d_world_to_screen(-400, 200, &sx, &sy);
    EXPECT_EQ(sx, 50);
    EXPECT_EQ(sy, 50);
}

TEST(View2d, ScreenToWorldInvertsTheMapping)
{
    draw_test_tables();
    view2d_set(0, 0, 641, 481, -64000, -48000, 64000, 48000);
    view2d_set_centre(1234, -5678);
    view2d_set_angle(0x15555555); // 30 degrees
    const int32_t points[][2] = {{0, 0}, {-20000, 30000}, {45000, -1000}, {-60000, -40000}};
    for (auto &p : points) {
        int32_t sx, sy, wx, wy;
        view2d_world_to_screen(p[0], p[1], &sx, &sy);
        view2d_screen_to_world(sx, sy, &wx, &wy);
        // One pixel is 200 world units.
        EXPECT_LE(std::abs(wx - p[0]), 200) << p[0];
        EXPECT_LE(std::abs(wy - p[1]), 200) << p[1];
        int32_t ax, ay;
        view2d_point_to_screen(sx, sy, &ax, &ay);
        // Both routines return the same world point for a screen position.
        EXPECT_EQ(ax, wx);
        EXPECT_EQ(ay, wy);
    }
}

TEST(View2d, ClipTestAnswersOutsidePartlyOrInside)
{
    standard_view();
    const int32_t left_x[] = {-2000, -1500, -1001}, ys[] = {0, 500, -500};
    // -1001 lies just outside the window edge at -1000, which itself counts as inside.
    EXPECT_EQ(view2d_clip_test(left_x, ys, 3), 0);
    const int32_t straddle_x[] = {-2000, 0, -1001};
    EXPECT_EQ(view2d_clip_test(straddle_x, ys, 3), 1);
    const int32_t inside_x[] = {-1000, 1000, 0};
    EXPECT_EQ(view2d_clip_test(inside_x, ys, 3), 2);
}

TEST(View2d, PointInConvexPolygon)
{
    std::vector<clip_vertex> square(4);
    const int32_t corners[4][2] = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    for (int i = 0; i < 4; i++) {
        square[i].x = corners[i][0];
        square[i].depth = corners[i][1];
    }
    clip_vertex *first = link_vertices(square);
    // The square's coordinates are x and depth; points on an edge or a corner count as inside.
    EXPECT_EQ(poly_contains_point(first, 5, 5), 1);
    EXPECT_EQ(poly_contains_point(first, 0, 7), 1); // on an edge
    EXPECT_EQ(poly_contains_point(first, 10, 10), 1);
    EXPECT_EQ(poly_contains_point(first, 11, 5), 0);
    EXPECT_EQ(poly_contains_point(first, 5, -1), 0);
}

TEST(View2d, SaveRestoreAndTheThreadSwitchState)
{
    draw_test_tables();
    sentinel_screen a(50, 40);
    view2d_set(5, 5, 20, 20, 0, 0, 100, 100);
    view2d_set_angle(0x12345678);
    view2d_record saved;
    view2d_save(&saved);
    int32_t words[21];
    view2d_thread_save(words);
    // Word 0 carries the viewport x1 and word 18 the angle.
    EXPECT_EQ(words[18], 0x12345678);
    EXPECT_EQ(words[0], 5);

    sentinel_screen b(30, 30);
    view2d_set(0, 0, 30, 30, -5, -5, 5, 5);
    view2d_restore(&saved);
    EXPECT_EQ(std::memcmp(&view2d_state, &saved, sizeof saved), 0);
    // Restoring puts the viewport back as the clip window: 5 + 20 - 1 gives 24.
    EXPECT_EQ(clip_window.x2, 24); // the restored viewport

    // The scheduler's hooks carry the same 21 words.
    view2d_set(0, 0, 30, 30, -5, -5, 5, 5);
    view2d_thread_restore(words);
    EXPECT_EQ(std::memcmp(&view2d_state, &saved, sizeof saved), 0);
    EXPECT_EQ(clip_window.x1, 5);
}

TEST(View2d, ClearFillsTheViewport)
{
    sentinel_screen s(20, 10);
    // A viewport of size 4 by 2 at (2, 3) covers x 2..5 and y 3..4, which the clear fills and
    // nothing else.
    view2d_set(2, 3, 4, 2, 0, 0, 10, 10);
    view2d_clear(0x09090909);
    pixel_set expect;
    for (int32_t y = 3; y <= 4; y++)
        for (int32_t x = 2; x <= 5; x++)
            expect.insert({x, y});
    EXPECT_EQ(s.pixels_not(0), expect);
}
