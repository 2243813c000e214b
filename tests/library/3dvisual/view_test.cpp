/*
 * Checks the 3D view module against worked cases: clip codes of single points and point sets,
 * viewport aspect factors and projection, the facing of screen polygons, the camera's multiple
 * tables, ground lift, sky state and tile and cell records, the shadow rule, the sun and cloud
 * settings, and the recovery of angles from a matrix. The viewport and camera calls write module
 * globals, and the checks read them straight after. Each test therefore sets the viewport,
 * settings or camera it reads just before it reads them. Camera and sun tests call
 * view3d_test_tables first, because both read the sine and arcsine tables.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "view3d_fixture.h"

using ::testing::ExitedWithCode;

// ---------------------------------------------------------------------------
// Clip codes.

struct clip_code_case {
    // Horizontal, depth and vertical view coordinates, and the clip code the table expects for
    // them.
    int32_t h, d, v, code;
};

// By the table, at positive depth bits 1, 2, 4 and 8 flag h < -d, h > d, v < -d and v > d. At zero
// or negative depth 0x80 is set with all four low bits, except the one for the side the point is
// past by more than |d|: {101, -100, 0} gives 0x8F without bit 1, which is 0x8E.
TEST(View3dClipCode, EveryRegionOfTheTable)
{
    const clip_code_case cases[] = {
        {0, 100, 0, 0},          {100, 100, 100, 0},          {-100, 100, -100, 0}, // on a plane is inside
        {101, 100, 0, 2},        {-101, 100, 0, 1},           {0, 100, 101, 8},
        {0, 100, -101, 4},       {101, 100, 101, 10},         {-101, 100, -101, 5},
        {-101, 100, 101, 9},     {101, 100, -101, 6},
        {0, 0, 0, 0x8F},         {0, -100, 0, 0x8F}, // straight ahead at depth 0, and behind
        {101, -100, 0, 0x8E},    {-101, -100, 0, 0x8D}, // behind: the opposite plane's bit drops
        {0, -100, 101, 0x8B},    {0, -100, -101, 0x87},
        {101, -100, 101, 0x8A},  {-101, -100, -101, 0x85}, {101, -100, -101, 0x86}, {-101, -100, 101, 0x89},
        {1, 0, 0, 0x8E},         {0, 1, 0, 0},
        // |d| of the most negative depth is formed in 64 bits.
        {INT_MIN, INT_MIN, INT_MIN, 0x8F}, {INT_MAX, INT_MIN, 0, 0x8F}, {INT_MAX, INT_MAX, INT_MIN, 4},
    };
    for (const clip_code_case &c : cases)
        EXPECT_EQ(view3d_clip_code(c.h, c.d, c.v), c.code) << c.h << " " << c.d << " " << c.v;
}

TEST(View3dClipCode, CodesOfSeveralPointsScaleTheHeightFirst)
{
    // The height is scaled before it is compared with the depth, so the same h, d and v can give a
    // code here that differs from view3d_clip_code's.
    view3d_set_viewport(0, 0, 640, 480);
    // 640 x 480 scales heights by 4/3: v = 76 at depth 100 is inside, 77 above.
    const int32_t d[3] = {100, 100, 100};
    const int32_t h_in[3] = {0, 50, -50}, v_in[3] = {0, 75, -75};
    // The cases expect 2 when every point is inside, 1 when the set is split, and 0 when all lie
    // above or all lie at or behind the eye.
    EXPECT_EQ(view3d_clip_codes(h_in, d, v_in, 3), 2);
    const int32_t v_above[3] = {0, 76, 77};
    EXPECT_EQ(view3d_clip_codes(h_in, d, v_above, 3), 1);
    const int32_t v_all_above[3] = {77, 100, 200};
    EXPECT_EQ(view3d_clip_codes(h_in, d, v_all_above, 3), 0);
    // Depths of zero and below all carry 0x80 by the first test's table, so the set counts as
    // wholly out.
    const int32_t d_behind[3] = {-1, 0, -5};
    EXPECT_EQ(view3d_clip_codes(h_in, d_behind, v_in, 3), 0);
}

// ---------------------------------------------------------------------------
// The viewport and the projection.

TEST(View3dViewport, AspectFactorsOfTheViewportsInUse)
{
    view3d_set_viewport(0, 0, 640, 480);
    // 2^27 is 134217728, and 134217728 * 4 / 3 is 178956970.67, kept as 178956970.
    EXPECT_EQ(view3d_aspect[0], 178956970); // 4/3 with 27 fraction bits, truncated
    EXPECT_EQ(view3d_aspect[1], 100663296); // 3/4
    // Right and bottom are inclusive: 0 + 640 - 1 is 639.
    EXPECT_EQ(view3d_viewport.right, 639);
    EXPECT_EQ(view3d_viewport.bottom, 479);
    view3d_set_viewport(10, 20, 151, 97);
    // 10 + 151 - 1 is 160, and 20 + 97 - 1 is 116. The halves round down: 151 / 2 is 75 and 97 / 2
    // is 48.
    EXPECT_EQ(view3d_viewport.right, 160);
    EXPECT_EQ(view3d_viewport.bottom, 116);
    EXPECT_EQ(view3d_viewport.half_width, 75);
    EXPECT_EQ(view3d_viewport.half_height, 48);
    // Setting the viewport also sets the screen clip rectangle to the same inclusive box.
    clip_rect clip;
    screen_get_clip(&clip);
    EXPECT_EQ(clip.x1, 10);
    EXPECT_EQ(clip.y1, 20);
    EXPECT_EQ(clip.x2, 160);
    EXPECT_EQ(clip.y2, 116);
    // Just short of 16 to 1 still fits 32 bits.
    view3d_set_viewport(0, 0, 16 * 30 - 1, 30);
    // 479 / 30 * 2^27 is about 2143009724, just below INT_MAX, which is 2147483647.
    EXPECT_GT(view3d_aspect[0], 0);
}

TEST(View3dViewportDeathTest, ARatioBeyond32BitsOrAnEmptySideIsRefused)
{
    // Zero and negative sides, an exact 16 to 1 ratio either way (16 * 2^27 is 2^31, one past
    // INT_MAX), and INT_MAX by 1.
    const int32_t sizes[][2] = {{0, 480}, {640, 0}, {-640, 480}, {16 * 30, 30}, {30, 16 * 30}, {INT_MAX, 1}};
    for (auto [w, h] : sizes) {
        // A regular expression: the backslashes are doubled once for C++ and once more for the
        // regex, so they match the path's literal backslashes, and the line number may be any
        // digits.
        std::string expected = "FATAL \\*\\*\\* Illegal 3D viewport size " + std::to_string(w) + " x " +
                               std::to_string(h) + "\\. \\(\\\\library\\\\3dvisual\\\\view:[0-9]+\\)";
        // The block runs in a child process, so the fatal exit ends only the child. debug_init
        // runs inside the child before the refused call.
        EXPECT_EXIT(
            {
                debug_init();
                view3d_set_viewport(0, 0, w, h);
            },
            ExitedWithCode(EXIT_CODE_FATAL), expected);
    }
}

TEST(View3dProject, PlanesLandOnTheViewportEdges)
{
    // The box runs from column 10 to 160 and row 20 to 116, with half sizes 75 and 48.
    view3d_set_viewport(10, 20, 151, 97);
    struct {
        // View-space x, depth and height, and the expected screen column and row.
        int32_t x, d, h, sx, sy;
    } cases[] = {
        {0, 1, 0, 10 + 75, 20 + 96 - 48},   // depth 1, centre: left + width / 2 rounded down
        {-1000, 1000, 0, 10, 68},            // left plane: the left column
        {1000, 1000, 0, 160, 68},            // right plane: the right column after the clamp
        {0, 1000, 1000, 85, 20},             // top plane: the top row after the clamp
        {0, 1000, -1000, 85, 116},           // bottom plane: the bottom row
        {-7, 1, 1, 10 + (-6 * 151 >> 1), 20},   // beyond the planes: only right and top clamp
    };
    for (auto &c : cases) {
        clip_vertex v = view_vertex(c.x, c.d, c.h);
        // view3d_project writes sx and sy into the vertex.
        view3d_project(&v);
        EXPECT_EQ(v.sx, c.sx) << c.x << " " << c.d << " " << c.h;
        EXPECT_EQ(v.sy, c.sy) << c.x << " " << c.d << " " << c.h;
    }
}

// ---------------------------------------------------------------------------
// Facing.

TEST(PolyFacing, ThreeVerticesTheUpperHalfOfTheCrossProduct)
{
    // Screen points and the expected upper 32 bits of the 64-bit cross product: 10^10 / 2^32 is
    // 2.33, which floors to 2, and -2.33 floors to -3.
    struct {
        std::vector<std::pair<int32_t, int32_t>> points;
        int32_t facing;
    } cases[] = {
        {{{0, 0}, {10, 0}, {0, 10}}, 0},             // clockwise on the screen: faces the eye
        {{{0, 0}, {0, 10}, {10, 0}}, -1},            // counter-clockwise: faces away
        {{{0, 0}, {100000, 0}, {0, 100000}}, 2},     // 10^10 >> 32
        {{{0, 0}, {0, 100000}, {100000, 0}}, -3},
        {{{0, 0}, {5, 5}, {10, 10}}, 0},             // edge-on
        {{{0, 0}, {10, 0}}, 0},                      // fewer than three
        {{{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}}, -1}, // differences wrap as 32-bit words
    };
    for (auto &c : cases) {
        std::vector<clip_vertex> v;
        for (auto [x, y] : c.points)
            v.push_back(screen_vertex(x, y));
        // The vertices are chained before the call, since poly_facing3 is given only the first
        // vertex.
        link_vertices(v);
        EXPECT_EQ(poly_facing3(v.data()), c.facing);
    }
    // An empty list faces nowhere, giving 0.
    EXPECT_EQ(poly_facing3(nullptr), 0);
}

// poly_facing steps past vertices equal to the one before, and wraps to the head when the list
// ends before a third distinct vertex.
TEST(PolyFacing, RepeatedPointsAreSkippedAndTheSearchWrapsToTheHead)
{
    struct {
        std::vector<std::pair<int32_t, int32_t>> points;
        int32_t facing;
    } cases[] = {
        {{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {0, 10}}, 0},              // front, with repeats
        {{{0, 0}, {0, 0}, {0, 10}, {0, 10}, {10, 0}, {10, 0}}, -1},    // back, repeats at the end
        {{{0, 0}, {0, 10}, {10, 0}, {10, 0}, {10, 0}}, -1},            // v3 found past the end, at the head
        {{{0, 0}, {0, 0}, {10, 0}}, 0},                                // the first different vertex is the last
        {{{4, 4}, {4, 4}, {4, 4}}, 0},                                 // no different vertex
        {{{0, 0}, {10, 0}, {10, 10}, {20, 10}}, -1},                   // signs differ: the third cross decides
        {{{0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}}, 0},           // a cut point's duplicate is harmless
    };
    for (auto &c : cases) {
        std::vector<clip_vertex> v;
        for (auto [x, y] : c.points)
            v.push_back(screen_vertex(x, y));
        link_vertices(v);
        EXPECT_EQ(poly_facing(v.data()), c.facing) << v.size();
    }
    EXPECT_EQ(poly_facing(nullptr), 0);
}

// ---------------------------------------------------------------------------
// The camera and its multiple tables.

namespace {
// floor(k m 2^u / 2^31), exactly, by 128-bit division.
int32_t exact_multiple(int32_t k, int32_t m, int u)
{
    // k * m * 2^u is at most about 2^88 in size, which 128 bits hold.
    const __int128 n = (__int128)k * m * ((__int128)1 << u);
    const __int128 d = (__int128)1 << 31;
    __int128 q = n / d;
    // Integer division truncates toward zero, so a negative quotient with a remainder is moved
    // down one to the floor: -3 / 2 gives -1, and the floor is -2.
    if (n % d != 0 && n < 0)
        q -= 1;
    return (int32_t)q;
}

void expect_table(const int32_t *row, int32_t steps, int32_t m, int u, int element)
{
    for (int32_t k = -steps; k <= steps; k++) {
        // A table row is odd about its centre, so entry -k is the negated floor for +k, not the
        // floor of the negative product.
        const int32_t expected = k >= 0 ? exact_multiple(k, m, u) : -exact_multiple(-k, m, u);
        // ASSERT_EQ returns from this helper at the first bad entry, so one row reports only once.
        ASSERT_EQ(row[k + steps], expected) << "element " << element << " m " << m << " k " << k << " u " << u;
    }
}
} // namespace

// Forty matrices: the first four rounds cycle through edge values, and the rest come from a fixed
// seed so every run checks the same numbers.
TEST(View3dCamera, EveryMultipleTableEntryIsTheExactFloor)
{
    view3d_test_tables();
    std::mt19937 random(1234);
    const int32_t special[] = {0, 1, -1, INT_MAX, INT_MIN, INT_MIN + 1, 0x40000000, -0x40000000, 12345, -98765};
    for (int round = 0; round < 40; round++) {
        camera3d c = test_camera(-5000, 777, 100000);
        for (int e = 0; e < 9; e++)
            c.matrix.m[e / 3][e % 3] = round < 4 ? special[(round * 9 + e) % 10] : (int32_t)random();
        view3d_set_camera(&c);
        for (int e = 0; e < 9; e++) {
            const int32_t m = c.matrix.m[e / 3][e % 3];
            // Each of the four tables keeps entries floor(k m 2^u / 2^31) for its own u: 26, 18,
            // 12 and 6.
            expect_table(view3d_cell_steps[e], VIEW3D_CELL_STEPS, m, 26, e);
            expect_table(view3d_tile_steps[e], VIEW3D_TILE_STEPS, m, 18, e);
            expect_table(view3d_coarse_steps[e], VIEW3D_COARSE_STEPS, m, 12, e);
            expect_table(view3d_fine_steps[e], VIEW3D_FINE_STEPS, m, 6, e);
        }
    }
}

TEST(View3dCamera, ACameraAtTheGroundIsLiftedOneFoot)
{
    view3d_test_tables();
    view3d_set_settings(&view3d_default_settings);
    // Off the map the ground is at height 0.
    struct {
        int32_t altitude, lifted;
    } cases[] = {{0, 256}, {-500, 256}, {INT_MIN, 256}, {256, 256}, {1, 1}, {100000, 100000}};
    for (auto &c : cases) {
        camera3d cam = test_camera(-1000, -1000, c.altitude);
        view3d_set_camera(&cam);
        EXPECT_EQ(view3d_camera.altitude, c.lifted) << c.altitude;
        EXPECT_EQ(view3d_height_above_ground, c.lifted);
    }
}

TEST(View3dCamera, SkyStateAtTheCloudBaseAndTop)
{
    view3d_test_tables();
    view3d_set_settings(&view3d_default_settings);
    const int32_t base = view3d_settings.cloud_base, top = view3d_settings.cloud_top;
    // The sky state is 0 below the base, 1 from the base up to one under the top, and 2 from the
    // top up.
    const int32_t cases[][2] = {{base - 1, 0}, {base, 1}, {top - 1, 1}, {top, 2}, {INT_MAX, 2}};
    for (auto [altitude, state] : cases) {
        camera3d cam = test_camera(100, 100, altitude);
        view3d_set_camera(&cam);
        EXPECT_EQ(view3d_sky_state, state) << altitude;
    }
}

TEST(View3dCamera, TilesSuperCellsAndTheirFractions)
{
    view3d_test_tables();
    // The record's fields in order are tile x and z, their fractions, then cell x and z and their
    // fractions.
    struct {
        int32_t x, z;
        view3d_cell_record cell;
        int32_t inside;
    } cases[] = {
        {0, 0, {0, 0, 0, 0, 6, 6, 0, 0}, 1},
        {0x00C00001, 0x0FFFFFFF, {3, 63, 1, 0x3FFFFF, 6, 9, 0xC00001, 0x3FFFFFF}, 1},
        {-1, 0x10000000, {-1, 64, 0x3FFFFF, 0, 5, 10, 0x3FFFFFF, 0}, 0},
        // Far off the map the super-cell sum wraps modulo 2^32.
        {INT_MAX, INT_MIN, {511, -512, 0x3FFFFF, 0, -27, -26, 0x3FFFFFF, 0}, 0},
    };
    for (auto &c : cases) {
        camera3d cam = test_camera(c.x, c.z, 50000);
        view3d_set_camera(&cam);
        const view3d_cell_record &r = view3d_camera_cell;
        EXPECT_EQ(r.tile_x, c.cell.tile_x) << c.x;
        EXPECT_EQ(r.tile_z, c.cell.tile_z) << c.z;
        EXPECT_EQ(r.tile_frac_x, c.cell.tile_frac_x);
        EXPECT_EQ(r.tile_frac_z, c.cell.tile_frac_z);
        EXPECT_EQ(r.cell_x, c.cell.cell_x);
        EXPECT_EQ(r.cell_z, c.cell.cell_z);
        EXPECT_EQ(r.cell_frac_x, c.cell.cell_frac_x);
        EXPECT_EQ(r.cell_frac_z, c.cell.cell_frac_z);
        EXPECT_EQ(view3d_inside_map, c.inside);
    }
    // Resetting the cells sets them to 0x7FFFFFFF, a value no real place yields.
    view3d_reset_cells();
    EXPECT_EQ(view3d_camera_cell.tile_x, 0x7FFFFFFF);
    EXPECT_EQ(view3d_camera_cell.cell_z, 0x7FFFFFFF);
}

TEST(View3dCamera, TileAndCellBasesAreTheCornersInViewCoordinates)
{
    view3d_test_tables();
    camera3d cam = test_camera(0x01234567, 0x0ABCDEF0, 777777, 0x12345678, 0x0F000000, 0xF1000000);
    view3d_set_camera(&cam);
    int32_t tile_corner[3], cell_corner[3];
    // The tile corner is the camera position with its low 22 bits cleared, at ground height 0.
    view3d_world_to_view(0x01234567 & ~0x3FFFFF, 0x0ABCDEF0 & ~0x3FFFFF, 0, tile_corner);
    // The cell corner uses the same 0x18000000 offset as the cell index: it is added, 26 bits are
    // cleared, and it is taken away again.
    view3d_world_to_view(((0x01234567 + 0x18000000) & ~0x3FFFFFF) - 0x18000000,
                         ((0x0ABCDEF0 + 0x18000000) & ~0x3FFFFFF) - 0x18000000, 0, cell_corner);
    for (int a = 0; a < 3; a++) {
        EXPECT_EQ(view3d_tile_base[a], tile_corner[a]) << a;
        EXPECT_EQ(view3d_cell_base[a], cell_corner[a]) << a;
    }
    // A grid point one tile and three sixteenths further by the tables, within
    // the rounding of each entry.
    int32_t point[3];
    // 19 << 18 is 19 sixteenths of a 2^22 tile, which is one tile and three sixteenths, along
    // world x.
    view3d_world_to_view((0x01234567 & ~0x3FFFFF) + (19 << 18), 0x0ABCDEF0 & ~0x3FFFFF, 0, point);
    for (int a = 0; a < 3; a++)
        EXPECT_NEAR(view3d_tile_base[a] + view3d_tile_step(3 * a, 19), point[a], 2) << a;
}

TEST(View3dCamera, ShadowsNeedDaylightAHighSunAndAClearSky)
{
    view3d_test_tables();
    struct {
        int32_t flags, darkness, elevation, cloud_mode, altitude, on;
    } cases[] = {
        {VIEW_SHADOWS, 0, (int32_t)0xE0000000, CLOUD_CLEAR, 1000, 1},
        {VIEW_SHADOWS, 0, (int32_t)0xF8E38E39, CLOUD_CLEAR, 1000, 1},    // exactly 10 deg
        {VIEW_SHADOWS, 0, (int32_t)0xF8E38E3A, CLOUD_CLEAR, 1000, 0},    // lower
        {0, 0, (int32_t)0xE0000000, CLOUD_CLEAR, 1000, 0},
        {VIEW_SHADOWS, 1, (int32_t)0xE0000000, CLOUD_CLEAR, 1000, 0},
        {VIEW_SHADOWS, 0, (int32_t)0xE0000000, CLOUD_FOG, 1000, 0},       // below, not clear
        {VIEW_SHADOWS, 0, (int32_t)0xE0000000, CLOUD_CLEAR, 6400000, 0},  // inside the layer
        {VIEW_SHADOWS, 0, (int32_t)0xE0000000, CLOUD_FOG, 7000000, 1},    // above it
    };
    for (auto &c : cases) {
        view_settings s = view3d_default_settings;
        s.flags = c.flags;
        s.darkness = c.darkness;
        s.sun_elevation = c.elevation;
        s.cloud_mode = c.cloud_mode;
        view3d_set_settings(&s);
        camera3d cam = test_camera(100, 100, c.altitude);
        view3d_set_camera(&cam);
        // The cases expect shadows only with the flag set, no darkness, a sun at least 10 degrees
        // up, and a camera not inside the layer that is either in clear mode or above the layer.
        EXPECT_EQ(view3d_shadows_on, c.on) << c.flags << " " << c.elevation << " " << c.altitude;
    }
}

// ---------------------------------------------------------------------------
// Settings and the sun.

TEST(View3dSettings, ReducedPicturesDropDetailAndClouds)
{
    view3d_test_tables();
    view_settings s = view3d_default_settings;
    s.view_type = VIEW_TYPE_REDUCED;
    s.flags = VIEW_CLOUDS | VIEW_SHOW_HIDDEN;
    view3d_set_settings(&s);
    // The reduced view drops the clouds flag, keeps the other flags, and zeroes the object level
    // and terrain detail.
    EXPECT_EQ(view3d_settings.flags, VIEW_SHOW_HIDDEN);
    EXPECT_EQ(view3d_settings.object_level, 0);
    EXPECT_EQ(view3d_settings.terrain_detail, 0);
    EXPECT_EQ(s.flags, VIEW_CLOUDS | VIEW_SHOW_HIDDEN); // the caller's record is untouched
}

TEST(View3dSettings, CloudModeOnePlacesTheLayerByTheOffset)
{
    view3d_test_tables();
    view3d_cloud_offset = 1234;
    view_settings s = view3d_default_settings;
    s.cloud_mode = CLOUD_LAYER;
    view3d_set_settings(&s);
    // The layer heights are in 1/256 ft, while the middle is kept in feet: 1234 + 14000.
    EXPECT_EQ(view3d_settings.cloud_base, (1234 + 13000) * 256);
    EXPECT_EQ(view3d_settings.cloud_top, (1234 + 15000) * 256);
    EXPECT_EQ(view3d_cloud_mid_ft, 1234 + 14000);
    s.cloud_mode = CLOUD_FOG;
    s.cloud_base = 777;
    view3d_set_settings(&s);
    // In fog mode the caller's base stands and the middle is 26000 ft whatever the offset.
    EXPECT_EQ(view3d_settings.cloud_base, 777);
    EXPECT_EQ(view3d_cloud_mid_ft, 26000);
}

namespace {
double slope_of(uint32_t azimuth, uint32_t elevation, int axis)
{
    view_settings s = view3d_default_settings;
    s.sun_azimuth = (int32_t)azimuth;
    s.sun_elevation = (int32_t)elevation;
    view3d_set_settings(&s);
    // The slope has 28 fraction bits, so 2^28 stands for 1.
    return view3d_shadow_slope[axis] / 268435456.0;
}
} // namespace

TEST(View3dSun, ShadowSlopesAreHeldToThoseOfATenDegreeSun)
{
    view3d_test_tables();
    // 0x40000000 is a quarter turn.
    const uint32_t east = 0x40000000; // S = 1, C = 0: the slope is all in x
    const double cot_10 = slope_of(east, 0xF8E38E39, 0);       // 10 deg up
    EXPECT_NEAR(cot_10, 5.6713, 0.02); // cot 10 deg, from the tables' 8192 steps
    // A 5 degree sun gives exactly the 10 degree slope, so lower suns are held there.
    EXPECT_EQ(slope_of(east, 0xFC71C71C, 0), slope_of(east, 0xF8E38E39, 0)); // 5 deg: as 10
    EXPECT_NEAR(slope_of(east, 0xE0000000, 0), 1.0, 1e-6);      // 45 deg
    EXPECT_NEAR(slope_of(east, 0xE0000000, 1), 0.0, 1e-6);
    // An azimuth of 0 puts the whole slope on the z axis.
    EXPECT_NEAR(slope_of(0, 0xE0000000, 1), 1.0, 1e-6);         // north: all in z
    // At the far horizon the sine is 0: held at 170 deg, a 10 deg slope the
    // other way instead of a division by zero.
    EXPECT_NEAR(slope_of(east, 0x80000000, 0), -cot_10, 1e-5);
    // Nothing anywhere round the circle goes beyond the 10 deg slope.
    for (uint32_t e = 0; e < 256; e++)
        for (uint32_t a = 0; a < 8; a++)
            for (int axis = 0; axis < 2; axis++)
                ASSERT_LE(std::fabs(slope_of(a << 29, e << 24, axis)), cot_10 + 1e-5) << e << " " << a;
}

TEST(View3dSun, TheSunVectorPointsAtTheSun)
{
    view3d_test_tables();
    view_settings s = view3d_default_settings; // overhead
    view3d_set_settings(&s);
    EXPECT_EQ(view3d_sun_vector[0], 0);
    EXPECT_EQ(view3d_sun_vector[1], 0);
    // With the default overhead sun, only the vertical part is nonzero.
    EXPECT_EQ(view3d_sun_vector[2], -trig_sine(0xC0000000));
    s.sun_azimuth = 0x40000000;
    s.sun_elevation = (int32_t)0xE0000000;
    view3d_set_settings(&s);
    // At 45 degrees up in the east, x and z each have a magnitude of sqrt(0.5) in units of 2^31,
    // with opposite signs.
    EXPECT_NEAR(view3d_sun_vector[0] / 2147483648.0, -std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(view3d_sun_vector[2] / 2147483648.0, std::sqrt(0.5), 1e-6);
}

// ---------------------------------------------------------------------------
// Angles of a matrix.

TEST(MatrixToAngles, AnglesComeBackFromTheirMatrix)
{
    view3d_test_tables();
    const uint32_t angles[][3] = {{0, 0, 0},
                                  {0x10000000, 0x08000000, 0x04000000},
                                  {0xC0000000, 0xF0000000, 0x30000000},
                                  {0x7F000000, 0x20000000, 0xE0000000}};
    for (auto &a : angles) {
        matrix3 m;
        matrix_from_angles(a[0], a[1], a[2], &m);
        uint32_t h, p, r;
        matrix_to_angles(&m, &h, &p, &r);
        // The difference is read as a signed 32-bit word, so an error that wraps past zero stays
        // small. 2^20 of a 2^32 turn is about 0.088 degrees.
        EXPECT_NEAR((double)(int32_t)(h - a[0]), 0, 1 << 20) << a[0];
        EXPECT_NEAR((double)(int32_t)(p - a[1]), 0, 1 << 20) << a[1];
        EXPECT_NEAR((double)(int32_t)(r - a[2]), 0, 1 << 20) << a[2];
        // matrix_heading must give exactly the heading that matrix_to_angles gives.
        EXPECT_EQ(matrix_heading(&m), h);
    }
}

TEST(MatrixToAngles, LookingStraightUpOrDownHasNoHeadingOrRoll)
{
    view3d_test_tables();
    for (int32_t m5 : {0x7FFFFFFF, -0x7FFFFFFF}) {
        // The second and third rows swap the y and z axes, which points the view straight up or
        // straight down.
        matrix3 m = {{{0x7FFFFFFF, 0, 0}, {0, 0, m5}, {0, -m5, 0}}};
        // The outputs start at 1 so the test can tell that they were written.
        uint32_t h = 1, p = 1, r = 1;
        matrix_to_angles(&m, &h, &p, &r);
        EXPECT_EQ(h, 0u);
        EXPECT_EQ(r, 0u);
        // The pitch should be a quarter turn either way, within 2^19.
        EXPECT_NEAR((double)(int32_t)p, m5 > 0 ? 0x40000000 : -0x40000000, 1 << 19);
    }
}
