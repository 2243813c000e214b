/*
 * Checks the clip and drawing of view-space line segments. line3d_clip is compared with a
 * reference clipper on random segments and with itself with the ends swapped. The pair clip used
 * by the shape walkers is compared with line3d_clip: it leaves the caller's records alone and
 * moves copies in clip_vertex_pool. Fixed cases then cover the inside, behind-the-eye, one-side,
 * corner and wrapping paths, and the drawing is checked on the 8-bit screen, on an open board and
 * with a lock that fails. Every test starts from the same viewport, set in SetUp.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "library/3dvisual/line3d.h"
#include "library/3dvisual/view.h"
#include "library/graphics/palette.h"
#include "library/graphics/poly2d.h"
#include "reference_clip.h"
#include "view3d_fixture.h"

namespace {
// The viewport is offset from the screen's corner, so screen coordinates only pass inside_viewport
// and the draw checks when they include VP_X and VP_Y.
constexpr int32_t VP_X = 5, VP_Y = 3, VP_W = 150, VP_H = 100;

class Line3dTest : public ::testing::Test {
protected:
    void SetUp() override { view3d_set_viewport(VP_X, VP_Y, VP_W, VP_H); }
};

// Only the position reaches the reference clipper; the last three fields are zero.
ref_vertex ref_of(const clip_vertex &v) { return {(double)v.x, (double)v.depth, (double)v.height, 0, 0, 0}; }

bool inside_viewport(const clip_vertex &v)
{
    return v.sx >= VP_X && v.sx < VP_X + VP_W && v.sy >= VP_Y && v.sy < VP_Y + VP_H;
}

// Depth runs from -span/2 to 2*span, so about a fifth of the ends (span/2 out of 2.5*span) lie
// behind the eye, while x and height run over plus and minus span.
clip_vertex random_end(std::mt19937 &random, int32_t span)
{
    std::uniform_int_distribution<int32_t> coordinate(-span, span), depth(-span / 2, 2 * span);
    return view_vertex(coordinate(random), depth(random), coordinate(random));
}

// An end as the shape walkers hand it to the pair clip: scaled, coded, and
// projected when its code is 0.
clip_vertex walker_end(int32_t x, int32_t depth, int32_t scaled_height)
{
    // The height passed in is already scaled, unlike the ends given to line3d_clip, which scales
    // heights itself.
    clip_vertex v = view_vertex(x, depth, scaled_height);
    v.clip = view3d_clip_code(x, depth, scaled_height);
    if (v.clip == 0)
        view3d_project(&v);
    return v;
}

// The clip code is not compared, only the position and the screen position.
void expect_same_end(const clip_vertex &a, const clip_vertex &b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.depth, b.depth);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.sx, b.sx);
    EXPECT_EQ(a.sy, b.sy);
}
} // namespace

TEST_F(Line3dTest, RandomSegmentsAgreeWithARealClipper)
{
    std::mt19937 random(5);
    int compared = 0, visible = 0;
    for (int round = 0; round < 20000; round++) {
        // Odd rounds give short segments of span 4000 near the eye, even rounds long ones of span
        // 400000 that mostly reach past the planes.
        const int32_t span = round % 2 ? 4000 : 400000;
        clip_vertex a = random_end(random, span), b = random_end(random, span);
        // The reference clips in the same scaled heights as line3d_clip, so only these copies are
        // scaled; a and b go to line3d_clip unscaled.
        clip_vertex sa = a, sb = b;
        sa.height = view3d_scale_height(a.height);
        sb.height = view3d_scale_height(b.height);
        const ref_result ref = ref_clip_segment(ref_of(sa), ref_of(sb));
        const int32_t got = line3d_clip(&a, &b);
        // Rounds with a reference margin under 4 are not compared, though line3d_clip has already
        // run on them.
        if (ref.margin < 4)
            continue;
        compared++;
        ASSERT_EQ(got, ref.polygon.has_value() ? 1 : 0) << round;
        if (!got)
            continue;
        visible++;
        const clip_vertex *ends[2] = {&a, &b};
        for (int e = 0; e < 2; e++) {
            const ref_vertex &r = (*ref.polygon)[e];
            const clip_vertex &g = *ends[e];
            // Each end is allowed the error the reference reports for it, and the screen tolerance
            // also depends on the viewport size.
            const double tolerance = ref_tolerance(r.err);
            EXPECT_NEAR(g.x, r.x, tolerance) << round << " end " << e;
            EXPECT_NEAR(g.depth, r.d, tolerance);
            EXPECT_NEAR(g.height, r.h, tolerance);
            EXPECT_NEAR(g.sx, ref_screen_x(r), ref_screen_tolerance(r, VP_W));
            EXPECT_NEAR(g.sy, ref_screen_y(r), ref_screen_tolerance(r, VP_H));
            EXPECT_TRUE(inside_viewport(g)) << g.sx << ", " << g.sy;
        }
    }
    // These floors fail the test if most rounds are skipped or if nearly every segment is
    // rejected.
    EXPECT_GT(compared, 15000);
    EXPECT_GT(visible, 3000);
}

TEST_F(Line3dTest, TheEndsAreClippedAlikeInEitherOrder)
{
    // The second end moves toward where the first was before it moved, so
    // the order in which the ends are given does not matter.
    std::mt19937 random(11);
    for (int round = 0; round < 5000; round++) {
        const clip_vertex a = random_end(random, 50000), b = random_end(random, 50000);
        clip_vertex a1 = a, b1 = b, a2 = a, b2 = b;
        // The same pair in the opposite order must give the same answer and the same clipped ends,
        // each end compared with its own counterpart.
        const int32_t forward = line3d_clip(&a1, &b1);
        const int32_t backward = line3d_clip(&b2, &a2);
        ASSERT_EQ(forward, backward) << round;
        if (forward) {
            expect_same_end(a1, a2);
            expect_same_end(b1, b2);
        }
    }
}

TEST_F(Line3dTest, ThePairClipMovesCopiesLikeTheClip)
{
    std::mt19937 random(3);
    int moved = 0;
    for (int round = 0; round < 5000; round++) {
        clip_vertex a = random_end(random, 50000), b = random_end(random, 50000);
        clip_vertex ca = a, cb = b;
        const int32_t expected = line3d_clip(&ca, &cb);
        // The walker ends start from the same raw ends, scaled here as line3d_clip scales them
        // internally.
        const clip_vertex wa = walker_end(a.x, a.depth, view3d_scale_height(a.height));
        const clip_vertex wb = walker_end(b.x, b.depth, view3d_scale_height(b.height));
        // A shared bit in both codes means both ends lie beyond one plane.
        if (wa.clip & wb.clip)
            continue; // the walkers reject these first
        clip_vertex ra = wa, rb = wb;
        clip_vertex *pa = &ra, *pb = &rb;
        const int32_t got = line3d_clip_pair(&pa, &pb);
        ASSERT_EQ(got, expected) << round;
        // The caller's records never change.
        expect_same_end(ra, wa);
        expect_same_end(rb, wb);
        if (!got) {
            EXPECT_EQ(pa, &ra);
            EXPECT_EQ(pb, &rb);
            continue;
        }
        // An end that was outside comes back as a pointer into the pool, slot 0 for the first end
        // and slot 1 for the second. An end that was inside keeps pointing at the caller's record.
        EXPECT_EQ(pa, wa.clip ? &clip_vertex_pool[0] : &ra);
        EXPECT_EQ(pb, wb.clip ? &clip_vertex_pool[1] : &rb);
        expect_same_end(*pa, ca);
        expect_same_end(*pb, cb);
        moved += wa.clip != 0 || wb.clip != 0;
    }
    // At least 500 rounds must have moved an end, so the pool path is really exercised.
    EXPECT_GT(moved, 500);
}

TEST_F(Line3dTest, ASegmentInsideIsOnlyScaledAndProjected)
{
    clip_vertex a = view_vertex(-10, 100, 30), b = view_vertex(40, 250, -60);
    ASSERT_EQ(line3d_clip(&a, &b), 1);
    EXPECT_EQ(a.x, -10);
    EXPECT_EQ(a.depth, 100);
    // Only the height changes, by the scale; x and depth come back as given.
    EXPECT_EQ(a.height, view3d_scale_height(30));
    EXPECT_EQ(b.height, view3d_scale_height(-60));
    EXPECT_EQ(a.clip, 0);
    clip_vertex p = a;
    view3d_project(&p);
    EXPECT_EQ(a.sx, p.sx);
    EXPECT_EQ(a.sy, p.sy);

    clip_vertex wa = walker_end(-10, 100, 40), wb = walker_end(40, 250, -80);
    clip_vertex *pa = &wa, *pb = &wb;
    const clip_vertex before_a = wa;
    ASSERT_EQ(line3d_clip_pair(&pa, &pb), 1);
    EXPECT_EQ(pa, &wa);
    EXPECT_EQ(pb, &wb);
    expect_same_end(wa, before_a);
}

TEST_F(Line3dTest, AnEndBehindTheEyeIsCutAtDepthOne)
{
    // The segment runs straight along depth at x 0 and height 0, so the cut changes only the depth
    // of the first end.
    clip_vertex a = view_vertex(0, -100, 0), b = view_vertex(0, 300, 0);
    ASSERT_EQ(line3d_clip(&a, &b), 1);
    EXPECT_EQ(a.depth, 1);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.sx, VP_X + VP_W / 2); // as any vertex at depth 1
    EXPECT_EQ(b.depth, 300);
}

TEST_F(Line3dTest, EndsBeyondOneSidePlaneDrawNothingWithoutACut)
{
    clip_vertex a = view_vertex(300, 100, 0), b = view_vertex(500, 200, 10);
    EXPECT_EQ(line3d_clip(&a, &b), 0);
    // A shared clip bit rejects the segment before any cut, so neither end is moved.
    EXPECT_EQ(a.x, 300); // not moved
    EXPECT_EQ(a.clip, CLIP_RIGHT);
    EXPECT_EQ(b.clip, CLIP_RIGHT);
}

TEST_F(Line3dTest, ASegmentPassingOutsideACornerIsDropped)
{
    // Above the top plane at one end, right of the right plane at the other,
    // passing outside their corner: after the top cut the moved end is
    // beyond the right plane, as the other end is.
    clip_vertex a = view_vertex(0, 100, 300), b = view_vertex(300, 100, 0);
    // Here the answer is 0 even though the two ends share no clip bit.
    EXPECT_EQ(line3d_clip(&a, &b), 0);
    clip_vertex wa = walker_end(0, 100, 300), wb = walker_end(300, 100, 0);
    clip_vertex *pa = &wa, *pb = &wb;
    EXPECT_EQ(line3d_clip_pair(&pa, &pb), 0);
    EXPECT_EQ(pa, &wa);
    EXPECT_EQ(pb, &wb);
}

TEST_F(Line3dTest, APairAbandonedAfterTheFirstCopyLeavesThePointers)
{
    // The first end is cut cleanly and copied; the second end's cut toward
    // it meets a plane distance that wraps and is abandoned.
    clip_vertex wa = walker_end(-0x40000001, 0x40000000, -0x40000000);
    clip_vertex wb = walker_end(0, 100, 200);
    ASSERT_EQ(wa.clip, CLIP_LEFT);
    ASSERT_EQ(wb.clip, CLIP_TOP);
    clip_vertex *pa = &wa, *pb = &wb;
    // These marks in the pool are set first so that the checks below can tell which slots the pair
    // clip wrote.
    clip_vertex_pool[0].clip = 0x55;
    clip_vertex_pool[1].x = 0x55;
    EXPECT_EQ(line3d_clip_pair(&pa, &pb), 0);
    EXPECT_EQ(pa, &wa);
    EXPECT_EQ(pb, &wb);
    EXPECT_EQ(clip_vertex_pool[0].clip, 0); // the first end's copy was made and clipped
    EXPECT_NE(clip_vertex_pool[1].x, 0x55); // the second was copied before its cut failed
}

TEST_F(Line3dTest, DrawsOnTheScreenWithinTheViewport)
{
    sentinel_screen screen(VP_X + VP_W + 4, VP_Y + VP_H + 4);
    view3d_set_viewport(VP_X, VP_Y, VP_W, VP_H);
    clip_vertex a = view_vertex(-5000, 100, -5000), b = view_vertex(5000, 100, 5000);
    // Only the low 8 bits of 0x109 reach the 8-bit screen, so every drawn pixel reads 9. The
    // segment crosses the whole view diagonally, which is why more than 90 pixels are expected.
    line3d_draw(&a, &b, 0x109);
    const pixel_set drawn = screen.pixels_not(0);
    EXPECT_GT(drawn.size(), 90u);
    for (auto [x, y] : drawn) {
        EXPECT_EQ(screen.at(x, y), 9); // the low 8 bits of the colour
        EXPECT_TRUE(x >= VP_X && x < VP_X + VP_W && y >= VP_Y && y < VP_Y + VP_H) << x << ", " << y;
    }
    // No pixel was written in the sentinel frame around the screen.
    EXPECT_TRUE(screen.border_intact());
}

TEST_F(Line3dTest, DrawsOnTheBoardInsideItsLock)
{
    open_board board;
    sentinel_screen screen(8, 8);
    view3d_set_viewport(100, 100, 200, 150);
    // With a board open, the colour index is looked up in palette_words, so colour 9 is written to
    // the board as 0x123456.
    palette_words[9] = 0x00123456;
    clip_vertex a = view_vertex(-50, 100, 0), b = view_vertex(50, 100, 0);
    line3d_draw(&a, &b, 9);
    for (int32_t x : {150, 200, 250})
        EXPECT_EQ(open_board::pixel(x, 174), 0x123456u) << x;
    EXPECT_EQ(open_board::pixel(149, 174), 0u);
    EXPECT_EQ(open_board::pixel(251, 174), 0u);
    EXPECT_TRUE(screen.pixels_not(0).empty()); // nothing on the 8-bit screen
}

TEST_F(Line3dTest, AFailedFrameBufferLockDrawsNothing)
{
    sentinel_screen screen(VP_X + VP_W, VP_Y + VP_H);
    view3d_set_viewport(VP_X, VP_Y, VP_W, VP_H);
    gfx_glide_mode = 1; // no board is open: the lock fails
    uint8_t *const pixels_before = lfb_pixels;
    clip_vertex a = view_vertex(-50, 100, 0), b = view_vertex(50, 100, 0);
    line3d_draw(&a, &b, 9);
    gfx_glide_mode = 0;
    // A failed lock leaves lfb_pixels as it was, and nothing reaches the 8-bit screen either.
    EXPECT_EQ(lfb_pixels, pixels_before);
    EXPECT_TRUE(screen.pixels_not(0).empty());
}
