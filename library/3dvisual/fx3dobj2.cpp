// The face-group renderers' body and the face-type-0 renderer of fully
// visible objects. Each group is a render mode, a vertex count and the
// mode's operands; the mode decides the look (which drawer, which colour
// word, which texture), the object's visibility how the polygon reaches the
// drawer (as it stands, or cut by the clip front ends), and the target what
// differs between the 3D board and the 8-bit screen (glass, textures by
// slot or by record, and the glow's looks, which only the board has).
#include "library/3dvisual/fx3dobj.h"

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/clip.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/line3d.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/colour.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"
#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/maths/random.h"

namespace {

const char OBJ2_PATH[] = "\\library\\3dvisual\\fx3dobj2";

// The glass of RM_TRANSLUCENT on the board: the glass colour at this alpha.
constexpr uint32_t GLASS_ALPHA = 50;
// Levels of view3d_settings.object_level: bit 0 textures, bit 1 Gouraud.
constexpr int32_t LEVEL_TEXTURES = 1, LEVEL_GOURAUD = 2;

enum look_kind { LOOK_NONE, LOOK_FLAT, LOOK_FLAT2, LOOK_GOURAUD, LOOK_STIPPLE_HALF, LOOK_STIPPLE_QUARTER, LOOK_GLASS,
                 LOOK_SOFT, LOOK_TEXTURE };
enum tex_family { TEX_PLAIN, TEX_TRANS, TEX_SHADE, TEX_TRANS_SHADE, TEX_GOURAUD, TEX_TRANS_GOURAUD };
enum clip_layout { LAYOUT_PLAIN, LAYOUT_UV, LAYOUT_COLOUR, LAYOUT_UVS };

// What a polygon group draws.
struct look {
    look_kind kind = LOOK_NONE;
    uint32_t word = 0;    // colour word of the flat, Gouraud and stipple looks
    bool glow = false;    // the board's glow look stands in when the glow flag is set
    tex_family family = TEX_PLAIN;
    int32_t texture = 0;  // entry of "OBJTEXT.BIN"
    int32_t shade = 0;    // the one light of the shaded texture looks
    int32_t slot = FACE_SLOT_LIT;
    clip_layout layout = LAYOUT_PLAIN;
};

// A group's operands as read.
struct group_operands {
    int32_t mode, n;
    uint8_t layout;
    int32_t c1, c2, k, t;
    const uint8_t *vertices; // n entries of stride bytes: vertex, then normal, u, v as the layout has them
    int32_t stride;
};

uint8_t remap(int32_t c) { return pal3d_remap[c & 255]; }

// The shaded colour of c by normal k.
uint8_t shaded(int32_t c, int32_t k, const int32_t *light)
{
    return shade_table[remap(c) * 256 + (light[k] >> 23)];
}

// ---- Targets ----

void board_glass(clip_vertex *list) { obj3d_drawers.alpha(list, obj3d_glow.translucent, GLASS_ALPHA); }
void screen_glass(clip_vertex *list) { obj3d_drawers.translucent(list, pal3d_glass_table); }

void board_texture(clip_vertex *list, const look &l)
{
    int32_t slot = OBJTEXT_FIRST_SLOT + (l.texture - 2) / 6;
    if (l.slot == FACE_SLOT_LIT)
        obj3d_drawers.tex_slot_lit(list, slot);
    else
        obj3d_drawers.tex_slot_shade(list, slot);
}

void screen_texture(clip_vertex *list, const look &l)
{
    const soft_texture *t = obj3d_objtext_table[l.texture];
    switch (l.family) {
    case TEX_PLAIN:
        obj3d_drawers.tex(list, t);
        break;
    case TEX_TRANS:
        obj3d_drawers.tex_trans(list, t);
        break;
    case TEX_SHADE:
        obj3d_drawers.tex_shade(list, l.shade, t);
        break;
    case TEX_TRANS_SHADE:
        obj3d_drawers.tex_trans_shade(list, l.shade, t);
        break;
    case TEX_GOURAUD:
        obj3d_drawers.tex_gouraud(list, t);
        break;
    case TEX_TRANS_GOURAUD:
        obj3d_drawers.tex_trans_gouraud(list, t);
        break;
    }
}

struct face_target {
    bool board; // the 3D board: the glow's looks exist, textures are slots
    void (*glass)(clip_vertex *list);
    void (*texture)(clip_vertex *list, const look &l);
};
const face_target screen_target = {false, screen_glass, screen_texture};
const face_target board_target = {true, board_glass, board_texture};

// The alpha of the glow's quarter stipple: the shared generator stepped,
// once more when the flicker range leaves room.
uint32_t glow_quarter_alpha()
{
    int32_t r1 = (int32_t)((random_seed_step() & 0x7fff0000u) % 50u);
    if (obj3d_glow.flicker - r1 <= 0)
        return 0;
    return (uint32_t)(obj3d_glow.flicker - (int32_t)((random_seed_step() & 0x7fff0000u) % 50u));
}

void draw_look(const face_target &target, const look &l, clip_vertex *list)
{
    const obj3d_glow_state &g = obj3d_glow;
    const bool glowing = target.board && l.glow && g.flag;
    switch (l.kind) {
    case LOOK_NONE:
        break;
    case LOOK_FLAT:
        obj3d_drawers.flat(list, l.word);
        break;
    case LOOK_FLAT2:
        if (glowing)
            obj3d_drawers.rgb(list, g.colour[0], g.colour[1], g.colour[2]);
        else
            obj3d_drawers.flat(list, l.word);
        break;
    case LOOK_GOURAUD:
        obj3d_drawers.gouraud(list, l.word);
        break;
    case LOOK_STIPPLE_HALF:
        if (glowing)
            obj3d_drawers.alpha_flicker(list, g.base[0], g.base[1], g.base[2], g.alpha);
        else
            obj3d_drawers.stipple_half(list, l.word);
        break;
    case LOOK_STIPPLE_QUARTER:
        if (glowing)
            obj3d_drawers.alpha_rgb(list, g.base[0], g.base[1], g.base[2], glow_quarter_alpha());
        else
            obj3d_drawers.stipple_quarter(list, l.word);
        break;
    case LOOK_GLASS:
        target.glass(list);
        break;
    case LOOK_SOFT:
        obj3d_drawers.translucent_soft(list);
        break;
    case LOOK_TEXTURE:
        target.texture(list, l);
        break;
    }
}

// ---- Looks by mode ----

look flat_look(uint32_t word)
{
    look l;
    l.kind = LOOK_FLAT;
    l.word = word;
    return l;
}

look texture_look(tex_family family, int32_t texture, int32_t shade, int32_t slot, clip_layout layout)
{
    look l;
    l.kind = LOOK_TEXTURE;
    l.family = family;
    l.texture = texture;
    l.shade = shade;
    l.slot = slot;
    l.layout = layout;
    return l;
}

look gouraud_look(uint32_t word)
{
    look l;
    l.kind = LOOK_GOURAUD;
    l.word = word;
    l.layout = LAYOUT_COLOUR;
    return l;
}

look choose_look(const face_renderer_kind &kind, const group_operands &g, const int32_t *light)
{
    const int32_t level = view3d_settings.object_level;
    const bool textures = (level & LEVEL_TEXTURES) != 0, gouraud_level = (level & LEVEL_GOURAUD) != 0;
    const uint32_t solid = colour_word_solid(remap(g.c1));
    const uint32_t pair = colour_word_checker(remap(g.c1), remap(g.c2));
    const bool lit = g.layout & OPERAND_NORMAL;
    const uint32_t shaded_solid = lit ? colour_word_solid(shaded(g.c1, g.k, light)) : 0;
    const uint32_t shaded_pair = lit ? colour_word_checker(shaded(g.c1, g.k, light), shaded(g.c2, g.k, light)) : 0;
    look l;
    switch (g.mode) {
    case RM_FLAT:
        return flat_look(solid);
    case RM_FLAT2:
        l = flat_look(pair);
        l.kind = LOOK_FLAT2;
        l.glow = kind.glow_flat2;
        return l;
    case RM_STIPPLE2:
    case RM_STIPPLE4:
        l.kind = g.mode == RM_STIPPLE2 ? LOOK_STIPPLE_HALF : LOOK_STIPPLE_QUARTER;
        l.word = solid;
        l.glow = kind.glow_stipples;
        return l;
    case RM_TRANSLUCENT:
        l.kind = LOOK_GLASS;
        return l;
    case RM_TRANSLUCENT_SOFT:
        l.kind = LOOK_SOFT;
        return l;
    case RM_TEXTURED:
        return textures ? texture_look(TEX_PLAIN, g.t, 0, kind.slot_plain, LAYOUT_UV) : flat_look(pair);
    case RM_TEXTURED_TRANS:
        if (textures)
            return texture_look(TEX_TRANS, g.t, 0, kind.slot_plain, LAYOUT_UV);
        return kind.untextured_trans_flat ? flat_look(pair) : look{};
    case RM_LIT_FLAT:
        return flat_look(shaded_solid);
    case RM_LIT_FLAT2:
        return flat_look(shaded_pair);
    case RM_LIT_STIPPLE2:
    case RM_LIT_STIPPLE4:
        l.kind = g.mode == RM_LIT_STIPPLE2 ? LOOK_STIPPLE_HALF : LOOK_STIPPLE_QUARTER;
        l.word = shaded_solid;
        return l;
    case RM_LIT_TEXTURED:
        return textures ? texture_look(TEX_SHADE, g.t, light[g.k], kind.slot_plain, LAYOUT_UV) : flat_look(shaded_pair);
    case RM_LIT_TEXTURED_TRANS:
        if (textures)
            return texture_look(TEX_TRANS_SHADE, g.t, light[g.k], kind.slot_plain, LAYOUT_UV);
        return kind.untextured_trans_flat ? flat_look(shaded_pair) : look{};
    case RM_GOURAUD:
        return gouraud_level ? gouraud_look(solid) : flat_look(shaded_solid);
    case RM_GOURAUD2:
        return gouraud_level ? gouraud_look(pair) : flat_look(shaded_pair);
    case RM_GOURAUD_TEXTURED:
    case RM_GOURAUD_TEXTURED_TRANS: {
        const bool trans = g.mode == RM_GOURAUD_TEXTURED_TRANS;
        if (trans && !kind.mode20_untextured && (level == 0 || level == 2))
            return look{};
        switch (level) {
        case 0:
            return flat_look(shaded_pair);
        case 1:
            return texture_look(trans ? TEX_TRANS_SHADE : TEX_SHADE, g.t, light[g.k], kind.slot_gouraud, LAYOUT_UV);
        case 2:
            return gouraud_look(pair);
        case 3:
            return texture_look(trans ? TEX_TRANS_GOURAUD : TEX_GOURAUD, g.t, 0, kind.slot_gouraud, LAYOUT_UVS);
        default:
            return look{};
        }
    }
    default:
        return look{};
    }
}

// ---- Points, lines and polygons ----

int32_t vertex_of(const group_operands &g, int32_t i) { return g.vertices[i * g.stride]; }

void draw_points(const face_renderer_kind &kind, const group_operands &g, clip_vertex *v, int32_t colour)
{
    for (int32_t i = 0; i < g.n; i++) {
        const clip_vertex &p = v[vertex_of(g, i)];
        if (!kind.clipped || p.clip == 0)
            obj3d_drawers.point(p.sx, p.sy, colour);
    }
}

void draw_lines(const face_renderer_kind &kind, const group_operands &g, clip_vertex *v, int32_t colour)
{
    for (int32_t i = 0; i + 1 < g.n; i++) {
        clip_vertex *a = &v[vertex_of(g, i)], *b = &v[vertex_of(g, i + 1)];
        if (kind.clipped) {
            if (a->clip & b->clip)
                continue;
            if ((a->clip | b->clip) != 0 && !line3d_clip_pair(&a, &b))
                continue;
        }
        obj3d_drawers.line(colour, a->sx, a->sy, b->sx, b->sy);
    }
}

// Whether every vertex takes the face's light: modes 15 and 16, and modes 19
// and 20 below the Gouraud levels, where they are textures shaded by one
// light and the vertex normals are not lit (only the face normals are).
bool face_light_only(int32_t mode)
{
    if (mode == RM_LIT_TEXTURED || mode == RM_LIT_TEXTURED_TRANS)
        return true;
    return (mode == RM_GOURAUD_TEXTURED || mode == RM_GOURAUD_TEXTURED_TRANS) &&
           !(view3d_settings.object_level & LEVEL_GOURAUD);
}

// Links the listed vertices into one polygon with the attributes the mode
// carries: texels, each vertex's own light (Gouraud), or the face's light.
clip_vertex *link_polygon(const group_operands &g, clip_vertex *v, const int32_t *light, clip_vertex **last)
{
    clip_vertex *first = nullptr, *previous = nullptr;
    const bool face_light = face_light_only(g.mode);
    for (int32_t i = 0; i < g.n; i++) {
        const uint8_t *e = g.vertices + i * g.stride;
        clip_vertex *p = &v[e[0]];
        int32_t at = 1;
        if (g.layout & OPERAND_VERTEX_NORMAL)
            p->shade = light[e[at++]];
        if (g.layout & OPERAND_TEXTURE) {
            p->u = (int32_t)e[at] << 16;
            p->v = (int32_t)e[at + 1] << 16;
        }
        if (face_light)
            p->shade = light[g.k];
        if (previous != nullptr)
            previous->next = p;
        else
            first = p;
        previous = p;
    }
    previous->next = nullptr;
    *last = previous;
    return first;
}

clip_vertex *cut_polygon(clip_layout layout, int32_t codes, clip_vertex *first, clip_vertex *last)
{
    switch (layout) {
    case LAYOUT_UV:
        return clip3d_uv_list(codes, first, last, clip_vertex_pool);
    case LAYOUT_COLOUR:
        return clip3d_colour_list(codes, first, last, clip_vertex_pool);
    case LAYOUT_UVS:
        return clip3d_uvs_list(codes, first, last, clip_vertex_pool);
    default:
        return clip3d_plain_list(codes, first, last, clip_vertex_pool);
    }
}

// The layout a polygon is cut with. The board's slot drawers read the
// vertices' shades (each vertex's, or the first one's), so a textured
// polygon cut for the board carries its shades to the cut points too;
// the u,v layout would leave there whatever an earlier clip put in the pool.
clip_layout board_cut_layout(const face_target &target, const look &l)
{
    if (target.board && l.kind == LOOK_TEXTURE && l.layout == LAYOUT_UV)
        return LAYOUT_UVS;
    return l.layout;
}

void draw_polygon(const face_renderer_kind &kind, const group_operands &g, clip_vertex *v, const int32_t *light)
{
    // Glass is not drawn in the reduced picture, nor tested for facing.
    if ((g.mode == RM_TRANSLUCENT || g.mode == RM_TRANSLUCENT_SOFT) && view3d_settings.view_type == VIEW_TYPE_REDUCED)
        return;
    const face_target &target = gfx_glide_mode ? board_target : screen_target;
    const bool culled = kind.face_type == 0;
    clip_vertex *last;
    clip_vertex *list = link_polygon(g, v, light, &last);
    // The facing test, or the drop of a polygon wholly beyond one plane,
    // comes before any colour or texture work.
    if (kind.clipped) {
        int32_t all, any;
        clip_codes_of(list, &all, &any);
        if (all != 0) {
            if (culled)
                obj3d_last_facing = -1;
            return;
        }
        if (any != 0) {
            const look l = choose_look(kind, g, light);
            list = cut_polygon(board_cut_layout(target, l), any, list, last);
            if (list == nullptr) {
                if (culled)
                    obj3d_last_facing = -1;
                return;
            }
            if (culled) {
                obj3d_last_facing = poly_facing(list);
                if (obj3d_last_facing < 0)
                    return;
            }
            draw_look(target, l, list);
            return;
        }
    }
    if (culled) {
        obj3d_last_facing = poly_facing3(list);
        if (obj3d_last_facing < 0)
            return;
    }
    draw_look(target, choose_look(kind, g, light), list);
}

} // namespace

const obj3d_drawer_table obj3d_real_drawers = {
    draw_point,       line_draw_target,  poly_flat,         poly_gouraud,      poly_stipple_half,
    poly_stipple_quarter, poly_translucent, poly_translucent_soft, poly_tex,    poly_tex_trans,
    poly_tex_shade,   poly_tex_trans_shade, poly_tex_gouraud, poly_tex_trans_gouraud, poly_tex_slot_lit,
    poly_tex_slot_shade, poly_rgb,       poly_alpha_flicker, poly_alpha_rgb,    poly_alpha,
};
obj3d_drawer_table obj3d_drawers = obj3d_real_drawers;

const uint8_t *face_group_draw(const face_renderer_kind &kind, const uint8_t *group, clip_vertex *v,
                               const int32_t *light)
{
    group_operands g{};
    g.mode = group[0];
    if (g.mode >= RENDER_MODE_COUNT) {
        fatal_error("Illegal render mode encountered in 3D object data.", kind.path, __LINE__);
        return nullptr;
    }
    g.n = group[1];
    g.layout = face_operand_layout[kind.face_type][g.mode];
    const uint8_t *p = group + 2;
    if (g.layout & OPERAND_COLOUR)
        g.c1 = *p++;
    if (g.layout & OPERAND_COLOUR2)
        g.c2 = *p++;
    if (g.layout & OPERAND_NORMAL)
        g.k = *p++;
    if (g.layout & OPERAND_TEXTURE)
        g.t = *p++;
    g.vertices = p;
    g.stride = 1 + ((g.layout & OPERAND_VERTEX_NORMAL) != 0) + ((g.layout & OPERAND_TEXTURE) ? 2 : 0);
    switch (g.mode) {
    case RM_POINTS:
        draw_points(kind, g, v, remap(g.c1));
        break;
    case RM_LIT_POINTS:
        draw_points(kind, g, v, shaded(g.c1, g.k, light));
        break;
    case RM_LINES:
        draw_lines(kind, g, v, remap(g.c1));
        break;
    case RM_LIT_LINES:
        draw_lines(kind, g, v, shaded(g.c1, g.k, light));
        break;
    default:
        draw_polygon(kind, g, v, light);
        break;
    }
    return group + face_group_size(g.layout, g.n);
}

const uint8_t *obj3d_face_group(const uint8_t *group, clip_vertex *vertices, const int32_t *light)
{
    static const face_renderer_kind kind = {0, false, true, true, true, true, FACE_SLOT_LIT, FACE_SLOT_LIT, OBJ2_PATH};
    return face_group_draw(kind, group, vertices, light);
}
