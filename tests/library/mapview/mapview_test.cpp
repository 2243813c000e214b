// The map view: flat class colours, relief, contours, the rotation tables,
// what each tile hands to the features and ground objects, and the yields.
// The scheduler's yield and the features' and ground objects' map entries
// reach the wraps below (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/visibility.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"

namespace {

int yields;
struct map_call {
    int32_t x, z, box;
    int32_t window[2]; // where the view puts the tile's (or cell's) own origin
};
std::vector<map_call> tile_calls, cell_calls, symbol_calls;

map_call record(const mapview_place_record &place, int32_t box)
{
    map_call c{place.x, place.z, box, {}};
    view2d_to_window(0, 0, &c.window[0], &c.window[1]);
    return c;
}

} // namespace

extern "C" int32_t __wrap__Z19thread_yield_if_duev()
{
    yields++;
    return 0;
}
extern "C" void __wrap__Z21feature_draw_tile_mapv() { tile_calls.push_back(record(mapview_tile, map_tile_box_state)); }
extern "C" void __wrap__Z26feature_draw_supercell_mapv()
{
    cell_calls.push_back(record(mapview_supercell, map_cell_box_state));
}
extern "C" void __wrap__Z18gndobj_map_symbolsv() { symbol_calls.push_back(record(mapview_tile, map_tile_box_state)); }

namespace {

constexpr int32_t TILE = 1 << 22, POST = 1 << 20;
constexpr int SW = 200, SH = 180;
constexpr uint8_t FILL = 1;

// Tiles (10, 10) to (11, 11) over a 161-pixel square viewport at (20, 10):
// 20 pixels a post cell, world z up the screen. Every cell is drawn at once
// (left to the background) unless a test says otherwise.
struct map_scene {
    sentinel_screen screen{SW, SH, FILL};
    map_scene()
    {
        draw_test_tables();
        std::memset(terrain_posts, 0, sizeof terrain_posts);
        for (auto &row : terrain_posts)
            for (grid_post &p : row)
                p.texture1 = p.texture2 = TERRAIN_DRAW_AT_ONCE;
        terrain_peak_feet = 0;
        mapview_relief = 0;
        mapview_relief_base = MAPVIEW_RELIEF_BASE_WIDE;
        mapview_setup_record setup = {250, MAPVIEW_TERRAIN};
        mapview_set_origin(&setup);
        window(10 * TILE, 10 * TILE, 12 * TILE, 12 * TILE);
        yields = 0;
        tile_calls.clear();
        cell_calls.clear();
        symbol_calls.clear();
    }
    ~map_scene() { gfx_glide_mode = 0; }
    void window(int32_t x1, int32_t z1, int32_t x2, int32_t z2, uint32_t angle = 0)
    {
        view2d_set(20, 10, 161, 161, x1, z1, x2, z2);
        view2d_set_centre(0, 0);
        view2d_set_angle(angle);
    }
    static bool in_viewport(int32_t x, int32_t y) { return x >= 20 && x <= 180 && y >= 10 && y <= 170; }
    // Every pixel outside the viewport still the fill, and the border intact.
    bool outside_untouched()
    {
        for (int32_t y = 0; y < SH; y++)
            for (int32_t x = 0; x < SW; x++)
                if (!in_viewport(x, y) && screen.at(x, y) != FILL)
                    return false;
        return screen.border_intact();
    }
    // The screen point of a world point of the unrotated view.
    static int32_t sx(double world_x) { return 20 + (int32_t)std::lround((world_x - 10.0 * TILE) * 160 / (2.0 * TILE)); }
    static int32_t sy(double world_z) { return 170 - (int32_t)std::lround((world_z - 10.0 * TILE) * 160 / (2.0 * TILE)); }
    // The colours in a small square around a world point.
    std::set<uint8_t> around(double world_x, double world_z)
    {
        std::set<uint8_t> out;
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -2; dx <= 2; dx++)
                out.insert(screen.at(sx(world_x) + dx, sy(world_z) + dy));
        return out;
    }
};

void drawn_cell(int32_t i, int32_t j, uint8_t flags)
{
    grid_post &p = terrain_posts[i][j];
    p.flags = flags;
    p.texture1 = p.texture2 = 0;
}

} // namespace

// The flat map's class colours, first triangle (above the diagonal of a
// diagonal-split cell) and second; class 7's second triangle is the word
// with bytes 170, 0, 0, 0.
TEST(MapViewFlat, ClassColoursOfBothTriangles)
{
    map_scene scene;
    const uint8_t first[8] = {193, 195, 195, 193, 197, 197, 200, 194};
    const uint8_t second[7] = {194, 196, 196, 194, 198, 198, 200};
    for (int c = 0; c < 8; c++) {
        // Cell (41, 41): x 41..42 posts, z 41..42.
        drawn_cell(41, 41, (uint8_t)(TERRAIN_SPLIT_DIAGONAL | c | (c << 3)));
        scene.screen.fill(FILL);
        mapview_draw();
        const double x = 41.0 * POST, z = 41.0 * POST;
        EXPECT_EQ(scene.around(x + 0.25 * POST, z + 0.75 * POST), std::set<uint8_t>{first[c]}) << "class " << c;
        if (c < 7)
            EXPECT_EQ(scene.around(x + 0.75 * POST, z + 0.25 * POST), std::set<uint8_t>{second[c]}) << "class " << c;
        else
            EXPECT_EQ(scene.around(x + 0.75 * POST, z + 0.25 * POST), (std::set<uint8_t>{170, 0}));
        // The cells around are drawn at once: the background.
        EXPECT_EQ(scene.around(x - 0.5 * POST, z + 0.5 * POST), std::set<uint8_t>{MAPVIEW_BACKGROUND});
    }
    EXPECT_TRUE(scene.outside_untouched());
}

// The other split cuts the cell the other way: the first triangle is the
// lower left one; a triangle drawn at once leaves the background.
TEST(MapViewFlat, OtherSplitAndTrianglesDrawnAtOnce)
{
    map_scene scene;
    drawn_cell(41, 41, 2 | (4 << 3));
    terrain_posts[41][41].texture2 = 0x85;
    mapview_draw();
    const double x = 41.0 * POST, z = 41.0 * POST;
    EXPECT_EQ(scene.around(x + 0.25 * POST, z + 0.25 * POST), std::set<uint8_t>{195});
    EXPECT_EQ(scene.around(x + 0.75 * POST, z + 0.75 * POST), std::set<uint8_t>{MAPVIEW_BACKGROUND});
}

TEST(MapView, AViewportOffTheMapDrawsOnlyTheBackground)
{
    for (bool relief : {false, true}) {
        map_scene scene;
        for (auto &row : terrain_posts)
            for (grid_post &p : row)
                p.texture1 = p.texture2 = 0;
        mapview_relief = relief;
        mapview_setup_record setup = {250, MAPVIEW_TERRAIN | MAPVIEW_CONTOURS};
        mapview_set_origin(&setup);
        scene.window(-12 * TILE, 2 * TILE, -2 * TILE, 12 * TILE);
        mapview_draw();
        const uint8_t background = relief ? 99 : MAPVIEW_BACKGROUND;
        for (int32_t y = 10; y <= 170; y++)
            for (int32_t x = 20; x <= 180; x++)
                ASSERT_EQ(scene.screen.at(x, y), background) << x << ", " << y;
        EXPECT_TRUE(scene.outside_untouched());
        EXPECT_TRUE(tile_calls.empty());
    }
}

// Each visible tile hands its features and symbols the view centred on its
// corner, with its box test; super cells the same.
TEST(MapView, TilesAndSuperCellsReachTheirFeaturesAndSymbols)
{
    map_scene scene;
    // Half a tile beyond tiles 10..11 on every side: 4 x 4 tiles, the outer
    // ones partly inside.
    scene.window(10 * TILE - TILE / 2, 10 * TILE - TILE / 2, 12 * TILE + TILE / 2, 12 * TILE + TILE / 2);
    const view2d_record caller = view2d_state;
    mapview_draw();
    ASSERT_EQ(tile_calls.size(), 16u);
    ASSERT_EQ(symbol_calls.size(), 16u);
    for (const map_call &c : tile_calls) {
        int32_t corner[2];
        view2d_set_centre(0, 0);
        view2d_to_window(c.x * TILE, c.z * TILE, &corner[0], &corner[1]);
        EXPECT_NEAR(c.window[0], corner[0], 1);
        EXPECT_NEAR(c.window[1], corner[1], 1);
        const bool edge = c.x == 9 || c.x == 12 || c.z == 9 || c.z == 12;
        EXPECT_EQ(c.box, edge ? 1 : 2) << c.x << " " << c.z;
    }
    EXPECT_EQ(tile_calls.front().x, 9);
    EXPECT_EQ(tile_calls.back().x, 12);
    // Tiles 10..11 lie in super cell 6 + 10 / 16: one cell, partly inside.
    ASSERT_EQ(cell_calls.size(), 1u);
    EXPECT_EQ(cell_calls[0].x, 6);
    EXPECT_EQ(cell_calls[0].z, 6);
    EXPECT_EQ(cell_calls[0].box, 1);
    EXPECT_EQ(cell_calls[0].window[0], -0x18000000 + (6 << 26));
    // The caller's view comes back.
    EXPECT_EQ(std::memcmp(&view2d_state, &caller, sizeof caller), 0);
}

// The planner's set-up yields after every row of super cells and of tiles;
// the cockpit's never.
TEST(MapView, YieldsAfterEachRowOnlyWhenAsked)
{
    map_scene scene;
    scene.window(0, 0, 30 * TILE, 30 * TILE);
    mapview_set_origin(&MAPVIEW_PLANNER);
    mapview_draw();
    const int rows = (map_cell_range.last_x - map_cell_range.first_x + 1) +
                     (map_tile_range.last_x - map_tile_range.first_x + 1);
    EXPECT_EQ(yields, rows);
    EXPECT_GT(rows, 30);
    yields = 0;
    mapview_set_origin(&MAPVIEW_COCKPIT);
    mapview_draw();
    EXPECT_EQ(yields, 0);
    // Contours walk the rows again.
    const mapview_setup_record contours = {250, MAPVIEW_YIELD | MAPVIEW_CONTOURS};
    mapview_set_origin(&contours);
    mapview_draw();
    EXPECT_EQ(yields, rows + (map_tile_range.last_x - map_tile_range.first_x + 1));
}

// The rotation tables place a point offset from a corner where the 2D view
// puts the world point.
TEST(MapViewTables, PlacePointsAsTheViewDoes)
{
    map_scene scene;
    std::mt19937 random(164);
    for (uint32_t angle : {0u, 0x15555555u, 0x40000000u, 0x9ABCDEF0u, 0xC0000000u}) {
        scene.window(10 * TILE, 10 * TILE, 12 * TILE, 12 * TILE, angle);
        mapview_build_tables();
        std::uniform_int_distribution<int32_t> sixteenth(-128, 128), cell(-8, 8), small(-32, 32);
        for (int n = 0; n < 100; n++) {
            const int32_t cx = cell(random), a = sixteenth(random), b = sixteenth(random), c = small(random),
                          d = small(random);
            int32_t point[2] = {0, 0};
            view2d_to_window(11 * TILE, 10 * TILE, &point[0], &point[1]);
            mapview_add_steps(mapview_cell_steps, cx, 0, point);
            mapview_add_steps(mapview_tile_steps, a, b, point);
            mapview_add_steps(mapview_coarse_steps, c, d, point);
            mapview_add_steps(mapview_fine_steps, d, c, point);
            int32_t want[2];
            view2d_to_window(11 * TILE + (cx << 26) + (a << 18) + (c << 12) + (d << 6),
                             10 * TILE + (b << 18) + (d << 12) + (c << 6), &want[0], &want[1]);
            EXPECT_NEAR(point[0], want[0], 6) << angle;
            EXPECT_NEAR(point[1], want[1], 6) << angle;
        }
    }
}

// ---------------------------------------------------------------------------
// Relief.

namespace {

struct relief_case {
    int32_t peak, base, h00, h01, h10, h11;
    std::vector<uint8_t> row; // colours of columns 0..3 of the bottom row (even), then of the row above (odd)
};

} // namespace

TEST(MapViewRelief, StepsByHeightAndPeak)
{
    map_scene scene;
    const relief_case cases[] = {
        {6000, 99, 5500, 5500, 5500, 5500, {114, 114, 114, 114, 114, 114, 114, 114}}, // P - 500: step 15
        {0, 99, 5500, 5500, 5500, 5500, {114, 114, 114, 114, 114, 114, 114, 114}},    // no peak: 6000
        {6000, 11, 5500, 5500, 5500, 5500, {21, 21, 21, 21, 21, 21, 21, 21}},         // another base: 10 steps
        {500, 99, 1, 1, 1, 1, {114, 114, 114, 114, 114, 114, 114, 114}},               // P = 500: one foot is 63
        {500, 99, 0, 0, 0, 0, {99, 99, 99, 99, 99, 99, 99, 99}},
        {563, 99, 5, 5, 5, 5, {101, 100, 101, 100, 100, 100, 100, 100}}, // s = 5: the dither's 0 takes one up
        {563, 99, 6, 6, 6, 6, {101, 100, 101, 100, 100, 101, 100, 101}}, // s = 6: entries 0 and 1
        {563, 99, 7, 7, 7, 7, {101, 100, 101, 100, 101, 101, 101, 101}}, // s = 7: all but 3
        {6000, 99, 0, 0, 5500, 5500, {99, 102, 107, 110, 99, 103, 107, 111}}, // left to right
        {400, 99, 100, 100, 100, 100, {114, 114, 114, 114, 114, 114, 114, 114}}, // below 500: |P - 500|
    };
    for (const relief_case &c : cases) {
        terrain_peak_feet = c.peak;
        mapview_relief_base = c.base;
        scene.screen.fill(FILL);
        // Columns 40..43, rows 60 (even) and 59: a 4 x 2 rectangle.
        mapview_relief_fill(40, 60, 44, 58, c.h00, c.h01, c.h10, c.h11);
        std::vector<uint8_t> got;
        for (int32_t y : {60, 59})
            for (int32_t x = 40; x < 44; x++)
                got.push_back(scene.screen.at(x, y));
        EXPECT_EQ(got, c.row) << "peak " << c.peak << " base " << c.base << " h " << c.h00 << " " << c.h10;
        EXPECT_EQ(scene.screen.pixels_not(FILL).size(), 8u);
    }
}

TEST(MapViewRelief, EdgesOfTheFill)
{
    map_scene scene;
    terrain_peak_feet = 6000;
    // Equal rows: nothing; equal columns: one column.
    mapview_relief_fill(40, 60, 44, 60, 0, 0, 0, 0);
    EXPECT_TRUE(scene.screen.pixels_not(FILL).empty());
    mapview_relief_fill(40, 60, 40, 57, 0, 0, 0, 0);
    EXPECT_EQ(scene.screen.pixels_not(FILL), (pixel_set{{40, 60}, {40, 59}, {40, 58}}));
    // A rectangle reaching past the viewport plots only what lies in it.
    scene.screen.fill(FILL);
    mapview_relief_fill(10, 175, 190, 0, 3000, 3000, 3000, 3000);
    EXPECT_TRUE(scene.outside_untouched());
    EXPECT_EQ(scene.screen.pixels_not(FILL).size(), 161u * 161u);
}

// With relief, a drawn tile clears the contour bit for good: contours show
// only when no terrain tile was drawn.
TEST(MapViewRelief, ContoursOnlyWithoutTerrainTiles)
{
    map_scene scene;
    for (int i = 40; i <= 48; i++)
        for (int j = 40; j <= 48; j++) {
            drawn_cell(i, j, TERRAIN_SPLIT_DIAGONAL);
            terrain_posts[i][j].height = (uint16_t)(100 * (i - 40) + 37 * (j - 40));
        }
    terrain_peak_feet = 6000;
    mapview_relief = 1;
    const mapview_setup_record both = {250, MAPVIEW_TERRAIN | MAPVIEW_CONTOURS};
    mapview_set_origin(&both);
    mapview_draw();
    EXPECT_EQ(scene.screen.pixels_not(FILL).size(), 161u * 161u);
    for (const auto &[x, y] : scene.screen.pixels_not(FILL))
        ASSERT_NE(scene.screen.at(x, y), MAPVIEW_CONTOUR_COLOUR);
    EXPECT_EQ(mapview_setup.flags, MAPVIEW_TERRAIN);
    // The cleared bit stays: drawn again, still no contours.
    mapview_draw();
    EXPECT_EQ(mapview_setup.flags & MAPVIEW_CONTOURS, 0);
    // Without the terrain bit the contours are drawn.
    const mapview_setup_record contours_only = {250, MAPVIEW_CONTOURS};
    mapview_set_origin(&contours_only);
    scene.screen.fill(FILL);
    mapview_draw();
    int contour_pixels = 0;
    for (const auto &[x, y] : scene.screen.pixels_not(FILL))
        contour_pixels += scene.screen.at(x, y) == MAPVIEW_CONTOUR_COLOUR;
    EXPECT_GT(contour_pixels, 100);
    EXPECT_TRUE(scene.outside_untouched());
}

// Cells partly outside the window are filled up to the window's edge; the
// corners moved onto it take the ground's height there.
TEST(MapViewRelief, CellsCutByTheWindowTakeTheHeightAtTheEdge)
{
    map_scene scene;
    for (int i = 36; i <= 50; i++)
        for (int j = 38; j <= 50; j++) {
            drawn_cell(i, j, TERRAIN_SPLIT_DIAGONAL);
            terrain_posts[i][j].height = (uint16_t)(i >= 40 ? 5500 : 0);
        }
    terrain_peak_feet = 6000;
    mapview_relief = 1;
    // The window starts halfway into cell 39: the ground there is at 2750 ft
    // (the mean of 0 and 5500), value 31.5: step 8 on even columns.
    scene.window(39 * POST + POST / 2, 40 * POST, 39 * POST + POST / 2 + 2 * TILE, 40 * POST + 2 * TILE);
    mapview_draw();
    EXPECT_TRUE(scene.outside_untouched());
    std::set<uint8_t> left;
    for (int y = 100; y < 110; y++)
        left.insert(scene.screen.at(20, y));
    EXPECT_EQ(left, (std::set<uint8_t>{107}));
    EXPECT_EQ(scene.screen.at(60, 105), 114);
}

// A turned view keeps its relief: the viewport takes the relief colours of
// the ground under it (the upright rectangles of a turned cell used to come
// out empty, leaving the background).
TEST(MapViewRelief, ATurnedViewKeepsItsRelief)
{
    map_scene scene;
    for (int i = 32; i <= 56; i++)
        for (int j = 32; j <= 56; j++) {
            drawn_cell(i, j, TERRAIN_SPLIT_DIAGONAL);
            terrain_posts[i][j].height = (uint16_t)(1500 + 100 * (i - 32));
        }
    terrain_peak_feet = 6000;
    mapview_relief = 1;
    for (uint32_t angle : {0u, 0x12345678u, 0x40000000u, 0x80000000u, 0xE0000000u}) {
        scene.screen.fill(FILL);
        scene.window(10 * TILE, 10 * TILE, 12 * TILE, 12 * TILE, angle);
        mapview_draw();
        EXPECT_TRUE(scene.outside_untouched()) << angle;
        int32_t background = 0;
        std::set<uint8_t> colours;
        for (int32_t y = 10; y <= 170; y++)
            for (int32_t x = 20; x <= 180; x++) {
                background += scene.screen.at(x, y) == MAPVIEW_RELIEF_BASE_WIDE;
                colours.insert(scene.screen.at(x, y));
            }
        // The upright fill leaves the viewport's last row to the background.
        EXPECT_LE(background, 161) << angle;
        EXPECT_GT(colours.size(), 3u) << angle << ": the ground's heights shade the map";
    }
}

// ---------------------------------------------------------------------------
// Contours.

namespace {

struct segment {
    int32_t a[2], b[2], level;
};
void collect(const int32_t a[2], const int32_t b[2], int32_t level, void *context)
{
    static_cast<std::vector<segment> *>(context)->push_back({{a[0], a[1]}, {b[0], b[1]}, level});
}
std::vector<segment> walk(int32_t interval, mapview_corner a, mapview_corner b, mapview_corner c)
{
    const mapview_setup_record setup = {interval, MAPVIEW_CONTOURS};
    mapview_set_origin(&setup);
    const mapview_corner corners[3] = {a, b, c};
    std::vector<segment> out;
    mapview_contour_walk(corners, collect, &out);
    return out;
}

} // namespace

TEST(MapViewContours, IntervalTwoFifty)
{
    // 0, 250 and 500 ft (levels 0, 10, 20): one line at 250 ft from the
    // middle corner across to the long edge.
    std::vector<segment> s = walk(250, {0, 0, 0}, {1000, 0, 250}, {0, 1000, 500});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].level, 10);
    EXPECT_EQ((std::vector<int32_t>{s[0].a[0], s[0].a[1], s[0].b[0], s[0].b[1]}),
              (std::vector<int32_t>{0, 500, 1000, 0}));
    // The lowest corner at 250 ft: a line through it, then one at 500 ft.
    s = walk(250, {0, 0, 700}, {1000, 0, 250}, {0, 1000, 400});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].level, 10);
    EXPECT_EQ((std::vector<int32_t>{s[0].a[0], s[0].a[1], s[0].b[0], s[0].b[1]}),
              (std::vector<int32_t>{1000, 0, 1000, 0}));
    EXPECT_EQ(s[1].level, 20);
    // A flat bottom at 250 ft is a line along it; a flat top at 500 ft is
    // not drawn.
    s = walk(250, {0, 0, 250}, {1000, 0, 250}, {0, 1000, 500});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ((std::vector<int32_t>{s[0].a[0], s[0].a[1], s[0].b[0], s[0].b[1]}),
              (std::vector<int32_t>{0, 0, 1000, 0}));
    s = walk(250, {0, 0, 0}, {1000, 0, 500}, {0, 1000, 500});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ((std::vector<int32_t>{s[0].a[0], s[0].a[1], s[0].b[0], s[0].b[1]}),
              (std::vector<int32_t>{0, 500, 500, 0}));
    // Level ground: nothing; the same level in tenths: nothing.
    EXPECT_TRUE(walk(250, {0, 0, 300}, {1000, 0, 300}, {0, 1000, 300}).empty());
    EXPECT_TRUE(walk(250, {0, 0, 300}, {1000, 0, 310}, {0, 1000, 324}).empty());
}

// Intervals below 10 step by a foot; an interval of 0 draws every level.
TEST(MapViewContours, SmallIntervals)
{
    std::vector<segment> s = walk(5, {0, 0, 0}, {1000, 0, 0}, {0, 1000, 12});
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].level, 5);
    EXPECT_EQ(s[1].level, 10);
    s = walk(0, {0, 0, 0}, {1000, 0, 0}, {0, 1000, 3});
    EXPECT_EQ(s.size(), 3u);
}

// Random triangles: the levels drawn are the multiples of the interval's
// tenth count inside the triangle, and the ends lie where the exact
// interpolation of the quantised levels puts them, within the truncation of
// one unit per level stepped.
TEST(MapViewContours, RandomTrianglesAgainstTheExactLevels)
{
    std::mt19937 random(250);
    std::uniform_int_distribution<int32_t> place(-0x400000, 0x400000), feet(0, 9000);
    const int32_t intervals[] = {250, 1000, 100, 37, 10};
    for (int n = 0; n < 2000; n++) {
        const int32_t interval = intervals[n % 5];
        mapview_corner c[3];
        for (mapview_corner &k : c)
            k = {place(random), place(random), feet(random)};
        const std::vector<segment> got = walk(interval, c[0], c[1], c[2]);

        const int32_t m = interval / 10, l = interval / m;
        struct q_corner {
            double x, y;
            int32_t q;
        } q[3];
        for (int k = 0; k < 3; k++)
            q[k] = {(double)c[k].x, (double)c[k].y, c[k].height / m};
        std::stable_sort(q, q + 3, [](const q_corner &a, const q_corner &b) { return a.q < b.q; });
        std::vector<int32_t> levels;
        for (int32_t level = q[0].q; level < q[2].q; level++)
            if (level % l == 0 && level != 0) // the count starts one level below the lowest
                levels.push_back(level);
        ASSERT_EQ(got.size(), levels.size()) << n;
        for (size_t k = 0; k < got.size(); k++) {
            const int32_t level = levels[k];
            ASSERT_EQ(got[k].level, level);
            auto at = [&](const q_corner &from, const q_corner &to, int coordinate) {
                const double t = (double)(level - from.q) / (to.q - from.q);
                return (coordinate == 0 ? from.x + t * (to.x - from.x) : from.y + t * (to.y - from.y));
            };
            const bool lower = level < q[1].q;
            for (int a = 0; a < 2; a++) {
                const double long_end = at(q[0], q[2], a);
                const double short_end = lower ? at(q[0], q[1], a) : at(q[1], q[2], a);
                const double long_slack = level - q[0].q + 1;
                const double short_slack = (lower ? level - q[0].q : level - q[1].q) + 1;
                EXPECT_LE(std::abs(got[k].a[a] - long_end), long_slack) << n << " level " << level;
                EXPECT_LE(std::abs(got[k].b[a] - short_end), short_slack) << n << " level " << level;
            }
        }
    }
}

// Lines are drawn in colour 199 at the screen places of their ends; the
// clipped form draws only inside the viewport; on the board a frame buffer
// that cannot be locked takes nothing.
TEST(MapViewContours, DrawnInTheContourColourInsideTheViewport)
{
    map_scene scene;
    const mapview_setup_record setup = {250, MAPVIEW_CONTOURS};
    mapview_set_origin(&setup);
    // The line at 250 ft runs from (14, 8) tiles to (8, 14), through the
    // window's corners (10, 12) and (12, 10): the viewport's diagonal.
    const mapview_corner large[3] = {{16 * TILE, 16 * TILE, 0}, {8 * TILE, 14 * TILE, 250}, {12 * TILE, 0, 500}};
    auto on_the_diagonal = [&] {
        const pixel_set drawn = scene.screen.pixels_not(FILL);
        EXPECT_GE(drawn.size(), 150u);
        for (const auto &[x, y] : drawn) {
            EXPECT_EQ(scene.screen.at(x, y), MAPVIEW_CONTOUR_COLOUR);
            EXPECT_NEAR(x - 20, y - 10, 1);
        }
        EXPECT_TRUE(scene.outside_untouched());
    };
    mapview_contour_triangle_clipped(large);
    on_the_diagonal();
    // Unclipped, a line whose end lies past the viewport is left out; one
    // wholly inside is drawn.
    scene.screen.fill(FILL);
    mapview_contour_triangle(large);
    EXPECT_TRUE(scene.screen.pixels_not(FILL).empty());
    const mapview_corner corners[3] = {{10 * TILE, 10 * TILE, 0}, {12 * TILE, 10 * TILE, 250}, {10 * TILE, 14 * TILE, 500}};
    mapview_contour_triangle(corners);
    on_the_diagonal();
    // The board with no frame buffer to lock: nothing, and nothing here.
    scene.screen.fill(FILL);
    gfx_glide_mode = 1;
    mapview_contour_triangle(corners);
    gfx_glide_mode = 0;
    EXPECT_TRUE(scene.screen.pixels_not(FILL).empty());
}

// The whole map from every angle, flat and relief, with contours: nothing
// outside the viewport.
TEST(MapView, NothingOutsideTheViewportAtAnyAngle)
{
    map_scene scene;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> feet(0, 4000), bits(0, 255);
    for (int i = 32; i <= 52; i++)
        for (int j = 32; j <= 52; j++) {
            drawn_cell(i, j, (uint8_t)bits(random));
            terrain_posts[i][j].height = (uint16_t)feet(random);
        }
    terrain_peak_feet = 4000;
    for (bool relief : {false, true})
        for (uint32_t angle : {0u, 0x12345678u, 0x40000000u, 0x80000000u, 0xE0000000u}) {
            scene.screen.fill(FILL);
            scene.window(9 * TILE + TILE / 3, 9 * TILE, 11 * TILE + TILE / 3, 11 * TILE, angle);
            mapview_relief = relief;
            const mapview_setup_record setup = {100, MAPVIEW_CONTOURS | (relief ? 0 : MAPVIEW_TERRAIN)};
            mapview_set_origin(&setup);
            mapview_draw();
            EXPECT_TRUE(scene.outside_untouched()) << relief << " " << angle;
        }
}
