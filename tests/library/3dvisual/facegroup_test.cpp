// The face-group renderers: which drawer each render mode ends in, by
// object level, target and renderer, and with which colours, textures and
// lights.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "library/3dvisual/3dpal.h"
#include "library/graphics/colour.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/palette.h"
#include "library/maths/random.h"
#include "object_fixture.h"

namespace {

const char *const mode_names[RENDER_MODE_COUNT] = {
    "points", "lines", "flat", "flat2", "stipple2", "stipple4", "translucent", "textured", "textured_trans",
    "lit_points", "lit_lines", "lit_flat", "lit_flat2", "lit_stipple2", "lit_stipple4", "lit_textured",
    "lit_textured_trans", "gouraud", "gouraud2", "gouraud_textured", "gouraud_textured_trans", "translucent_soft"};

// A group of a mode on a triangle facing the camera, as the text writes it:
// colours 20 and 30, the face's own normal, texture entry 8.
std::string group_text(int32_t mode, bool front)
{
    const uint8_t layout = face_operand_layout[front ? 1 : 0][mode];
    std::string line = std::string(front ? "front " : "") + mode_names[mode];
    if (layout & OPERAND_COLOUR)
        line += " 20";
    if (layout & OPERAND_COLOUR2)
        line += " 30";
    if (layout & OPERAND_NORMAL)
        line += " up";
    if (layout & OPERAND_TEXTURE)
        line += " t8";
    line += " :";
    for (const char *v : {"a", "b", "c"}) {
        line += std::string(" ") + v;
        if (layout & OPERAND_VERTEX_NORMAL)
            line += "/up";
        if (layout & OPERAND_TEXTURE)
            line += "@0,63";
    }
    return line + "\n";
}

// Shape 1 + mode: the group alone (face type 0); shape 31 + mode: after a
// front face of colour 5 (face type 1). With 'wide', a vertex far to the
// left makes the object partly visible while the triangle stays inside.
std::string mode_shapes(bool wide)
{
    std::string text;
    for (int32_t front = 0; front < 2; front++)
        for (int32_t mode = 0; mode < RENDER_MODE_COUNT; mode++) {
            text += "shape " + std::to_string(1 + 30 * front + mode) + " rotating\n";
            text += "vertex a -10 -10 10\nvertex b 10 -10 10\nvertex c 10 -10 -10\n";
            if (wide)
                text += "vertex far -3000 -10 0\n";
            text += "normal up 0 -1 0\nvnormal up 0 -1 0\nfaces\n";
            if (front)
                text += "flat 5 : a b c\n";
            text += group_text(mode, front) + "end\n";
        }
    return text;
}

// The drawers a group ended in, the carrier face left out, joined.
std::string drawers_of_group()
{
    std::string out;
    for (const drawn_call &c : drawn) {
        if (c.drawer == "flat" && c.word == colour_word_solid(5))
            continue;
        out += (out.empty() ? "" : " ") + c.drawer;
    }
    return out;
}

std::string draw_mode(object_scene &scene, int32_t shape, int32_t level, bool board)
{
    scene.set_level(level);
    gfx_glide_mode = board ? 1 : 0;
    test_instance object(shape, scene.ahead(25600));
    drawn.clear();
    obj3d_draw(&object.node);
    gfx_glide_mode = 0;
    return drawers_of_group();
}

// Face type 0, fully visible: the drawer by mode, object level 0..3, on the
// 8-bit screen and on the board.
struct mode_row {
    int32_t mode;
    const char *screen[4];
    const char *board[4];
};
const mode_row type0[RENDER_MODE_COUNT] = {
    {RM_POINTS, {"point point point", "point point point", "point point point", "point point point"},
     {"point point point", "point point point", "point point point", "point point point"}},
    {RM_LINES, {"line line", "line line", "line line", "line line"}, {"line line", "line line", "line line", "line line"}},
    {RM_FLAT, {"flat", "flat", "flat", "flat"}, {"flat", "flat", "flat", "flat"}},
    {RM_FLAT2, {"flat", "flat", "flat", "flat"}, {"flat", "flat", "flat", "flat"}},
    {RM_STIPPLE2, {"stipple_half", "stipple_half", "stipple_half", "stipple_half"},
     {"stipple_half", "stipple_half", "stipple_half", "stipple_half"}},
    {RM_STIPPLE4, {"stipple_quarter", "stipple_quarter", "stipple_quarter", "stipple_quarter"},
     {"stipple_quarter", "stipple_quarter", "stipple_quarter", "stipple_quarter"}},
    {RM_TRANSLUCENT, {"translucent", "translucent", "translucent", "translucent"}, {"alpha", "alpha", "alpha", "alpha"}},
    {RM_TEXTURED, {"flat", "tex", "flat", "tex"}, {"flat", "tex_slot_lit", "flat", "tex_slot_lit"}},
    {RM_TEXTURED_TRANS, {"flat", "tex_trans", "flat", "tex_trans"}, {"flat", "tex_slot_lit", "flat", "tex_slot_lit"}},
    {RM_LIT_POINTS, {"point point point", "point point point", "point point point", "point point point"},
     {"point point point", "point point point", "point point point", "point point point"}},
    {RM_LIT_LINES, {"line line", "line line", "line line", "line line"}, {"line line", "line line", "line line", "line line"}},
    {RM_LIT_FLAT, {"flat", "flat", "flat", "flat"}, {"flat", "flat", "flat", "flat"}},
    {RM_LIT_FLAT2, {"flat", "flat", "flat", "flat"}, {"flat", "flat", "flat", "flat"}},
    {RM_LIT_STIPPLE2, {"stipple_half", "stipple_half", "stipple_half", "stipple_half"},
     {"stipple_half", "stipple_half", "stipple_half", "stipple_half"}},
    {RM_LIT_STIPPLE4, {"stipple_quarter", "stipple_quarter", "stipple_quarter", "stipple_quarter"},
     {"stipple_quarter", "stipple_quarter", "stipple_quarter", "stipple_quarter"}},
    {RM_LIT_TEXTURED, {"flat", "tex_shade", "flat", "tex_shade"}, {"flat", "tex_slot_lit", "flat", "tex_slot_lit"}},
    {RM_LIT_TEXTURED_TRANS, {"flat", "tex_trans_shade", "flat", "tex_trans_shade"},
     {"flat", "tex_slot_lit", "flat", "tex_slot_lit"}},
    {RM_GOURAUD, {"flat", "flat", "gouraud", "gouraud"}, {"flat", "flat", "gouraud", "gouraud"}},
    {RM_GOURAUD2, {"flat", "flat", "gouraud", "gouraud"}, {"flat", "flat", "gouraud", "gouraud"}},
    {RM_GOURAUD_TEXTURED, {"flat", "tex_shade", "gouraud", "tex_gouraud"}, {"flat", "tex_slot_lit", "gouraud", "tex_slot_lit"}},
    {RM_GOURAUD_TEXTURED_TRANS, {"flat", "tex_trans_shade", "gouraud", "tex_trans_gouraud"},
     {"flat", "tex_slot_lit", "gouraud", "tex_slot_lit"}},
    {RM_TRANSLUCENT_SOFT, {"translucent_soft", "translucent_soft", "translucent_soft", "translucent_soft"},
     {"translucent_soft", "translucent_soft", "translucent_soft", "translucent_soft"}},
};

// What the other renderers draw where they differ from face type 0 fully
// visible.
std::string expected(int32_t mode, int32_t level, bool board, bool front, bool clipped)
{
    std::string e = board ? type0[mode].board[level] : type0[mode].screen[level];
    const bool textured_level = level == 1 || level == 3;
    // Face type 1: modes 8 and 16 carry no colours, so nothing without
    // textures; mode 20 draws nothing at levels 0 and 2.
    if (front && !textured_level &&
        (mode == RM_TEXTURED_TRANS || mode == RM_LIT_TEXTURED_TRANS || mode == RM_GOURAUD_TEXTURED_TRANS))
        e = "";
    // On the board the clipped renderers shade the slots of modes 19 and 20,
    // the detail one of every textured mode.
    if (board && clipped && e == "tex_slot_lit" &&
        (front || mode == RM_GOURAUD_TEXTURED || mode == RM_GOURAUD_TEXTURED_TRANS))
        e = "tex_slot_shade";
    return e;
}

} // namespace

TEST(FaceGroups, EachModeEndsInItsDrawerByLevelTargetAndRenderer)
{
    for (int32_t wide = 0; wide < 2; wide++) {
        object_scene scene(mode_shapes(wide != 0));
        for (int32_t front = 0; front < 2; front++)
            for (int32_t mode = 0; mode < RENDER_MODE_COUNT; mode++)
                for (int32_t level = 0; level < 4; level++)
                    for (int32_t board = 0; board < 2; board++)
                        EXPECT_EQ(draw_mode(scene, 1 + 30 * front + mode, level, board != 0),
                                  expected(mode, level, board != 0, front != 0, wide != 0))
                            << mode_names[mode] << " level " << level << (board ? " board" : " screen")
                            << (front ? " face type 1" : " face type 0") << (wide ? " partly visible" : " fully visible");
    }
}

TEST(FaceGroups, GlassAndSoftGlassAreNotDrawnInTheReducedPicture)
{
    object_scene scene(mode_shapes(false));
    view_settings reduced = scene.settings;
    reduced.view_type = VIEW_TYPE_REDUCED;
    for (int32_t mode : {RM_TRANSLUCENT, RM_TRANSLUCENT_SOFT}) {
        view3d_set_settings(&reduced);
        test_instance object(1 + mode, scene.ahead(25600));
        drawn.clear();
        obj3d_draw(&object.node);
        EXPECT_TRUE(drawn.empty()) << mode_names[mode];
    }
}

TEST(FaceGroups, ColoursPassTheRemapAndLitColoursTheShadeTable)
{
    object_scene scene(mode_shapes(false));
    pal3d_remap[20] = 21;
    pal3d_remap[30] = 31;
    // Rows 21 and 31: level s draws colour s.
    for (int s = 0; s < 256; s++) {
        shade_table[21 * 256 + s] = (uint8_t)s;
        shade_table[31 * 256 + s] = (uint8_t)(255 - s);
    }
    // The sun straight behind the camera lights the faces toward it fully:
    // level 255 (light 0x7fffffff >> 23 would be 255, the byte normal 127/128
    // a little less).
    scene.settings.sun_azimuth = 0;
    scene.settings.sun_elevation = 0;
    view3d_set_settings(&scene.settings);
    draw_mode(scene, 1 + RM_FLAT, 3, false);
    EXPECT_EQ(drawn.at(0).word, colour_word_solid(21));
    draw_mode(scene, 1 + RM_FLAT2, 3, false);
    EXPECT_EQ(drawn.at(0).word, colour_word_checker(21, 31));
    draw_mode(scene, 1 + RM_LIT_FLAT, 3, false);
    uint32_t level = drawn.at(0).word & 255;
    EXPECT_GE(level, 250u);
    EXPECT_EQ(drawn.at(0).word, colour_word_solid(level));
    draw_mode(scene, 1 + RM_LIT_FLAT2, 3, false);
    EXPECT_EQ(drawn.at(0).word, colour_word_checker(level, 255 - level));
    // Gouraud: the pattern of the remapped colours, each vertex's own light.
    draw_mode(scene, 1 + RM_GOURAUD2, 3, false);
    EXPECT_EQ(drawn.at(0).word, colour_word_checker(21, 31));
    ASSERT_EQ(drawn.at(0).shades.size(), 3u);
    EXPECT_EQ((uint32_t)(drawn.at(0).shades[0] >> 23), level);
    // Textures: the record of entry 8 on the screen, slot 327 on the board,
    // the face's light for the shaded ones.
    draw_mode(scene, 1 + RM_LIT_TEXTURED, 1, false);
    EXPECT_EQ(drawn.at(0).texture, obj3d_objtext_table[8]);
    EXPECT_EQ((uint32_t)(drawn.at(0).shade >> 23), level);
    draw_mode(scene, 1 + RM_TEXTURED, 1, true);
    EXPECT_EQ(drawn.at(0).word, 327u);
    // Glass: the glass colour at alpha 50 on the board.
    draw_mode(scene, 1 + RM_TRANSLUCENT, 0, true);
    EXPECT_EQ(drawn.at(0).shade, 232);
    EXPECT_EQ(drawn.at(0).word, 50u);
    // Lit points in the shaded colour.
    draw_mode(scene, 1 + RM_LIT_POINTS, 0, false);
    EXPECT_EQ(drawn.at(0).word, level);
}

TEST(FaceGroups, TheLightOfASunBehindTheFaceIsZero)
{
    object_scene scene(mode_shapes(false));
    for (int s = 0; s < 256; s++)
        shade_table[20 * 256 + s] = (uint8_t)s;
    scene.settings.sun_azimuth = (int32_t)0x80000000; // the sun ahead: the faces toward the camera are dark
    scene.settings.sun_elevation = 0;
    view3d_set_settings(&scene.settings);
    draw_mode(scene, 1 + RM_LIT_FLAT, 3, false);
    EXPECT_EQ(drawn.at(0).word, colour_word_solid(0));
}

TEST(FaceGroups, OnTheBoardACutTexturedPolygonCarriesItsShadeToTheCutPoints)
{
    // A Gouraud-textured face drawn at level 1 (one light, the shaded slot
    // drawer on the board) crossing the left edge of the view.
    object_scene scene(R"(
shape 1 rotating
vertex a -2400 -10 10
vertex b 10 -10 10
vertex c 10 -10 -10
normal up 0 -1 0
vnormal up 0 -1 0
faces
  gouraud_textured 20 30 up t8 : a/up@0,0 b/up@63,0 c/up@63,63
end
)");
    scene.settings.sun_azimuth = 0;
    scene.settings.sun_elevation = 0;
    for (clip_vertex &v : clip_vertex_pool)
        v.shade = 12345;
    draw_mode(scene, 1, 1, true);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].drawer, "tex_slot_shade");
    ASSERT_GT(drawn[0].shades.size(), 3u); // cut at the edge
    for (int32_t shade : drawn[0].shades)
        EXPECT_EQ(shade, drawn[0].shades[0]);
    EXPECT_GT(drawn[0].shades[0] >> 23, 250);
}

namespace {

// The glow shape: its groups of modes 3, 4 and 5, plain and after a front face.
std::string glow_shapes()
{
    std::string text = "shape 1210 rotating\nvertex a -10 -10 10\nvertex b 10 -10 10\nvertex c 10 -10 -10\nfaces\n";
    for (int32_t mode : {RM_FLAT2, RM_STIPPLE2, RM_STIPPLE4})
        text += group_text(mode, false);
    for (int32_t mode : {RM_FLAT2, RM_STIPPLE2, RM_STIPPLE4})
        text += group_text(mode, true);
    text += "end\n";
    return text;
}

} // namespace

TEST(FaceGroups, TheGlowShapeDrawsItsLooksOnTheBoardOnly)
{
    object_scene scene(glow_shapes(), 3, OBJ3D_SHAPE_SLOTS);
    obj3d_set_glow_on(1);
    obj3d_set_glow_level(100);
    palette_working[178][0] = 250, palette_working[178][1] = 200, palette_working[178][2] = 100;
    palette_working[180][0] = 50, palette_working[180][1] = 40, palette_working[180][2] = 30;
    EXPECT_EQ(draw_mode(scene, 1210, 3, true), "rgb alpha_flicker alpha_rgb rgb stipple_half stipple_quarter");
    EXPECT_EQ(drawn.at(0).rgb[0], 250.0f);
    EXPECT_EQ(drawn.at(1).rgb[0], 50.0f);
    EXPECT_EQ(drawn.at(1).word, 110u); // the day's alpha
    EXPECT_EQ(draw_mode(scene, 1210, 3, false), "flat stipple_half stipple_quarter flat stipple_half stipple_quarter");
    // The quarter stipple's alpha from the shared generator: two draws.
    random_seed = 12345;
    uint32_t s = 12345u * 1103515245u + 12345u;
    int32_t r1 = (int32_t)((s & 0x7fff0000u) % 50u);
    s = s * 1103515245u + 12345u;
    uint32_t alpha = 50u - (s & 0x7fff0000u) % 50u;
    draw_mode(scene, 1210, 3, true);
    ASSERT_GT(50 - r1, 0);
    EXPECT_EQ(drawn.at(2).word, alpha);
    // With the switch off the glow is grey, its alpha 0.
    obj3d_set_glow_on(0);
    draw_mode(scene, 1210, 3, true);
    EXPECT_EQ(drawn.at(0).rgb[0], 15.0f);
    EXPECT_EQ(drawn.at(1).word, 0u);
    EXPECT_EQ(drawn.at(2).word, 0u);
}
