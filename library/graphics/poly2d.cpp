/*
 * Clips a 2D-view polygon to the view's window and draws it. Each first form arms its layout's
 * abandon point with save_point, then an out-of-line body copies the caller's list into the shared
 * pool in window coordinates, gives each copy an outcode, and runs poly2d_cut_polygon once for
 * each window edge that some vertex lies beyond. The cutters interpolate position and the layout's
 * attributes where an edge is crossed. Any failure jumps back to the armed point, which returns
 * null. The pool and states are global and reset when a clip starts, so a clipped list lasts only
 * until the next clip.
 */
#include "library/graphics/poly2d.h"

#include <type_traits>

#include "library/graphics/polygon.h"
#include "library/graphics/screen.h"
#include "library/graphics/view.h"

clip_vertex clip_vertex_pool[CLIP_VERTEX_POOL_SIZE];
clip_state poly2d_state_shade;
clip_state poly2d_state_plain;
clip_state poly2d_state_uv;
clip_state poly2d_state_uvs;

// Resumes at the save_point call that filled record->context, which then answers value; every
// caller here passes 1.
void save_point_jump(save_point_record *record, int32_t value) { std::longjmp(record->context, value); }

// Records are handed out in order and never freed one by one; the whole pool is reused once a clip
// resets next_free.
clip_vertex *clip_vertex_take(clip_state *state)
{
    // Checked before the increment, so next_free never passes the end of the pool.
    if (state->next_free == clip_vertex_pool + CLIP_VERTEX_POOL_SIZE)
        save_point_jump(&state->abandon, 1);
    return state->next_free++;
}

namespace {
// A value interpolated from a toward b by num / den: the product exact in 64
// bits, the division truncating toward zero.
inline int32_t poly2d_lerp(int32_t a, int32_t b, int32_t num, int32_t den)
{
    // The 64-bit product keeps difference times num from overflowing, and the division truncates
    // toward zero. For example, a difference of 20 with num 1 and den 4 adds 5 to a.
    return view2d_add(a, (int32_t)((int64_t)view2d_sub(b, a) * num / den));
}

// The attributes each layout carries.
struct poly2d_layout_plain {
    // Empty, so only position is carried through a clip.
    static void copy(clip_vertex *, const clip_vertex *) {}
    static void lerp(clip_vertex *, const clip_vertex *, const clip_vertex *, int32_t, int32_t) {}
};
struct poly2d_layout_shade {
    static void copy(clip_vertex *d, const clip_vertex *s) { d->shade = s->shade; }
    static void lerp(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t num, int32_t den)
    {
        n->shade = poly2d_lerp(a->shade, b->shade, num, den);
    }
};
struct poly2d_layout_uv {
    static void copy(clip_vertex *d, const clip_vertex *s)
    {
        d->u = s->u;
        d->v = s->v;
    }
    static void lerp(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t num, int32_t den)
    {
        n->u = poly2d_lerp(a->u, b->u, num, den);
        n->v = poly2d_lerp(a->v, b->v, num, den);
    }
};
struct poly2d_layout_uvs {
    static void copy(clip_vertex *d, const clip_vertex *s)
    {
        poly2d_layout_uv::copy(d, s);
        d->shade = s->shade;
    }
    static void lerp(clip_vertex *n, const clip_vertex *a, const clip_vertex *b, int32_t num, int32_t den)
    {
        poly2d_layout_uv::lerp(n, a, b, num, den);
        n->shade = poly2d_lerp(a->shade, b->shade, num, den);
    }
};

// The edge cutters: a is the current vertex, b the previous one; exactly one
// of them lies beyond the edge. The new vertex lies on the edge.
template <class L, bool Horizontal>
clip_vertex *poly2d_cut_at(clip_state *state, clip_vertex *a, clip_vertex *b, int32_t edge)
{
    // num and den are measured from a, the current vertex, so the fraction is how far the cut lies
    // from a toward b.
    clip_vertex *n = clip_vertex_take(state);
    int32_t num, den;
    if constexpr (Horizontal) {
        num = view2d_sub(edge, a->depth);
        den = view2d_sub(b->depth, a->depth);
        // Both ends at the same depth leave no crossing to compute, so the clip is abandoned
        // rather than dividing by zero.
        if (den == 0)
            save_point_jump(&state->abandon, 1);
        n->x = poly2d_lerp(a->x, b->x, num, den);
        // Set to the edge exactly, so rounding in the interpolation cannot leave the new point
        // just beyond it.
        n->depth = edge;
    } else {
        num = view2d_sub(edge, a->x);
        den = view2d_sub(b->x, a->x);
        if (den == 0)
            save_point_jump(&state->abandon, 1);
        n->depth = poly2d_lerp(a->depth, b->depth, num, den);
        n->x = edge;
    }
    // The attributes use the same num and den as the position, so they stay in step with it.
    L::lerp(n, a, b, num, den);
    // A fresh outcode is needed because poly2d_cut_polygon abandons an output that still has the
    // bit it is cutting.
    n->clip = view2d_outcode(n->x, n->depth);
    return n;
}

// Top and bottom cut along depth, at window_y2 and window_y1; right and left cut along x.
template <class L> clip_vertex *poly2d_cut_top(clip_state *s, clip_vertex *a, clip_vertex *b)
{
    return poly2d_cut_at<L, true>(s, a, b, view2d_state.window_y2);
}
template <class L> clip_vertex *poly2d_cut_bottom(clip_state *s, clip_vertex *a, clip_vertex *b)
{
    return poly2d_cut_at<L, true>(s, a, b, view2d_state.window_y1);
}
template <class L> clip_vertex *poly2d_cut_right(clip_state *s, clip_vertex *a, clip_vertex *b)
{
    return poly2d_cut_at<L, false>(s, a, b, view2d_state.window_x2);
}
template <class L> clip_vertex *poly2d_cut_left(clip_state *s, clip_vertex *a, clip_vertex *b)
{
    return poly2d_cut_at<L, false>(s, a, b, view2d_state.window_x1);
}

// Each pass replaces any with the OR of its output, so a later edge is cut only if some vertex
// still lies beyond it. A nonzero result makes the callers drop the polygon.
template <class L> int32_t poly2d_cut_edges(clip_state *state, int32_t any, clip_vertex **first, clip_vertex **last)
{
    if (any & OUT_TOP)
        any = poly2d_cut_polygon(OUT_TOP, poly2d_cut_top<L>, first, last, state);
    if (any & OUT_BOTTOM)
        any = poly2d_cut_polygon(OUT_BOTTOM, poly2d_cut_bottom<L>, first, last, state);
    if (any & OUT_RIGHT)
        any = poly2d_cut_polygon(OUT_RIGHT, poly2d_cut_right<L>, first, last, state);
    if (any & OUT_LEFT)
        any = poly2d_cut_polygon(OUT_LEFT, poly2d_cut_left<L>, first, last, state);
    return any;
}

void poly2d_scale(clip_vertex *first)
{
    // Window depth becomes screen y.
    for (clip_vertex *v = first; v != nullptr; v = v->next) {
        v->sx = view2d_window_to_screen_x(v->x);
        v->sy = view2d_window_to_screen_y(v->depth);
    }
}

// Everything of a first form after its abandon point is set.
template <class L> [[gnu::noinline]] clip_vertex *poly2d_clip_body(clip_state *state, const clip_vertex *in)
{
    // Restarts the pool at its first record, overwriting the list of any earlier clip.
    state->next_free = clip_vertex_pool;
    clip_vertex *first = nullptr, *last = nullptr;
    // all starts with all four edge bits set, so the AND keeps only the bits that every vertex
    // shares.
    int32_t any = 0, all = 15;
    for (const clip_vertex *v = in; v != nullptr; v = v->next) {
        clip_vertex *n = clip_vertex_take(state);
        view2d_to_window(v->x, v->depth, &n->x, &n->depth);
        L::copy(n, v);
        n->clip = view2d_outcode(n->x, n->depth);
        if (last)
            last->next = n;
        else
            first = n;
        last = n;
        any |= n->clip;
        all &= n->clip;
    }
    // An empty input list clips to nothing.
    if (first == nullptr)
        return nullptr;
    last->next = nullptr;
    // Every vertex lies beyond the same edge, so nothing can be visible.
    if (all)
        return nullptr;
    // any of 0 means the polygon lies wholly inside and needs no cutting.
    if (any && poly2d_cut_edges<L>(state, any, &first, &last))
        return nullptr;
    poly2d_scale(first);
    return first;
}

[[gnu::noinline]] clip_vertex *poly2d_clip_screen_body(int32_t any, clip_vertex *first, clip_vertex *last,
                                                       clip_vertex *free_area)
{
    // Uses the plain layout's state, so only position is interpolated, and cut points go to
    // free_area.
    clip_state *state = &poly2d_state_plain;
    state->next_free = free_area;
    if (any && poly2d_cut_edges<poly2d_layout_plain>(state, any, &first, &last))
        return nullptr;
    poly2d_scale(first);
    return first;
}
} // namespace

int32_t poly2d_cut_polygon(int32_t bit, clip_cutter cut, clip_vertex **first, clip_vertex **last,
                           clip_state *state)
{
    clip_vertex *out_first = nullptr, *out_last = nullptr;
    // Starts with every bit set so that the AND finds any bit shared by the whole output.
    int32_t any = 0, all = ~0;
    auto append = [&](clip_vertex *v) {
        if (out_last)
            out_last->next = v;
        else
            out_first = v;
        out_last = v;
        any |= v->clip;
        all &= v->clip;
    };
    // Starting from last tests the closing edge, last to first, before any other.
    clip_vertex *previous = *last;
    for (clip_vertex *current = *first; current != nullptr;) {
        // Saved first because appending rewrites the next of the record appended before.
        clip_vertex *following = current->next;
        // The edge from previous to current crosses when exactly one of them has the bit. The cut
        // is appended before current, so going inward gives the cut and then current, and going
        // outward gives only the cut.
        if ((previous->clip ^ current->clip) & bit)
            append(cut(state, current, previous));
        if (!(current->clip & bit))
            append(current);
        previous = current;
        current = following;
    }
    // Nothing left, a vertex still beyond this edge, or every vertex beyond one shared edge: the
    // polygon is abandoned.
    if (out_first == nullptr || (any & bit) || all != 0)
        save_point_jump(&state->abandon, 1);
    // The last kept record may still point into the input chain, so the list is closed here.
    out_last->next = nullptr;
    *first = out_first;
    *last = out_last;
    return any;
}

clip_vertex *poly2d_clip(const clip_vertex *first)
{
    // Nonzero only after a jump back from the body, which means the polygon was abandoned.
    if (save_point(&poly2d_state_shade.abandon))
        return nullptr;
    return poly2d_clip_body<poly2d_layout_shade>(&poly2d_state_shade, first);
}

clip_vertex *poly2d_clip_flat(const clip_vertex *first)
{
    if (save_point(&poly2d_state_plain.abandon))
        return nullptr;
    return poly2d_clip_body<poly2d_layout_plain>(&poly2d_state_plain, first);
}

clip_vertex *poly2d_clip_uv(const clip_vertex *first)
{
    if (save_point(&poly2d_state_uv.abandon))
        return nullptr;
    return poly2d_clip_body<poly2d_layout_uv>(&poly2d_state_uv, first);
}

clip_vertex *poly2d_clip_uvs(const clip_vertex *first)
{
    if (save_point(&poly2d_state_uvs.abandon))
        return nullptr;
    return poly2d_clip_body<poly2d_layout_uvs>(&poly2d_state_uvs, first);
}

clip_vertex *poly2d_clip_screen(int32_t outcodes, clip_vertex *first, clip_vertex *last, clip_vertex *free_area)
{
    // An empty list returns before the abandon point is armed.
    if (first == nullptr)
        return nullptr;
    if (save_point(&poly2d_state_plain.abandon))
        return nullptr;
    return poly2d_clip_screen_body(outcodes, first, last, free_area);
}

namespace {
// Clip, then draw the clipped list with the further arguments.
template <class... A>
int32_t poly2d_wrap(clip_vertex *(*clip)(const clip_vertex *), void (*drawer)(clip_vertex *, A...),
                    const clip_vertex *first, std::type_identity_t<A>... args)
{
    // A is deduced from the drawer alone, since std::type_identity_t keeps the trailing arguments
    // out of deduction, so they convert to the drawer's parameter types.
    clip_vertex *list = clip(first);
    if (list == nullptr)
        return 0;
    drawer(list, args...);
    return 1;
}
} // namespace

int32_t poly2d_draw_gouraud(const clip_vertex *first, uint32_t colour_word)
{
    // The Gouraud drawers clip with shade; the flat, stipple and translucent drawers clip with
    // nothing; the textured ones carry u and v, and the textured Gouraud ones carry shade as well.
    return poly2d_wrap(poly2d_clip, poly_gouraud, first, colour_word);
}
int32_t poly2d_draw_gouraud_nofog(const clip_vertex *first, uint32_t colour_word)
{
    return poly2d_wrap(poly2d_clip, poly_gouraud_nofog, first, colour_word);
}
int32_t poly2d_draw_flat(const clip_vertex *first, uint32_t colour_word)
{
    return poly2d_wrap(poly2d_clip_flat, poly_flat, first, colour_word);
}
int32_t poly2d_draw_flat_nofog(const clip_vertex *first, uint32_t colour_word)
{
    return poly2d_wrap(poly2d_clip_flat, poly_flat_nofog, first, colour_word);
}
int32_t poly2d_draw_stipple_half(const clip_vertex *first, uint32_t colour_word)
{
    return poly2d_wrap(poly2d_clip_flat, poly_stipple_half, first, colour_word);
}
int32_t poly2d_draw_stipple_quarter(const clip_vertex *first, uint32_t colour_word)
{
    return poly2d_wrap(poly2d_clip_flat, poly_stipple_quarter, first, colour_word);
}
int32_t poly2d_draw_translucent(const clip_vertex *first, const uint8_t *table)
{
    return poly2d_wrap(poly2d_clip_flat, poly_translucent, first, table);
}
int32_t poly2d_draw_translucent_soft(const clip_vertex *first)
{
    return poly2d_wrap(poly2d_clip_flat, poly_translucent_soft, first);
}
int32_t poly2d_draw_tex(const clip_vertex *first, const soft_texture *texture)
{
    return poly2d_wrap(poly2d_clip_uv, poly_tex, first, texture);
}
int32_t poly2d_draw_tex_shade(const clip_vertex *first, int32_t shade, const soft_texture *texture)
{
    return poly2d_wrap(poly2d_clip_uv, poly_tex_shade, first, shade, texture);
}
int32_t poly2d_draw_tex_trans(const clip_vertex *first, const soft_texture *texture)
{
    return poly2d_wrap(poly2d_clip_uv, poly_tex_trans, first, texture);
}
int32_t poly2d_draw_tex_trans_shade(const clip_vertex *first, int32_t shade, const soft_texture *texture)
{
    return poly2d_wrap(poly2d_clip_uv, poly_tex_trans_shade, first, shade, texture);
}
int32_t poly2d_draw_tex_gouraud(const clip_vertex *first, const soft_texture *texture)
{
    return poly2d_wrap(poly2d_clip_uvs, poly_tex_gouraud, first, texture);
}
int32_t poly2d_draw_tex_trans_gouraud(const clip_vertex *first, const soft_texture *texture)
{
    return poly2d_wrap(poly2d_clip_uvs, poly_tex_trans_gouraud, first, texture);
}

// Drawn on the board only: on the 8-bit screen nothing is drawn.
int32_t poly2d_draw_alpha(const clip_vertex *first, int32_t colour, uint32_t constant)
{
    clip_vertex *list = poly2d_clip_flat(first);
    if (list == nullptr)
        return 0;
    // The result is 1 whenever the clip leaves a polygon, even on the 8-bit screen where nothing
    // is drawn.
    if (gfx_glide_mode)
        poly_alpha(list, colour, constant);
    return 1;
}
