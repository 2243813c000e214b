/*
 * Tests the 2D polygon clipper and its drawers. Each test links world points, with depth holding
 * the world y, into a clip_vertex list. It then clips or draws that list under standard_view or a
 * view set with view2d_set. The clipped list comes from clip_vertex_pool and is checked in two
 * ways: its window coordinates (x, depth) and the screen points (sx, sy) the clip fills. Drawn
 * results are read back from a sentinel_screen. Several tests snapshot other clip states byte for
 * byte, so they can show that a clip which jumps to its abandon point or drops a polygon changes
 * nothing else.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "draw_fixture.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/view.h"

namespace {
// link_vertices chains the elements through next in vector order, so the links point into this
// vector's own storage. A copy of the vector still links into the original's elements.
std::vector<clip_vertex> world_polygon(std::initializer_list<std::pair<int32_t, int32_t>> points)
{
    std::vector<clip_vertex> v;
    for (auto [x, y] : points) {
        clip_vertex c{};
        c.x = x;
        c.depth = y;
        v.push_back(c);
    }
    link_vertices(v);
    return v;
}

// Walks next until null and collects the screen points that the clip filled in.
std::vector<std::pair<int32_t, int32_t>> screen_points(const clip_vertex *first)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const clip_vertex *v = first; v != nullptr; v = v->next)
        out.push_back({v->sx, v->sy});
    return out;
}

// The cut coordinates as clipped against the window edges at plus or minus 1000, before they
// become screen points.
std::vector<std::pair<int32_t, int32_t>> window_points(const clip_vertex *first)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const clip_vertex *v = first; v != nullptr; v = v->next)
        out.push_back({v->x, v->depth});
    return out;
}

// Raw bytes of a whole object, so a test can compare entire states, including members it never
// names.
template <class T> std::vector<uint8_t> bytes_of(const T &value)
{
    const uint8_t *p = reinterpret_cast<const uint8_t *>(&value);
    return std::vector<uint8_t>(p, p + sizeof value);
}

// A routine several calls deep under a clip that takes the abandon point.
int32_t deep_depth;
// Counts every call, including the one that jumps, so with levels 5 the calls run 5 down to 0 and
// deep_depth ends at 6. The jump never returns here. noinline keeps each level as its own nested
// call.
[[gnu::noinline]] void deep_abandon(clip_state *state, int levels)
{
    deep_depth++;
    if (levels < 0)
        return;
    // Jumping with 1 makes the test's save_point return 1 a second time, at the point where the
    // clip set it.
    if (levels == 0)
        save_point_jump(&state->abandon, 1);
    deep_abandon(state, levels - 1);
}
} // namespace

TEST(Poly2dClip, APolygonInsideComesBackInOrderAtItsScreenPoints)
{
    standard_view();
    auto tri = world_polygon({{-500, 200}, {300, 800}, {600, -400}});
    tri[1].shade = 77;
    clip_vertex *out = poly2d_clip(&tri[0]);
    ASSERT_NE(out, nullptr);
    // The copy starts at the pool's first slot, so the result aliases clip_vertex_pool.
    EXPECT_EQ(out, &clip_vertex_pool[0]);
    std::vector<std::pair<int32_t, int32_t>> expect;
    for (const clip_vertex &v : tri) {
        int32_t sx, sy;
        view2d_world_to_screen(v.x, v.depth, &sx, &sy);
        expect.push_back({sx, sy});
    }
    EXPECT_EQ(screen_points(out), expect);
    EXPECT_EQ(out->next->shade, 77);
    // The caller's list is not changed.
    EXPECT_EQ(tri[0].next, &tri[1]);
    EXPECT_EQ(tri[0].x, -500);
    // A vertex exactly on an edge is inside and not cut.
    auto edge = world_polygon({{-1000, 0}, {0, 1000}, {1000, -1000}});
    // World x -1000 maps to sx 0 and x 1000 to sx 100, and depth 1000 maps to sy 0, so y is
    // flipped. Worked example: (-1000, 0) becomes (0, 50).
    out = poly2d_clip_flat(&edge[0]);
    EXPECT_EQ(screen_points(out), (std::vector<std::pair<int32_t, int32_t>>{{0, 50}, {50, 0}, {100, 100}}));
}

TEST(Poly2dClip, ASquareLargerThanTheWindowBecomesItsCorners)
{
    standard_view();
    auto square = world_polygon({{-3000, -3000}, {-3000, 3000}, {3000, 3000}, {3000, -3000}});
    clip_vertex *out = poly2d_clip_flat(&square[0]);
    ASSERT_NE(out, nullptr);
    // Every corner lies outside, so the result holds only the window's four corners, listed from
    // (1000, -1000).
    EXPECT_EQ(window_points(out),
              (std::vector<std::pair<int32_t, int32_t>>{{1000, -1000}, {-1000, -1000}, {-1000, 1000}, {1000, 1000}}));
    EXPECT_EQ(screen_points(out),
              (std::vector<std::pair<int32_t, int32_t>>{{100, 100}, {0, 100}, {0, 0}, {100, 0}}));
    // Drawn, it fills exactly the viewport.
    sentinel_screen s(101, 101);
    // The viewport includes both 0 and 100, which is why the screen is 101 pixels wide; fill byte
    // 6 must cover all of it.
    EXPECT_EQ(poly2d_draw_flat(&square[0], 0x06060606), 1);
    EXPECT_EQ(s.pixels_not(6).size(), 0u);
    EXPECT_TRUE(s.border_intact());
}

TEST(Poly2dClip, APolygonBeyondOneEdgeReturnsNothingWithoutACut)
{
    standard_view();
    // The largest x is -1001, one unit beyond the left edge, so the whole triangle lies outside
    // that single edge.
    auto left = world_polygon({{-3000, -500}, {-1001, 0}, {-2000, 900}});
    EXPECT_EQ(poly2d_clip_flat(&left[0]), nullptr);
    // Only the three copies were taken from the pool.
    EXPECT_EQ(poly2d_state_plain.next_free, clip_vertex_pool + 3);
    // An empty list draws nothing.
    EXPECT_EQ(poly2d_draw_flat(nullptr, 1), 0);
}

TEST(Poly2dClip, ACornerTriangleAbandonsAndLeavesTheOtherStateAlone)
{
    standard_view();
    // One vertex above, one right, one beyond the top-right corner; the edge
    // between the first two passes outside the corner.
    auto tri = world_polygon({{500, 1800}, {1800, 500}, {1800, 1800}});
    // The copy keeps next pointers into tri, so comparing next afterwards shows that the caller's
    // links were not rewritten.
    const std::vector<clip_vertex> caller = tri;
    const auto view = bytes_of(view2d_state);
    const auto shade = bytes_of(poly2d_state_shade);
    const auto uv = bytes_of(poly2d_state_uv);
    const auto uvs = bytes_of(poly2d_state_uvs);
    const auto line = bytes_of(line_clip_abandon);
    const clip_rect clip = clip_window;
    sentinel_screen s(101, 101);
    EXPECT_EQ(poly2d_draw_flat(&tri[0], 0x06060606), 0);
    EXPECT_TRUE(s.pixels_not(0).empty());
    EXPECT_EQ(bytes_of(view2d_state), view);
    EXPECT_EQ(bytes_of(poly2d_state_shade), shade);
    EXPECT_EQ(bytes_of(poly2d_state_uv), uv);
    EXPECT_EQ(bytes_of(poly2d_state_uvs), uvs);
    EXPECT_EQ(bytes_of(line_clip_abandon), line);
    EXPECT_EQ(clip_window.x2, clip.x2);
    for (size_t i = 0; i < tri.size(); i++) {
        EXPECT_EQ(tri[i].x, caller[i].x);
        EXPECT_EQ(tri[i].next, caller[i].next);
    }
    // The clip still works after the jump.
    auto inside = world_polygon({{0, 0}, {0, 500}, {500, 0}});
    EXPECT_NE(poly2d_clip_flat(&inside[0]), nullptr);
}

TEST(Poly2dClip, CutPointsInterpolateFromTheCurrentVertexTowardThePrevious)
{
    standard_view();
    std::vector<clip_vertex> tri = world_polygon({{0, 0}, {3000, 0}, {0, 500}});
    tri[1].shade = 1000;
    tri[1].u = 1000;
    tri[1].v = -1000;
    clip_vertex *out = poly2d_clip_uvs(&tri[0]);
    ASSERT_NE(out, nullptr);
    // The second cut's depth, 334, is 500 minus 500/3 truncated to 166. This is the same rounding
    // rule the attributes below follow.
    EXPECT_EQ(window_points(out), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1000, 0}, {1000, 334}, {0, 500}}));
    const clip_vertex *cut1 = out->next, *cut2 = cut1->next;
    // From (3000, 0) back toward (0, 0): 1000 - 666 (truncated toward zero).
    EXPECT_EQ(cut1->shade, 334);
    EXPECT_EQ(cut1->u, 334);
    EXPECT_EQ(cut1->v, -334);
    // From (0, 500) toward (3000, 0): 1000 / 3 truncated.
    EXPECT_EQ(cut2->shade, 333);
    EXPECT_EQ(cut2->u, 333);
    EXPECT_EQ(cut2->v, -333);
}

TEST(Poly2dClip, RotatedPolygonsStayInsideTheViewport)
{
    draw_test_tables();
    sentinel_screen s(90, 90);
    // The viewport runs from x 10 to 10 + 61 - 1 = 70 and from y 12 to 12 + 41 - 1 = 52, which the
    // bounds check below relies on.
    view2d_set(10, 12, 61, 41, -3000, -2000, 3000, 2000);
    view2d_set_centre(500, 300);
    for (uint32_t angle : {0x10000000u, 0x6789abcdu, 0xf0000000u}) {
        view2d_set_angle(angle);
        auto poly = world_polygon({{-2500, -4000}, {-4000, 2500}, {2600, 3800}, {5000, -1000}});
        poly2d_draw_flat(&poly[0], 0x03030303);
    }
    const pixel_set drawn = s.pixels_not(0);
    EXPECT_GT(drawn.size(), 1000u);
    for (auto [x, y] : drawn)
        EXPECT_TRUE(x >= 10 && x <= 70 && y >= 12 && y <= 52) << x << "," << y;
    EXPECT_TRUE(s.border_intact());
}

TEST(Poly2dClip, AnExhaustedPoolDropsThePolygon)
{
    standard_view();
    // All coordinates lie inside the window, so only the vertex count overflows the pool.
    std::vector<clip_vertex> huge(CLIP_VERTEX_POOL_SIZE + 10);
    for (size_t i = 0; i < huge.size(); i++) {
        huge[i].x = (int32_t)(i % 7) * 100;
        huge[i].depth = (int32_t)(i % 5) * 100;
    }
    EXPECT_EQ(poly2d_clip_flat(link_vertices(huge)), nullptr);
    sentinel_screen s(101, 101);
    EXPECT_EQ(poly2d_draw_gouraud(link_vertices(huge), 1), 0);
    EXPECT_TRUE(s.pixels_not(0).empty());
}

TEST(Poly2dClip, ScreenEntryCutsWindowCoordinates)
{
    standard_view();
    std::vector<clip_vertex> square(4);
    const int32_t corners[4][2] = {{-3000, -3000}, {-3000, 3000}, {3000, 3000}, {3000, -3000}};
    int32_t any = 0;
    for (int i = 0; i < 4; i++) {
        square[i].x = corners[i][0];
        square[i].depth = corners[i][1];
        // view2d_outcode is precomputed per vertex, and the OR of all the outcodes tells the clip
        // which edges to cut.
        square[i].clip = view2d_outcode(corners[i][0], corners[i][1]);
        any |= square[i].clip;
    }
    link_vertices(square);
    clip_vertex *out = poly2d_clip_screen(any, &square[0], &square[3], clip_vertex_pool);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(screen_points(out),
              (std::vector<std::pair<int32_t, int32_t>>{{100, 100}, {0, 100}, {0, 0}, {100, 0}}));
    // Wholly beyond one edge: the pass empties and the clip is dropped.
    std::vector<clip_vertex> right(3);
    for (int i = 0; i < 3; i++) {
        // x from 2000 to 2200 is wholly past the right edge at 1000.
        right[i].x = 2000 + i * 100;
        right[i].depth = i * 100;
        right[i].clip = OUT_RIGHT;
    }
    link_vertices(right);
    EXPECT_EQ(poly2d_clip_screen(OUT_RIGHT, &right[0], &right[2], clip_vertex_pool), nullptr);
}

TEST(Poly2dDraw, AlphaDrawsOnTheBoardOnly)
{
    standard_view();
    sentinel_screen s(101, 101);
    auto tri = world_polygon({{0, 0}, {0, 500}, {500, 0}});
    // pool_used counts the board vertices taken since pool_mark; without a board, none are taken
    // and nothing reaches the screen.
    pool_mark();
    EXPECT_EQ(poly2d_draw_alpha(&tri[0], 5, 100), 1);
    EXPECT_TRUE(s.pixels_not(0).empty());
    EXPECT_EQ(pool_used(), 0);
    open_board board;
    poly2d_draw_alpha(&tri[0], 5, 100);
    EXPECT_EQ(pool_used(), 3);
}

TEST(SavePoint, AJumpReturnsToTheClipThatSetItFromDeepInside)
{
    clip_state state{};
    deep_depth = 0;
    const auto other = bytes_of(poly2d_state_uv);
    // volatile keeps the value written after save_point returns a second time, as a jump back
    // requires.
    volatile int resumed = 0;
    if (save_point(&state.abandon) == 0)
        deep_abandon(&state, 5);
    else
        resumed = 1;
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(deep_depth, 6);
    EXPECT_EQ(bytes_of(poly2d_state_uv), other);
}
