#include "library/graphics/view.h"

#include <cstring>

#include "library/graphics/setmblk.h"
#include "library/maths/trig.h"

view2d_record view2d_state;

namespace {
// (extent << 31) / window extent, a 64-bit division. An empty window would
// divide by zero: its scale is 0 (nothing the viewport shows moves).
int32_t view2d_scale(int32_t viewport_extent, int32_t window_extent)
{
    if (window_extent == 0)
        return 0;
    return (int32_t)((int64_t)viewport_extent * (1LL << 31) / window_extent);
}

void view2d_compute_scales()
{
    view2d_record &v = view2d_state;
    v.scale_x = view2d_scale(view2d_sub(v.viewport_x2, v.viewport_x1), view2d_sub(v.window_x2, v.window_x1));
    v.scale_y = view2d_sub(0, view2d_scale(view2d_sub(v.viewport_y2, v.viewport_y1),
                                           view2d_sub(v.window_y2, v.window_y1)));
}

void view2d_compute_offsets()
{
    view2d_record &v = view2d_state;
    v.offset_x = view2d_sub(v.centre_x, v.mid_x);
    v.offset_y = view2d_sub(v.centre_y, v.mid_y);
    v.half_width = view2d_sub(v.mid_x, v.window_x1);
    v.half_height = view2d_sub(v.mid_y, v.window_y1);
}

// (value << 31) / scale; 0 for a zero scale.
int32_t view2d_unscale(int32_t value, int32_t scale)
{
    if (scale == 0)
        return 0;
    return (int32_t)((int64_t)value * (1LL << 31) / scale);
}
} // namespace

void view2d_set_viewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    view2d_record &v = view2d_state;
    v.viewport_x1 = x;
    v.viewport_y1 = y;
    v.viewport_x2 = view2d_sub(view2d_add(x, width), 1);
    v.viewport_y2 = view2d_sub(view2d_add(y, height), 1);
    screen_set_clip(v.viewport_x1, v.viewport_y1, v.viewport_x2, v.viewport_y2);
    view2d_compute_scales();
}

void view2d_set_window(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    view2d_record &v = view2d_state;
    v.window_x1 = x1;
    v.window_y1 = y1;
    v.window_x2 = x2;
    v.window_y2 = y2;
    v.mid_x = (int32_t)(((int64_t)x1 + x2) / 2);
    v.mid_y = (int32_t)(((int64_t)y1 + y2) / 2);
    view2d_compute_offsets();
    view2d_compute_scales();
}

void view2d_set(int32_t x, int32_t y, int32_t width, int32_t height, int32_t window_x1, int32_t window_y1,
                int32_t window_x2, int32_t window_y2)
{
    view2d_set_viewport(x, y, width, height);
    view2d_set_window(window_x1, window_y1, window_x2, window_y2);
}

void view2d_set_centre(int32_t x, int32_t y)
{
    view2d_state.centre_x = x;
    view2d_state.centre_y = y;
    view2d_compute_offsets();
}

void view2d_set_origin(int32_t x, int32_t y)
{
    view2d_record &v = view2d_state;
    v.mid_x = x;
    v.mid_y = y;
    v.offset_x = v.offset_y = 0;
    v.half_width = v.half_height = 0;
}

void view2d_reset_offsets() { view2d_set_origin(0, 0); }

void view2d_set_angle(uint32_t angle)
{
    view2d_state.angle = angle;
    view2d_state.sine = trig_sine(angle);
    view2d_state.cosine = trig_cosine(angle);
}

void view2d_rotate(int32_t x, int32_t y, int32_t *rx, int32_t *ry)
{
    const view2d_record &v = view2d_state;
    int32_t u = view2d_add(x, v.offset_x), w = view2d_add(y, v.offset_y);
    *rx = fixed_reduce(fixed_product(u, v.cosine) - fixed_product(w, v.sine));
    *ry = fixed_dot2(u, v.sine, w, v.cosine);
}

void view2d_to_window(int32_t x, int32_t y, int32_t *wx, int32_t *wy)
{
    int32_t rx, ry;
    view2d_rotate(x, y, &rx, &ry);
    *wx = view2d_add(rx, view2d_state.mid_x);
    *wy = view2d_add(ry, view2d_state.mid_y);
}

void view2d_world_to_screen(int32_t x, int32_t y, int32_t *sx, int32_t *sy)
{
    const view2d_record &v = view2d_state;
    int32_t rx, ry;
    view2d_rotate(x, y, &rx, &ry);
    *sx = view2d_add(fixed_mul(view2d_add(rx, v.half_width), v.scale_x), v.viewport_x1);
    *sy = view2d_add(fixed_mul(view2d_add(ry, v.half_height), v.scale_y), v.viewport_y2);
}

void view2d_screen_to_world(int32_t screen_x, int32_t screen_y, int32_t *world_x, int32_t *world_y)
{
    const view2d_record &v = view2d_state;
    int32_t rx = view2d_sub(view2d_unscale(view2d_sub(screen_x, v.viewport_x1), v.scale_x), v.half_width);
    int32_t ry = view2d_sub(view2d_unscale(view2d_sub(screen_y, v.viewport_y2), v.scale_y), v.half_height);
    // Each product is rounded on its own here.
    *world_x = view2d_sub(view2d_add(fixed_mul(v.cosine, rx), fixed_mul(v.sine, ry)), v.offset_x);
    *world_y = view2d_sub(view2d_sub(fixed_mul(v.cosine, ry), fixed_mul(v.sine, rx)), v.offset_y);
}

void view2d_save(view2d_record *record) { *record = view2d_state; }

void view2d_restore(const view2d_record *record)
{
    view2d_state = *record;
    screen_set_clip(view2d_state.viewport_x1, view2d_state.viewport_y1, view2d_state.viewport_x2,
                    view2d_state.viewport_y2);
}

void view2d_clear(uint32_t pattern)
{
    const view2d_record &v = view2d_state;
    rect_fill(pattern, v.viewport_x1, v.viewport_y1, v.viewport_x2 - v.viewport_x1 + 1,
              v.viewport_y2 - v.viewport_y1 + 1);
}

int32_t view2d_outcode(int32_t x, int32_t y)
{
    const view2d_record &v = view2d_state;
    int32_t code = 0;
    if (y > v.window_y2)
        code = OUT_TOP;
    else if (y < v.window_y1)
        code = OUT_BOTTOM;
    if (x > v.window_x2)
        code |= OUT_RIGHT;
    else if (x < v.window_x1)
        code |= OUT_LEFT;
    return code;
}

int32_t view2d_clip_test(const int32_t *xs, const int32_t *ys, int32_t count)
{
    int32_t all = 15, any = 0;
    for (int32_t i = 0; i < count; i++) {
        int32_t code = view2d_outcode(xs[i], ys[i]);
        all &= code;
        any |= code;
    }
    if (all)
        return 0;
    return any ? 1 : 2;
}

int32_t poly_contains_point(const clip_vertex *first, int32_t x, int32_t y)
{
    if (first == nullptr)
        return 0;
    for (const clip_vertex *q = first; q != nullptr; q = q->next) {
        const clip_vertex *r = q->next ? q->next : first;
        int64_t a = (int64_t)view2d_sub(r->x, x) * view2d_sub(q->depth, r->depth);
        int64_t b = (int64_t)view2d_sub(q->x, r->x) * view2d_sub(r->depth, y);
        int64_t value = (int64_t)((uint64_t)a - (uint64_t)b);
        if (value < 0)
            return 0;
    }
    return 1;
}

void view2d_thread_save(int32_t words[21]) { std::memcpy(words, &view2d_state, sizeof view2d_state); }

void view2d_thread_restore(const int32_t words[21])
{
    view2d_record record;
    std::memcpy(&record, words, sizeof record);
    view2d_restore(&record);
}
