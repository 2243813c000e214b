// Features: the surface search over the sample worlds and over files of the
// tests' own, the checks that refuse a damaged file, and the drawing of a
// tile's features in the 3D view on both targets and in the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "feature_fixture.h"
#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/mapview.h"
#include "library/debug/fatal.h"
#include "library/3dvisual/fxterr.h"
#include "library/graphics/colour.h"
#include "tools/datakit/zone_layout.h"
#include "view3d_fixture.h"

namespace {
constexpr int32_t FOOT = 256;
constexpr int32_t TILE = 1 << 22;

int32_t units(double feet) { return (int32_t)std::lround(feet * FOOT); }

// A point of an airfield, along its runway and across it (feet).
void airfield_point(const zone_layout::airfield &a, double along, double across, int32_t &x, int32_t &z)
{
    const double h = a.heading_deg * 3.14159265358979323846 / 180.0;
    x = units(a.centre.x + std::sin(h) * along + std::cos(h) * across);
    z = units(a.centre.z + std::cos(h) * along - std::sin(h) * across);
}

// ---------------------------------------------------------------------------
// The surface search.

TEST(FeatureTypeAt, TheSampleAirfieldRoadsRiversAndWater)
{
    test_enter_temp_dir();
    use_sample_cd();
    test_world("korea.wz\\");
    feature_load();
    const zone_layout::zone &korea = zone_layout::zones[zone_layout::KOREA];
    const zone_layout::airfield &osan = korea.airfields[0];
    struct {
        const char *what;
        double along, across;
        int32_t type;
    } field[] = {
        {"runway middle", 0, 0, 6},
        {"runway near its end", 4900, 60, 6},
        {"grass between runway and taxiway", 0, 300, 0},
        {"taxiway", 2000, zone_layout::TAXIWAY_OFFSET_FT, 4},
        {"connector", -4450, 200, 4},
        {"apron", 500, 1000, 7},
        {"grass beyond the apron", 0, 1450, 0},
        {"overrun", 5500, 0, 0},
    };
    for (const auto &p : field) {
        int32_t x, z;
        airfield_point(osan, p.along, p.across, x, z);
        EXPECT_EQ(feature_type_at(x, z), p.type) << p.what;
    }
    // The Seoul - Busan road's second point and the Han's, and the sea west
    // of the coast (found in the super cell: the tiles hold only the
    // coastline there).
    const zone_layout::point road = korea.roads[0].points[1], river = korea.rivers[0].points[1];
    EXPECT_EQ(feature_type_at(units(road.x), units(road.z)), 5);
    EXPECT_EQ(feature_type_at(units(river.x), units(river.z)), 1);
    EXPECT_EQ(feature_type_at(units(100000), units(540000)), 3);
    ASSERT_NE(feature_layer[units(200000) >> 22][units(600000) >> 22], nullptr) << "a coast tile";
    EXPECT_EQ(feature_type_at(units(190000), units(600000)), 3);
    // Off the map: the sea goes on to the west; north of the map lies land.
    EXPECT_EQ(feature_type_at(units(-100000), units(540000)), 3);
    EXPECT_EQ(feature_type_at(units(500000), units(1200000)), 0);
    EXPECT_EQ(feature_type_at(units(500000), units(500000)), 0) << "inland";
    EXPECT_EQ(feature_type_at(-0x18000001, 0), 0) << "beyond the super cells";
}

TEST(FeatureTypeAt, LakesLieInTheSuperCells)
{
    test_enter_temp_dir();
    use_sample_cd();
    test_world("israel.wz\\");
    feature_load();
    const zone_layout::disc &dead_sea = zone_layout::zones[0].lakes[1];
    const int32_t x = units(dead_sea.centre.x), z = units(dead_sea.centre.z);
    EXPECT_EQ(feature_layer[x >> 22][z >> 22], nullptr) << "no tile block in the lake's middle";
    EXPECT_EQ(feature_type_at(x, z), 2);
}

// A tile of the test's own: vertices of every size, overlapping polygons
// and a shaded polygon listed first.
TEST(FeatureTypeAt, VerticesOfEverySizeAndTheFirstPolygonHolding)
{
    test_enter_temp_dir();
    feature_test_block b;
    // Vertex 0: coarse only (x 2 sixteenths, z 2); 1: flags 0x08 alone,
    // still 3 bytes (x 10, z 2); 2: fine (x 10 sixteenths + 16 ft, z 10);
    // 3: finest (x 2, z 10 sixteenths - 1/4 ft).
    bytes v = {0x00, 130, 130, 0x08, 138, 130, 0x04, 138, 138, 33, 32, 0x0C, 130, 138, 32, 32, 32, 31};
    // Vertex 4..7: a small square inside the first (sixteenths 4..6).
    for (int32_t p : {4, 6})
        for (int32_t q : {4, 6})
            v.insert(v.end(), {0x00, (uint8_t)(128 + p), (uint8_t)(128 + q)});
    b.vertices = feature_list(8, v);
    bytes prims;
    // Shaded polygon over everything: skipped by the search.
    auto shaded = feature_primitive_bytes(FEATURE_SHADED, 9, 134, {0, 3, 2, 1}, 0, 7);
    auto small = feature_primitive_bytes(FEATURE_POLYGON, 5, 11, {4, 5, 7, 6});
    auto large = feature_primitive_bytes(FEATURE_STIPPLE_HALF, 2, 79, {0, 3, 2, 1});
    auto points = feature_primitive_bytes(FEATURE_POINTS, 8, 28, {0, 1, 2, 3});
    for (const bytes *q : {&points, &shaded, &small, &large})
        prims.insert(prims.end(), q->begin(), q->end());
    b.primitives = feature_list(4, prims);
    feature_test_world w;
    w.features = feature_file_bytes({b});
    w.layer[3 * 64 + 5] = 1;
    w.write_and_load();
    const int32_t x0 = 3 * TILE, z0 = 5 * TILE, s = 1 << 18;
    EXPECT_EQ(feature_type_at(x0 + 5 * s, z0 + 5 * s), 5) << "both hold it: the first listed";
    EXPECT_EQ(feature_type_at(x0 + 3 * s, z0 + 3 * s), 2);
    // The fine vertex lies 16 ft beyond sixteenth 10 in x, the finest 1/4 ft
    // short of sixteenth 10 in z.
    EXPECT_EQ(feature_type_at(x0 + 10 * s + 16 * FOOT - 64, z0 + 10 * s - 64), 2);
    EXPECT_EQ(feature_type_at(x0 + 10 * s + 16 * FOOT + 64, z0 + 10 * s - 64), 0);
    EXPECT_EQ(feature_type_at(x0 + 3 * s, z0 + 10 * s - 80), 2);
    EXPECT_EQ(feature_type_at(x0 + 3 * s, z0 + 10 * s - 32), 0);
    EXPECT_EQ(feature_type_at(x0 + 1 * s, z0 + 3 * s), 0);
    EXPECT_EQ(feature_type_at(x0 + TILE + 3 * s, z0 + 3 * s), 0) << "a tile without a block";
}

// ---------------------------------------------------------------------------
// Damaged files.

struct damage {
    const char *what;
    std::function<void(feature_test_world &)> make;
    const char *message;
};

// A good tile block: four vertices, a polygon and a far list.
feature_test_block good_block()
{
    feature_test_block b;
    bytes v;
    for (auto q : {std::pair{0, 0}, {0, 100}, {100, 100}, {100, 0}}) {
        const bytes one = tile_vertex_at(q.first, q.second, FEATURE_VERTEX_FAR);
        v.insert(v.end(), one.begin(), one.end());
    }
    b.vertices = feature_list(4, v);
    b.primitives = feature_list(1, feature_primitive_bytes(FEATURE_POLYGON, 6, 127, {0, 1, 2, 3}));
    b.far = feature_list(1, feature_primitive_bytes(FEATURE_SHADED, 6, 127, {0, 1, 2, 3}, 0, 200));
    return b;
}

TEST(FeatureLoadDeathTest, ADamagedFileIsFatal)
{
    const damage cases[] = {
        {"shorter than its count", [](feature_test_world &w) { w.features = {1, 0}; },
         "FEATURES\\.BIN: the file is shorter than its block count\\."},
        {"table beyond the file", [](feature_test_world &w) { w.features = feature_file_bytes({}); w.features[0] = 9; },
         "FEATURES\\.BIN: the block table lies outside the file\\."},
        {"block beyond the file",
         [](feature_test_world &w) {
             w.features = feature_file_bytes({good_block()});
             w.features[4] = 0xF0;
         },
         "FEATURES\\.BIN block 1: the block lies outside the file\\."},
        {"list beyond the file",
         [](feature_test_world &w) {
             w.features = feature_file_bytes({good_block()});
             w.features[8 + 4] = 0xF0;
         },
         "FEATURES\\.BIN block 1: a list lies outside the file\\."},
        {"257 vertices",
         [](feature_test_world &w) {
             feature_test_block b;
             bytes v;
             for (int k = 0; k < 257; k++)
                 v.insert(v.end(), {0, 128, 128});
             b.vertices = feature_list(257, v);
             w.features = feature_file_bytes({b});
         },
         "FEATURES\\.BIN block 1: more than 256 vertices\\."},
        {"vertex beyond the file",
         [](feature_test_world &w) {
             feature_test_block b;
             b.vertices = feature_list(2, {0x0C, 128, 128, 32, 32, 32, 32, 0x0C, 128});
             w.features = feature_file_bytes({b});
         },
         "FEATURES\\.BIN block 1: a vertex lies outside the file\\."},
        {"fine byte 65",
         [](feature_test_world &w) {
             feature_test_block b;
             b.vertices = feature_list(1, {0x04, 128, 128, 65, 32});
             w.features = feature_file_bytes({b});
         },
         "FEATURES\\.BIN block 1: a vertex has a fine or finest byte beyond 64\\."},
        {"finest byte 65",
         [](feature_test_world &w) {
             feature_test_block b;
             b.vertices = feature_list(1, {0x0C, 128, 128, 32, 32, 32, 65});
             w.features = feature_file_bytes({b});
         },
         "FEATURES\\.BIN block 1: a vertex has a fine or finest byte beyond 64\\."},
        {"super cell byte 17",
         [](feature_test_world &w) {
             feature_test_block b;
             b.vertices = feature_list(1, {0, 17, 8, 128, 128});
             w.supers = feature_file_bytes({b});
         },
         "SUPER\\.BIN block 1: a vertex has a cell byte beyond 16\\."},
        {"index beyond the vertices",
         [](feature_test_world &w) {
             feature_test_block b = good_block();
             b.primitives = feature_list(1, feature_primitive_bytes(FEATURE_POLYGON, 6, 127, {0, 1, 4}));
             w.features = feature_file_bytes({b});
         },
         "FEATURES\\.BIN block 1: a primitive names a vertex the block does not hold\\."},
        {"far list naming a near vertex",
         [](feature_test_world &w) {
             feature_test_block b = good_block();
             b.vertices[2] &= (uint8_t)~FEATURE_VERTEX_FAR;
             w.features = feature_file_bytes({b});
         },
         "FEATURES\\.BIN block 1: the far list names a vertex without the far flag\\."},
        {"primitive beyond the file",
         [](feature_test_world &w) {
             feature_test_block b = good_block();
             b.far.clear();
             b.primitives.pop_back();
             w.features = feature_file_bytes({b});
         },
         "FEATURES\\.BIN block 1: a primitive lies outside the file\\."},
        {"negative count",
         [](feature_test_world &w) {
             feature_test_block b = good_block();
             b.primitives[1] = 0x80;
             w.features = feature_file_bytes({b});
         },
         "FEATURES\\.BIN block 1: a list has a negative count\\."},
        {"render mode 6",
         [](feature_test_world &w) {
             feature_test_block b = good_block();
             b.primitives[2] = 6;
             w.features = feature_file_bytes({b});
         },
         "Illegal render mode encountered in feature or super feature data\\."},
        {"layer naming block 2 of 1",
         [](feature_test_world &w) {
             w.features = feature_file_bytes({good_block()});
             w.layer[7] = 2;
         },
         "FEATURE1\\.LYR names block 2; the file holds 1\\."},
        {"super layer naming block 1 of 0", [](feature_test_world &w) { w.super_layer[255] = 1; },
         "SUPER1\\.LYR names block 1; the file holds 0\\."},
    };
    for (const damage &d : cases) {
        EXPECT_EXIT(
            {
                test_enter_temp_dir();
                debug_init();
                feature_test_world w;
                d.make(w);
                w.write_and_load();
            },
            ::testing::ExitedWithCode(10), std::string("FATAL \\*\\*\\* ") + d.message)
            << d.what;
    }
}

TEST(FeatureLoad, TheGoodBlockLoadsAndAReloadReplacesIt)
{
    test_enter_temp_dir();
    feature_test_world w;
    w.features = feature_file_bytes({good_block()});
    w.layer[0] = 1;
    w.write_and_load();
    ASSERT_NE(feature_layer[0][0], nullptr);
    EXPECT_EQ(feature_type_at(10 * 64, 10 * 64), 6);
    feature_test_world empty;
    empty.write_and_load();
    EXPECT_EQ(feature_layer[0][0], nullptr);
    EXPECT_EQ(feature_type_at(10 * 64, 10 * 64), 0);
}

// ---------------------------------------------------------------------------
// Drawing in the 3D view.

// A camera straight down on the middle of tile (3, 5) from 20,000 ft, over
// a 200 x 150 viewport.
struct feature_view {
    explicit feature_view(int32_t altitude_ft = 20000)
    {
        view3d_test_tables();
        shade_table_identity();
        view3d_set_viewport(0, 0, 200, 150);
        view3d_settings = view3d_default_settings;
        camera3d c = test_camera(3 * TILE + TILE / 2, 5 * TILE + TILE / 2, altitude_ft * FOOT, 0, 0xC0000000u, 0);
        view3d_set_camera(&c);
        for (int i = 0; i < 256; i++)
            pal3d_remap[i] = (uint8_t)i;
    }
};

// A tile block whose polygon covers the sixteenths 6..10 of the tile in
// both axes (its middle), drawn with the mode and surface given.
feature_test_block middle_square(uint8_t mode, uint8_t surface, uint8_t colour, uint8_t colour2 = 0)
{
    feature_test_block b;
    bytes v;
    for (auto q : {std::pair{6, 6}, {6, 10}, {10, 10}, {10, 6}})
        v.insert(v.end(), {FEATURE_VERTEX_FAR, (uint8_t)(128 + q.first), (uint8_t)(128 + q.second)});
    b.vertices = feature_list(4, v);
    b.primitives = feature_list(1, feature_primitive_bytes(mode, surface, colour, {0, 1, 2, 3}, colour2));
    return b;
}

TEST(FeatureDraw, TheSoftwareDitherFillsTheTilesMiddle)
{
    test_enter_temp_dir();
    feature_test_world w;
    w.features = feature_file_bytes({middle_square(FEATURE_DITHER, 0, 40, 50)});
    w.layer[3 * 64 + 5] = 1;
    w.write_and_load();
    sentinel_screen screen(200, 150, 0);
    feature_view view;
    feature_test_tile(3, 5, false);
    feature_draw_tile();
    // The square is a quarter of the tile about the middle of the view:
    // its middle holds the two colours in a checkerboard.
    const uint8_t a = screen.at(100, 75), b = screen.at(101, 75);
    EXPECT_TRUE((a == 40 && b == 50) || (a == 50 && b == 40)) << (int)a << " " << (int)b;
    EXPECT_EQ(screen.at(100, 76), b);
    EXPECT_EQ(screen.at(2, 2), 0) << "outside the square";
    EXPECT_TRUE(screen.border_intact());
}

// A vertex far beyond its tile, with the tile's box wholly in view, is
// clipped instead of projected: nothing is written outside the screen.
TEST(FeatureDraw, AVertexBeyondItsTileIsClipped)
{
    test_enter_temp_dir();
    feature_test_block b;
    b.vertices = feature_list(3, {0, 136, 136, 0, 8, 248, 0, 248, 248});
    b.primitives = feature_list(1, feature_primitive_bytes(FEATURE_STIPPLE_HALF, 0, 44, {0, 1, 2}));
    feature_test_world w;
    w.features = feature_file_bytes({b});
    w.layer[3 * 64 + 5] = 1;
    w.write_and_load();
    sentinel_screen screen(200, 150, 0);
    feature_view view(60000);
    feature_test_tile(3, 5, false);
    ASSERT_EQ(terrain_tile_visible(), 2);
    feature_draw_tile();
    EXPECT_TRUE(screen.border_intact());
    EXPECT_FALSE(screen.pixels_not(0).empty());
}

TEST(FeatureDraw, AFarTileDrawsItsFarListAndOtherwiseItsOwn)
{
    test_enter_temp_dir();
    feature_test_block shaded = middle_square(FEATURE_STIPPLE_QUARTER, 0, 44);
    shaded.far = feature_list(1, feature_primitive_bytes(FEATURE_SHADED, 0, 44, {0, 1, 2, 3}, 0, 200));
    feature_test_block plain = middle_square(FEATURE_STIPPLE_HALF, 0, 46);
    feature_test_world w;
    w.features = feature_file_bytes({shaded, plain});
    w.layer[3 * 64 + 5] = 1;
    w.layer[3 * 64 + 6] = 2;
    w.write_and_load();
    sentinel_screen screen(200, 150, 0);
    feature_view view;
    shade_ramp_set(134, 120, 0); // level 0 of the shaded pair: 120
    shade_ramp_set(133, 121, 0);
    feature_test_tile(3, 5, true);
    feature_draw_tile();
    // The shade bytes are taken as they are: every vertex at level 0.
    EXPECT_TRUE(screen.at(100, 75) == 120 || screen.at(100, 75) == 121) << (int)screen.at(100, 75);
    screen.fill(0);
    feature_test_tile(3, 5, false);
    feature_draw_tile();
    int quarter = 0;
    for (int x = 96; x < 104; x++)
        for (int y = 71; y < 79; y++)
            quarter += screen.at(x, y) == 44;
    EXPECT_EQ(quarter, 16) << "every fourth pixel";
    // Tile (3, 6) has no far list: a far tile draws its own list.
    screen.fill(0);
    camera3d c = test_camera(3 * TILE + TILE / 2, 6 * TILE + TILE / 2, 20000 * FOOT, 0, 0xC0000000u, 0);
    view3d_set_camera(&c);
    feature_test_tile(3, 6, true);
    feature_draw_tile();
    EXPECT_TRUE(screen.at(100, 75) == 46 || screen.at(101, 75) == 46);
}

struct board_palette {
    board_palette()
    {
        for (int i = 0; i < 256; i++) {
            palette_shadow[i][0] = (uint8_t)i;
            palette_shadow[i][1] = (uint8_t)(255 - i);
            palette_shadow[i][2] = (uint8_t)(i * 7);
        }
        palette_dirty = 1;
        palette_update();
    }
};

// Lakes and rivers are laid translucent over the ground on the board.
TEST(FeatureDraw, WaterIsTranslucentOnTheBoard)
{
    test_enter_temp_dir();
    feature_test_world w;
    w.features = feature_file_bytes({middle_square(FEATURE_POLYGON, FEATURE_SURFACE_LAKE, 60),
                                     middle_square(FEATURE_POLYGON, 6, 60)});
    w.layer[3 * 64 + 5] = 1;
    w.layer[3 * 64 + 6] = 2;
    w.write_and_load();
    open_board board(0x000000);
    board_palette palette;
    feature_view view;
    poly_set_depth_range(0);
    feature_test_tile(3, 5, false);
    feature_draw_tile();
    const uint32_t rgb = working_rgb(60);
    const uint32_t lake = open_board::pixel(100, 75);
    for (int c = 0; c < 3; c++) {
        const int full = (int)(rgb >> (8 * c) & 255), got = (int)(lake >> (8 * c) & 255);
        EXPECT_NEAR(got, full * 216 / 255, 2) << c;
    }
    camera3d c = test_camera(3 * TILE + TILE / 2, 6 * TILE + TILE / 2, 20000 * FOOT, 0, 0xC0000000u, 0);
    view3d_set_camera(&c);
    grBufferClear(0, 0, 0xFFFF);
    feature_test_tile(3, 6, false);
    feature_draw_tile();
    EXPECT_EQ(open_board::pixel(100, 75), rgb) << "a runway is opaque";
}

// A board polyline takes the iterated colour and full alpha whatever the
// drawing before it left.
TEST(FeatureDraw, ABoardLineDrawsInItsColourAfterATranslucentTexturedDraw)
{
    test_enter_temp_dir();
    feature_test_block b;
    b.vertices = feature_list(2, {0, 130, 136, 0, 142, 136});
    b.primitives = feature_list(1, feature_primitive_bytes(FEATURE_POLYLINE, 0, 90, {0, 1}));
    feature_test_world w;
    w.features = feature_file_bytes({b});
    w.layer[3 * 64 + 5] = 1;
    w.write_and_load();
    open_board board(0x000000);
    board_palette palette;
    feature_view view;
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grConstantColorValue(0xFF000000);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
    // Inside the fog start the line takes its own colour.
    terrain_fog = {14, 1, 14};
    feature_test_tile(3, 5, false);
    feature_draw_tile();
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    const uint32_t colour = working_rgb((int)(terrain_haze_colour(0, 90) & 255));
    int drawn = 0;
    for (int x = 0; x < 200; x++)
        for (int y = 70; y < 80; y++)
            drawn += open_board::pixel(x, y) == colour;
    EXPECT_GT(drawn, 50) << "the line across the middle";
}

// ---------------------------------------------------------------------------
// The map.

// A 2D view of the whole 200 x 150 screen over 100,000 x 75,000 ft, no
// rotation, with the map's tables, and tile (3, 5) as the map's tile.
void map_view_over_tile()
{
    view2d_set(0, 0, 200, 150, 0, 0, 100000 * FOOT, 75000 * FOOT);
    view2d_set_centre(0, 0);
    view2d_set_angle(0);
    const int32_t elements[4] = {view2d_state.cosine, (int32_t)(0u - (uint32_t)view2d_state.sine),
                                 view2d_state.sine, view2d_state.cosine};
    for (int m = 0; m < 4; m++) {
        view3d_build_steps(mapview_cell_steps[m], 8, elements[m], 26);
        view3d_build_steps(mapview_tile_steps[m], 128, elements[m], 18);
        view3d_build_steps(mapview_coarse_steps[m], 32, elements[m], 12);
        view3d_build_steps(mapview_fine_steps[m], 32, elements[m], 6);
    }
    mapview_tile = {3, 5, {0, TILE}};
}

TEST(FeatureMap, ATilesPolygonsTakeTheLineColours)
{
    test_enter_temp_dir();
    feature_test_world w;
    w.features = feature_file_bytes({middle_square(FEATURE_POLYGON, 5, 11)});
    w.layer[3 * 64 + 5] = 1;
    w.write_and_load();
    sentinel_screen screen(200, 150, 0);
    view3d_test_tables();
    std::memset(pal3d_line_colours, 2, sizeof pal3d_line_colours);
    pal3d_line_colours[11] = 202;
    map_view_over_tile();
    feature_draw_tile_map();
    // The tile's middle: x 6/16..10/16 of 16,384 ft at 2 px per 1,000 ft.
    EXPECT_EQ(screen.at(16, 150 - 1 - (int)((16384 + 8 * 1024) * 0.002)), 202);
    EXPECT_EQ(screen.at(5, 140), 0);
    // The tile at the window's edge: the polygon is cut, nothing is written
    // beyond the viewport.
    mapview_tile.corner[0] = -8 * 1024 * FOOT;
    screen.fill(0);
    feature_draw_tile_map();
    EXPECT_FALSE(screen.pixels_not(0).empty());
    EXPECT_TRUE(screen.border_intact());
}

} // namespace
