#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/3dvisual/view.h"
#include "library/3dvisual/visibility.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/maths/matrix.h"

namespace {

constexpr int32_t FOOT = 256;
constexpr int32_t CELL_X = 41, CELL_Z = 37; // the cell under the camera
constexpr uint8_t COLOUR = 120;              // the triangles' colour
constexpr uint8_t RED = 20, BLUE = 21, GREY = 22, DARK = 23;
const uint8_t palette_rgb[][4] = {
    {COLOUR, 200, 100, 50}, {RED, 220, 10, 10}, {BLUE, 10, 10, 220}, {GREY, 200, 200, 200}, {DARK, 60, 60, 60},
};

// Texture slots of one index each (or stripes: u < 32 the first, else the
// second), packed from address 0.
std::vector<std::vector<uint8_t>> slot_texels;
void fill_slot(int32_t slot, uint8_t left, uint8_t right)
{
    slot_texels.emplace_back(64 * 64);
    std::vector<uint8_t> &t = slot_texels.back();
    for (int k = 0; k < 64 * 64; k++)
        t[k] = (k % 64) < 32 ? left : right;
    tex_slot[slot].info = {GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, t.data()};
    tex_slot[slot].start_address = (uint32_t)(slot_texels.size() - 1) * 4096;
    grTexDownloadMipMap(GR_TMU0, tex_slot[slot].start_address, GR_MIPMAPLEVELMASK_BOTH, &tex_slot[slot].info);
}

void byte_normal(int8_t n[3], int8_t x, int8_t z, int8_t up)
{
    n[0] = x;
    n[1] = z;
    n[2] = up;
}

// Flat ground at 0 everywhere: every cell the same triangles. The
// triangles' own normal is tilted (light level 90 under a sun overhead),
// the posts' normals point up (level 254), the post shade is 128.
void flat_world(uint8_t texture, bool diagonal)
{
    std::memset(terrain_posts, 0, sizeof terrain_posts);
    for (auto &row : terrain_posts)
        for (grid_post &p : row) {
            p.shade = 128;
            byte_normal(p.normal, 0, 0, 127);
            byte_normal(p.normal1, 0, 0, 45);
            byte_normal(p.normal2, 0, 0, 45);
            p.colour1 = p.colour2 = COLOUR;
            p.flags = diagonal ? TERRAIN_SPLIT_DIAGONAL : 0;
            p.texture1 = p.texture2 = texture;
        }
}

// Straight down on the middle of CELL from 20,000 ft, with the settings
// given, into a cleared back buffer.
void render_down(const view_settings &s)
{
    view3d_set_settings(&s);
    camera3d c{};
    c.x = (CELL_X << 20) + (1 << 19);
    c.z = (CELL_Z << 20) + (1 << 19);
    c.altitude = 20000 * FOOT;
    matrix_from_angles(0, 0xC0000000u, 0, &c.matrix);
    grBufferClear(0, 0, 0xFFFF);
    world3d_render(&c);
}

struct board_scene {
    open_board board{0x000000};
    board_scene()
    {
        draw_test_tables();
        shade_table_identity();
        for (const auto &c : palette_rgb)
            std::memcpy(palette_shadow[c[0]], &c[1], 3);
        palette_dirty = 1;
        palette_update();
        slot_texels.reserve(16);
        fill_slot(5, RED, RED);
        fill_slot(5 + 97, BLUE, BLUE);
        fill_slot(0, GREY, GREY);
        fill_slot(97, DARK, DARK);
        fill_slot(6, RED, BLUE);
        fill_slot(50, RED, BLUE);
        view3d_set_viewport(0, 0, 640, 480);
    }
    ~board_scene()
    {
        for (tex_slot_record &s : tex_slot)
            s = {};
        slot_texels.clear();
    }

    // The view straight down on the middle of CELL, drawn at a detail.
    void render(int32_t detail)
    {
        view_settings s = view3d_default_settings;
        s.terrain_detail = detail;
        s.flags = 0;
        render_down(s);
    }
    // The two triangles of the middle cell drawn at once at a detail and
    // level of the caller's, after a frame has filled the post cache.
    void draw_middle_cell(int32_t detail, int32_t level)
    {
        view3d_settings.terrain_detail = detail;
        grBufferClear(0, 0, 0xFFFF);
        for (int first = 0; first < 2; first++) {
            depth_entry e{};
            e.type = DEPTH_TERRAIN;
            e.object.value = TERRAIN_ENTRY_AT_ONCE | (first ? TERRAIN_ENTRY_FIRST : 0);
            e.words[TERRAIN_WORD_POST].pointer = &terrain_posts[CELL_X][CELL_Z];
            e.words[TERRAIN_WORD_CACHE].pointer =
                &terrain_post_cache[CELL_X - terrain_cache_origin[0]][CELL_Z - terrain_cache_origin[1]];
            e.words[TERRAIN_WORD_LEVEL].value = level;
            terrain_triangle_glide(&e);
        }
    }
};

uint32_t rgb_of(uint8_t index, double scale = 1.0)
{
    const uint8_t *c = palette_working[index];
    auto f = [&](uint8_t v) { return (uint32_t)std::lround(v * scale); };
    return f(c[0]) << 16 | f(c[1]) << 8 | f(c[2]);
}

::testing::AssertionResult near_rgb(uint32_t actual, uint32_t expected)
{
    for (int shift : {0, 8, 16}) {
        const int a = (int)(actual >> shift & 255), e = (int)(expected >> shift & 255);
        if (std::abs(a - e) > 2)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

uint32_t centre() { return open_board::pixel(320, 240); }

} // namespace

// Each terrain detail picks its renderer; on the board the level of a
// listed triangle is the detail.
TEST(TerrainBoard, EachDetailDrawsWithItsRenderer)
{
    board_scene scene;
    struct {
        uint8_t texture;
        bool diagonal;
        int32_t detail;
        uint32_t expected;
    } cases[] = {
        {5, true, 0, rgb_of(COLOUR, 90.0 / 255)},  // flat: the triangle's light
        {5, true, 1, rgb_of(COLOUR)},              // lit Gouraud: the posts' light, the colour itself
        {5, true, 2, rgb_of(RED, 128.0 / 255)},    // textured, the post shade
        {5, false, 2, rgb_of(BLUE, 128.0 / 255)},  // the other split's slot
        {5, true, 3, rgb_of(RED, 254.0 / 255)},    // textured and lit
        {0x85, true, 3, rgb_of(RED, 254.0 / 255)}, // drawn at once
        {127, true, 2, rgb_of(COLOUR)},            // untextured: lit Gouraud
        {127, true, 3, rgb_of(COLOUR)},
        {100, true, 2, rgb_of(GREY, 128.0 / 255)}, // 97..126 draw texture 0
        {100, false, 3, rgb_of(DARK, 254.0 / 255)},
        {5, true, 4, 0},                           // above 3: nothing
    };
    for (const auto &c : cases) {
        flat_world(c.texture, c.diagonal);
        scene.render(c.detail);
        EXPECT_TRUE(near_rgb(centre(), c.expected)) << "texture " << (int)c.texture << " detail " << c.detail;
    }
}

TEST(TerrainBoard, LevelsBelowTheDetailFallBack)
{
    board_scene scene;
    flat_world(5, true);
    scene.render(3); // fills the post cache
    struct {
        int32_t detail, level;
        uint32_t expected;
    } cases[] = {
        {0, 3, rgb_of(COLOUR, 90.0 / 255)},  {1, 1, rgb_of(COLOUR)},       {1, 0, rgb_of(COLOUR, 90.0 / 255)},
        {2, 2, rgb_of(RED, 128.0 / 255)},    {2, 1, rgb_of(COLOUR)},       {2, 3, rgb_of(COLOUR, 90.0 / 255)},
        {3, 3, rgb_of(RED, 254.0 / 255)},    {3, 2, rgb_of(RED, 254.0 / 255)}, {3, 1, rgb_of(COLOUR)},
        {3, 0, rgb_of(COLOUR, 90.0 / 255)},  {5, 3, 0},
    };
    for (const auto &c : cases) {
        scene.draw_middle_cell(c.detail, c.level);
        EXPECT_TRUE(near_rgb(centre(), c.expected)) << "detail " << c.detail << " level " << c.level;
    }
}

// A visual range below 4 takes the active settings down to detail 1.
TEST(TerrainBoard, ShortRangesDrawNoTextures)
{
    board_scene scene;
    flat_world(5, true);
    view_settings s = view3d_default_settings;
    s.terrain_detail = 3;
    s.visual_range = 3;
    s.flags = 0;
    render_down(s);
    EXPECT_EQ(view3d_settings.terrain_detail, 1);
    EXPECT_TRUE(near_rgb(centre(), rgb_of(COLOUR)));
}

// Texture 6 repeats 22 times across a cell on the textured and lit level;
// texture 5 spans the cell once.
TEST(TerrainBoard, TextureSixRepeatsAcrossTheCell)
{
    board_scene scene;
    auto changes_along_row = [&] {
        int changes = 0;
        for (int x = 300; x < 340; x++)
            changes += open_board::pixel(x, 240) != open_board::pixel(x + 1, 240);
        return changes;
    };
    // Slot 5 becomes the striped texture of slot 6.
    tex_slot[5] = tex_slot[6];
    flat_world(6, true);
    scene.render(3);
    const int repeated = changes_along_row();
    flat_world(5, true);
    scene.render(3);
    const int once = changes_along_row();
    EXPECT_GT(repeated, 10);
    EXPECT_LE(once, 4);
}

// A non-unit normal lights past 1.0: the light is held at full.
TEST(TerrainBoard, OverlongNormalsAreHeldAtFullLight)
{
    board_scene scene;
    flat_world(5, true);
    for (auto &row : terrain_posts)
        for (grid_post &p : row) {
            byte_normal(p.normal1, 127, 127, 127);
            byte_normal(p.normal2, 127, 127, 127);
        }
    view_settings s = view3d_default_settings;
    s.sun_azimuth = (int32_t)0xA0000000; // south-west, so x and z both light
    s.sun_elevation = (int32_t)0xE0000000; // 45 deg up
    s.terrain_detail = 0;
    s.flags = 0;
    render_down(s);
    ASSERT_GT(view3d_sun_vector[0], 0);
    ASSERT_GT(view3d_sun_vector[1], 0);
    EXPECT_TRUE(near_rgb(centre(), rgb_of(COLOUR)));
}
