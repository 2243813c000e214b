// The terrain on the 8-bit screen: haze colours, the renderer each detail
// and level picks, the class colours near the fog start, the textured ground
// up to the fog start, and the subdivision of the near ground into 64 small
// triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/terrsoft.h"
#include "library/3dvisual/view.h"
#include "library/graphics/colour.h"
#include "library/graphics/draw_fixture.h"

namespace {

constexpr int32_t TILE = 1 << 22;
constexpr int W = 320, H = 240;
constexpr uint8_t BACKGROUND = 3;

// A remap that moves every colour, so a test sees whether it was applied.
uint8_t moved(int32_t c) { return (uint8_t)(c + 1); }
void moving_remap()
{
    for (int c = 0; c < 256; c++)
        pal3d_remap[c] = moved(c);
}
void identity_remap()
{
    for (int c = 0; c < 256; c++)
        pal3d_remap[c] = (uint8_t)c;
}

void set_fog(int32_t start, int32_t width) { terrain_fog = {start, width, start + width}; }

} // namespace

// ---------------------------------------------------------------------------
// Haze colours.

TEST(TerrainHaze, ColoursAcrossTheFogBand)
{
    moving_remap();
    struct {
        int32_t start, width;
        int64_t d; // distance
        int32_t colour;
        uint32_t expected;
    } cases[] = {
        // Before the fog start: the colour through the remap; 255 as water 79.
        {4, 2, 4LL * TILE - 1, 90, colour_word_solid(moved(90))},
        {4, 2, 0, 255, colour_word_solid(moved(79))},
        {4, 2, 100, 20, colour_word_solid(moved(20))},
        // At the fog start g = 0: the even base colour of the colour's ramp;
        // colours below 71 count as 115 (base 147).
        {4, 2, 4LL * TILE, 20, colour_word_solid(moved(147))},
        {4, 2, 4LL * TILE, 90, colour_word_solid(moved(139))},
        {4, 2, 4LL * TILE, 100, colour_word_solid(moved(143))},
        {4, 2, 4LL * TILE, 126, colour_word_solid(moved(147))},
        {4, 2, 4LL * TILE, 127, colour_word_solid(moved(151))},
        {4, 2, 4LL * TILE, 75, colour_word_solid(moved(151))},
        {4, 2, 4LL * TILE, 255, colour_word_solid(moved(151))}, // 255 is 79: another ramp
        // Width 2: g = d - start. Odd steps dither the colour above (bytes 0
        // and 2) with the one below.
        {4, 2, 4LL * TILE + (1 << 20), 90, colour_word_checker(moved(140), moved(139))},
        {4, 2, 4LL * TILE + (2 << 20), 90, colour_word_solid(moved(140))},
        {4, 2, 4LL * TILE + (5 << 20), 100, colour_word_checker(moved(146), moved(145))},
        {4, 2, 4LL * TILE + 6291456, 100, colour_word_solid(moved(146))},
        // The last quarter: from 135, three steps per 2^20.
        {4, 2, 4LL * TILE + 6291457, 90, colour_word_solid(moved(135))},
        {4, 2, 4LL * TILE + (7 << 20), 90, colour_word_checker(moved(137), moved(136))},
        {4, 2, 6LL * TILE, 90, colour_word_solid(moved(138))},
        {4, 2, 9LL * TILE, 90, colour_word_solid(moved(138))}, // held at the band's end
        // Width 1 (visual ranges 1 and 3): g = 2 (d - start); the last
        // quarter always gives 135.
        {2, 1, 2LL * TILE + (1 << 19), 90, colour_word_checker(moved(140), moved(139))},
        {2, 1, 2LL * TILE + (7 << 19), 90, colour_word_solid(moved(135))},
        {2, 1, 3LL * TILE - 1, 100, colour_word_solid(moved(135))},
        {0, 1, 0, 90, colour_word_solid(moved(139))},
    };
    for (const auto &c : cases) {
        set_fog(c.start, c.width);
        EXPECT_EQ(terrain_haze_colour((int32_t)c.d, c.colour), c.expected)
            << "start " << c.start << " width " << c.width << " d " << c.d << " colour " << c.colour;
    }
    identity_remap();
}

// ---------------------------------------------------------------------------
// The renderer of each detail, level and flag pair.

TEST(TerrainSoftRenderer, ChosenByDetailLevelAndFlags)
{
    constexpr int32_t T = TERRAIN_ENTRY_NO_TEXTURE, N = TERRAIN_ENTRY_NEAR;
    struct {
        int32_t detail, level, flags;
        terrain_soft_kind expected;
    } cases[] = {
        {0, 0, 0, TERRAIN_SOFT_FLAT_HAZE},           {0, 3, T | N, TERRAIN_SOFT_FLAT_HAZE},
        {1, 1, N, TERRAIN_SOFT_CLASS_FINE},          {1, 1, 0, TERRAIN_SOFT_CLASS_GOURAUD},
        {1, 3, T, TERRAIN_SOFT_CLASS_GOURAUD},       {1, 0, N, TERRAIN_SOFT_FLAT_HAZE},
        {1, -1, 0, TERRAIN_SOFT_FLAT_HAZE},          {2, 2, T | N, TERRAIN_SOFT_CLASS_FINE},
        {2, 2, T, TERRAIN_SOFT_CLASS_GOURAUD},       {2, 2, N, TERRAIN_SOFT_COLOUR_MAP_FINE},
        {2, 2, 0, TERRAIN_SOFT_TEXTURED},            {2, 1, N, TERRAIN_SOFT_CLASS_GOURAUD},
        {2, 1, T, TERRAIN_SOFT_CLASS_GOURAUD},       {2, 0, 0, TERRAIN_SOFT_FLAT_HAZE},
        {2, 3, N, TERRAIN_SOFT_FLAT_HAZE},           {3, 3, T | N, TERRAIN_SOFT_CLASS_FINE},
        {3, 2, T | N, TERRAIN_SOFT_CLASS_FINE},      {3, 3, T, TERRAIN_SOFT_CLASS_GOURAUD},
        {3, 2, N, TERRAIN_SOFT_PERSPECTIVE},         {3, 3, N, TERRAIN_SOFT_PERSPECTIVE},
        {3, 3, 0, TERRAIN_SOFT_TEXTURED},            {3, 2, 0, TERRAIN_SOFT_TEXTURED},
        {3, 1, N, TERRAIN_SOFT_CLASS_GOURAUD},       {3, 0, 0, TERRAIN_SOFT_FLAT_HAZE},
        {3, 4, 0, TERRAIN_SOFT_FLAT_HAZE},           {4, 3, 0, TERRAIN_SOFT_NOTHING},
        {7, 0, 0, TERRAIN_SOFT_NOTHING},
    };
    for (const auto &c : cases)
        EXPECT_EQ(terrain_soft_renderer(c.detail, c.level, c.flags), c.expected)
            << "detail " << c.detail << " level " << c.level << " flags " << c.flags;
}

TEST(TerrainSoftRenderer, NearClassesAndClassSevenAsSix)
{
    const uint8_t expected[8][3] = {{90, 89, 170},  {86, 85, 180},  {106, 105, 190}, {114, 113, 200},
                                    {123, 122, 210}, {82, 81, 220}, {134, 133, 230}, {134, 133, 230}};
    for (int c = 0; c < 8; c++) {
        const terrain_near_class_record &r = terrain_near_class(c);
        EXPECT_EQ(r.first, expected[c][0]) << c;
        EXPECT_EQ(r.second, expected[c][1]) << c;
        EXPECT_EQ(r.fog_base, expected[c][2]) << c;
    }
}

// ---------------------------------------------------------------------------
// Whole triangles through terrain_triangle_soft: the first triangle of cell
// (0, 0) (diagonal split) in a plane facing the eye, clockwise on the screen,
// its first post straight ahead at depth d (so approx_dist3 gives d),
// covering (80..240, 119..179) of the screen.

namespace {

struct soft_scene {
    sentinel_screen screen{W, H, BACKGROUND};
    std::vector<uint8_t> texels_32 = std::vector<uint8_t>(32 * 32, 50);
    std::vector<uint8_t> texels_64 = std::vector<uint8_t>(64 * 64, 60);
    terrain_texture record_32{1, 32, texels_32.data()}, record_64{2, 64, texels_64.data()};
    const terrain_texture *saved_32, *saved_64;

    soft_scene()
    {
        draw_test_tables();
        view3d_set_viewport(0, 0, W, H);
        shade_table_identity();
        identity_remap();
        set_fog(4, 2);
        std::memset(&terrain_posts[0][0], 0, sizeof(grid_post));
        saved_32 = terrain_lookup_32[0][5];
        saved_64 = terrain_lookup_64[0][5];
        terrain_lookup_32[0][5] = &record_32;
        terrain_lookup_64[0][5] = &record_64;
    }
    ~soft_scene()
    {
        terrain_lookup_32[0][5] = saved_32;
        terrain_lookup_64[0][5] = saved_64;
        view3d_settings = view3d_default_settings;
    }

    // Cell (0, 0), diagonal split; its first triangle (0,0), (0,1), (1,1).
    void place(int32_t d)
    {
        auto put = [&](int a, int b, int32_t x, int32_t depth, int32_t height, uint8_t shade) {
            clip_vertex &v = terrain_post_cache[a][b];
            v = clip_vertex{};
            v.x = x;
            v.depth = depth;
            v.height = height;
            v.shade = (int32_t)shade << 23;
            v.clip = view3d_clip_code(x, depth, height);
            if (v.clip == 0)
                view3d_project(&v);
        };
        put(0, 0, 0, d, 0, 200);
        put(0, 1, d / 2, d, -d / 2, 200);
        put(1, 1, -d / 2, d, -d / 2, 200);
        put(1, 0, -d / 2, d, d / 2, 200);
    }

    void draw(int32_t detail, int32_t level, int32_t flags)
    {
        view3d_settings.terrain_detail = detail;
        depth_entry e{};
        e.type = DEPTH_TERRAIN;
        e.object.value = flags | TERRAIN_ENTRY_FIRST | TERRAIN_ENTRY_AT_ONCE;
        e.words[TERRAIN_WORD_POST].pointer = &terrain_posts[0][0];
        e.words[TERRAIN_WORD_CACHE].pointer = &terrain_post_cache[0][0];
        e.words[TERRAIN_WORD_LEVEL].value = level;
        terrain_triangle_soft(&e);
    }

    // The colours inside the triangle, away from its edges.
    std::set<uint8_t> inside()
    {
        std::set<uint8_t> out;
        for (int y = 140; y < 175; y++)
            for (int x = 150; x < 170; x++)
                out.insert(screen.at(x, y));
        return out;
    }
};

} // namespace

TEST(TerrainSoftTriangle, FlatHazeTakesTheTriangleColourOrWaterOrUntextured)
{
    soft_scene scene;
    moving_remap();
    terrain_posts[0][0].flags = TERRAIN_SPLIT_DIAGONAL;
    terrain_posts[0][0].colour1 = 255;
    scene.place(TILE);
    scene.draw(0, 0, 0);
    EXPECT_EQ(scene.inside(), std::set<uint8_t>{moved(79)});
    scene.draw(0, 0, TERRAIN_ENTRY_NO_TEXTURE);
    EXPECT_EQ(scene.inside(), std::set<uint8_t>{moved(127)});
    EXPECT_TRUE(scene.screen.border_intact());
}

// The class pair up to the last tile before the fog start; one unit farther
// the eighth fog colour of the class.
TEST(TerrainSoftTriangle, ClassGouraudStepsIntoTheFogColours)
{
    soft_scene scene;
    moving_remap();
    struct {
        uint8_t flags; // the cell's classes
        int32_t d;
        std::set<uint8_t> expected;
    } cases[] = {
        {0, 3 * TILE, {90, 89}},
        {0, 3 * TILE + 1, {moved(177)}},
        {3, 3 * TILE + 1, {moved(207)}},
        {3 << 3, 3 * TILE + 1, {moved(177)}}, // the second triangle's class does not count
        {7, 3 * TILE, {134, 133}},            // class 7 as class 6
        {7, 3 * TILE + 1, {moved(237)}},
        {0, 4 * TILE - 1, {moved(170)}},
        {0, 3 * TILE + (1 << 19) + 1, {moved(176)}},
    };
    for (const auto &c : cases) {
        terrain_posts[0][0].flags = (uint8_t)(TERRAIN_SPLIT_DIAGONAL | c.flags);
        scene.screen.fill(BACKGROUND);
        scene.place(c.d);
        scene.draw(1, 1, 0);
        EXPECT_EQ(scene.inside(), c.expected) << "classes " << (int)c.flags << " d " << c.d;
    }
}

// The two tiles before the fog start are textured like the nearer ones
// (the board's fading path would leave them empty on this screen).
TEST(TerrainSoftTriangle, TexturedUpToTheFogStart)
{
    soft_scene scene;
    terrain_posts[0][0].flags = TERRAIN_SPLIT_DIAGONAL;
    terrain_posts[0][0].texture1 = 5;
    for (int32_t d : {TILE, 2 * TILE, 2 * TILE + 1, 3 * TILE, 4 * TILE - 1}) {
        for (int32_t detail : {2, 3}) {
            scene.screen.fill(BACKGROUND);
            scene.place(d);
            scene.draw(detail, detail, 0);
            EXPECT_EQ(scene.inside(), std::set<uint8_t>{detail == 2 ? (uint8_t)50 : (uint8_t)60})
                << "detail " << detail << " d " << d;
        }
    }
    // Near the eye at detail 3: the 64x64 texture in perspective.
    scene.screen.fill(BACKGROUND);
    scene.draw(3, 3, TERRAIN_ENTRY_NEAR);
    EXPECT_EQ(scene.inside(), std::set<uint8_t>{60});
}

TEST(TerrainSoftTriangle, NothingAboveDetailThree)
{
    soft_scene scene;
    scene.place(TILE);
    scene.draw(4, 3, 0);
    EXPECT_TRUE(scene.screen.pixels_not(BACKGROUND).empty());
}

// ---------------------------------------------------------------------------
// The subdivision.

namespace {

struct fine_ref {
    int64_t w[4];
};
fine_ref words_of(const clip_vertex &v) { return {{v.x, v.depth, v.height, v.shade}}; }

// P(k, r) in closed form: along the edges start + j (end - start) >> 3, the
// far corner exact; inside, k steps of the truncated difference over k + r.
std::map<std::pair<int, int>, fine_ref> reference_grid(const clip_vertex &a, const clip_vertex &b,
                                                       const clip_vertex &c)
{
    std::map<std::pair<int, int>, fine_ref> p;
    const fine_ref A = words_of(a), B = words_of(b), C = words_of(c);
    for (int j = 0; j <= 8; j++) {
        fine_ref along_c, along_a;
        for (int w = 0; w < 4; w++) {
            along_c.w[w] = j == 8 ? C.w[w] : B.w[w] + j * ((C.w[w] - B.w[w]) >> 3);
            along_a.w[w] = j == 8 ? A.w[w] : B.w[w] + j * ((A.w[w] - B.w[w]) >> 3);
        }
        p[{j, 0}] = along_c;
        p[{0, j}] = along_a;
    }
    for (int s = 2; s <= 8; s++)
        for (int k = 1; k < s; k++) {
            fine_ref q;
            for (int w = 0; w < 4; w++)
                q.w[w] = p[{0, s}].w[w] + k * ((p[{s, 0}].w[w] - p[{0, s}].w[w]) / s);
            p[{k, s - k}] = q;
        }
    return p;
}

clip_vertex ring_vertex(int32_t x, int32_t depth, int32_t height, int32_t shade)
{
    clip_vertex v{};
    v.x = x;
    v.depth = depth;
    v.height = height;
    v.shade = shade;
    return v;
}

} // namespace

TEST(TerrainFine, GridPointsMatchTheIntegerReference)
{
    std::mt19937 random(44);
    std::uniform_int_distribution<int32_t> coordinate(-3000000, 3000000), shade(0, 0x7F800000);
    for (int n = 0; n < 200; n++) {
        clip_vertex ring[3];
        for (clip_vertex &v : ring)
            v = ring_vertex(coordinate(random), coordinate(random), coordinate(random), shade(random));
        clip_vertex grid[TERRAIN_FINE_POINTS];
        terrain_fine_grid(ring[0], ring[1], ring[2], grid);
        const auto reference = reference_grid(ring[0], ring[1], ring[2]);
        ASSERT_EQ(reference.size(), (size_t)TERRAIN_FINE_POINTS);
        for (const auto &[kr, want] : reference) {
            const fine_ref got = words_of(grid[terrain_fine_index(kr.first, kr.second)]);
            for (int w = 0; w < 4; w++)
                ASSERT_EQ(got.w[w], want.w[w]) << "P(" << kr.first << ", " << kr.second << ") word " << w;
        }
    }
}

// Drawing order: row by row from the edge B-C, in each the upright triangles
// with the inverted ones between them; together they tile the triangle.
TEST(TerrainFine, SixtyFourTrianglesInDrawingOrder)
{
    const clip_vertex a = ring_vertex(0, 0, 0, 0), b = a, c = a;
    clip_vertex grid[TERRAIN_FINE_POINTS];
    terrain_fine_grid(a, b, c, grid);
    terrain_fine_triangle t[TERRAIN_FINE_TRIANGLES];
    terrain_fine_triangles(grid, t);

    // (k, r) of every index.
    std::vector<std::pair<int, int>> at(TERRAIN_FINE_POINTS);
    for (int r = 0; r <= 8; r++)
        for (int k = 0; k + r <= 8; k++)
            at[terrain_fine_index(k, r)] = {k, r};
    auto corners = [&](int n) {
        std::vector<std::pair<int, int>> out;
        for (uint8_t i : t[n].corner)
            out.push_back(at[i]);
        return out;
    };
    using kr = std::vector<std::pair<int, int>>;
    EXPECT_EQ(corners(0), (kr{{0, 1}, {0, 0}, {1, 0}}));
    EXPECT_EQ(corners(1), (kr{{1, 0}, {1, 1}, {0, 1}}));
    EXPECT_EQ(corners(2), (kr{{1, 1}, {1, 0}, {2, 0}}));
    EXPECT_EQ(corners(14), (kr{{7, 1}, {7, 0}, {8, 0}}));  // the last of row 0 is upright
    EXPECT_EQ(corners(15), (kr{{0, 2}, {0, 1}, {1, 1}}));  // row 1 starts
    EXPECT_EQ(corners(63), (kr{{0, 8}, {0, 7}, {1, 7}}));  // the tip at A

    // Every triangle has area 1/2 in (k, r) and winds the same way; no two
    // are the same.
    std::set<std::set<std::pair<int, int>>> seen;
    for (int n = 0; n < TERRAIN_FINE_TRIANGLES; n++) {
        const kr p = corners(n);
        const int twice_area =
            (p[1].first - p[0].first) * (p[2].second - p[0].second) - (p[2].first - p[0].first) * (p[1].second - p[0].second);
        EXPECT_EQ(twice_area, 1) << n;
        seen.insert(std::set<std::pair<int, int>>(p.begin(), p.end()));
    }
    EXPECT_EQ(seen.size(), (size_t)TERRAIN_FINE_TRIANGLES);
}

// A level is the mean of the three shade words' levels; bright shades stay
// bright (their sum passes 32 bits).
TEST(TerrainFine, LevelsAreTheMeanShade)
{
    struct {
        int32_t a, b, c;
        uint8_t level;
    } cases[] = {
        {255 << 23, 255 << 23, 255 << 23, 255}, {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 255},
        {128 << 23, 0, 0, 42},                  {100 << 23, 101 << 23, 102 << 23, 101},
        {0, 0, 0, 0},                           {200 << 23, 200 << 23, (200 << 23) - 1, 199},
    };
    for (const auto &c : cases) {
        // The first small triangle's corners: P(0, 1), P(0, 0), P(1, 0).
        clip_vertex grid[TERRAIN_FINE_POINTS] = {};
        grid[0].shade = c.a;
        grid[1].shade = c.b;
        grid[9].shade = c.c; // P(0, 1)
        terrain_fine_triangle t[TERRAIN_FINE_TRIANGLES];
        terrain_fine_triangles(grid, t);
        EXPECT_EQ(t[0].level, c.level) << c.a << " " << c.b << " " << c.c;
    }
}

// Block by split and triangle; numbers 97 and above through the special
// remap.
TEST(TerrainFine, ColourMapBlockBySplitAndTriangle)
{
    grid_post post{};
    struct {
        bool diagonal, first;
        uint8_t texture;
        int32_t block, entry;
    } cases[] = {
        {true, false, 3, 1, 3},  {true, true, 3, 0, 3},    {false, true, 3, 2, 3},
        {false, false, 3, 3, 3}, {true, false, 0x83, 1, 3}, {true, true, 100, 0, 7},
    };
    terrain_special_texture_remap[100 - 97] = 7;
    for (const auto &c : cases) {
        post.flags = c.diagonal ? TERRAIN_SPLIT_DIAGONAL : 0;
        post.texture1 = post.texture2 = c.texture;
        EXPECT_EQ(terrain_fine_colour_map(&post, c.first), terrain_colour_map(c.block, c.entry))
            << c.diagonal << " " << c.first << " " << (int)c.texture;
    }
    terrain_special_texture_remap[100 - 97] = 0;
}

// Drawn on the screen, each small triangle takes its own entry of the colour
// map: the first at the corner B.
TEST(TerrainFine, EachSmallTriangleTakesItsColourMapEntry)
{
    soft_scene scene;
    scene.place(TILE);
    const clip_vertex ring[3] = {terrain_post_cache[0][0], terrain_post_cache[0][1], terrain_post_cache[1][1]};
    uint8_t colours[TERRAIN_FINE_TRIANGLES];
    for (int n = 0; n < TERRAIN_FINE_TRIANGLES; n++)
        colours[n] = (uint8_t)(100 + n);
    terrain_fine_draw(ring, false, terrain_near_class(0), colours);

    clip_vertex grid[TERRAIN_FINE_POINTS];
    terrain_fine_grid(ring[0], ring[1], ring[2], grid);
    for (clip_vertex &p : grid)
        view3d_project(&p);
    terrain_fine_triangle t[TERRAIN_FINE_TRIANGLES];
    terrain_fine_triangles(grid, t);
    for (int n = 0; n < TERRAIN_FINE_TRIANGLES; n++) {
        int32_t x = 0, y = 0;
        for (uint8_t i : t[n].corner) {
            x += grid[i].sx;
            y += grid[i].sy;
        }
        EXPECT_EQ(scene.screen.at(x / 3, y / 3), colours[n]) << "triangle " << n;
    }
    const int32_t bx = ring[1].sx, by = ring[1].sy;
    EXPECT_EQ(scene.screen.at(bx - 3, by - 1), 100) << "the first colour lies at B";
}

// The near class pair, each colour through its shade row at the triangle's
// level; a triangle cut by the view's edge draws only what is in view.
TEST(TerrainFine, ClassPairsShadedAndClippedToTheView)
{
    soft_scene scene;
    for (int c = 0; c < 256; c++)
        for (int s = 0; s < 256; s++)
            shade_table[c * 256 + s] = (uint8_t)(s == 200 ? c + 10 : c);
    const int32_t d = TILE;
    // Three corners, the left one well outside the view.
    clip_vertex ring[3] = {ring_vertex(0, d, 0, 200 << 23), ring_vertex(d / 2, d, -d / 2, 200 << 23),
                           ring_vertex(-2 * d, d, -d / 2, 200 << 23)};
    for (clip_vertex &v : ring) {
        v.clip = view3d_clip_code(v.x, v.depth, v.height);
        if (v.clip == 0)
            view3d_project(&v);
    }
    ASSERT_NE(ring[2].clip, 0);
    terrain_fine_draw(ring, true, terrain_near_class(2), nullptr);
    EXPECT_TRUE(scene.screen.border_intact());
    std::set<uint8_t> left_edge;
    for (int x = 0; x < 4; x++)
        left_edge.insert(scene.screen.at(x, 175));
    EXPECT_EQ(left_edge, (std::set<uint8_t>{116, 115}));
    EXPECT_EQ(scene.inside(), (std::set<uint8_t>{116, 115}));
}
