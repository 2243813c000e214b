#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/view.h"
#include "library/maths/matrix.h"

namespace {

constexpr int32_t TILE = 1 << 22;
constexpr int32_t FOOT = 256;

uint32_t degrees(double d) { return (uint32_t)(int64_t)std::llround(d * 4294967296.0 / 360.0); }

// Flat ground, the standard 640 x 480 viewport and the given camera.
void look_from(int32_t x, int32_t z, int32_t altitude, double heading, double pitch, int32_t range = 6)
{
    static bool tables;
    if (!tables) {
        draw_test_tables();
        tables = true;
    }
    std::memset(terrain_posts, 0, sizeof terrain_posts);
    view3d_set_viewport(0, 0, 640, 480);
    view_settings s = view3d_default_settings;
    s.visual_range = range;
    view3d_set_settings(&s);
    camera3d c{};
    c.x = x;
    c.z = z;
    c.altitude = altitude;
    matrix_from_angles(degrees(heading), degrees(pitch), 0, &c.matrix);
    view3d_set_camera(&c);
}

bool in_range(const tile_range &r, int32_t i, int32_t j)
{
    return r.count > 0 && i >= r.first_x && i <= r.last_x && j >= r.first_z && j <= r.last_z;
}

// Whether the ground square of tile (a, b), shrunk by a hair, meets the view
// frustum: the square in view space in double precision, cut by the near
// plane and the four sides.
bool square_meets_frustum(int32_t a, int32_t b)
{
    struct p3 {
        double h, d, v;
    };
    const double inset = 0.01 * TILE;
    const double xs[4] = {a * (double)TILE + inset, (a + 1.0) * TILE - inset, (a + 1.0) * TILE - inset,
                          a * (double)TILE + inset};
    const double zs[4] = {b * (double)TILE + inset, b * (double)TILE + inset, (b + 1.0) * TILE - inset,
                          (b + 1.0) * TILE - inset};
    const matrix3 &m = view3d_matrix;
    std::vector<p3> poly;
    for (int k = 0; k < 4; k++) {
        const double w[3] = {xs[k] - view3d_camera.x, zs[k] - view3d_camera.z, -(double)view3d_camera.altitude};
        double r[3];
        for (int row = 0; row < 3; row++)
            r[row] = (m.m[row][0] * w[0] + m.m[row][1] * w[1] + m.m[row][2] * w[2]) / 2147483648.0;
        poly.push_back({r[0], r[1], r[2] * 640.0 / 480.0});
    }
    auto cut = [&](auto inside) {
        std::vector<p3> out;
        for (size_t k = 0; k < poly.size(); k++) {
            const p3 a0 = poly[(k + poly.size() - 1) % poly.size()], a1 = poly[k];
            const double e0 = inside(a0), e1 = inside(a1);
            if ((e0 >= 0) != (e1 >= 0)) {
                const double t = e0 / (e0 - e1);
                out.push_back({a0.h + t * (a1.h - a0.h), a0.d + t * (a1.d - a0.d), a0.v + t * (a1.v - a0.v)});
            }
            if (e1 >= 0)
                out.push_back(a1);
        }
        poly = out;
    };
    cut([](const p3 &p) { return p.d - 1; });
    cut([](const p3 &p) { return p.d - p.h; });
    cut([](const p3 &p) { return p.d + p.h; });
    cut([](const p3 &p) { return p.d - p.v; });
    cut([](const p3 &p) { return p.d + p.v; });
    return poly.size() >= 3;
}

} // namespace

// Every tile within the visual range whose ground meets the view is listed.
TEST(TerrainVisibility, EveryTileWhoseGroundMeetsTheViewIsListed)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 60; round++) {
        const int32_t range = 1 + (int32_t)(random() % 14);
        const int32_t x = (int32_t)(random() % (64u * TILE)), z = (int32_t)(random() % (64u * TILE));
        const int32_t altitude = (int32_t)(100 + random() % 30000) * FOOT;
        const double heading = random() % 360, pitch = -(double)(random() % 80);
        look_from(x, z, altitude, heading, pitch, range);
        terrain_visible_tiles();
        const tile_range &r = near_tile_range;
        const int32_t cx = view3d_camera_cell.tile_x, cz = view3d_camera_cell.tile_z;
        for (int32_t i = -range; i <= range; i++) {
            for (int32_t j = -range; j <= range; j++) {
                if (cx + i < 0 || cx + i > 63 || cz + j < 0 || cz + j > 63)
                    continue;
                if (square_meets_frustum(cx + i, cz + j)) {
                    ASSERT_TRUE(in_range(r, i, j)) << "round " << round << " tile offset " << i << ", " << j;
                }
            }
        }
        // The range stays on the map and within the visual range.
        if (r.count > 0) {
            EXPECT_GE(r.first_x, -range);
            EXPECT_LE(r.last_x, range);
            EXPECT_GE(cx + r.first_x, 0);
            EXPECT_LE(cz + r.last_z, 63);
            EXPECT_EQ(r.count, (r.last_x - r.first_x + 1) * (r.last_z - r.first_z + 1));
        }
    }
}

TEST(TerrainVisibility, TheRangesCamerasAnswer)
{
    // Range 6 looking north from the middle of the map.
    look_from(32 * TILE + 5, 32 * TILE + 7, 2000 * FOOT, 0, 0);
    ASSERT_GT(terrain_visible_tiles(), 0);
    EXPECT_EQ(near_tile_range.first_x, -6);
    EXPECT_EQ(near_tile_range.last_x, 6);
    EXPECT_EQ(near_tile_range.last_z, 6);
    EXPECT_GE(near_tile_range.first_z, -6);

    // Over tile (0, 0) looking away from the map: at most the three tiles of
    // the camera's row or column that lie on the map.
    look_from(TILE / 2, TILE / 2, 500 * FOOT, 225, 0);
    const int32_t count = terrain_visible_tiles();
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 2);
    EXPECT_TRUE(in_range(near_tile_range, 0, 0));

    // Off the map far away: nothing.
    look_from(-40 * TILE, 10 * TILE, 500 * FOOT, 270, 0);
    EXPECT_EQ(terrain_visible_tiles(), 0);
    EXPECT_EQ(near_tile_range.first_x, 0x7FFFFFFF);
    EXPECT_EQ(near_tile_range.last_x, (int32_t)0x80000000);

    // Super cells: at 1,999 ft in the upper half of its cell the square spans
    // offsets -1..2.
    look_from(0x0B000000, 0x0B000000, 1999 * FOOT, 45, -30);
    ASSERT_GT(terrain_visible_supercells(), 0);
    EXPECT_GE(far_cell_range.first_x, -1);
    EXPECT_LE(far_cell_range.last_x, 2);
    EXPECT_GE(far_cell_range.first_z, -1);
    EXPECT_LE(far_cell_range.last_z, 2);
}

TEST(TerrainVisibility, TileBoxTests)
{
    look_from(32 * TILE, 32 * TILE, 1000 * FOOT, 0, 0);
    // A tile ahead of the camera (corner in view terms), up to 16,384 ft
    // high: wholly in view.
    world3d_tile.corner[0] = -TILE / 2;
    world3d_tile.corner[1] = 4 * TILE;
    world3d_tile.corner[2] = -1000 * FOOT;
    EXPECT_EQ(terrain_tile_visible(), 2);
    // Across the right edge of the view.
    world3d_tile.corner[0] = 7 * TILE / 2;
    EXPECT_EQ(terrain_tile_visible(), 1);
    // Far to the left: all eight corners beyond the left plane.
    world3d_tile.corner[0] = -40 * TILE;
    world3d_tile.corner[1] = 2 * TILE;
    EXPECT_EQ(terrain_tile_visible(), 0);
    EXPECT_EQ(tile_box_state, 0);
    // Straddling the near plane.
    world3d_tile.corner[0] = -TILE / 2;
    world3d_tile.corner[1] = -TILE / 2;
    EXPECT_EQ(terrain_tile_visible(), 1);
    EXPECT_EQ(tile_box_state, 1);
}

// The cloud range: steep pitches and above the layer, and cut to the grid
// whatever the camera's place.
TEST(TerrainVisibility, CloudRangesStayInTheGrid)
{
    struct {
        int32_t altitude_ft;
        double heading, pitch;
        int32_t first_x, last_x, first_z, last_z;
    } middle[] = {
        {2000, 10, 71, -3, 3, -3, 3},      // steep: -3..3
        {30000, 10, 0, -14, 14, -14, 14},  // above the layer: -14..14
        {2000, 45, 0, -1, 14, -1, 14},     // north-east: the view's quarter
        {2000, 225, 0, -14, 1, -14, 1},    // south-west
    };
    for (const auto &m : middle) {
        look_from(32 * TILE, 32 * TILE, m.altitude_ft * FOOT, m.heading, m.pitch);
        cloud_tiles_visible();
        const tile_range &r = cloud_tile_range;
        EXPECT_EQ(r.first_x, m.first_x) << m.heading << " " << m.pitch;
        EXPECT_EQ(r.last_x, m.last_x) << m.heading << " " << m.pitch;
        EXPECT_EQ(r.first_z, m.first_z) << m.heading << " " << m.pitch;
        EXPECT_EQ(r.last_z, m.last_z) << m.heading << " " << m.pitch;
    }

    struct {
        int32_t x, z;
        double heading;
    } places[] = {
        {TILE / 3, 20 * TILE, 270},      {20 * TILE, 5, 180},          {3 * TILE, 3 * TILE, 200},
        {63 * TILE + 7, 63 * TILE, 45},  {-5 * TILE, 30 * TILE, 90},   {-60 * TILE, -60 * TILE, 45},
        {80 * TILE, 30 * TILE, 270},     {30 * TILE, 66 * TILE, 0},
    };
    for (const auto &p : places) {
        look_from(p.x, p.z, 2000 * FOOT, p.heading, 0);
        cloud_tiles_visible();
        const tile_range &r = cloud_tile_range;
        if (r.count == 0)
            continue;
        const int32_t cx = view3d_camera_cell.tile_x, cz = view3d_camera_cell.tile_z;
        EXPECT_GE(cx + r.first_x, 0) << p.x << ", " << p.z;
        EXPECT_GE(cz + r.first_z, 0) << p.x << ", " << p.z;
        EXPECT_LE(cx + r.last_x, 62) << p.x << ", " << p.z;
        EXPECT_LE(cz + r.last_z, 62) << p.x << ", " << p.z;
        cloud_deck_build(); // writes only grid elements (sanitizers watch)
    }
    look_from(-60 * TILE, -60 * TILE, 2000 * FOOT, 45, 0);
    EXPECT_EQ(cloud_tiles_visible(), 0);
}

TEST(TerrainVisibility, MapRangesUnderTheViewport)
{
    draw_test_tables();
    // A viewport over the whole map and then one wholly east of it.
    view2d_set(0, 0, 100, 100, 0, 0, 0x0FE00000, 0x0FE00000);
    view2d_set_angle(0);
    EXPECT_EQ(map_visible_tiles(), 64 * 64);
    EXPECT_EQ(map_tile_range.first_x, 0);
    EXPECT_EQ(map_tile_range.last_z, 63);
    EXPECT_EQ(map_visible_supercells(), 4 * 4);
    EXPECT_EQ(map_cell_range.first_x, 6);
    EXPECT_EQ(map_cell_range.last_x, 9);
    view2d_set(0, 0, 100, 100, 0x10000000, 0, 0x12000000, 0x02000000);
    EXPECT_EQ(map_visible_tiles(), 0);
    EXPECT_EQ(map_tile_range.count, 0);

    // The box test of the map's current tile in window terms.
    view2d_set(0, 0, 100, 100, 0, 0, 1000, 1000);
    map_box = {{100, 100}, {50, 0}, {0, 50}};
    EXPECT_EQ(map_tile_visible(), 2);
    map_box = {{980, 100}, {50, 0}, {0, 50}};
    EXPECT_EQ(map_tile_visible(), 1);
    map_box = {{2000, 100}, {50, 0}, {0, 50}};
    EXPECT_EQ(map_supercell_visible(), 0);
    EXPECT_EQ(map_cell_box_state, 0);
}
