/*
 * Clips view-space polygons against the near plane and four side planes, then projects the
 * surviving vertices. clip3d_planes pairs each clip bit with a distance function, an interpolator
 * for the two coordinates that vary along the plane, and a placer that fixes the third coordinate.
 * A layout struct copies or interpolates the extra attributes, and clip3d_cut joins one plane with
 * one layout into a cutter. clip3d_cut_planes runs those cutters in table order through
 * clip3d_cut_polygon. Each public front end sets its layout's abandon point, and any jump to it
 * makes the front end return null. The draw wrappers chain a front end, the facing test and a
 * drawer.
 */
#include "library/3dvisual/clip.h"

#include <type_traits>

#include "library/3dvisual/clipplane.h"
#include "library/3dvisual/view.h"
#include "library/graphics/polygon.h"

// One state per layout. All of them take their records from clip_vertex_pool, so any clip
// overwrites the previous result.
clip_state clip3d_state_colour;
clip_state clip3d_state_uv;
clip_state clip3d_state_uvs;
clip_state clip3d_state_plain;

// ---------------------------------------------------------------------------
// The planes.

namespace {
// Each plane is zero on its surface: depth = 1, height = ±depth, or x = ±depth. For example, depth
// 10 and height 4 give a top distance of 6.
int32_t clip3d_near_distance(const clip_vertex *v) { return view3d_sub(v->depth, 1); }
int32_t clip3d_top_distance(const clip_vertex *v) { return view3d_sub(v->depth, v->height); }
int32_t clip3d_bottom_distance(const clip_vertex *v) { return view3d_add(v->depth, v->height); }
int32_t clip3d_right_distance(const clip_vertex *v) { return view3d_sub(v->depth, v->x); }
int32_t clip3d_left_distance(const clip_vertex *v) { return view3d_add(v->depth, v->x); }

// The near plane moves x and height; the top and bottom planes x and depth;
// the side planes depth and height.
void clip3d_lerp_x_height(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t t)
{
    n->x = clip3d_lerp(a->x, b->x, t);
    n->height = clip3d_lerp(a->height, b->height, t);
}
void clip3d_lerp_x_depth(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t t)
{
    n->x = clip3d_lerp(a->x, b->x, t);
    n->depth = clip3d_lerp(a->depth, b->depth, t);
}
void clip3d_lerp_depth_height(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t t)
{
    n->depth = clip3d_lerp(a->depth, b->depth, t);
    n->height = clip3d_lerp(a->height, b->height, t);
}

// Sets exactly the coordinate the plane fixes, so the cut point lies on the plane whatever the
// interpolation rounded.
void clip3d_place_near(clip_vertex *n) { n->depth = 1; }
void clip3d_place_top(clip_vertex *n) { n->height = n->depth; }
void clip3d_place_bottom(clip_vertex *n) { n->height = fixed_neg(n->depth); }
void clip3d_place_right(clip_vertex *n) { n->x = n->depth; }
void clip3d_place_left(clip_vertex *n) { n->x = fixed_neg(n->depth); }
} // namespace

// The order must match indices 0..4 in the clip3d_cut_* aliases below. clip3d_cut_planes walks
// this table from the start, so the near plane is cut first.
const clip3d_plane clip3d_planes[CLIP3D_PLANE_COUNT] = {
    {CLIP_NEAR, clip3d_near_distance, clip3d_lerp_x_height, clip3d_place_near},
    {CLIP_TOP, clip3d_top_distance, clip3d_lerp_x_depth, clip3d_place_top},
    {CLIP_BOTTOM, clip3d_bottom_distance, clip3d_lerp_x_depth, clip3d_place_bottom},
    {CLIP_RIGHT, clip3d_right_distance, clip3d_lerp_depth_height, clip3d_place_right},
    {CLIP_LEFT, clip3d_left_distance, clip3d_lerp_depth_height, clip3d_place_left},
};

// ---------------------------------------------------------------------------
// The layouts and their cutters.

namespace {
// No attributes travel with the position, so copy and lerp do nothing.
struct clip3d_layout_plain {
    static void copy(clip_vertex *, const clip_vertex *) {}
    static void lerp(clip_vertex *, const clip_vertex *, const clip_vertex *, int32_t) {}
};
struct clip3d_layout_colour {
    static void copy(clip_vertex *d, const clip_vertex *s) { d->shade = s->shade; }
    static void lerp(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t t)
    {
        n->shade = clip3d_lerp(a->shade, b->shade, t);
    }
};
struct clip3d_layout_uv {
    static void copy(clip_vertex *d, const clip_vertex *s)
    {
        d->u = s->u;
        d->v = s->v;
    }
    static void lerp(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t t)
    {
        n->u = clip3d_lerp(a->u, b->u, t);
        n->v = clip3d_lerp(a->v, b->v, t);
    }
};
// Texture coordinates and shade together.
struct clip3d_layout_uvs {
    static void copy(clip_vertex *d, const clip_vertex *s)
    {
        clip3d_layout_uv::copy(d, s);
        clip3d_layout_colour::copy(d, s);
    }
    static void lerp(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t t)
    {
        clip3d_layout_uv::lerp(n, a, b, t);
        clip3d_layout_colour::lerp(n, a, b, t);
    }
};

// The cutter of plane P for layout L: a is the current vertex, b the
// previous one, exactly one of them beyond the plane.
template <class L, int P> clip_vertex *clip3d_cut(clip_state *state, clip_vertex *a, clip_vertex *b)
{
    const clip3d_plane &plane = clip3d_planes[P];
    clip_vertex *n = clip_vertex_take(state);
    const int32_t num = plane.distance(a);
    const clip3d_ratio ratio = clip3d_cut_ratio(num, view3d_sub(num, plane.distance(b)));
    switch (ratio.kind) {
    case CLIP3D_CUT_BETWEEN:
        plane.interpolate(n, a, b, ratio.t);
        L::lerp(n, a, b, ratio.t);
        break;
    case CLIP3D_CUT_AT_OTHER:
        n->x = b->x;
        n->depth = b->depth;
        n->height = b->height;
        L::copy(n, b);
        break;
    case CLIP3D_CUT_FAILED:
        // Jumping with 1 makes save_point in the front end return non-zero, and the front end then
        // answers null.
        save_point_jump(&state->abandon, 1);
    }
    plane.place(n);
    n->clip = view3d_clip_code(n->x, n->depth, n->height);
    return n;
}

template <class L> constexpr clip3d_cutter clip3d_cut_near = clip3d_cut<L, 0>;
template <class L> constexpr clip3d_cutter clip3d_cut_top = clip3d_cut<L, 1>;
template <class L> constexpr clip3d_cutter clip3d_cut_bottom = clip3d_cut<L, 2>;
template <class L> constexpr clip3d_cutter clip3d_cut_right = clip3d_cut<L, 3>;
template <class L> constexpr clip3d_cutter clip3d_cut_left = clip3d_cut<L, 4>;

// Indexed like clip3d_planes, so entry p cuts against plane p.
template <class L>
constexpr clip3d_cutter clip3d_cutters[CLIP3D_PLANE_COUNT] = {clip3d_cut_near<L>, clip3d_cut_top<L>,
                                                              clip3d_cut_bottom<L>, clip3d_cut_right<L>,
                                                              clip3d_cut_left<L>};

// Cuts against each plane whose bit is in the current OR, near plane first;
// returns the OR left (non-zero: nothing visible).
template <class L> int32_t clip3d_cut_planes(clip_state *state, int32_t any, clip_vertex **first, clip_vertex **last)
{
    // After each pass, any holds the cut polygon's codes. A plane whose bit the earlier cuts
    // cleared is skipped.
    for (int p = 0; p < CLIP3D_PLANE_COUNT; p++) {
        const int32_t bit = clip3d_planes[p].bit;
        if (any & bit)
            any = clip3d_cut_polygon(bit, clip3d_cutters<L>[p], first, last, state);
    }
    return any;
}

void clip3d_project_list(clip_vertex *first)
{
    for (clip_vertex *v = first; v != nullptr; v = v->next)
        view3d_project(v);
}

// Everything of a first form after its abandon point is set: the copies
// coded, the trivial rejection, the cuts, and the projection when asked.
template <class L>
[[gnu::noinline]] clip_vertex *clip3d_poly_body(clip_state *state, const clip_vertex *in, bool project)
{
    // The pool restarts at its first record on every call.
    state->next_free = clip_vertex_pool;
    clip_vertex *first = nullptr, *last = nullptr;
    // any collects the OR of the codes and all collects the AND, starting from all bits set. Codes
    // 8|1 and 8 give an AND of 8: every vertex is beyond the top plane.
    int32_t any = 0, all = ~0;
    for (const clip_vertex *v = in; v != nullptr; v = v->next) {
        clip_vertex *n = clip_vertex_take(state);
        n->x = v->x;
        n->depth = v->depth;
        // Heights are scaled before coding, because the list forms expect heights that are already
        // scaled.
        n->height = view3d_scale_height(v->height);
        L::copy(n, v);
        n->clip = view3d_clip_code(n->x, n->depth, n->height);
        if (last)
            last->next = n;
        else
            first = n;
        last = n;
        any |= n->clip;
        all &= n->clip;
    }
    // No vertices leave every bit of the AND set.
    if (all != 0)
        return nullptr;
    last->next = nullptr;
    // With any equal to 0 the polygon is wholly inside and needs no cut.
    if (any && clip3d_cut_planes<L>(state, any, &first, &last))
        return nullptr;
    // Only clip3d_plain_clip passes false, keeping the outline in view space.
    if (project)
        clip3d_project_list(first);
    return first;
}

// There is no trivial rejection and no copying. Cut points are taken from free_area onward, and
// the result is always projected.
template <class L>
[[gnu::noinline]] clip_vertex *clip3d_list_body(clip_state *state, int32_t any, clip_vertex *first, clip_vertex *last,
                                                clip_vertex *free_area)
{
    state->next_free = free_area;
    if (any && clip3d_cut_planes<L>(state, any, &first, &last))
        return nullptr;
    clip3d_project_list(first);
    return first;
}
} // namespace

// ---------------------------------------------------------------------------
// The front ends: each sets its layout's abandon point in its own frame and
// answers null when the point is taken.

clip_vertex *clip3d_colour_poly(const clip_vertex *first)
{
    // save_point returns 0 when it is set and non-zero when a cut or a pool overrun jumps back
    // here.
    if (save_point(&clip3d_state_colour.abandon))
        return nullptr;
    return clip3d_poly_body<clip3d_layout_colour>(&clip3d_state_colour, first, true);
}

clip_vertex *clip3d_uv_poly(const clip_vertex *first)
{
    if (save_point(&clip3d_state_uv.abandon))
        return nullptr;
    return clip3d_poly_body<clip3d_layout_uv>(&clip3d_state_uv, first, true);
}

clip_vertex *clip3d_uvs_poly(const clip_vertex *first)
{
    if (save_point(&clip3d_state_uvs.abandon))
        return nullptr;
    return clip3d_poly_body<clip3d_layout_uvs>(&clip3d_state_uvs, first, true);
}

clip_vertex *clip3d_plain_poly(const clip_vertex *first)
{
    if (save_point(&clip3d_state_plain.abandon))
        return nullptr;
    return clip3d_poly_body<clip3d_layout_plain>(&clip3d_state_plain, first, true);
}

// Shares the plain state with clip3d_plain_poly, so either call overwrites the other's result.
clip_vertex *clip3d_plain_clip(const clip_vertex *first)
{
    if (save_point(&clip3d_state_plain.abandon))
        return nullptr;
    return clip3d_poly_body<clip3d_layout_plain>(&clip3d_state_plain, first, false);
}

clip_vertex *clip3d_colour_list(int32_t codes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area)
{
    // A null list returns before the save point is set.
    if (first == nullptr || save_point(&clip3d_state_colour.abandon))
        return nullptr;
    return clip3d_list_body<clip3d_layout_colour>(&clip3d_state_colour, codes, first, last, free_area);
}

clip_vertex *clip3d_uv_list(int32_t codes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area)
{
    if (first == nullptr || save_point(&clip3d_state_uv.abandon))
        return nullptr;
    return clip3d_list_body<clip3d_layout_uv>(&clip3d_state_uv, codes, first, last, free_area);
}

clip_vertex *clip3d_uvs_list(int32_t codes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area)
{
    if (first == nullptr || save_point(&clip3d_state_uvs.abandon))
        return nullptr;
    return clip3d_list_body<clip3d_layout_uvs>(&clip3d_state_uvs, codes, first, last, free_area);
}

clip_vertex *clip3d_plain_list(int32_t codes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area)
{
    if (first == nullptr || save_point(&clip3d_state_plain.abandon))
        return nullptr;
    return clip3d_list_body<clip3d_layout_plain>(&clip3d_state_plain, codes, first, last, free_area);
}

// ---------------------------------------------------------------------------
// Drawing wrappers.

namespace {
// Clip, test the facing, then draw with the further arguments.
template <class... A>
int32_t clip3d_wrap(clip_vertex *(*clip)(const clip_vertex *), void (*drawer)(clip_vertex *, A...),
                    const clip_vertex *first, std::type_identity_t<A>... args)
{
    clip_vertex *list = clip(first);
    if (list == nullptr)
        return 0;
    // A negative facing value means the polygon faces away and is returned without drawing. Zero
    // or positive goes on to draw.
    const int32_t facing = poly_facing(list);
    if (facing < 0)
        return facing;
    drawer(list, args...);
    return 1;
}

// The cloud layer seen from above is blended by the eye's height over it.
void clip3d_gouraud_layer_drawer(clip_vertex *list, uint32_t colour_word)
{
    // Sky state 2 is the camera above the cloud layer. There the layer is drawn with height
    // blending; otherwise it is drawn Gouraud without fog.
    if (view3d_sky_state == 2)
        poly_gouraud_alpha_height(list, (int32_t)colour_word);
    else
        poly_gouraud_nofog(list, colour_word);
}
} // namespace

// The colour layout carries the shade that Gouraud drawing interpolates.
int32_t clip3d_draw_gouraud(const clip_vertex *first, uint32_t colour_word)
{
    return clip3d_wrap(clip3d_colour_poly, poly_gouraud, first, colour_word);
}
int32_t clip3d_draw_gouraud_layer(const clip_vertex *first, uint32_t colour_word)
{
    return clip3d_wrap(clip3d_colour_poly, clip3d_gouraud_layer_drawer, first, colour_word);
}
int32_t clip3d_draw_tex_alpha_slot(const clip_vertex *first, int32_t slot, uint32_t constant, int32_t reference)
{
    return clip3d_wrap(clip3d_uv_poly, poly_tex_alpha_slot, first, slot, constant, reference);
}
// Its drawer greys each vertex by its shade, so the shade travels with the
// texture coordinates (the u,v layout would leave it as an earlier clip left
// the pool record).
int32_t clip3d_draw_tex_slot_shade(const clip_vertex *first, int32_t slot)
{
    return clip3d_wrap(clip3d_uvs_poly, poly_tex_slot_shade, first, slot);
}
// The u,v layout suffices for the plain texture drawers: their shade, if any, is one argument for
// the whole polygon.
int32_t clip3d_draw_tex(const clip_vertex *first, const soft_texture *texture)
{
    return clip3d_wrap(clip3d_uv_poly, poly_tex, first, texture);
}
int32_t clip3d_draw_tex_shade(const clip_vertex *first, int32_t shade, const soft_texture *texture)
{
    return clip3d_wrap(clip3d_uv_poly, poly_tex_shade, first, shade, texture);
}
int32_t clip3d_draw_tex_trans(const clip_vertex *first, const soft_texture *texture)
{
    return clip3d_wrap(clip3d_uv_poly, poly_tex_trans, first, texture);
}
int32_t clip3d_draw_tex_trans_shade(const clip_vertex *first, int32_t shade, const soft_texture *texture)
{
    return clip3d_wrap(clip3d_uv_poly, poly_tex_trans_shade, first, shade, texture);
}
int32_t clip3d_draw_tex_glass(const clip_vertex *first, const soft_texture *texture, const uint8_t *remap254,
                              const uint8_t *remap253)
{
    return clip3d_wrap(clip3d_uv_poly, poly_tex_glass, first, texture, remap254, remap253);
}
// The Gouraud texture drawers need shade per vertex, so they clip with the uvs layout.
int32_t clip3d_draw_tex_gouraud(const clip_vertex *first, const soft_texture *texture)
{
    return clip3d_wrap(clip3d_uvs_poly, poly_tex_gouraud, first, texture);
}
int32_t clip3d_draw_tex_trans_gouraud(const clip_vertex *first, const soft_texture *texture)
{
    return clip3d_wrap(clip3d_uvs_poly, poly_tex_trans_gouraud, first, texture);
}
// Flat, stipple, translucent and alpha drawers need no per-vertex attributes, so they use the
// plain layout.
int32_t clip3d_draw_flat(const clip_vertex *first, uint32_t colour_word)
{
    return clip3d_wrap(clip3d_plain_poly, poly_flat, first, colour_word);
}
int32_t clip3d_draw_stipple_half(const clip_vertex *first, uint32_t colour_word)
{
    return clip3d_wrap(clip3d_plain_poly, poly_stipple_half, first, colour_word);
}
int32_t clip3d_draw_stipple_quarter(const clip_vertex *first, uint32_t colour_word)
{
    return clip3d_wrap(clip3d_plain_poly, poly_stipple_quarter, first, colour_word);
}
int32_t clip3d_draw_translucent(const clip_vertex *first, const uint8_t *table)
{
    return clip3d_wrap(clip3d_plain_poly, poly_translucent, first, table);
}
int32_t clip3d_draw_alpha(const clip_vertex *first, int32_t colour, uint32_t constant)
{
    return clip3d_wrap(clip3d_plain_poly, poly_alpha, first, colour, constant);
}
int32_t clip3d_draw_alpha_flicker(const clip_vertex *first, float r, float g, float b, int32_t alpha)
{
    return clip3d_wrap(clip3d_plain_poly, poly_alpha_flicker, first, r, g, b, alpha);
}
