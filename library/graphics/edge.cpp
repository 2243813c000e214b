/*
 * Fills span_edge_table, the per-row left and right x and attributes of a polygon, for four
 * scanners: flat, shaded, textured, and textured and shaded. Each scanner is edgewalk::scan
 * instantiated with an edge_walker whose attribute set A selects which of u, v and shade are
 * written beside x. The walker supplies the pieces the scan uses: storing a vertex's own values,
 * widening a row for a horizontal edge, and stepping accumulators along an edge and storing them
 * at a row.
 */
#include "library/graphics/edge.h"

#include "library/graphics/edgewalk.h"

span_edge_record span_edge_table;

namespace {
// Unsigned arithmetic makes wrapping on overflow defined instead of undefined signed overflow.
inline int32_t edge_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t edge_sub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }

// Attribute sets of the four scanners.
enum : int { EDGE_U = 1, EDGE_V = 2, EDGE_SHADE = 4 };

// A vertex's own x and attributes at its row.
template <int A, bool Right> void edge_store_vertex(const clip_vertex *v)
{
    // The vertex's screen row indexes the table; its x and selected attributes replace what that
    // row held on the chosen side.
    span_edge_record &t = span_edge_table;
    const int32_t row = v->sy;
    (Right ? t.right_x : t.left_x)[row] = v->sx;
    if constexpr ((A & EDGE_U) != 0)
        (Right ? t.right_u : t.left_u)[row] = v->u;
    if constexpr ((A & EDGE_V) != 0)
        (Right ? t.right_v : t.left_v)[row] = v->v;
    if constexpr ((A & EDGE_SHADE) != 0)
        (Right ? t.right_shade : t.left_shade)[row] = v->shade;
}

// One scanner's per-edge state: an accumulator and an increment for each
// attribute it interpolates; the increment is the attribute's change over
// the edge divided by its major extent (rounding toward zero).
template <int A> struct edge_walker {
    int32_t acc_u, acc_v, acc_shade;
    int32_t inc_u, inc_v, inc_shade;

    // The first vertex is stored on both sides of its row, so a row with one vertex starts with
    // equal left and right x.
    static void begin(const clip_vertex *first)
    {
        edge_store_vertex<A, false>(first);
        edge_store_vertex<A, true>(first);
    }

    // A horizontal edge widens its row when cur lies beyond the row's end
    // in the edge's direction (x compared unsigned).
    static void widen(const clip_vertex *prev, const clip_vertex *cur)
    {
        const span_edge_record &t = span_edge_table;
        // The unsigned compare makes a negative x count as larger than any non-negative one: -1
        // compares as 4294967295.
        const uint32_t x = (uint32_t)cur->sx;
        if (x > (uint32_t)prev->sx && x > (uint32_t)t.right_x[cur->sy])
            edge_store_vertex<A, true>(cur);
        if (x < (uint32_t)prev->sx && x < (uint32_t)t.left_x[cur->sy])
            edge_store_vertex<A, false>(cur);
    }

    void start(const clip_vertex *prev, const clip_vertex *cur, int32_t steps)
    {
        if constexpr ((A & EDGE_U) != 0) {
            acc_u = prev->u;
            // steps must not be 0; increments truncate toward zero, so shade 0 to 1000 over 3
            // steps gives 333 and reaches 999, and 0 to -1000 gives -333.
            inc_u = edge_sub(cur->u, prev->u) / steps;
        }
        if constexpr ((A & EDGE_V) != 0) {
            acc_v = prev->v;
            inc_v = edge_sub(cur->v, prev->v) / steps;
        }
        if constexpr ((A & EDGE_SHADE) != 0) {
            acc_shade = prev->shade;
            inc_shade = edge_sub(cur->shade, prev->shade) / steps;
        }
    }

    void step()
    {
        if constexpr ((A & EDGE_U) != 0)
            acc_u = edge_add(acc_u, inc_u);
        if constexpr ((A & EDGE_V) != 0)
            acc_v = edge_add(acc_v, inc_v);
        if constexpr ((A & EDGE_SHADE) != 0)
            acc_shade = edge_add(acc_shade, inc_shade);
    }

    // Writes the accumulators at row, with x supplied by the caller rather than stepped here.
    template <bool Right> void store(int32_t row, int32_t x) const
    {
        span_edge_record &t = span_edge_table;
        (Right ? t.right_x : t.left_x)[row] = x;
        if constexpr ((A & EDGE_U) != 0)
            (Right ? t.right_u : t.left_u)[row] = acc_u;
        if constexpr ((A & EDGE_V) != 0)
            (Right ? t.right_v : t.left_v)[row] = acc_v;
        if constexpr ((A & EDGE_SHADE) != 0)
            (Right ? t.right_shade : t.left_shade)[row] = acc_shade;
    }

    template <bool Right> void store_vertex(const clip_vertex *cur) const { edge_store_vertex<A, Right>(cur); }
};
} // namespace

// The flat scanner writes x only.
void edge_scan_flat(const clip_vertex *first) { edgewalk::scan<edge_walker<0>>(first); }
void edge_scan_gouraud(const clip_vertex *first) { edgewalk::scan<edge_walker<EDGE_SHADE>>(first); }
void edge_scan_tex(const clip_vertex *first) { edgewalk::scan<edge_walker<EDGE_U | EDGE_V>>(first); }
void edge_scan_tex_gouraud(const clip_vertex *first)
{
    edgewalk::scan<edge_walker<EDGE_U | EDGE_V | EDGE_SHADE>>(first);
}
