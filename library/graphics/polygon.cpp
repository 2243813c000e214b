/*
 * Draws clipped polygon lists, either on the 3D board through Glide or in software on the 8-bit
 * screen, with gfx_glide_mode choosing at each call. Board drawers fill the static
 * glide_vertex_pool from the list with snapped x and y, a palette or given colour, 1/w from depth
 * scaled by the value poly_set_depth_range stores, and texture coordinates. They then set colour
 * and alpha combining and blending, draw, and, where they changed them, restore a constant colour
 * of 255 and opaque blending. Software drawers run an edge scanner and then the matching span
 * filler, which reads the tables the scan just filled. Several drawers draw only on the board.
 */
#include "library/graphics/polygon.h"

#include "library/3dvisual/view.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/colour.h"
#include "library/graphics/edge.h"
#include "library/graphics/palette.h"
#include "library/graphics/persp.h"
#include "library/graphics/screen.h"
#include "library/maths/random.h"

// Holds one polygon at a time; each board draw overwrites it from entry 0.
GrVertex glide_vertex_pool[POLY_MAX_VERTICES];

// Read at draw time by poly_gouraud_alpha_height, so they follow the camera and cloud values
// without being copied.
const int32_t *poly_eye_altitude = &view3d_camera.altitude;
const int32_t *poly_cloud_mid_ft = &view3d_cloud_mid_ft;

namespace {
// Zero until poly_set_depth_range runs, which makes every 1/w equal to 1.
float poly_depth_scale_value;

// The bias 3 * 2^18 makes a single-precision addition keep four fraction
// bits: the board sees coordinates snapped to 1/16 pixel.
constexpr float POLY_SNAP_BIAS = 786432.0f;

// POLY_DEPTH gives each vertex a 1/w from its depth, while POLY_NOFOG gives a constant 1.
enum poly_fog : int { POLY_NOFOG = 0, POLY_DEPTH = 1 };

// 1/w of a vertex from its depth, formed in extended precision.
float poly_oow(int32_t depth)
{
    // With a nonnegative depth and scale, d is at least 1, so the result lies in (0, 1]. For
    // example, after a range of 1 the scale is 1/4194304, and a depth of 4194304 gives d = 65535
    // and 1/w of about 1/65535.
    long double d = (long double)depth * (long double)poly_depth_scale_value * 65534.0L + 1.0L;
    return (float)(1.0L / d);
}

void poly_set_xy(GrVertex &g, const clip_vertex *v)
{
    g.x = (float)v->sx + POLY_SNAP_BIAS;
    g.y = (float)v->sy + POLY_SNAP_BIAS;
}

void poly_set_oow(GrVertex &g, const clip_vertex *v, int fog)
{
    g.oow = fog == POLY_DEPTH ? poly_oow(v->depth) : 1.0f;
}

// The working-palette colour of an index, alpha 255.
void poly_set_palette_colour(GrVertex &g, int32_t colour)
{
    // The mask keeps any colour inside the palette's 256 indices.
    const uint8_t *rgb = palette_working[colour & 255];
    g.r = (float)rgb[0];
    g.g = (float)rgb[1];
    g.b = (float)rgb[2];
    g.a = 255.0f;
}

// Texture coordinates: 64 texels in 16.16 make 255 (16448 = 64 * 257).
void poly_set_st(GrVertex &g, const clip_vertex *v)
{
    // The integer division truncates before the multiply: 64 texels as 64 << 16 = 4194304 gives
    // 255. Scaling by oow gives the s/w and t/w the board interpolates for perspective.
    g.tmuvtx[0].sow = (float)(v->u / 16448) * g.oow;
    g.tmuvtx[0].tow = (float)(v->v / 16448) * g.oow;
    g.tmuvtx[0].oow = g.oow;
}

// Fills the pool from the list, one entry per vertex, at most the pool's
// size: set(entry, vertex, index). Answers the number of entries.
template <class F> int poly_fill(const clip_vertex *list, F &&set)
{
    int n = 0;
    // Vertices beyond POLY_MAX_VERTICES are not copied, so an overlong list draws only its first
    // entries.
    for (const clip_vertex *v = list; v != nullptr && n < POLY_MAX_VERTICES; v = v->next, n++)
        set(glide_vertex_pool[n], v, n);
    return n;
}

void poly_board_draw(int n)
{
    grDrawPolygonVertexList(n, glide_vertex_pool);
    // Every board draw goes through here, so the board paths count once per polygon.
    poly_count++;
}

void poly_combine_vertex_colour()
{
    // Colour comes from the iterated vertex colour alone.
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
}

void poly_combine_texture_times_vertex()
{
    // Texture colour multiplied by the iterated vertex colour.
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
}

void poly_alpha_constant_combine()
{
    // Alpha comes from the constant colour set with grConstantColorValue.
    grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
}

void poly_alpha_vertex_combine()
{
    // Alpha comes from each vertex's own a, interpolated.
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
}

void poly_blend_translucent()
{
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
}

void poly_blend_opaque() { grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO); }

// The board's flat family: every vertex the colour of byte 0.
void poly_board_flat(const clip_vertex *list, uint32_t colour_word, int fog)
{
    poly_combine_vertex_colour();
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        poly_set_xy(g, v);
        poly_set_palette_colour(g, (int32_t)(colour_word & 255));
        poly_set_oow(g, v, fog);
    });
    poly_board_draw(n);
}

// The board's Gouraud family: each vertex its colour at its shade level.
void poly_board_gouraud(const clip_vertex *list, uint32_t colour_word, int fog)
{
    poly_combine_vertex_colour();
    const uint32_t c = colour_word & 255;
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        poly_set_xy(g, v);
        // Row c of shade_table indexed by the vertex's shade level gives a palette index; colour 3
        // at level 10 reads entry 778.
        poly_set_palette_colour(g, shade_table[c * 256 + (uint32_t)shade_level(v->shade)]);
        poly_set_oow(g, v, fog);
    });
    poly_board_draw(n);
}

// The board's software-textured family: texture times vertex colour, with
// whatever texture source and vertex colours are already set.
void poly_board_soft_textured(const clip_vertex *list)
{
    poly_combine_texture_times_vertex();
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        poly_set_xy(g, v);
        poly_set_oow(g, v, POLY_DEPTH);
        poly_set_st(g, v);
    });
    poly_board_draw(n);
}

// A slot of the table that holds a texture (the set-up leaves the object
// slots without a texture empty).
bool poly_slot_valid(int32_t slot) { return slot >= 0 && slot < TEX_SLOT_COUNT && tex_slot[slot].info.data != nullptr; }

void poly_select_slot(int32_t slot)
{
    // The slot's start address and info say where the texture lies in TMU0 memory and how it is
    // laid out.
    grTexSource(GR_TMU0, tex_slot[slot].start_address, GR_MIPMAPLEVELMASK_BOTH, &tex_slot[slot].info);
}

// The pattern byte of the current page: the soft translucency moves by one
// bit per frame.
uint8_t poly_page_pattern()
{
    static const uint8_t patterns[4] = {0xCC, 0x66, 0x33, 0x99};
    // The page counter's low two bits pick the pattern, so it repeats every four pages.
    return patterns[screen_page & 3];
}

void poly_alpha_palette(const clip_vertex *list, int32_t colour, uint32_t constant, int fog)
{
    poly_combine_vertex_colour();
    grConstantColorValue(constant);
    poly_alpha_constant_combine();
    poly_blend_translucent();
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        poly_set_xy(g, v);
        poly_set_palette_colour(g, colour);
        poly_set_oow(g, v, fog);
    });
    poly_board_draw(n);
    // Restores constant colour and opaque blending, but the colour and alpha combine stay as set
    // here.
    grConstantColorValue(255);
    poly_blend_opaque();
}

// The flicker of poly_alpha_flicker: the shared seed steps once and a random
// part of half the alpha is taken off. An alpha of 1 has no half to take a
// part of and stays 1.
int32_t poly_flicker_alpha(int32_t alpha)
{
    // The seed steps before the early return, so the shared random sequence advances on every
    // call.
    const uint32_t seed = random_seed_step();
    const int32_t half = alpha >> 1;
    if (half == 0)
        return alpha;
    // The mask leaves a nonnegative value, so the remainder lies in 0..half-1. Alpha 10 gives half
    // 5 and a result from 6 to 10.
    return alpha - (int32_t)(seed & 0x7fff0000u) % half;
}
} // namespace

void poly_flat(clip_vertex *list, uint32_t colour_word)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        poly_board_flat(list, colour_word, POLY_DEPTH);
        return;
    }
    // The scan must come first, since span_solid fills the rows it recorded.
    edge_scan_flat(list);
    span_solid(colour_word);
    poly_count++;
}

void poly_flat_nofog(clip_vertex *list, uint32_t colour_word)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        poly_board_flat(list, colour_word, POLY_NOFOG);
        return;
    }
    edge_scan_flat(list);
    span_solid(colour_word);
    poly_count++;
}

void poly_gouraud(clip_vertex *list, uint32_t colour_word)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        poly_board_gouraud(list, colour_word, POLY_DEPTH);
        return;
    }
    edge_scan_gouraud(list);
    span_gouraud(colour_word);
    poly_count++;
}

void poly_gouraud_nofog(clip_vertex *list, uint32_t colour_word)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        poly_board_gouraud(list, colour_word, POLY_NOFOG);
        return;
    }
    edge_scan_gouraud(list);
    span_gouraud(colour_word);
    poly_count++;
}

namespace {
// The software-textured drawers differ only in their scanner and filler.
template <class Fill> void poly_soft_textured(clip_vertex *list, void (*scan)(const clip_vertex *), Fill fill)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        poly_board_soft_textured(list);
        return;
    }
    // The scanner and filler must be a matching pair, since the filler reads the tables this
    // scanner writes.
    scan(list);
    fill();
    poly_count++;
}
} // namespace

void poly_tex(clip_vertex *list, const soft_texture *texture) { poly_soft_textured(list, edge_scan_tex, [&] { span_tex(texture); }); }

void poly_tex_shade(clip_vertex *list, int32_t shade, const soft_texture *texture)
{
    poly_soft_textured(list, edge_scan_tex, [&] { span_tex_shade(shade, texture); });
}

void poly_tex_gouraud(clip_vertex *list, const soft_texture *texture)
{
    poly_soft_textured(list, edge_scan_tex_gouraud, [&] { span_tex_gouraud(texture); });
}

void poly_tex_glide(clip_vertex *list)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        poly_board_soft_textured(list);
        return;
    }
    // On the 8-bit screen no pixels are written here, but the count still rises.
    poly_count++;
}

void poly_tex_perspective(clip_vertex *list, const soft_texture *texture)
{
    // persp_edge_scan needs a convex, clockwise list with every depth above 0.
    poly_soft_textured(list, persp_edge_scan, [&] { persp_span_fill(texture); });
}

void poly_tex_trans(clip_vertex *list, const soft_texture *texture)
{
    poly_soft_textured(list, edge_scan_tex, [&] { span_tex_trans(texture); });
}

void poly_tex_trans_shade(clip_vertex *list, int32_t shade, const soft_texture *texture)
{
    poly_soft_textured(list, edge_scan_tex, [&] { span_tex_trans_shade(shade, texture); });
}

void poly_tex_trans_gouraud(clip_vertex *list, const soft_texture *texture)
{
    poly_soft_textured(list, edge_scan_tex_gouraud, [&] { span_tex_trans_gouraud(texture); });
}

void poly_tex_glass(clip_vertex *list, const soft_texture *texture, const uint8_t *remap254, const uint8_t *remap253)
{
    poly_soft_textured(list, edge_scan_tex, [&] { span_tex_glass(texture, remap254, remap253); });
}

void poly_stipple_half(clip_vertex *list, uint32_t colour_word)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        // On the board a stippled polygon is drawn as a solid flat one.
        poly_flat(list, colour_word);
        return;
    }
    edge_scan_flat(list);
    span_stipple_half(colour_word);
}

void poly_stipple_column(clip_vertex *list, uint32_t colour_word)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        poly_flat(list, colour_word);
        return;
    }
    edge_scan_flat(list);
    span_stipple_column(colour_word);
}

void poly_stipple_quarter(clip_vertex *list, uint32_t colour_word)
{
    if (list == nullptr)
        return;
    if (gfx_glide_mode) {
        poly_flat(list, colour_word);
        return;
    }
    edge_scan_flat(list);
    span_stipple_quarter(colour_word);
}

void poly_translucent(clip_vertex *list, const uint8_t *table)
{
    if (list == nullptr)
        return;
    if (!gfx_glide_mode) {
        edge_scan_flat(list);
        span_translucent(table);
        poly_count++;
        return;
    }
    // A fixed alpha of 100 from the constant colour and a fixed vertex colour; both constant and
    // blending are put back after the draw.
    grConstantColorValue(100);
    grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    poly_blend_translucent();
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        poly_set_xy(g, v);
        g.r = 241.0f;
        g.g = 214.0f;
        g.b = 105.0f;
        g.a = 255.0f;
        poly_set_oow(g, v, POLY_DEPTH);
    });
    poly_board_draw(n);
    grConstantColorValue(255);
    poly_blend_opaque();
}

void poly_translucent_soft(clip_vertex *list)
{
    // The soft translucency exists only on the 8-bit screen; on the board nothing is drawn.
    if (list == nullptr || gfx_glide_mode)
        return;
    edge_scan_flat(list);
    span_translucent_alt(poly_page_pattern());
    poly_count++;
}

void poly_tex_alpha_slot(clip_vertex *list, int32_t slot, uint32_t constant, int32_t reference)
{
    if (list == nullptr || !poly_slot_valid(slot))
        return;
    // Only the low byte of reference is used; it is reset to 0 after the draw.
    grAlphaTestReferenceValue((GrAlpha_t)(reference & 255));
    poly_select_slot(slot);
    grConstantColorValue(constant);
    grColorCombine(GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    // Alpha is the texture's alpha minus the constant's.
    grAlphaCombine(GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_TEXTURE, FXFALSE);
    poly_blend_translucent();
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        poly_set_xy(g, v);
        poly_set_oow(g, v, POLY_DEPTH);
        poly_set_st(g, v);
    });
    poly_board_draw(n);
    grConstantColorValue(255);
    grAlphaTestReferenceValue(0);
    // Leaves alpha combining as the local alpha from the constant colour.
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL_ALPHA, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    poly_blend_opaque();
}

void poly_tex_slot_shade(clip_vertex *list, int32_t slot)
{
    if (list == nullptr || !poly_slot_valid(slot))
        return;
    poly_select_slot(slot);
    poly_combine_texture_times_vertex();
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        poly_set_xy(g, v);
        // The top bits of shade become a grey intensity; a shade of 0x40000000 gives 128.
        g.r = g.g = g.b = (float)(v->shade >> 23);
        poly_set_oow(g, v, POLY_DEPTH);
        poly_set_st(g, v);
    });
    poly_board_draw(n);
}

void poly_tex_slot_lit(clip_vertex *list, int32_t slot)
{
    if (list == nullptr || !poly_slot_valid(slot))
        return;
    poly_select_slot(slot);
    poly_combine_texture_times_vertex();
    // One colour for the whole polygon, from the first vertex's shade.
    const int32_t level = list->shade >> 23;
    // Level 128 gives light 56 and grey 199; level 0 gives about 142.68; level 255 gives about
    // 254.88. The clamp covers levels outside 0 to 255.
    const double light = (128.0 - level) * 0.44 + 56.0;
    double grey = 255.0 - light;
    if (grey >= 255.0)
        grey = 255.0;
    else if (grey < 0.0)
        grey = 0.0;
    float rgb[3];
    poly_light_colour(grey, rgb);
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        poly_set_xy(g, v);
        g.r = rgb[0];
        g.g = rgb[1];
        g.b = rgb[2];
        poly_set_oow(g, v, POLY_DEPTH);
        poly_set_st(g, v);
    });
    poly_board_draw(n);
}

void poly_alpha_rgb(clip_vertex *list, float r, float g, float b, uint32_t constant)
{
    if (list == nullptr)
        return;
    poly_combine_vertex_colour();
    grConstantColorValue(constant);
    poly_alpha_constant_combine();
    poly_blend_translucent();
    int n = poly_fill(list, [&](GrVertex &e, const clip_vertex *v, int) {
        poly_set_xy(e, v);
        e.r = r;
        e.g = g;
        e.b = b;
        poly_set_oow(e, v, POLY_DEPTH);
    });
    poly_board_draw(n);
    grConstantColorValue(255);
    poly_blend_opaque();
}

void poly_alpha_flicker(clip_vertex *list, float r, float g, float b, int32_t alpha)
{
    if (list == nullptr)
        return;
    poly_combine_vertex_colour();
    poly_alpha_vertex_combine();
    // Source-alpha blending for colour; the alpha factors are both zero.
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO, GR_BLEND_ZERO);
    // An alpha of 0 or below skips the flicker, and the seed does not step.
    if (alpha > 0)
        alpha = poly_flicker_alpha(alpha);
    // The first vertex gets a quarter of the alpha, never below 0, so alpha 100 gives 25 there and
    // 100 at the rest, and the polygon fades in from its first vertex.
    const int32_t first_alpha = (alpha >> 2) < 0 ? 0 : alpha >> 2;
    int n = poly_fill(list, [&](GrVertex &e, const clip_vertex *v, int i) {
        poly_set_xy(e, v);
        e.r = r;
        e.g = g;
        e.b = b;
        e.a = (float)(i == 0 ? first_alpha : alpha);
        poly_set_oow(e, v, POLY_DEPTH);
    });
    poly_board_draw(n);
    grConstantColorValue(255);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    poly_blend_opaque();
}

void poly_alpha(clip_vertex *list, int32_t colour, uint32_t constant)
{
    if (list != nullptr)
        poly_alpha_palette(list, colour, constant, POLY_DEPTH);
}

void poly_alpha_nofog(clip_vertex *list, int32_t colour, uint32_t constant)
{
    if (list != nullptr)
        poly_alpha_palette(list, colour, constant, POLY_NOFOG);
}

void poly_gouraud_alpha_height(clip_vertex *list, int32_t colour)
{
    if (list == nullptr)
        return;
    poly_combine_vertex_colour();
    poly_alpha_vertex_combine();
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO, GR_BLEND_ZERO);
    // The 64-bit subtraction keeps the difference from overflowing. For example, an altitude/256
    // of 7000 with a cloud mid of 1000 gives k = 10.
    const int32_t k = (int32_t)(((int64_t)(*poly_eye_altitude / 256) - *poly_cloud_mid_ft) / 600);
    const uint32_t c = (uint32_t)colour & 255;
    int n = poly_fill(list, [&](GrVertex &g, const clip_vertex *v, int) {
        const int32_t level = shade_level(v->shade);
        poly_set_xy(g, v);
        poly_set_palette_colour(g, shade_table[c * 256 + (uint32_t)level]);
        const int32_t h = level + k;
        // Below 160 the alpha is 10 and above 192 it is 244; in between it is h. Level 155 with k
        // 10 gives 165.
        g.a = (float)(h < 160 ? 10 : h > 192 ? 244 : h);
        // A constant 1/w, so depth plays no part in this polygon.
        g.oow = 1.0f;
    });
    poly_board_draw(n);
    grConstantColorValue(255);
    poly_blend_opaque();
}

void poly_rgb(clip_vertex *list, float r, float g, float b)
{
    if (list == nullptr)
        return;
    poly_combine_vertex_colour();
    int n = poly_fill(list, [&](GrVertex &e, const clip_vertex *v, int) {
        poly_set_xy(e, v);
        e.r = r;
        e.g = g;
        e.b = b;
        e.a = 255.0f;
        poly_set_oow(e, v, POLY_DEPTH);
    });
    poly_board_draw(n);
}

void poly_rgb_record(clip_vertex *list, const float *rgb)
{
    if (list == nullptr)
        return;
    poly_combine_vertex_colour();
    int n = poly_fill(list, [&](GrVertex &e, const clip_vertex *v, int) {
        poly_set_xy(e, v);
        e.r = rgb[0];
        e.g = rgb[1];
        e.b = rgb[2];
        poly_set_oow(e, v, POLY_DEPTH);
    });
    poly_board_draw(n);
}

void draw_point(int32_t x, int32_t y, int32_t colour)
{
    if (!gfx_glide_mode) {
        // screen_rows is indexed by row and then column.
        screen_rows[y][x] = (uint8_t)colour;
        return;
    }
    // Alpha, z and ooz keep what the last point left.
    static GrVertex point;
    const uint8_t *rgb = palette_working[colour & 255];
    point.x = (float)x;
    point.y = (float)y;
    point.r = (float)rgb[0];
    point.g = (float)rgb[1];
    point.b = (float)rgb[2];
    point.oow = 1.0f;
    grDrawPoint(&point);
}

void poly_set_depth_range(int32_t range)
{
    // The shift is done unsigned, so a range of 1024 wraps to 0 and, like a range of 0, leaves the
    // scale at 0. A range of 1 gives 4194304.
    const int32_t full = (int32_t)((uint32_t)range << 22);
    // A range of 0 has no scale: every 1/w is then 1.
    poly_depth_scale_value = full != 0 ? 1.0f / (float)full : 0.0f;
}

float poly_depth_scale() { return poly_depth_scale_value; }

void poly_light_colour(double grey, float *rgb)
{
    double c[3] = {grey, grey, grey};
    // With no light taking part the grey passes unchanged.
    double fraction = 0.0;
    for (const palette_effect *e = palette_effect_list(); e != nullptr; e = e->next) {
        // Only effects of kinds 1, 3, 5, 7 and 8 with a positive level take part, and each one
        // acts on the colour left by the one before it.
        const bool light = e->kind == 1 || e->kind == 3 || e->kind == 5 || e->kind == 7 || e->kind == 8;
        if (!light || e->level <= 0)
            continue;
        // Level over the largest int32_t gives a fraction from 0 to 1; the last effect that takes
        // part sets the fraction used in the final mix.
        fraction = e->level / 2147483647.0;
        if (e->mode == 0) {
            // The effect's channels are 16.16 values, so only their integer parts are used as the
            // target.
            const double target[3] = {(double)(e->r >> 16), (double)(e->g >> 16), (double)(e->b >> 16)};
            for (int i = 0; i < 3; i++)
                c[i] = c[i] + (target[i] - c[i]) * fraction;
        } else {
            const int64_t r = (int64_t)c[0], g = (int64_t)c[1], b = (int64_t)c[2];
            const int64_t sum = r * 0x26666666 + g * 0x4b851eb7 + b * 0x0e147ae1;
            // The weights are 31-bit fractions, and adding 1 << 30 before the shift rounds to the
            // nearest integer.
            const double luminance = (double)((sum + (1LL << 30)) >> 31);
            // Channels that the effect leaves at zero go dark; the others take the luminance.
            c[0] = e->r ? luminance : 0.0;
            c[1] = e->g ? luminance : 0.0;
            c[2] = e->b ? luminance : 0.0;
        }
    }
    for (int i = 0; i < 3; i++) {
        // Moves each channel toward 255 by the fraction: c = 100 with fraction 0.5 gives 177.5.
        float value = (float)(255.0 - (255.0 - c[i]) * (1.0 - fraction));
        // Only the top is clamped, since the mix cannot go below a channel already at 0 or above.
        rgb[i] = value > 255.0f ? 255.0f : value;
    }
}
