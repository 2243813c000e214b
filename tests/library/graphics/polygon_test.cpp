#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/palette.h"
#include "library/graphics/polygon.h"
#include "support/board_recorder.h"

namespace {
std::vector<clip_vertex> triangle()
{
    std::vector<clip_vertex> v = {screen_vertex(10, 5), screen_vertex(30, 20), screen_vertex(4, 25)};
    link_vertices(v);
    return v;
}

// Runs a drawer on the board and answers the recorded calls.
template <class F> std::vector<board_call> on_board(F &&draw)
{
    board_recorder_reset();
    gfx_glide_mode = 1;
    draw();
    gfx_glide_mode = 0;
    return board_calls;
}

std::vector<std::string> names(const std::vector<board_call> &calls)
{
    std::vector<std::string> out;
    for (const board_call &c : calls)
        out.push_back(c.name);
    return out;
}

const std::vector<int64_t> VERTEX_COLOUR = {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE,
                                            GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT, FXFALSE};
const std::vector<int64_t> TEXTURE_TIMES_VERTEX = {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL,
                                                   GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE, FXFALSE};
const std::vector<int64_t> BLEND_TRANSLUCENT = {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE,
                                                GR_BLEND_ZERO};
const std::vector<int64_t> BLEND_OPAQUE = {GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO};
} // namespace

TEST(PolyBoard, FlatPolygonsTakeByteZeroSnappedCoordinatesAndDepth)
{
    auto tri = triangle();
    tri[1].depth = 1 << 22;
    palette_working[0x21][0] = 11;
    palette_working[0x21][1] = 22;
    palette_working[0x21][2] = 33;
    poly_set_depth_range(1);
    const int32_t count = poly_count;
    auto calls = on_board([&] { poly_flat(&tri[0], 0x44332221); });
    EXPECT_EQ(names(calls), (std::vector<std::string>{"grColorCombine", "grDrawPolygonVertexList"}));
    EXPECT_EQ(calls[0].args, VERTEX_COLOUR);
    const auto &v = calls[1].vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].x, 786442.0f);
    EXPECT_EQ(v[0].y, 786437.0f);
    EXPECT_EQ(v[0].r, 11.0f);
    EXPECT_EQ(v[2].b, 33.0f);
    EXPECT_EQ(v[0].a, 255.0f);
    EXPECT_EQ(v[0].oow, 1.0f);                  // depth 0
    EXPECT_EQ(v[1].oow, (float)(1.0L / 65535)); // the full range
    EXPECT_EQ(poly_count, count + 1);
    calls = on_board([&] { poly_flat_nofog(&tri[0], 0x21); });
    EXPECT_EQ(calls[1].vertices[1].oow, 1.0f);
    // A range of 0 gives no scale: every 1/w is 1.
    poly_set_depth_range(0);
    EXPECT_EQ(poly_depth_scale(), 0.0f);
    calls = on_board([&] { poly_flat(&tri[0], 0x21); });
    EXPECT_EQ(calls[1].vertices[1].oow, 1.0f);
}

TEST(PolyBoard, GouraudColoursComeThroughTheShadeTable)
{
    auto tri = triangle();
    tri[0].shade = 0x7fffffff;
    tri[1].shade = 0x00800000;
    shade_table[5 * 256 + 255] = 60;
    shade_table[5 * 256 + 1] = 61;
    palette_working[60][0] = 200;
    palette_working[61][0] = 100;
    auto calls = on_board([&] { poly_gouraud(&tri[0], 0x05050505); });
    EXPECT_EQ(calls[0].args, VERTEX_COLOUR);
    EXPECT_EQ(calls[1].vertices[0].r, 200.0f);
    EXPECT_EQ(calls[1].vertices[1].r, 100.0f);
}

TEST(PolyBoard, SoftTexturedSetTextureCoordinatesOnly)
{
    auto tri = triangle();
    tri[0].u = 64 * 65536;
    tri[1].u = -16447;
    tri[2].v = 32 * 65536;
    poly_set_depth_range(0);
    auto calls = on_board([&] { poly_tex(&tri[0], nullptr); });
    EXPECT_EQ(calls[0].args, TEXTURE_TIMES_VERTEX);
    const auto &v = calls[1].vertices;
    EXPECT_EQ(v[0].tmuvtx[0].sow, 255.0f);
    EXPECT_EQ(v[1].tmuvtx[0].sow, 0.0f);
    EXPECT_EQ(v[2].tmuvtx[0].tow, 127.0f);
    EXPECT_EQ(v[2].tmuvtx[0].oow, 1.0f);
    // On the 8-bit screen the board-only texture draws nothing but counts.
    sentinel_screen s(40, 40);
    const int32_t count = poly_count;
    poly_tex_glide(&tri[0]);
    EXPECT_EQ(poly_count, count + 1);
    EXPECT_TRUE(s.pixels_not(0).empty());
}

TEST(PolyBoard, SlotDrawersRefuseSlotsOutsideTheTable)
{
    auto tri = triangle();
    tex_slot[368].start_address = 0x1234;
    const int32_t count = poly_count;
    for (int32_t slot : {369, -1}) {
        EXPECT_TRUE(on_board([&] { poly_tex_slot_shade(&tri[0], slot); }).empty());
        EXPECT_TRUE(on_board([&] { poly_tex_slot_lit(&tri[0], slot); }).empty());
        EXPECT_TRUE(on_board([&] { poly_tex_alpha_slot(&tri[0], slot, 0x80, 4); }).empty());
    }
    EXPECT_EQ(poly_count, count);
    tri[0].shade = 0x7fffffff;
    auto calls = on_board([&] { poly_tex_slot_shade(&tri[0], 368); });
    EXPECT_EQ(names(calls), (std::vector<std::string>{"grTexSource", "grColorCombine", "grDrawPolygonVertexList"}));
    EXPECT_EQ(calls[0].args, (std::vector<int64_t>{GR_TMU0, 0x1234, GR_MIPMAPLEVELMASK_BOTH}));
    EXPECT_EQ(calls[0].info, &tex_slot[368].info);
    EXPECT_EQ(calls[2].vertices[0].r, 255.0f);
    EXPECT_EQ(poly_count, count + 1);
}

TEST(PolyBoard, LongListsDrawTheirFirst256Vertices)
{
    std::vector<clip_vertex> many(300, screen_vertex(5, 5));
    auto calls = on_board([&] { poly_tex_slot_lit(link_vertices(many), 3); });
    EXPECT_EQ(board_calls_named("grDrawPolygonVertexList")[0].args[0], 256);
    calls = on_board([&] { poly_flat(link_vertices(many), 3); });
    EXPECT_EQ(board_calls_named("grDrawPolygonVertexList")[0].vertices.size(), 256u);
}

TEST(PolyBoard, AlphaSlotSetsAndResetsItsState)
{
    auto tri = triangle();
    auto calls = on_board([&] { poly_tex_alpha_slot(&tri[0], 200, 0x11223380, 0x1F7); });
    EXPECT_EQ(names(calls),
              (std::vector<std::string>{"grAlphaTestReferenceValue", "grTexSource", "grConstantColorValue",
                                        "grColorCombine", "grAlphaCombine", "grAlphaBlendFunction",
                                        "grDrawPolygonVertexList", "grConstantColorValue",
                                        "grAlphaTestReferenceValue", "grAlphaCombine", "grAlphaBlendFunction"}));
    EXPECT_EQ(calls[0].args[0], 0xF7);
    EXPECT_EQ(calls[2].args[0], 0x11223380);
    EXPECT_EQ(calls[4].args, (std::vector<int64_t>{GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL, GR_COMBINE_FACTOR_ONE,
                                                   GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE, FXFALSE}));
    EXPECT_EQ(calls[5].args, BLEND_TRANSLUCENT);
    EXPECT_EQ(calls[7].args[0], 255);
    EXPECT_EQ(calls[8].args[0], 0);
    EXPECT_EQ(calls[10].args, BLEND_OPAQUE);
}

TEST(PolyBoard, TranslucentAndStipples)
{
    auto tri = triangle();
    auto calls = on_board([&] { poly_translucent(&tri[0], nullptr); });
    EXPECT_EQ(names(calls), (std::vector<std::string>{"grConstantColorValue", "grAlphaCombine", "grAlphaBlendFunction",
                                                      "grDrawPolygonVertexList", "grConstantColorValue",
                                                      "grAlphaBlendFunction"}));
    EXPECT_EQ(calls[0].args[0], 100);
    EXPECT_EQ(calls[3].vertices[0].r, 241.0f);
    EXPECT_EQ(calls[3].vertices[0].g, 214.0f);
    EXPECT_EQ(calls[3].vertices[0].b, 105.0f);
    // Stipples are the full opaque polygon of byte 0 on the board, and count.
    palette_working[9][1] = 99;
    const int32_t count = poly_count;
    calls = on_board([&] { poly_stipple_quarter(&tri[0], 0x05070509); });
    EXPECT_EQ(names(calls), (std::vector<std::string>{"grColorCombine", "grDrawPolygonVertexList"}));
    EXPECT_EQ(calls[1].vertices[0].g, 99.0f);
    EXPECT_EQ(poly_count, count + 1);
    // The soft translucency is an 8-bit figure: nothing on the board.
    EXPECT_TRUE(on_board([&] { poly_translucent_soft(&tri[0]); }).empty());
    EXPECT_EQ(poly_count, count + 1);
}

TEST(PolyBoard, FlickerTakesARandomPartOfHalfTheAlpha)
{
    auto tri = triangle();
    random_seed = 1;
    auto calls = on_board([&] { poly_alpha_flicker(&tri[0], 1, 2, 3, 0); });
    EXPECT_EQ(random_seed, 1);
    EXPECT_EQ(calls[3].vertices[0].a, 0.0f);
    calls = on_board([&] { poly_alpha_flicker(&tri[0], 1, 2, 3, -5); });
    EXPECT_EQ(random_seed, 1);
    EXPECT_EQ(calls[3].vertices[0].a, 0.0f);
    EXPECT_EQ(calls[3].vertices[1].a, -5.0f);
    for (int i = 0; i < 50; i++) {
        const uint32_t next = (uint32_t)random_seed * 1103515245u + 12345u;
        calls = on_board([&] { poly_alpha_flicker(&tri[0], 1, 2, 3, 100); });
        ASSERT_EQ((uint32_t)random_seed, next);
        const int32_t alpha = 100 - (int32_t)(next & 0x7fff0000u) % 50;
        const auto &v = calls[3].vertices;
        EXPECT_EQ(v[0].a, (float)(alpha >> 2));
        EXPECT_LE(v[0].a, 25.0f);
        EXPECT_EQ(v[1].a, (float)alpha);
        EXPECT_GE(v[2].a, 51.0f);
        EXPECT_EQ(v[2].r, 1.0f);
    }
    // Alpha 1 has no half to take a random part of: it stays 1.
    calls = on_board([&] { poly_alpha_flicker(&tri[0], 1, 2, 3, 1); });
    EXPECT_EQ(calls[3].vertices[1].a, 1.0f);
    EXPECT_EQ(calls[3].vertices[0].a, 0.0f);
    EXPECT_EQ(calls.back().args, BLEND_OPAQUE);
}

TEST(PolyBoard, AlphaFromShadeAndEyeHeight)
{
    std::vector<clip_vertex> v(4, screen_vertex(1, 1));
    // k = (40000 ft - 26000) / 600 = 23: levels 136, 137, 169, 170 give
    // 159, 160, 192, 193.
    const int32_t levels[] = {136, 137, 169, 170};
    for (int i = 0; i < 4; i++)
        v[i].shade = levels[i] << 23;
    const int32_t altitude = 40000 * 256;
    poly_eye_altitude = &altitude;
    auto calls = on_board([&] { poly_gouraud_alpha_height(link_vertices(v), 0x12); });
    const auto &g = calls[3].vertices;
    EXPECT_EQ(g[0].a, 10.0f);
    EXPECT_EQ(g[1].a, 160.0f);
    EXPECT_EQ(g[2].a, 192.0f);
    EXPECT_EQ(g[3].a, 244.0f);
    EXPECT_EQ(g[0].oow, 1.0f);
}

TEST(PolyLight, FadeAndGreyEffects)
{
    float rgb[3];
    poly_light_colour(100.0, rgb);
    EXPECT_EQ(rgb[0], 100.0f); // no light: the grey itself
    palette_effect *fade = palette_effect_new(0, 1, 0, 256, 0x7fffffff, 0, 0, 0);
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
    palette_working[9][2] = 77;
    auto calls = on_board([&] { draw_point(3, 4, 0x109); });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vertices[0].x, 3.0f); // as given, not snapped
    EXPECT_EQ(calls[0].vertices[0].b, 77.0f);
    EXPECT_EQ(calls[0].vertices[0].oow, 1.0f);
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
    EXPECT_EQ(s.at(3, 0), 2);
    EXPECT_EQ(s.at(5, 0), 4);
    screen_page = 0; // 0xCC: the first row shifts left
    poly_translucent_soft(link_vertices(row));
    EXPECT_EQ(s.at(2, 0), 2);
    EXPECT_EQ(s.at(4, 0), 4);
    EXPECT_EQ(s.at(5, 0), 6);
}

TEST(PolyBoard, SharedVerticesBecomeIdenticalBoardVertices)
{
    // Two triangles of a fan share an edge; the board gets bit-identical
    // snapped coordinates for it, so its fill rule can draw the edge once.
    std::vector<clip_vertex> a = {screen_vertex(0, 0), screen_vertex(40, 10), screen_vertex(20, 30)};
    std::vector<clip_vertex> b = {screen_vertex(0, 0), screen_vertex(20, 30), screen_vertex(-5, 25)};
    auto first = on_board([&] { poly_flat(link_vertices(a), 1); });
    auto second = on_board([&] { poly_flat(link_vertices(b), 1); });
    const GrVertex &a2 = first[1].vertices[2], &b1 = second[1].vertices[1];
    EXPECT_EQ(a2.x, b1.x);
    EXPECT_EQ(a2.y, b1.y);
    EXPECT_EQ(first[1].vertices[0].x, second[1].vertices[0].x);
}
