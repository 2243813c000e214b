// The sample worlds' star maps and features as the datakit wrote them, read
// back through the game's loaders: stars above the horizon, bright ones in
// the constellations; every tile polygon convex, clockwise, inside its tile
// and on the flat cells drawn at once; every render mode used, shaded
// polygons only in far lists; runways of full length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxfeatur_internal.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/starmap.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "support/tempdir.h"
#include "tools/datakit/zone_layout.h"

namespace {

std::vector<uint8_t> cd_bytes(const std::string &name)
{
    const std::filesystem::path path = std::filesystem::path(std::getenv("Z44_CD")) / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

world3d_setup zone_setup;

void load_zone(const zone_layout::zone &z)
{
    test_enter_temp_dir();
    debug_init();
    cd_find_drive("z44.rop");
    zone_setup = {};
    std::snprintf(zone_setup.world_folder, sizeof zone_setup.world_folder, "%s\\", z.folder);
    std::snprintf(zone_setup.shapes_folder, sizeof zone_setup.shapes_folder, "3DDATA\\");
    world3d_current_setup = &zone_setup;
    feature_load();
    starmap_load();
}

// Whether the post cell under a map point (world units) is flat at 0 with
// both triangles drawn at once.
struct posts {
    std::vector<uint8_t> bytes;
    const uint8_t *at(int i, int j) const { return &bytes[((size_t)i * 257 + j) * 18]; }
    int height(int i, int j) const { return at(i, j)[0] | at(i, j)[1] << 8; }
    bool flat(int64_t x, int64_t z) const
    {
        const int i = (int)(x >> 20), j = (int)(z >> 20);
        if (i < 0 || j < 0 || i > 255 || j > 255)
            return false;
        return height(i, j) == 0 && height(i + 1, j) == 0 && height(i, j + 1) == 0 && height(i + 1, j + 1) == 0 &&
               (at(i, j)[15] & 0x80) && (at(i, j)[16] & 0x80);
    }
};

struct point {
    int64_t x, z;
};

TEST(SampleStars, AFewHundredAboveTheHorizonTheBrightestInTheConstellations)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        load_zone(z);
        EXPECT_GE(starmap_count, 200) << z.folder;
        EXPECT_LE(starmap_count, 400) << z.folder;
        int bright = 0;
        for (int32_t k = 0; k < starmap_count; k++) {
            const star_record &s = starmap_stars[k];
            const int x = s.x - 32, zz = s.z - 32, a = s.altitude - 32;
            EXPECT_GE(a, 2) << "above the horizon";
            EXPECT_NEAR(std::sqrt((double)(x * x + zz * zz + a * a)), 32.0, 1.5);
            bright += s.brightness <= 1;
        }
        EXPECT_GE(bright, 12) << z.folder;
        EXPECT_LE(bright, 40) << z.folder;
    }
}

TEST(SampleFeatures, TilePolygonsAreConvexClockwiseAndOnFlatCells)
{
    for (int zi = 0; zi < zone_layout::ZONE_COUNT; zi++) {
        const zone_layout::zone &z = zone_layout::zones[zi];
        load_zone(z);
        const posts p{cd_bytes(std::string(z.folder) + "/FXGRDPST.BIN")};
        std::set<int> modes_near, modes_far;
        int runways = 0, blocks = 0;
        for (int i = 0; i < FEATURE_TILES; i++)
            for (int j = 0; j < FEATURE_TILES; j++) {
                const feature_block *b = feature_layer[i][j];
                if (b == nullptr)
                    continue;
                blocks++;
                std::vector<point> v;
                const uint8_t *q = feature_list_items(b->vertices);
                for (int32_t k = 0; k < feature_list_count(b->vertices); k++) {
                    feature_vertex_steps s;
                    q += feature_vertex_read(q, &s);
                    v.push_back({((int64_t)i << 22) + s.coarse[0] * (1 << 18) + s.fine[0] * (1 << 12) + s.finest[0] * 64,
                                 ((int64_t)j << 22) + s.coarse[1] * (1 << 18) + s.fine[1] * (1 << 12) + s.finest[1] * 64});
                    EXPECT_GE(v.back().x, (int64_t)i << 22);
                    EXPECT_LE(v.back().x, (int64_t)(i + 1) << 22);
                    EXPECT_GE(v.back().z, (int64_t)j << 22);
                    EXPECT_LE(v.back().z, (int64_t)(j + 1) << 22);
                }
                for (int far = 0; far < 2; far++) {
                    const uint8_t *list = far ? b->far_primitives : b->primitives;
                    if (list == nullptr)
                        continue;
                    const uint8_t *r = feature_list_items(list);
                    for (int32_t k = 0; k < feature_list_count(list); k++) {
                        feature_primitive prim;
                        ASSERT_TRUE(feature_primitive_read(r, &prim));
                        r += prim.size;
                        (far ? modes_far : modes_near).insert(prim.mode);
                        std::vector<point> ring;
                        for (int n = 0; n < prim.count; n++)
                            ring.push_back(v[feature_primitive_index(prim, n)]);
                        // A line runs on flat cells or along their edges
                        // (coastlines): each end and middle of a segment
                        // touches a flat cell.
                        if (prim.mode == FEATURE_POLYLINE) {
                            for (size_t n = 0; n + 1 < ring.size(); n++) {
                                const point m{(ring[n].x + ring[n + 1].x) / 2, (ring[n].z + ring[n + 1].z) / 2};
                                for (const point &c : {ring[n], m, ring[n + 1]})
                                    EXPECT_TRUE(p.flat(c.x - 1, c.z - 1) || p.flat(c.x + 1, c.z - 1) ||
                                                p.flat(c.x - 1, c.z + 1) || p.flat(c.x + 1, c.z + 1))
                                        << z.folder << " tile " << i << "," << j;
                            }
                            continue;
                        }
                        // Every point a polygon covers (or a point feature)
                        // lies on a flat cell: its corners pulled a little
                        // inward and its middle.
                        point mid{0, 0};
                        for (const point &c : ring) {
                            mid.x += c.x / (int64_t)ring.size();
                            mid.z += c.z / (int64_t)ring.size();
                        }
                        for (const point &c : ring)
                            EXPECT_TRUE(p.flat(c.x + (mid.x - c.x) / 64, c.z + (mid.z - c.z) / 64))
                                << z.folder << " tile " << i << "," << j << " mode " << (int)prim.mode;
                        if (!feature_is_polygon(prim.mode))
                            continue;
                        EXPECT_TRUE(p.flat(mid.x, mid.z));
                        for (size_t n = 0; n < ring.size(); n++) {
                            const point &a = ring[n], &bb = ring[(n + 1) % ring.size()],
                                        &c = ring[(n + 2) % ring.size()];
                            const int64_t cross = (bb.x - a.x) * (c.z - bb.z) - (bb.z - a.z) * (c.x - bb.x);
                            EXPECT_LE(cross, 0) << "convex and clockwise seen from above";
                        }
                        if (prim.surface == 6 && prim.mode == FEATURE_POLYGON && prim.colour == 127)
                            runways++;
                    }
                }
            }
        EXPECT_GT(blocks, 0) << z.folder;
        EXPECT_GE(runways, z.airfield_count) << z.folder;
        EXPECT_EQ(modes_near.count(FEATURE_SHADED), 0u) << "shaded polygons only in far lists";
        EXPECT_EQ(modes_far.count(FEATURE_SHADED), 1u);
        for (int m : {0, 1, 2, 3})
            EXPECT_EQ(modes_near.count(m), 1u) << z.folder << " mode " << m;
    }
}

// Modes 4 and 5 lie in the super cells (lakes and the sea), which cover the
// sea around the map too; Nevada has neither.
TEST(SampleFeatures, TheSeaAndLakesLieInTheSuperCells)
{
    for (const zone_layout::zone &z : zone_layout::zones) {
        load_zone(z);
        std::set<int> modes;
        int blocks = 0;
        for (auto &row : super_layer)
            for (const feature_block *b : row) {
                if (b == nullptr)
                    continue;
                blocks++;
                const uint8_t *r = feature_list_items(b->primitives);
                for (int32_t k = 0; k < feature_list_count(b->primitives); k++) {
                    feature_primitive prim;
                    ASSERT_TRUE(feature_primitive_read(r, &prim));
                    r += prim.size;
                    modes.insert(prim.mode);
                }
            }
        if (z.land_count == 0) {
            EXPECT_EQ(blocks, 0) << z.folder;
            continue;
        }
        EXPECT_EQ(modes.count(FEATURE_STIPPLE_QUARTER), 1u) << z.folder;
        EXPECT_EQ(modes.count(FEATURE_STIPPLE_HALF), z.lake_count > 0 ? 1u : 0u) << z.folder;
        // The corner super cells, far off the map, are open sea for the
        // island and for the coasts that face the sea there.
        EXPECT_EQ(feature_type_at(-0x17FFFFFF, -0x17FFFFFF), 3) << z.folder;
    }
}

} // namespace
