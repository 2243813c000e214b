// Which pixels the board's triangles, polygons, lines and points cover.
#include "board_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

using pixel_set = std::set<std::pair<int, int>>;

// Collects every nonzero pixel of the visible frame as (x, y) pairs. The frame is read as rows of
// BOARD_WIDTH with no padding. Callers clear to black and draw in white or other non-black
// colours, so a nonzero pixel means a covered one.
pixel_set covered()
{
    pixel_set out;
    std::vector<uint32_t> f = BoardTest::frame();
    for (int y = 0; y < BOARD_HEIGHT; y++)
        for (int x = 0; x < BOARD_WIDTH; x++)
            if (f[y * BOARD_WIDTH + x] != 0)
                out.insert({x, y});
    return out;
}

// Constant white at alpha 128 blended over black: a pixel drawn once reads
// 128, twice 192.
void counting_state()
{
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grConstantColorValue(0xFFFFFF80);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
}

// What a pixel holds after exactly one draw under counting_state. A gap stays 0 and a second draw
// lifts it to 192, so comparing with this value finds both.
const uint32_t kOnce = rgb(128, 128, 128);

// Compares a 0x00RRGGBB pixel channel by channel with one step of slack, for values that
// interpolation may round either way.
void expect_near(uint32_t p, int r, int g, int b)
{
    EXPECT_NEAR((int)(p >> 16 & 255), r, 1);
    EXPECT_NEAR((int)(p >> 8 & 255), g, 1);
    EXPECT_NEAR((int)(p & 255), b, 1);
}

struct triangle_case {
    const char *name;
    float x[3], y[3];
    pixel_set expected;
};

} // namespace

class RasterTest : public BoardTest {};

// Pixel centres on a left or top edge are inside, on a right or bottom edge
// outside; coordinates are snapped to 1/16 pixel first, with or without the
// drawers' bias.
TEST_F(RasterTest, TrianglesCoverExactlyThePixelCentresInside)
{
    // Worked for the first case: centre (x + 0.5, y + 0.5) is inside when x + y < 3. Centres with
    // x + y = 3, such as (1.5, 2.5), lie on the long edge, which is a right and bottom edge, so
    // only the six pixels with x + y <= 2 are covered. In the snapped case 2.52 x 16 = 40.32
    // becomes 40/16 = 2.5, which puts the left edge exactly on the centres of column 2.
    const triangle_case cases[] = {
        {"right angle", {0, 4, 0}, {0, 0, 4}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"other winding", {0, 0, 4}, {0, 4, 0}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"centre on the top-left corner", {2.5f, 3.5f, 2.5f}, {3.5f, 3.5f, 4.5f}, {{2, 3}}},
        {"centre on the bottom-right corner", {3.5f, 3.5f, 2.5f}, {3.5f, 4.5f, 4.5f}, {}},
        {"snapped onto the centre", {2.52f, 12.0f, 2.52f}, {3.5f, 3.5f, 4.5f},
         {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}, {11, 3}}},
        {"sliver between centres", {5.6f, 9.0f, 5.6f}, {1.6f, 1.6f, 1.9f}, {}},
        {"clipped at the screen corner", {-10.0f, 12.0f, -10.0f}, {-10.0f, -10.0f, 12.0f}, {{0, 0}}},
    };
    vertex_colour_state();
    for (const triangle_case &c : cases) {
        // Each case must give the same pixel set whether or not its vertices pass through
        // biased().
        for (bool with_bias : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (with_bias ? " (biased)" : ""));
            grBufferClear(0, 0, 0);
            GrVertex v[3];
            for (int i = 0; i < 3; i++) {
                v[i] = vertex(c.x[i], c.y[i], 255, 255, 255);
                if (with_bias)
                    v[i] = biased(v[i]);
            }
            grDrawTriangle(&v[0], &v[1], &v[2]);
            EXPECT_EQ(covered(), c.expected);
        }
    }
}

// A mesh of triangles with shared edges in both directions, its outer
// points off the screen, covers every pixel of the screen exactly once and
// leaves the padding of the rows alone.
TEST_F(RasterTest, SharedEdgesAreDrawnOnceAndNothingOutside)
{
    // Fills each row's padding, from BOARD_WIDTH up to the stride, with a marker that the end of
    // the test checks, so a clear or span that writes past the right edge shows up.
    uint32_t *mem = back();
    for (int y = 0; y < BOARD_HEIGHT; y++)
        for (int x = BOARD_WIDTH; x < BOARD_STRIDE_PIXELS; x++)
            mem[y * BOARD_STRIDE_PIXELS + x] = 0xDEADBEEF;
    grBufferClear(0, 0, 0);
    counting_state();

    // 7 x 6 vertices make 6 x 5 cells of two triangles each. The jitter runs from -20 to just
    // under 20, which keeps neighbouring interior vertices at least 96 - 40 = 56 pixels apart, so
    // no cell folds over. The outer ring lies off the screen, so the mesh covers the whole screen
    // and its edge triangles are clipped.
    const int nx = 7, ny = 6;
    GrVertex grid[nx][ny];
    uint32_t seed = 12345;
    auto jitter = [&]() {
        seed = seed * 1103515245u + 12345u;
        return (float)((seed >> 16) % 1000) / 1000.0f * 40.0f - 20.0f;
    };
    for (int i = 0; i < nx; i++)
        for (int j = 0; j < ny; j++) {
            float x = i == 0 ? -37.3f : i == nx - 1 ? 700.9f : i * 640.0f / (nx - 1) + jitter();
            float y = j == 0 ? -41.7f : j == ny - 1 ? 530.2f : j * 480.0f / (ny - 1) + jitter();
            grid[i][j] = biased(vertex(x, y));
        }
    for (int i = 0; i + 1 < nx; i++)
        for (int j = 0; j + 1 < ny; j++) {
            GrVertex &a = grid[i][j], &b = grid[i + 1][j], &c = grid[i + 1][j + 1], &d = grid[i][j + 1];
            // Odd cells split along a-c and even cells along b-d, so shared diagonals run both
            // ways. Each even cell also draws one half with the other winding and the other half
            // as a three-vertex polygon, so both paths must agree on their shared edges.
            if ((i + j) % 2) {
                grDrawTriangle(&a, &b, &c);
                grDrawTriangle(&c, &d, &a);
            } else {
                grDrawTriangle(&a, &d, &b); // the other winding
                GrVertex fan[3] = {b, d, c};
                grDrawPolygonVertexList(3, fan);
            }
        }

    std::vector<uint32_t> f = frame();
    int wrong = 0;
    for (uint32_t p : f)
        wrong += p != kOnce;
    EXPECT_EQ(wrong, 0);
    for (int y = 0; y < BOARD_HEIGHT; y++)
        for (int x = BOARD_WIDTH; x < BOARD_STRIDE_PIXELS; x++)
            ASSERT_EQ(mem[y * BOARD_STRIDE_PIXELS + x], 0xDEADBEEFu) << x << "," << y;
}

// A convex polygon drawn as one fan: each pixel at most once, every centre
// clearly inside drawn, every centre clearly outside not.
TEST_F(RasterTest, PolygonFanCoversItsInsideOnce)
{
    grBufferClear(0, 0, 0);
    counting_state();
    const int n = 17;
    GrVertex v[n];
    double cx[n], cy[n];
    for (int i = 0; i < n; i++) {
        double angle = 2 * M_PI * i / n;
        // Snapping the reference vertices to 1/16 pixel, as the board snaps coordinates, makes the
        // distance check below use the same polygon the board draws.
        cx[i] = std::floor((320.3 + 150.7 * std::cos(angle)) * 16) / 16;
        cy[i] = std::floor((240.6 + 130.1 * std::sin(angle)) * 16) / 16;
        v[i] = biased(vertex((float)cx[i], (float)cy[i]));
    }
    grDrawPolygonVertexList(n, v);
    std::vector<uint32_t> f = frame();
    int inside = 0;
    for (int y = 0; y < BOARD_HEIGHT; y++)
        for (int x = 0; x < BOARD_WIDTH; x++) {
            // least ends as the smallest signed distance from the pixel centre to any edge line.
            // With these vertices in order of increasing angle it is positive only inside; the
            // polygon's centre, for example, gives about the radius.
            double px = x + 0.5, py = y + 0.5, least = 1e9;
            for (int i = 0; i < n; i++) {
                int j = (i + 1) % n;
                double ex = cx[j] - cx[i], ey = cy[j] - cy[i];
                double d = (ex * (py - cy[i]) - ey * (px - cx[i])) / std::hypot(ex, ey);
                least = std::min(least, d);
            }
            uint32_t p = f[y * BOARD_WIDTH + x];
            // Only 0 or kOnce is allowed: the fan's inner triangles share edges, and a pixel drawn
            // by two of them would read 192.
            ASSERT_TRUE(p == 0 || p == kOnce) << x << "," << y;
            // Centres within 1/1000 pixel of an edge are left unchecked, because there the edge
            // rules decide.
            if (least > 1e-3) {
                ASSERT_EQ(p, kOnce) << x << "," << y;
                inside++;
            } else if (least < -1e-3) {
                ASSERT_EQ(p, 0u) << x << "," << y;
            }
        }
    // The ellipse's area is about pi x 150.7 x 130.1, roughly 61,600 pixels, so this shows the
    // inside check really ran for most of them.
    EXPECT_GT(inside, 50000);
}

TEST_F(RasterTest, PolygonsOfFewerThanThreeVerticesDrawNothing)
{
    grBufferClear(0, 0, 0);
    vertex_colour_state();
    GrVertex v[2] = {vertex(10, 10, 255, 255, 255), vertex(50, 50, 255, 255, 255)};
    grDrawPolygonVertexList(2, v);
    grDrawPolygonVertexList(0, v);
    EXPECT_TRUE(covered().empty());
}

// Vertex colours are interpolated: a pixel centre on a vertex takes its
// colour, the middle of an edge the average.
TEST_F(RasterTest, GouraudCornerColours)
{
    grBufferClear(0, 0, 0);
    vertex_colour_state();
    // The vertices sit on pixel centres, so pixel (10, 10) takes the red vertex exactly. Pixel
    // 109's centre is 99/100 of the way to green: 255 x 0.99 = 252.45 and 255 x 0.01 = 2.55.
    // Centre (43.5, 43.5) has weights 0.34, 0.33 and 0.33, giving 86.7, 84.15 and 84.15.
    GrVertex v[3] = {biased(vertex(10.5f, 10.5f, 255, 0, 0)), biased(vertex(110.5f, 10.5f, 0, 255, 0)),
                     biased(vertex(10.5f, 110.5f, 0, 0, 255))};
    grDrawTriangle(&v[0], &v[1], &v[2]);
    EXPECT_EQ(pixel(10, 10), rgb(255, 0, 0));
    expect_near(pixel(109, 10), 3, 252, 0);
    expect_near(pixel(10, 109), 3, 0, 252);
    expect_near(pixel(60, 10), 128, 128, 0);
    expect_near(pixel(10, 60), 128, 0, 128);
    expect_near(pixel(43, 43), 87, 84, 84);
}

// A line lights one pixel per step of its longer axis, from its first end up
// to its second; parts off the screen are cut away.
TEST_F(RasterTest, LinesAndPoints)
{
    vertex_colour_state();
    struct line_case {
        const char *name;
        float x0, y0, x1, y1;
        pixel_set expected;
    };
    // Worked for the shallow case: x steps from 0.5 to 7.5 while y = 0.5 + 0.25 k, and each step
    // lights the row y falls in, giving rows 0, 0, 1, 1, 1, 1, 2, 2. No case lights the second
    // end's pixel, which is also why a line of no length draws nothing.
    const line_case cases[] = {
        {"across", 10.5f, 10.5f, 14.5f, 10.5f, {{10, 10}, {11, 10}, {12, 10}, {13, 10}}},
        {"backwards", 14.5f, 10.5f, 10.5f, 10.5f, {{14, 10}, {13, 10}, {12, 10}, {11, 10}}},
        {"between pixel edges", 14, 10, 10, 10, {{13, 10}, {12, 10}, {11, 10}, {10, 10}}},
        {"down", 3, 5, 3, 8, {{3, 5}, {3, 6}, {3, 7}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {"shallow", 0.5f, 0.5f, 8.5f, 2.5f,
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}}},
        {"cut at the left", -1000, 20, 3, 20, {{0, 20}, {1, 20}, {2, 20}}},
        {"cut at the bottom right", 636, 476, 2000, 2000, {{636, 476}, {637, 477}, {638, 478}, {639, 479}}},
        {"all off the screen", -50, -50, -10, -20, {}},
        {"no length", 7, 7, 7, 7, {}},
    };
    for (const line_case &c : cases) {
        SCOPED_TRACE(c.name);
        grBufferClear(0, 0, 0);
        GrVertex a = vertex(c.x0, c.y0, 255, 255, 255), b = vertex(c.x1, c.y1, 255, 255, 255);
        grDrawLine(&a, &b);
        EXPECT_EQ(covered(), c.expected);
    }

    grBufferClear(0, 0, 0);
    // Two points lie on the screen. The other four lie just past or far past its edges, and none
    // of them may appear.
    GrVertex points[] = {vertex(5, 7, 255, 255, 255), vertex(639, 479, 255, 255, 255),
                         vertex(640, 10, 255, 255, 255), vertex(-1, 10, 255, 255, 255),
                         vertex(10, 480, 255, 255, 255), vertex(-30000, 5e6f, 255, 255, 255)};
    for (const GrVertex &p : points)
        grDrawPoint(&p);
    EXPECT_EQ(covered(), (pixel_set{{5, 7}, {639, 479}}));
}

// A line's colour runs from its first end's to its second's.
TEST_F(RasterTest, LineColoursAreInterpolated)
{
    grBufferClear(0, 0, 0);
    vertex_colour_state();
    // 255 steps from red 0 to red 255 put red equal to the pixel's index. Pixel 255, the second
    // end, is not drawn.
    GrVertex a = vertex(0.5f, 0.5f, 0, 0, 0), b = vertex(255.5f, 0.5f, 255, 0, 0);
    grDrawLine(&a, &b);
    EXPECT_EQ(pixel(0, 0), rgb(0, 0, 0));
    EXPECT_EQ(pixel(100, 0), rgb(100, 0, 0));
    EXPECT_EQ(pixel(254, 0), rgb(254, 0, 0));
}
