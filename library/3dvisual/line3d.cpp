/*
 * Clips a 3D segment to the view frustum and projects its ends, dropping the segment through a
 * save point when a cut fails. line3d_clip and line3d_clip_pair set line3d_abandon first, so a
 * line3d_drop deep inside line3d_clip_end jumps back and the clip answers 0. line3d_clip moves the
 * caller's records; line3d_clip_pair moves copies in clip_vertex_pool.
 */
#include "library/3dvisual/line3d.h"

#include "library/3dvisual/clipplane.h"
#include "library/3dvisual/view.h"
#include "library/graphics/line.h"
#include "library/graphics/poly2d.h"

save_point_record line3d_abandon;

namespace {
[[noreturn]] void line3d_drop() { save_point_jump(&line3d_abandon, 1); }

void line3d_code(clip_vertex *v) { v->clip = view3d_clip_code(v->x, v->depth, v->height); }

[[gnu::noinline]] int32_t line3d_clip_body(clip_vertex *a, clip_vertex *b)
{
    a->height = view3d_scale_height(a->height);
    b->height = view3d_scale_height(b->height);
    line3d_code(a);
    line3d_code(b);
    // Both ends are outside the same plane, so nothing is visible and neither end is moved.
    if (a->clip & b->clip)
        return 0;
    // b moves toward where a was before a moved, against a's code of now.
    clip_vertex unmoved_a = *a;
    unmoved_a.next = nullptr;
    if (a->clip)
        line3d_clip_end(a, b);
    if (b->clip)
        line3d_clip_end(b, &unmoved_a);
    view3d_project(a);
    view3d_project(b);
    return 1;
}

[[gnu::noinline]] int32_t line3d_clip_pair_body(clip_vertex **pa, clip_vertex **pb)
{
    clip_vertex *const entry_a = *pa;
    clip_vertex *a = *pa, *b = *pb;
    if (a->clip) {
        clip_vertex *copy = &clip_vertex_pool[0];
        *copy = *a;
        line3d_clip_end(copy, b);
        view3d_project(copy);
        a = copy;
    }
    if (b->clip) {
        clip_vertex *copy = &clip_vertex_pool[1];
        *copy = *b;
        // b is cut toward the caller's own a, not a's clipped copy, just as line3d_clip cuts b
        // toward the unmoved a.
        line3d_clip_end(copy, entry_a);
        view3d_project(copy);
        b = copy;
    }
    *pa = a;
    *pb = b;
    return 1;
}
} // namespace

void line3d_clip_end(clip_vertex *p, const clip_vertex *q)
{
    for (const clip3d_plane &plane : clip3d_planes) {
        if (!(p->clip & plane.bit))
            continue;
        const int32_t num = plane.distance(p);
        // The second argument is the distance from p to q across the plane; its ratio picks a cut
        // between them, a cut landing on q, or no computable cut.
        const clip3d_ratio ratio = clip3d_cut_ratio(num, view3d_sub(num, plane.distance(q)));
        switch (ratio.kind) {
        case CLIP3D_CUT_BETWEEN:
            plane.interpolate(p, p, q, ratio.t);
            break;
        case CLIP3D_CUT_AT_OTHER:
            p->x = q->x;
            p->depth = q->depth;
            p->height = q->height;
            break;
        case CLIP3D_CUT_FAILED:
            line3d_drop();
        }
        plane.place(p);
        line3d_code(p);
        // A cut that leaves p still outside this plane, or outside a plane q is also outside, ends
        // the segment.
        if ((p->clip & plane.bit) || (p->clip & q->clip))
            line3d_drop();
    }
    if (p->clip)
        line3d_drop();
}

int32_t line3d_clip(clip_vertex *a, clip_vertex *b)
{
    // A non-zero answer means line3d_drop jumped back here from the body.
    if (save_point(&line3d_abandon))
        return 0;
    return line3d_clip_body(a, b);
}

int32_t line3d_clip_pair(clip_vertex **pa, clip_vertex **pb)
{
    if (save_point(&line3d_abandon))
        return 0;
    return line3d_clip_pair_body(pa, pb);
}

void line3d_draw(clip_vertex *a, clip_vertex *b, int32_t colour)
{
    if (!line3d_clip(a, b))
        return;
    line_draw_target(colour, a->sx, a->sy, b->sx, b->sy);
}
