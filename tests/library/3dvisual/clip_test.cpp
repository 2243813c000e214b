/*
 * Tests the 3D polygon clippers against a double-precision reference clipper for each of four
 * vertex layouts, then pins down single cases: near-plane cuts at depth 1, vertices lying on a
 * plane, pool exhaustion, extreme coordinates, and the draw wrappers' facing and shading. The poly
 * forms copy the caller's linked vertices into clip_vertex_pool and return a linked list of pool
 * records, or null when nothing is visible; list_of turns that chain into a vector. The list forms
 * take the caller's own coded vertices plus a free pool pointer, and each layout's state records
 * next_free, which several tests read to count the records taken. Every test shares the pool and
 * the viewport, so the fixture resets the viewport and tests that check unwritten fields mark the
 * pool first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "library/3dvisual/clip.h"
#include "library/3dvisual/view.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/polygon.h"
#include "reference_clip.h"
#include "view3d_fixture.h"

namespace {
// Every test runs against this 160 by 120 viewport at (12, 7); screen checks add the offsets, so
// the middle column is 12 + 80 = 92 and the right column 12 + 160 - 1 = 171.
constexpr int32_t VP_X = 12, VP_Y = 7, VP_W = 160, VP_H = 120;

// Resets the viewport before each test, so a test that changes it cannot shift the screen checks
// of the next one.
class Clip3dTest : public ::testing::Test {
protected:
    void SetUp() override { view3d_set_viewport(VP_X, VP_Y, VP_W, VP_H); }
};

using first_form = clip_vertex *(*)(const clip_vertex *);

// One row per layout: its poly-form clipper and whether it writes shade and u/v; a field it does
// not write must keep CLIP_POOL_MARK after the clip.
struct layout_case {
    const char *name;
    first_form clip;
    bool shade, uv;
};
// colour writes shade only, uv writes u and v only, uvs writes all three and plain writes none of
// them.
const layout_case LAYOUTS[] = {
    {"colour", clip3d_colour_poly, true, false},
    {"uv", clip3d_uv_poly, false, true},
    {"uvs", clip3d_uvs_poly, true, true},
    {"plain", clip3d_plain_poly, false, false},
};

// The reference works in doubles on the scaled height, matching the clippers' copies, whose height
// holds view3d_scale_height of the input (see the triangle test).
ref_vertex ref_of(const clip_vertex &v)
{
    return {(double)v.x, (double)v.depth, (double)view3d_scale_height(v.height), (double)v.shade, (double)v.u,
            (double)v.v};
}

// Half-open bounds: x must lie in 12..171 and y in 7..126.
bool inside_viewport(const clip_vertex *v)
{
    return v->sx >= VP_X && v->sx < VP_X + VP_W && v->sy >= VP_Y && v->sy < VP_Y + VP_H;
}

// A random polygon of 3..8 vertices in view space with random attributes.
std::vector<clip_vertex> random_polygon(std::mt19937 &random, int32_t span)
{
    // Depth runs from -span/2 to 2*span, so most vertices are in front of the eye while some lie
    // behind it and force near-plane cuts; attributes reach plus or minus 2^24.
    std::uniform_int_distribution<int32_t> count(3, 8), coordinate(-span, span), depth(-span / 2, 2 * span),
        attribute(-0x1000000, 0x1000000);
    std::vector<clip_vertex> v(count(random));
    for (clip_vertex &c : v) {
        c = view_vertex(coordinate(random), depth(random), coordinate(random));
        c.shade = attribute(random);
        c.u = attribute(random);
        c.v = attribute(random);
    }
    // Chains the records through next (in[0].next is &in[1]), which is how the clippers walk the
    // polygon.
    link_vertices(v);
    return v;
}

// Marks every pool record so that fields a layout must not write show.
constexpr int32_t CLIP_POOL_MARK = 0x5A5A5A5A;
// Writes the mark into u, v, shade, sx and sy of every pool record; a clipped vertex that still
// holds it was never written by the layout.
void clip_pool_mark()
{
    for (clip_vertex &v : clip_vertex_pool)
        v.u = v.v = v.shade = v.sx = v.sy = CLIP_POOL_MARK;
}
} // namespace

TEST_F(Clip3dTest, RandomPolygonsAgreeWithARealClipper)
{
    // Fixed seeds keep every round reproducible.
    std::mt19937 random(42);
    for (const layout_case &layout : LAYOUTS) {
        int compared = 0, visible = 0;
        for (int round = 0; round < 3000; round++) {
            // Odd rounds make small polygons (span 5000), even rounds large ones (span 300000)
            // that reach far past the side planes.
            std::vector<clip_vertex> in = random_polygon(random, round % 2 ? 5000 : 300000);
            std::vector<ref_vertex> ref_in;
            for (const clip_vertex &v : in)
                ref_in.push_back(ref_of(v));
            const ref_result ref = ref_clip_polygon(ref_in);
            // Marks the pool anew each round, since the previous clip left real values in the
            // records.
            clip_pool_mark();
            const clip_vertex *out = layout.clip(in.data());
            // The clip has already run, but cases where the reference finds a vertex within 4
            // units of a plane are not compared, as integer rounding may put that vertex on the
            // other side.
            if (ref.margin < 4)
                continue; // a plane decision rounding may turn
            compared++;
            // Visibility must agree first; a null return means the clipper found nothing left.
            ASSERT_EQ(out != nullptr, ref.polygon.has_value()) << layout.name << " round " << round;
            if (!out)
                continue;
            visible++;
            const std::vector<const clip_vertex *> got = list_of(out);
            // Same count and same order: the clipper's list must start at the same vertex as the
            // reference polygon.
            ASSERT_EQ(got.size(), ref.polygon->size()) << layout.name << " round " << round;
            for (size_t i = 0; i < got.size(); i++) {
                const clip_vertex &g = *got[i];
                const ref_vertex &r = (*ref.polygon)[i];
                // The allowed error grows with the error the reference estimates for that vertex's
                // derivation.
                const double tolerance = ref_tolerance(r.err);
                EXPECT_NEAR(g.x, r.x, tolerance) << layout.name << " round " << round << " vertex " << i;
                EXPECT_NEAR(g.depth, r.d, tolerance);
                EXPECT_NEAR(g.height, r.h, tolerance);
                // Screen tolerance scales with the axis size, 160 for x and 120 for y.
                EXPECT_NEAR(g.sx, ref_screen_x(r), ref_screen_tolerance(r, VP_W));
                EXPECT_NEAR(g.sy, ref_screen_y(r), ref_screen_tolerance(r, VP_H));
                EXPECT_TRUE(inside_viewport(&g)) << g.sx << ", " << g.sy;
                // Every output vertex must lie inside all planes, so its clip code is zero.
                EXPECT_EQ(g.clip, 0);
                if (layout.shade)
                    EXPECT_NEAR(g.shade, r.shade, ref_tolerance(r.attr_err));
                else
                    EXPECT_EQ(g.shade, CLIP_POOL_MARK);
                if (layout.uv) {
                    EXPECT_NEAR(g.u, r.u, ref_tolerance(r.attr_err));
                    EXPECT_NEAR(g.v, r.v, ref_tolerance(r.attr_err));
                } else {
                    EXPECT_EQ(g.u, CLIP_POOL_MARK);
                    EXPECT_EQ(g.v, CLIP_POOL_MARK);
                }
            }
        }
        // Many cases are decided far from a plane, and many of those are visible.
        EXPECT_GT(compared, 1000) << layout.name;
        // Guards against the margin filter or the polygon generator quietly leaving too few cases
        // to prove anything.
        EXPECT_GT(visible, 400) << layout.name << " of " << compared;
    }
}

// The list form, fed the caller's own vertices, must cut exactly like the poly form, which does
// the scaling and coding itself.
TEST_F(Clip3dTest, TheListFormCutsTheCallersCodedVerticesAlike)
{
    std::mt19937 random(7);
    for (int round = 0; round < 2000; round++) {
        std::vector<clip_vertex> in = random_polygon(random, 20000);
        const clip_vertex *first = clip3d_uvs_poly(in.data());
        std::vector<clip_vertex> expected;
        for (const clip_vertex *v : list_of(first))
            expected.push_back(*v);
        // The caller's own array: scaled, coded and linked, no AND test.
        std::vector<clip_vertex> own = in;
        int32_t any = 0;
        for (clip_vertex &v : own) {
            // The list form expects heights already scaled and clip codes already set; any
            // collects the OR of the codes, naming the planes that need a cut.
            v.height = view3d_scale_height(v.height);
            v.clip = view3d_clip_code(v.x, v.depth, v.height);
            any |= v.clip;
        }
        link_vertices(own);
        // own.back() marks the last vertex, and cut points are taken from the start of the pool.
        const clip_vertex *got = clip3d_uvs_list(any, own.data(), &own.back(), clip_vertex_pool);
        const std::vector<const clip_vertex *> list = list_of(got);
        // Exact equality: both forms must take the same cuts and the same rounding.
        ASSERT_EQ(list.size(), expected.size()) << round;
        for (size_t i = 0; i < list.size(); i++) {
            EXPECT_EQ(list[i]->x, expected[i].x);
            EXPECT_EQ(list[i]->depth, expected[i].depth);
            EXPECT_EQ(list[i]->height, expected[i].height);
            EXPECT_EQ(list[i]->sx, expected[i].sx);
            EXPECT_EQ(list[i]->sy, expected[i].sy);
            EXPECT_EQ(list[i]->u, expected[i].u);
            EXPECT_EQ(list[i]->shade, expected[i].shade);
        }
    }
}

TEST_F(Clip3dTest, ATriangleInsideComesBackAsItWasProjected)
{
    std::vector<clip_vertex> in = view_polygon({view_vertex(-10, 100, 5), view_vertex(20, 200, 50), view_vertex(0, 50, -30)});
    const clip_vertex *out = clip3d_plain_poly(in.data());
    const std::vector<const clip_vertex *> got = list_of(out);
    ASSERT_EQ(got.size(), 3u);
    for (size_t i = 0; i < 3; i++) {
        // With nothing to cut, the output is the pool copies in input order: records 0, 1 and 2.
        EXPECT_EQ(got[i], &clip_vertex_pool[i]); // the copies, in order
        EXPECT_EQ(got[i]->x, in[i].x);
        EXPECT_EQ(got[i]->depth, in[i].depth);
        EXPECT_EQ(got[i]->height, view3d_scale_height(in[i].height));
        clip_vertex projected = *got[i];
        // Projecting a copy again gives the same screen point, so the clipper left the projection
        // as it was.
        view3d_project(&projected);
        EXPECT_EQ(got[i]->sx, projected.sx);
        EXPECT_EQ(got[i]->sy, projected.sy);
    }
    // The poly form works on copies, so the caller's unscaled height and links survive.
    EXPECT_EQ(in[0].height, 5); // the caller's records are not changed
    EXPECT_EQ(in[0].next, &in[1]);

    // The list form with no code set cuts nothing and takes no pool record.
    for (clip_vertex &v : in)
        v.height = view3d_scale_height(v.height);
    // any = 0 means no plane needs a cut, so the caller's first vertex comes back and next_free
    // stays at the pool start.
    out = clip3d_colour_list(0, in.data(), &in.back(), clip_vertex_pool);
    EXPECT_EQ(out, in.data());
    EXPECT_EQ(clip3d_state_colour.next_free, clip_vertex_pool);
    EXPECT_EQ(list_of(out).size(), 3u);
}

TEST_F(Clip3dTest, APolygonWhollyBeyondOnePlaneReturnsNothingWithoutACut)
{
    // All three vertices lie past the left plane, so the AND of their codes is non-zero and the
    // polygon is rejected before any cut.
    std::vector<clip_vertex> left = view_polygon({view_vertex(-200, 100, 0), view_vertex(-300, 200, 50), view_vertex(-101, 100, 0)});
    EXPECT_EQ(clip3d_colour_poly(left.data()), nullptr);
    // Only the three copies were taken; a cut would have moved next_free further.
    EXPECT_EQ(clip3d_state_colour.next_free, clip_vertex_pool + 3); // only the copies
    // Every depth is below 1, so the whole triangle lies behind the near plane.
    std::vector<clip_vertex> behind = view_polygon({view_vertex(0, 0, 0), view_vertex(10, -5, 0), view_vertex(-10, -9, 3)});
    EXPECT_EQ(clip3d_uv_poly(behind.data()), nullptr);
    EXPECT_EQ(clip3d_state_uv.next_free, clip_vertex_pool + 3);
    // No vertices: the AND of no codes has every bit set.
    EXPECT_EQ(clip3d_plain_poly(nullptr), nullptr);
    // The draw wrapper returns 0 when nothing is left to draw.
    EXPECT_EQ(clip3d_draw_flat(nullptr, 0x05050505), 0);
    EXPECT_EQ(clip3d_plain_list(0, nullptr, nullptr, clip_vertex_pool), nullptr);
}

TEST_F(Clip3dTest, CrossingTheNearPlaneCutsAtDepthExactlyOne)
{
    // The first vertex is behind the eye (depth -100) and the other two at 300, so both edges
    // touching it are cut at depth 1, giving four vertices.
    std::vector<clip_vertex> in = view_polygon({view_vertex(0, -100, 0), view_vertex(1, 300, 0), view_vertex(-1, 300, 0)});
    const std::vector<const clip_vertex *> got = list_of(clip3d_plain_poly(in.data()));
    ASSERT_EQ(got.size(), 4u);
    // The output begins with the cut of the edge that closes the polygon.
    EXPECT_EQ(got[0]->depth, 1);
    EXPECT_EQ(got[1]->depth, 1);
    EXPECT_EQ(got[2]->depth, 300);
    EXPECT_EQ(got[3]->depth, 300);
    // Cut points at depth 1 project like every vertex; x = 0 at depth 1 lands
    // at the viewport's middle column.
    std::vector<clip_vertex> centre = view_polygon({view_vertex(0, -1, 0), view_vertex(1, 100, 0), view_vertex(-1, 100, 0)});
    const std::vector<const clip_vertex *> c = list_of(clip3d_plain_poly(centre.data()));
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0]->depth, 1);
    EXPECT_EQ(c[0]->x, 0);
    EXPECT_EQ(c[0]->sx, VP_X + VP_W / 2);
}

TEST_F(Clip3dTest, AVertexOnASidePlaneIsInsideAndLandsOnTheEdge)
{
    // (100, 100) lies exactly on a side plane; it counts as inside, takes no cut and keeps code 0.
    std::vector<clip_vertex> in = view_polygon({view_vertex(100, 100, 0), view_vertex(0, 200, 50), view_vertex(0, 50, -20)});
    const std::vector<const clip_vertex *> got = list_of(clip3d_plain_poly(in.data()));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]->clip, 0);
    // Its projection would land one column past the viewport, so it is clamped to 171.
    EXPECT_EQ(got[0]->sx, VP_X + VP_W - 1); // the right column after the clamp
}

TEST_F(Clip3dTest, APreviousVertexOnThePlaneIsCopiedToTheCut)
{
    // (0, 1) lies on the near plane; the edge from it to a vertex behind the
    // eye is cut at a copy of it.
    std::vector<clip_vertex> in =
        view_polygon({view_vertex(0, 1, 0), view_vertex(0, -50, 0), view_vertex(-60, 100, 0), view_vertex(60, 100, 0)});
    const std::vector<const clip_vertex *> got = list_of(clip3d_plain_poly(in.data()));
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0]->depth, 1);
    // The cut point is a new record, not the same pointer reused.
    EXPECT_NE(got[0], got[1]);
    EXPECT_EQ(got[1]->x, 0); // the copy of (0, 1, 0)
    EXPECT_EQ(got[1]->depth, 1);
    EXPECT_EQ(got[1]->height, 0);
    EXPECT_EQ(got[1]->sx, got[0]->sx);
    EXPECT_EQ(got[1]->sy, got[0]->sy);
}

TEST_F(Clip3dTest, ANearCutWhoseFrontLiesLeftIsDroppedAfterThatPass)
{
    // The part in front of the eye lies wholly left of the frustum: the near
    // pass's AND is non-zero and the polygon is abandoned.
    std::vector<clip_vertex> in =
        view_polygon({view_vertex(150, -100, 0), view_vertex(-1000, 100, 0), view_vertex(-1000, 200, 0)});
    // Starts with all bits set so the AND keeps only the planes every vertex is beyond.
    int32_t all = ~0;
    for (const clip_vertex &v : in)
        all &= view3d_clip_code(v.x, v.depth, v.height);
    // Zero, so the up-front test cannot reject the polygon; the rejection comes only after the
    // near cut.
    ASSERT_EQ(all, 0); // no plane has every vertex beyond it
    EXPECT_EQ(clip3d_colour_poly(in.data()), nullptr);
    // next_free past the three copies shows that near-plane cuts were taken before the polygon was
    // dropped.
    EXPECT_GT(clip3d_state_colour.next_free, clip_vertex_pool + 3); // a cut was made
}

TEST_F(Clip3dTest, CutPointsInterpolateTheLayoutsAttributes)
{
    // a at depth -99 and b, c at 101: depth 1 lies exactly half way on both edges through a, so
    // every attribute is the mean of the two ends.
    clip_vertex a = view_vertex(0, -99, 0), b = view_vertex(0, 101, 0), c = view_vertex(1, 101, 0);
    a.shade = 0;
    b.shade = c.shade = 0x40000000;
    a.u = 0;
    b.u = c.u = 2000;
    a.v = 1000;
    b.v = c.v = 0;
    std::vector<clip_vertex> in = view_polygon({a, b, c});
    // Both edges through a are cut half way, each from its current vertex
    // toward its previous one: c -> a from a, a -> b from b.
    const std::vector<const clip_vertex *> got = list_of(clip3d_uvs_poly(in.data()));
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(got[i]->depth, 1);
        // Half of 0x40000000 is 0x20000000; u is half of 2000 and v half of 1000.
        EXPECT_EQ(got[i]->shade, 0x20000000);
        EXPECT_EQ(got[i]->u, 1000);
        EXPECT_EQ(got[i]->v, 500);
    }
    // c -> a runs from x = 0 to x = 1, so the half-way x is 0.5, rounded to 1; a -> b keeps x = 0.
    EXPECT_EQ(got[0]->x, 1); // 0.5 rounds up
    EXPECT_EQ(got[1]->x, 0);
    // b and c are inside, so they are pool copies 1 and 2, behind the two cut points.
    EXPECT_EQ(got[2], &clip_vertex_pool[1]);
    EXPECT_EQ(got[3], &clip_vertex_pool[2]);
}

TEST_F(Clip3dTest, PlainClipKeepsViewSpaceAndSetsNoScreenPoint)
{
    // Marked so that any projection the plain clip wrote would show in sx or sy.
    clip_pool_mark();
    std::vector<clip_vertex> in = view_polygon({view_vertex(0, -100, 0), view_vertex(1, 300, 0), view_vertex(-1, 300, 0)});
    const std::vector<const clip_vertex *> got = list_of(clip3d_plain_clip(in.data()));
    ASSERT_EQ(got.size(), 4u);
    for (const clip_vertex *v : got) {
        EXPECT_EQ(v->sx, CLIP_POOL_MARK);
        EXPECT_EQ(v->sy, CLIP_POOL_MARK);
    }
    EXPECT_EQ(got[0]->depth, 1);
}

TEST_F(Clip3dTest, APolygonOverrunningThePoolIsDropped)
{
    // 1,024 copies fill the pool; the near plane's cut points cannot follow.
    std::vector<clip_vertex> in(CLIP_VERTEX_POOL_SIZE);
    // Depths alternate between 100 and -100, so every edge crosses the near plane; the 1024 copies
    // fill the pool and leave no record for a cut.
    for (size_t i = 0; i < in.size(); i++)
        in[i] = view_vertex((int32_t)(i % 3) - 1, i % 2 ? 100 : -100, 0);
    link_vertices(in);
    EXPECT_EQ(clip3d_plain_poly(in.data()), nullptr);
    // More vertices than the pool holds at all.
    std::vector<clip_vertex> long_one(CLIP_VERTEX_POOL_SIZE + 5, view_vertex(0, 100, 0));
    link_vertices(long_one);
    EXPECT_EQ(clip3d_colour_poly(long_one.data()), nullptr);
    // A list form's cut points come from the pool too.
    std::vector<clip_vertex> own(600);
    int32_t any = 0;
    for (size_t i = 0; i < own.size(); i++) {
        own[i] = view_vertex(0, i % 2 ? 100 : -100, 0);
        own[i].clip = view3d_clip_code(own[i].x, own[i].depth, own[i].height);
        any |= own[i].clip;
    }
    link_vertices(own);
    // Only 100 pool records remain after the given free pointer, while the 600 alternating
    // vertices need a cut for every edge between them.
    EXPECT_EQ(clip3d_plain_list(any, own.data(), &own.back(), clip_vertex_pool + CLIP_VERTEX_POOL_SIZE - 100), nullptr);
}

TEST_F(Clip3dTest, ExtremeCoordinatesAreDroppedOrClippedWithoutAFault)
{
    std::mt19937 random(99);
    // The two ends of the int32 range and their neighbours, where differences and products
    // overflow.
    const int32_t extremes[] = {INT_MIN, INT_MIN + 1, -0x40000000, -1, 0, 1, 0x40000000, INT_MAX - 1, INT_MAX};
    std::uniform_int_distribution<int> pick(0, 8);
    int visible = 0;
    for (int round = 0; round < 20000; round++) {
        std::vector<clip_vertex> in(3 + round % 4);
        for (clip_vertex &v : in) {
            // x is random every third round and depth every fifth; all other coordinates come from
            // the extremes.
            v = view_vertex(round % 3 ? extremes[pick(random)] : (int32_t)random(),
                            round % 5 ? extremes[pick(random)] : (int32_t)random(), extremes[pick(random)]);
            v.shade = (int32_t)random();
            v.u = (int32_t)random();
            v.v = (int32_t)random();
        }
        link_vertices(in);
        const clip_vertex *out = clip3d_uvs_poly(in.data());
        for (const clip_vertex *v : list_of(out)) {
            // Whatever survives must project inside the viewport and lie at or past the near
            // plane.
            ASSERT_TRUE(inside_viewport(v)) << round;
            ASSERT_GE(v->depth, 1);
        }
        visible += out != nullptr;
    }
    EXPECT_GT(visible, 0);
    // The cut of an edge whose depth difference wraps: the plane distances
    // disagree in sign and the polygon is dropped, not cut at a wrong place.
    std::vector<clip_vertex> wrapped = view_polygon({view_vertex(0, INT_MIN + 5, 0), view_vertex(0, INT_MAX, 0),
                                                     view_vertex(10, INT_MAX, 0)});
    EXPECT_EQ(clip3d_plain_poly(wrapped.data()), nullptr);
}

TEST_F(Clip3dTest, WrappersTestTheFacingAfterTheClip)
{
    // The sentinel screen reaches the viewport's right and bottom edges, and its border shows any
    // pixel written past them.
    sentinel_screen screen(VP_X + VP_W, VP_Y + VP_H);
    view3d_set_viewport(VP_X, VP_Y, VP_W, VP_H);
    // Clockwise on the screen (y down) faces the eye.
    std::vector<clip_vertex> front =
        view_polygon({view_vertex(-50, 100, 50), view_vertex(50, 100, 50), view_vertex(0, 100, -50)});
    // Clockwise on screen faces the eye: the wrapper draws it and returns 1.
    EXPECT_EQ(clip3d_draw_flat(front.data(), 0x07070707), 1);
    EXPECT_FALSE(screen.pixels_not(0).empty());
    EXPECT_TRUE(screen.border_intact());
    screen.fill(0);
    std::vector<clip_vertex> back =
        view_polygon({view_vertex(0, 100, -50), view_vertex(50, 100, 50), view_vertex(-50, 100, 50)});
    // Reversed winding faces away: a negative return and no pixel written.
    EXPECT_LT(clip3d_draw_flat(back.data(), 0x07070707), 0);
    EXPECT_TRUE(screen.pixels_not(0).empty());
    // Edge-on (facing 0) is drawn.
    std::vector<clip_vertex> edge = view_polygon({view_vertex(-50, 100, 0), view_vertex(0, 100, 0), view_vertex(50, 100, 0)});
    // Three collinear points give facing 0, which still counts as drawn.
    EXPECT_EQ(clip3d_draw_flat(edge.data(), 0x07070707), 1);
    // Nothing visible: 0.
    std::vector<clip_vertex> behind = view_polygon({view_vertex(0, -5, 0), view_vertex(5, -5, 0), view_vertex(0, -5, 5)});
    // Behind the eye the clip returns nothing, and the wrapper returns 0 without testing the
    // facing.
    EXPECT_EQ(clip3d_draw_gouraud(behind.data(), 0x07070707), 0);
}

TEST_F(Clip3dTest, TheSlotShadeWrapperGreysEachVertexByTheCallersShade)
{
    open_board board;
    std::vector<uint8_t> texels(64 * 64, 1);
    // Slot 5 gets a 64 by 64 8-bit texture of texel 1, downloaded to TMU 0 at address 0.
    tex_slot[5].info = {GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, texels.data()};
    tex_slot[5].start_address = 0;
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &tex_slot[5].info);
    // Whatever an earlier clip left in the pool must not show.
    for (clip_vertex &v : clip_vertex_pool)
        v.shade = 0x7F000000;
    std::vector<clip_vertex> in = view_polygon({view_vertex(-50, 100, 50), view_vertex(50, 100, 50), view_vertex(0, 100, -50)});
    const int32_t shades[3] = {0x10000000, 0x20000000, 0x40000000};
    for (int i = 0; i < 3; i++)
        in[i].shade = shades[i];
    EXPECT_EQ(clip3d_draw_tex_slot_shade(in.data(), 5), 1);
    // Each board vertex's red is the caller's shade shifted right by 23: 32, 64 and 128 for these
    // three.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(glide_vertex_pool[i].r, (float)(shades[i] >> 23)) << i;
}
