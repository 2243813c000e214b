/*
 * Tests the polygon drawers for the 3D board and their 8-bit screen counterparts. With open_board
 * open, a drawer fills glide_vertex_pool and draws. The tests then read the vertex fields back:
 * colours from palette_working, reached through byte zero or shade_table; 1/w from
 * poly_set_depth_range; texture coordinates; and alpha. They also read the board's pixels back.
 * pool_mark and pool_used measure how many vertices one call took, and poly_count counts polygons
 * drawn. Without a board, a sentinel_screen shows what the soft paths wrote. Many checks depend on
 * state left by an earlier call in the same test, such as the depth range, the downloaded texture,
 * the alpha test function or random_seed.
 */
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "library/maths/random.h"

namespace {
// Three screen points linked in order; (15, 17) lies inside the triangle and (15, 2) lies above
// its top at y 5.
std::vector<clip_vertex> triangle()
{
    std::vector<clip_vertex> v = {screen_vertex(10, 5), screen_vertex(30, 20), screen_vertex(4, 25)};
    link_vertices(v);
    return v;
}
// A pixel well inside triangle().
constexpr int32_t INSIDE_X = 15, INSIDE_Y = 17;

// A 64 x 64 texture of one texel value in slot 368 at the bottom of texture
// memory, with texture palette entry 1 grey 128.
std::vector<uint8_t> slot_texels(64 * 64, 1);
void slot_texture()
{
    // Slot 368 is also the highest slot the drawers accept: 369 is refused.
    tex_slot[368].info = {GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, slot_texels.data()};
    tex_slot[368].start_address = 0;
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &tex_slot[368].info);
    uint32_t words[256] = {};
    words[1] = 0xFF808080;
    grTexDownloadTable(GR_TMU0, GR_TEXTABLE_PALETTE, words);
}

// Board pixels are 0xRRGGBB, so shift 16 is red, 8 is green and 0 is blue; 0x0B1621 reads as 11,
// 22, 33.
int channel(uint32_t rgb, int shift) { return (int)(rgb >> shift & 255); }
} // namespace

TEST(PolyBoard, FlatPolygonsTakeByteZeroSnappedCoordinatesAndDepth)
{
    open_board board;
    auto tri = triangle();
    tri[1].depth = 1 << 22;
    palette_working[0x21][0] = 11;
    palette_working[0x21][1] = 22;
    palette_working[0x21][2] = 33;
    poly_set_depth_range(1);
    const int32_t count = poly_count;
    pool_mark();
    // Only byte 0x21 of the colour picks the palette entry. Screen x 10 and y 5 arrive as 786442
    // and 786437, each 786432 larger.
    poly_flat(&tri[0], 0x44332221);
    ASSERT_EQ(pool_used(), 3);
    const GrVertex *v = glide_vertex_pool;
    EXPECT_EQ(v[0].x, 786442.0f);
    EXPECT_EQ(v[0].y, 786437.0f);
    EXPECT_EQ(v[0].r, 11.0f);
    EXPECT_EQ(v[2].b, 33.0f);
    EXPECT_EQ(v[0].a, 255.0f);
    EXPECT_EQ(v[0].oow, 1.0f);                  // depth 0
    EXPECT_EQ(v[1].oow, (float)(1.0L / 65535)); // the full range
    EXPECT_EQ(poly_count, count + 1);
    EXPECT_EQ(open_board::pixel(INSIDE_X, INSIDE_Y), 0x0B1621u);
    // Above the triangle, the cleared board stays 0.
    EXPECT_EQ(open_board::pixel(INSIDE_X, 2), 0u);
    // The no-fog form ignores depth, so the deep vertex also gets 1/w of 1.
    poly_flat_nofog(&tri[0], 0x21);
    EXPECT_EQ(v[1].oow, 1.0f);
    // A range of 0 gives no scale: every 1/w is 1.
    poly_set_depth_range(0);
    EXPECT_EQ(poly_depth_scale(), 0.0f);
    poly_flat(&tri[0], 0x21);
    EXPECT_EQ(v[1].oow, 1.0f);
}

TEST(PolyBoard, GouraudColoursComeThroughTheShadeTable)
{
    open_board board;
    auto tri = triangle();
    tri[0].shade = 0x7fffffff;
    // The shade shifted right by 23 picks the column: 0x7fffffff gives 255 and 0x00800000 gives 1,
    // both in row 5 of shade_table.
    tri[1].shade = 0x00800000;
    shade_table[5 * 256 + 255] = 60;
    shade_table[5 * 256 + 1] = 61;
    palette_working[60][0] = 200;
    palette_working[61][0] = 100;
    poly_gouraud(&tri[0], 0x05050505);
    EXPECT_EQ(glide_vertex_pool[0].r, 200.0f);
    EXPECT_EQ(glide_vertex_pool[1].r, 100.0f);
    EXPECT_EQ(glide_vertex_pool[1].a, 255.0f);
}

TEST(PolyBoard, SoftTexturedSetTextureCoordinatesOnly)
{
    open_board board;
    slot_texture();
    auto tri = triangle();
    tri[0].shade = 0x7fffffff;
    tri[1].shade = 0x7fffffff;
    tri[2].shade = 0x7fffffff;
    poly_tex_slot_shade(&tri[0], 368); // selects the texture, grey 255 vertices
    tri[0].u = 64 * 65536;
    // u of 64 texels gives sow 255, v of 32 gives tow 127 (127.5 cut down), and this small
    // negative u gives 0.
    tri[1].u = -16447;
    tri[2].v = 32 * 65536;
    poly_set_depth_range(0);
    // A null texture leaves the slot's texture and vertex colours in place and sets only the
    // coordinates and 1/w.
    poly_tex(&tri[0], nullptr);
    const GrVertex *v = glide_vertex_pool;
    EXPECT_EQ(v[0].tmuvtx[0].sow, 255.0f);
    EXPECT_EQ(v[1].tmuvtx[0].sow, 0.0f);
    EXPECT_EQ(v[2].tmuvtx[0].tow, 127.0f);
    EXPECT_EQ(v[2].tmuvtx[0].oow, 1.0f);
    // The vertex colours are what the slot drawer left: texture x 255.
    EXPECT_EQ(v[0].r, 255.0f);
    // Grey texel 128 times a vertex colour of 255 leaves green near 128.
    EXPECT_NEAR(channel(open_board::pixel(INSIDE_X, INSIDE_Y), 8), 128, 1);
}

TEST(PolyScreen, BoardOnlyTextureCountsWithoutDrawing)
{
    sentinel_screen s(40, 40);
    auto tri = triangle();
    const int32_t count = poly_count;
    // Without a board, the polygon is counted but nothing is drawn on the screen.
    poly_tex_glide(&tri[0]);
    EXPECT_EQ(poly_count, count + 1);
    EXPECT_TRUE(s.pixels_not(0).empty());
}

TEST(PolyBoard, SlotDrawersRefuseSlotsOutsideTheTable)
{
    auto tri = triangle();
    const int32_t count = poly_count;
    pool_mark();
    // 369 and -1 are refused by all three slot drawers, with or without a board: no vertices are
    // taken and nothing is counted.
    for (int32_t slot : {369, -1}) {
        poly_tex_slot_shade(&tri[0], slot);
        poly_tex_slot_lit(&tri[0], slot);
        poly_tex_alpha_slot(&tri[0], slot, 0x80, 4);
    }
    EXPECT_EQ(pool_used(), 0);
    EXPECT_EQ(poly_count, count);
    open_board board;
    slot_texture();
    tri[0].shade = tri[1].shade = tri[2].shade = 0x7fffffff;
    poly_tex_slot_shade(&tri[0], 368);
    EXPECT_EQ(pool_used(), 3);
    EXPECT_EQ(glide_vertex_pool[0].r, 255.0f);
    EXPECT_EQ(poly_count, count + 1);
    EXPECT_NEAR(channel(open_board::pixel(INSIDE_X, INSIDE_Y), 0), 128, 1);
}

TEST(PolyBoard, LitSlotsTakeOneColourFromTheFirstShade)
{
    open_board board;
    slot_texture();
    auto tri = triangle();
    // tri[1]'s shade of 0 is ignored; every vertex takes the colour from tri[0].
    tri[0].shade = 128 << 23; // L = 56: grey 199
    tri[1].shade = 0;
    poly_tex_slot_lit(&tri[0], 368);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(glide_vertex_pool[i].g, 199.0f);
    tri[0].shade = 255 << 23; // grey 255 - ((128 - 255) x 0.44 + 56) = 254.88
    poly_tex_slot_lit(&tri[0], 368);
    EXPECT_NEAR(glide_vertex_pool[2].b, 254.88f, 0.001f);
}

TEST(PolyBoard, LongListsDrawTheirFirst256Vertices)
{
    open_board board;
    slot_texture();
    std::vector<clip_vertex> many(300);
    // 300 points along row 5, which is more than the pool takes in one call.
    for (int i = 0; i < 300; i++)
        many[i] = screen_vertex(i, 5);
    pool_mark();
    poly_tex_slot_lit(link_vertices(many), 368);
    EXPECT_EQ(pool_used(), 256);
    // The last vertex sent is point 255, so points 256 to 299 are dropped.
    EXPECT_EQ(glide_vertex_pool[255].x, 255.0f + 786432.0f);
    pool_mark();
    poly_flat(link_vertices(many), 3);
    EXPECT_EQ(pool_used(), 256);
}

TEST(PolyBoard, AlphaSlotBlendsAndResetsItsState)
{
    open_board board;
    slot_texture();
    grAlphaTestFunction(GR_CMP_GREATER); // as the board set-up leaves it
    auto tri = triangle();
    // Texture alpha 255 minus constant alpha 128: half the texture's grey.
    poly_tex_alpha_slot(&tri[0], 368, 0x11223380, 0x110);
    EXPECT_NEAR(channel(open_board::pixel(INSIDE_X, INSIDE_Y), 16), 128 * 127 / 255, 2);
    // The reference is the low byte: 0xF7 keeps alpha 127 from drawing.
    grBufferClear(0, 0, 0xFFFF);
    poly_tex_alpha_slot(&tri[0], 368, 0x11223380, 0x1F7);
    EXPECT_EQ(open_board::pixel(INSIDE_X, INSIDE_Y), 0u);
    // Afterwards a flat polygon is opaque again.
    grBufferClear(0x40404000, 0, 0xFFFF);
    palette_working[9][0] = 90;
    palette_working[9][1] = 0;
    palette_working[9][2] = 0;
    poly_flat(&tri[0], 9);
    // Over the 0x40 grey background, a pure 90 red shows that blending and the alpha test are off
    // again.
    EXPECT_EQ(open_board::pixel(INSIDE_X, INSIDE_Y), 90u << 16);
}

TEST(PolyBoard, TranslucentAndStipples)
{
    open_board board;
    auto tri = triangle();
    poly_translucent(&tri[0], nullptr);
    const uint32_t p = open_board::pixel(INSIDE_X, INSIDE_Y);
    // Over the black board, each channel comes out as the colour times 100/255, while the vertex
    // alpha field still reads 255.
    EXPECT_NEAR(channel(p, 16), 241 * 100 / 255, 1);
    EXPECT_NEAR(channel(p, 8), 214 * 100 / 255, 1);
    EXPECT_NEAR(channel(p, 0), 105 * 100 / 255, 1);
    EXPECT_EQ(glide_vertex_pool[0].a, 255.0f);
    // Stipples are the full opaque polygon of byte 0 on the board, and count.
    palette_working[9][0] = 0;
    palette_working[9][1] = 99;
    palette_working[9][2] = 0;
    const int32_t count = poly_count;
    // Byte 0 is 9; the neighbouring pixel is drawn too, so the board gets no stipple gaps.
    poly_stipple_quarter(&tri[0], 0x05070509);
    EXPECT_EQ(open_board::pixel(INSIDE_X, INSIDE_Y), 99u << 8);
    EXPECT_EQ(open_board::pixel(INSIDE_X + 1, INSIDE_Y), 99u << 8);
    EXPECT_EQ(poly_count, count + 1);
    // The soft translucency is an 8-bit figure: nothing on the board.
    pool_mark();
    poly_translucent_soft(&tri[0]);
    EXPECT_EQ(pool_used(), 0);
    EXPECT_EQ(poly_count, count + 1);
}

TEST(PolyBoard, AFanOfTranslucentTrianglesBlendsEveryPixelOnce)
{
    // Six triangles around a hub share their edges: a pixel drawn twice
    // would be blended twice.
    open_board board;
    const int32_t hub_x = 100, hub_y = 100;
    // Six rim points 30 pixels from the hub; each triangle shares an edge with the next.
    const int32_t rim[6][2] = {{130, 100}, {115, 126}, {85, 126}, {70, 100}, {85, 74}, {115, 74}};
    for (int i = 0; i < 6; i++) {
        std::vector<clip_vertex> t = {screen_vertex(hub_x, hub_y), screen_vertex(rim[i][0], rim[i][1]),
                                      screen_vertex(rim[(i + 1) % 6][0], rim[(i + 1) % 6][1])};
        poly_translucent(link_vertices(t), nullptr);
    }
    const uint32_t once = open_board::pixel(hub_x + 5, hub_y + 3);
    EXPECT_NE(once, 0u);
    int covered = 0;
    for (int32_t y = 60; y < 140; y++)
        for (int32_t x = 60; x < 140; x++) {
            const uint32_t p = open_board::pixel(x, y);
            if (p != 0) {
                ASSERT_EQ(p, once) << x << "," << y;
                covered++;
            }
        }
    // Every pixel near the shared edges is covered: no gaps either.
    for (int i = 0; i < 6; i++)
        for (int k = 1; k < 10; k++) {
            // Points at tenths along each shared spoke, from the hub outward.
            const int32_t x = hub_x + (rim[i][0] - hub_x) * k / 10, y = hub_y + (rim[i][1] - hub_y) * k / 10;
            EXPECT_EQ(open_board::pixel(x, y), once) << x << "," << y;
        }
    EXPECT_GT(covered, 2000);
}

TEST(PolyBoard, FlickerTakesARandomPartOfHalfTheAlpha)
{
    open_board board;
    auto tri = triangle();
    random_seed = 1;
    // Alpha 0 or below skips the random draw, so random_seed stays put; vertex 0 gets 0 and vertex
    // 1 gets the alpha as given.
    poly_alpha_flicker(&tri[0], 1, 2, 3, 0);
    EXPECT_EQ(random_seed, 1u);
    EXPECT_EQ(glide_vertex_pool[0].a, 0.0f);
    poly_alpha_flicker(&tri[0], 1, 2, 3, -5);
    EXPECT_EQ(random_seed, 1u);
    EXPECT_EQ(glide_vertex_pool[0].a, 0.0f);
    EXPECT_EQ(glide_vertex_pool[1].a, -5.0f);
    for (int i = 0; i < 50; i++) {
        // The same linear congruential step that the flicker applies to random_seed.
        const uint32_t next = random_seed * 1103515245u + 12345u;
        poly_alpha_flicker(&tri[0], 1, 2, 3, 100);
        ASSERT_EQ(random_seed, next);
        // Bits 16 to 30 of the seed modulo 50 give 0 to 49, so alpha runs from 51 to 100 and alpha
        // shifted right by 2 is at most 25.
        const int32_t alpha = 100 - (int32_t)(next & 0x7fff0000u) % 50;
        const GrVertex *v = glide_vertex_pool;
        EXPECT_EQ(v[0].a, (float)(alpha >> 2));
        EXPECT_LE(v[0].a, 25.0f);
        EXPECT_EQ(v[1].a, (float)alpha);
        EXPECT_GE(v[2].a, 51.0f);
        EXPECT_EQ(v[2].r, 1.0f);
    }
    // Alpha 1 has no half to take a random part of: it stays 1.
    poly_alpha_flicker(&tri[0], 1, 2, 3, 1);
    EXPECT_EQ(glide_vertex_pool[1].a, 1.0f);
    EXPECT_EQ(glide_vertex_pool[0].a, 0.0f);
}

TEST(PolyBoard, AlphaFromShadeAndEyeHeight)
{
    open_board board;
    std::vector<clip_vertex> v = {screen_vertex(1, 1), screen_vertex(20, 1), screen_vertex(20, 20),
                                  screen_vertex(1, 20)};
    // k = (40000 ft - 26000) / 600 = 23: levels 136, 137, 169, 170 give
    // 159, 160, 192, 193.
    const int32_t levels[] = {136, 137, 169, 170};
    for (int i = 0; i < 4; i++)
        v[i].shade = levels[i] << 23;
    // 40000 shifted left by 8; the pointer is read when the call runs.
    const int32_t altitude = 40000 * 256;
    poly_eye_altitude = &altitude;
    poly_gouraud_alpha_height(link_vertices(v), 0x12);
    const GrVertex *g = glide_vertex_pool;
    EXPECT_EQ(g[0].a, 10.0f);
    EXPECT_EQ(g[1].a, 160.0f);
    EXPECT_EQ(g[2].a, 192.0f);
    EXPECT_EQ(g[3].a, 244.0f);
    // No depth scale applies here, so 1/w is 1.
    EXPECT_EQ(g[0].oow, 1.0f);
}

TEST(PolyLight, FadeAndGreyEffects)
{
    float rgb[3];
    poly_light_colour(100.0, rgb);
    EXPECT_EQ(rgb[0], 100.0f); // no light: the grey itself
    palette_effect *fade = palette_effect_new(0, 1, 0, 256, 0x7fffffff, 0, 0, 0);
    // Kind 1 makes the fade a light; at full level every grey comes out 255.
    palette_effect_set_kind(fade, 1);
    poly_light_colour(100.0, rgb);
    EXPECT_EQ(rgb[0], 255.0f);
    EXPECT_EQ(rgb[2], 255.0f);
    palette_effect_set_level(fade, 0x40000000, 0);
    poly_light_colour(100.0, rgb);
    // Half way to black (50), then 255 - (255 - 50) / 2.
    EXPECT_NEAR(rgb[1], 152.5f, 0.01f);
    palette_effect_free(fade);
    // Kinds that are not lights take no part.
    palette_effect *other = palette_effect_new(0, 1, 0, 256, 0x7fffffff, 0, 0, 0);
    // Kind 2 is ignored by poly_light_colour even at full level.
    palette_effect_set_kind(other, 2);
    poly_light_colour(100.0, rgb);
    EXPECT_EQ(rgb[0], 100.0f);
    palette_effect_free(other);
}

TEST(PolyPoint, BoardAndScreen)
{
    sentinel_screen s(10, 10);
    draw_point(3, 4, 0x109);
    EXPECT_EQ(s.pixels_not(0), (pixel_set{{3, 4}}));
    EXPECT_EQ(s.at(3, 4), 9);
    open_board board;
    palette_working[9][0] = 0;
    palette_working[9][1] = 0;
    palette_working[9][2] = 77;
    // Selects the iterated vertex colour as the output, so the board pixel is the point's palette
    // colour.
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    // Only the low byte 9 picks the colour on both paths.
    draw_point(3, 4, 0x109); // at (3, 4) as given, not snapped
    EXPECT_EQ(open_board::pixel(3, 4), 77u);
    EXPECT_EQ(open_board::pixel(4, 4), 0u);
    // Drawing on the board leaves the screen's one pixel unchanged.
    EXPECT_TRUE(s.pixels_not(0).size() == 1);
}

TEST(PolyScreen, SoftTranslucencyFollowsThePage)
{
    sentinel_screen s(10, 4);
    for (int32_t x = 0; x < 10; x++)
        s.at(x, 0) = (uint8_t)x;
    std::vector<clip_vertex> row = {screen_vertex(2, 0), screen_vertex(5, 0)};
    screen_page = 2; // pattern 0x33: the first row shifts right
    poly_translucent_soft(link_vertices(row));
    EXPECT_EQ(s.at(2, 0), 2);
    // Pixel 2 keeps its value while 3 copies 2 and 5 copies 4, so only some pixels in the row
    // move.
    EXPECT_EQ(s.at(3, 0), 2);
    EXPECT_EQ(s.at(5, 0), 4);
    screen_page = 0; // 0xCC: the first row shifts left
    poly_translucent_soft(link_vertices(row));
    EXPECT_EQ(s.at(2, 0), 2);
    EXPECT_EQ(s.at(4, 0), 4);
    // Pixel 5 now takes 6 from its right neighbour, which lies past the polygon's right end.
    EXPECT_EQ(s.at(5, 0), 6);
}
