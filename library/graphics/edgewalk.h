// The edge walk shared by the integer edge scanners and the perspective edge
// scan: the same rows, the same Bresenham rule and the same stored x, with
// the attributes left to a walker type:
//   static void begin(const clip_vertex *first);  the first vertex's row
//   static void widen(prev, cur);                 a horizontal edge
//   void start(prev, cur, steps);                 accumulators, increments
//   template <bool Right> void store(row, x);     x and the accumulators
//   void step();                                  one step of the accumulators
//   template <bool Right> void store_vertex(cur); cur's exact values
// Internal to the graphics modules.
#pragma once
#include <cstdint>

#include "library/graphics/edge.h"

namespace edgewalk {

// Code bit 0: x is the major axis; bit 1: the edge runs upwards (a left
// edge); bit 2: x falls. |dx| = |dy| is y-major.
template <class W, int Code>
void handler(W &w, int32_t x, int32_t y, int32_t adx, int32_t ady, const clip_vertex *cur)
{
    constexpr bool right = (Code & 2) == 0;
    constexpr int ys = (Code & 2) ? -1 : 1;
    constexpr int xs = (Code & 4) ? -1 : 1;
    if constexpr ((Code & 1) == 0) {
        // y-major: one row per step; x moves when the error runs out, at
        // most |dx| times.
        int32_t e = ady >> 1, x_steps = adx;
        for (int32_t i = 0; i <= ady; i++, y += ys) {
            w.template store<right>(y, x);
            w.step();
            e -= adx;
            if (e <= 0) {
                e += ady;
                if (x_steps > 0) {
                    x += xs;
                    x_steps--;
                }
            }
        }
    } else if constexpr (Code == 1 || Code == 7) {
        // x-major, the outermost pixel of a row is the last of its run: a
        // row is stored when the walk leaves it; the last row is cur's own.
        int32_t e = adx >> 1;
        for (int32_t i = 0; i < adx; i++) {
            e -= ady;
            if (e <= 0) {
                e += adx;
                w.template store<right>(y, x);
                y += ys;
            }
            x += xs;
            w.step();
        }
        w.template store_vertex<right>(cur);
    } else {
        // x-major, the outermost pixel is the first of its run: the start
        // row gets prev's values, every further row its first pixel.
        int32_t e = adx >> 1;
        w.template store<right>(y, x);
        for (int32_t i = 0; i < adx; i++) {
            x += xs;
            w.step();
            e -= ady;
            if (e <= 0) {
                e += adx;
                y += ys;
                w.template store<right>(y, x);
            }
        }
    }
}

template <class W> void edge(const clip_vertex *prev, const clip_vertex *cur)
{
    span_edge_record &t = span_edge_table;
    const int32_t row = cur->sy;
    if ((uint32_t)row < (uint32_t)t.first_row) {
        t.first_row = row;
        t.left_x[row] = t.right_x[row] = cur->sx;
    }
    if ((uint32_t)row > (uint32_t)t.last_row) {
        t.last_row = row;
        t.left_x[row] = t.right_x[row] = cur->sx;
    }
    const int32_t dy = (int32_t)((uint32_t)cur->sy - (uint32_t)prev->sy);
    if (dy == 0) {
        W::widen(prev, cur);
        return;
    }
    const int32_t dx = (int32_t)((uint32_t)cur->sx - (uint32_t)prev->sx);
    const int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int code = (dx < 0 ? 4 : 0) + (dy < 0 ? 2 : 0) + (adx > ady ? 1 : 0);
    W w;
    w.start(prev, cur, adx > ady ? adx : ady);
    const int32_t x = prev->sx, y = prev->sy;
    switch (code) {
    case 0: handler<W, 0>(w, x, y, adx, ady, cur); break;
    case 1: handler<W, 1>(w, x, y, adx, ady, cur); break;
    case 2: handler<W, 2>(w, x, y, adx, ady, cur); break;
    case 3: handler<W, 3>(w, x, y, adx, ady, cur); break;
    case 4: handler<W, 4>(w, x, y, adx, ady, cur); break;
    case 5: handler<W, 5>(w, x, y, adx, ady, cur); break;
    case 6: handler<W, 6>(w, x, y, adx, ady, cur); break;
    default: handler<W, 7>(w, x, y, adx, ady, cur); break;
    }
}

// The whole list: the first vertex's row, then every edge in list order and
// last the closing edge back to the first vertex.
template <class W> void scan(const clip_vertex *first)
{
    span_edge_record &t = span_edge_table;
    t.head = first;
    t.first_row = t.last_row = first->sy;
    t.left_x[first->sy] = t.right_x[first->sy] = first->sx;
    W::begin(first);
    if (first->next == nullptr)
        return;
    const clip_vertex *prev = first, *cur = first->next;
    for (;;) {
        edge<W>(prev, cur);
        if (cur == first)
            break;
        prev = cur;
        cur = cur->next != nullptr ? cur->next : first;
    }
}

} // namespace edgewalk
