// The cloud layer: the polygon kinds listed around the camera, the deck
// drawn without holes from above and from below, and the fade by distance
// below the layer (never past 230) that the camera above it does not see.
// Tiles past the radius are not listed and their corners fade fully on
// either side of the layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/sky.h"
#include "library/3dvisual/visibility.h"
#include "library/graphics/colour.h"
#include "view3d_fixture.h"

namespace {
constexpr int32_t FOOT = 256;
constexpr int32_t X = 0x8000000 + 0x200000, Z = 0x8000000 + 0x100000; // in tile (32, 32)

std::vector<depth_entry> clouds_listed;
void record_cloud(depth_entry *e) { clouds_listed.push_back(*e); }

struct cloud_view {
    sentinel_screen screen{160, 120, 0};
    cloud_view(uint8_t post_shade = 0)
    {
        view3d_test_tables();
        shade_table_identity();
        view3d_set_viewport(0, 0, 160, 120);
        for (int i = 0; i < 256; i++)
            pal3d_remap[i] = (uint8_t)i;
        std::memset(terrain_posts, 0, sizeof terrain_posts);
        for (auto &row : terrain_posts)
            for (grid_post &p : row)
                p.shade = post_shade;
        view_settings s = view3d_default_settings;
        s.flags = VIEW_CLOUDS;
        s.sun_elevation = 0x20000000; // below the horizon
        view3d_set_settings(&s);
    }
    void look(int32_t altitude_ft, uint32_t pitch)
    {
        const camera3d c = test_camera(X, Z, altitude_ft * FOOT, 0, pitch, 0);
        view3d_set_camera(&c);
    }
    // The sky's listing of the layer, then the flush that draws it; the
    // entries are kept when record is set.
    void frame(bool record)
    {
        clouds_listed.clear();
        depthlist_reset();
        const depth_drawer saved = depthlist_drawers[DEPTH_CLOUD];
        if (record)
            depthlist_drawers[DEPTH_CLOUD] = record_cloud;
        sky_draw_objects();
        depthlist_flush();
        depthlist_drawers[DEPTH_CLOUD] = saved;
    }
};

TEST(CloudLayer, TheKindsAroundTheCamera)
{
    cloud_view v;
    v.look(40000, 0xC0000000u);
    v.frame(true);
    std::map<int32_t, int32_t> kinds;
    for (const depth_entry &e : clouds_listed)
        kinds[e.words[0].value]++;
    EXPECT_EQ(kinds[6], 100) << "cells of the inner 5 x 5 tiles";
    for (int k = 2; k <= 5; k++)
        EXPECT_EQ(kinds[k], 5) << "tiles joining the fine mesh, kind " << k;
    EXPECT_GE(kinds[1], 36) << "the ring of the 9 x 9 tiles and the corners, and tiles farther out";
    EXPECT_EQ(kinds.size(), 6u);
    // Table corners: kind 1 at (+-3, +-3) and the ring, 6 inside, nothing
    // between the cells.
    EXPECT_EQ(cloud_poly_table[16 + 12][16 + 12], 1);
    EXPECT_EQ(cloud_poly_table[16 - 16][16 + 4], 1);
    EXPECT_EQ(cloud_poly_table[16 - 12][16], 4);
    EXPECT_EQ(cloud_poly_table[16][16 + 12], 3);
    EXPECT_EQ(cloud_poly_table[16 + 2][16 - 8], 6);
    EXPECT_EQ(cloud_poly_table[16 + 1][16], 0);
}

// Drawn from above (straight down, 14,000 ft over the deck) and from below
// (straight up, 25,000 ft under it), the deck covers the whole picture.
TEST(CloudLayer, TheDeckHasNoHoles)
{
    struct {
        int32_t altitude_ft;
        uint32_t pitch;
    } cases[] = {{40000, 0xC0000000u}, {90000, 0xC0000000u}, {1000, 0x40000000u}};
    for (const auto &k : cases) {
        cloud_view v;
        v.look(k.altitude_ft, k.pitch);
        v.frame(false);
        const pixel_set bare = v.screen.pixels_not(166);
        size_t grey = 0;
        for (const auto &p : bare)
            grey += v.screen.at(p.first, p.second) == 167;
        EXPECT_EQ(bare.size(), grey) << k.altitude_ft << ": every pixel in the cloud colours";
        EXPECT_TRUE(v.screen.border_intact());
    }
}

// Below the layer, camera 24,000 ft up: a = 6 tiles, so the fade starts 6
// tiles out and is full past 7. The posts' own shade (250) lies above the
// full fade; a vertex the fade touches ends at 230 at most.
TEST(CloudLayer, BelowTheLayerFarVerticesFadeButNeverPast230)
{
    cloud_view v(250);
    v.look(24000, 0x01000000u);
    v.frame(true);
    int faded = 0, full = 0;
    for (const depth_entry &e : clouds_listed) {
        const auto *corner = static_cast<const clip_vertex *>(e.object.pointer);
        const int32_t level = shade_level(corner->shade);
        if (level != 250) {
            faded++;
            EXPECT_LE(level, CLOUD_FADE_FULL);
            full += level == CLOUD_FADE_FULL;
        }
    }
    EXPECT_GT(faded, 0);
    EXPECT_GT(full, 0);
    // Every listed tile farther than 13 tiles less a is fully faded.
    const int64_t a = (int64_t)24000 * FOOT * (1 << 22) / 1024000;
    for (const depth_entry &e : clouds_listed) {
        if (e.words[0].value == 1 && e.distance > 13 * ((int64_t)1 << 22) - a) {
            EXPECT_EQ(shade_level(static_cast<const clip_vertex *>(e.object.pointer)->shade), CLOUD_FADE_FULL)
                << e.distance;
        }
    }
}

TEST(CloudLayer, AboveTheLayerNothingFades)
{
    cloud_view v(100);
    v.look(40000, 0x01000000u);
    v.frame(true);
    ASSERT_GT(clouds_listed.size(), 100u);
    // Only the corners next to tiles past the radius (not listed, their
    // corners set to 230) change; nothing within 12 tiles fades.
    int near = 0;
    for (const depth_entry &e : clouds_listed)
        if (e.distance < 12 * (1 << 22)) {
            near++;
            EXPECT_EQ(shade_level(static_cast<const clip_vertex *>(e.object.pointer)->shade), 100) << e.distance;
        }
    EXPECT_GT(near, 300);
}

} // namespace
