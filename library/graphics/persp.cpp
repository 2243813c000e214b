/*
 * Draws perspective-correct textured and shaded polygons into the 8-bit screen in two passes.
 * persp_edge_scan runs edgewalk::scan with persp_walker, which stores for each row the left and
 * right x in span_edge_table and 1/depth, u, v and shade in persp_edge_tables. persp_span_fill
 * then fills every row from first_row to last_row through persp_row. Texels come from a 64-wide
 * texture indexed by 16.16 u and v, and each one passes through shade_table by the top bits of its
 * shade.
 */
#include "library/graphics/persp.h"

#include <cmath>
#include <utility>

#include "library/graphics/colour.h"
#include "library/graphics/edgewalk.h"
#include "library/graphics/screen.h"

persp_edge_record persp_edge_tables;

namespace {
// Right chooses which side of the row is written.
template <bool Right> void persp_store_row(int32_t row, int32_t x, double iz, double u, double v, double shade)
{
    persp_edge_record &p = persp_edge_tables;
    (Right ? span_edge_table.right_x : span_edge_table.left_x)[row] = x;
    (Right ? p.right_iz : p.left_iz)[row] = iz;
    (Right ? p.right_u : p.left_u)[row] = u;
    (Right ? p.right_v : p.left_v)[row] = v;
    (Right ? p.right_shade : p.left_shade)[row] = shade;
}

// Along an edge 1/depth, u/depth, v/depth and shade/depth step linearly; a
// stored row divides them back by 1/depth.
struct persp_walker {
    double iz, uz, vz, sz;
    double iz_step, uz_step, vz_step, sz_step;

    static void begin(const clip_vertex *first)
    {
        // The first vertex goes to both sides, so its row starts as a single point.
        const double iz = 1.0 / first->depth;
        persp_store_row<false>(first->sy, first->sx, iz, first->u, first->v, first->shade);
        persp_store_row<true>(first->sy, first->sx, iz, first->u, first->v, first->shade);
    }

    // A horizontal edge widens its row's x only.
    static void widen(const clip_vertex *prev, const clip_vertex *cur)
    {
        span_edge_record &t = span_edge_table;
        const uint32_t x = (uint32_t)cur->sx;
        // x only grows outward from the previous vertex: rightward edges widen the right side,
        // leftward edges the left.
        if (x > (uint32_t)prev->sx && x > (uint32_t)t.right_x[cur->sy])
            t.right_x[cur->sy] = cur->sx;
        if (x < (uint32_t)prev->sx && x < (uint32_t)t.left_x[cur->sy])
            t.left_x[cur->sy] = cur->sx;
    }

    void start(const clip_vertex *prev, const clip_vertex *cur, int32_t steps)
    {
        // These quotients step linearly in screen space, whereas u, v and shade themselves do not.
        const double iz0 = 1.0 / prev->depth, iz1 = 1.0 / cur->depth;
        iz = iz0;
        uz = prev->u * iz0;
        vz = prev->v * iz0;
        sz = prev->shade * iz0;
        iz_step = (iz1 - iz0) / steps;
        uz_step = (cur->u * iz1 - prev->u * iz0) / steps;
        vz_step = (cur->v * iz1 - prev->v * iz0) / steps;
        sz_step = (cur->shade * iz1 - prev->shade * iz0) / steps;
    }

    void step()
    {
        iz += iz_step;
        uz += uz_step;
        vz += vz_step;
        sz += sz_step;
    }

    template <bool Right> void store(int32_t row, int32_t x) const
    {
        // Example: depth 2 to 4 with u 0 to 64 over 2 steps. Midway iz is 0.375 and uz is 8,
        // giving u ≈ 21.3 rather than 32, so the nearer texels cover more rows.
        const double r = 1.0 / iz;
        persp_store_row<Right>(row, x, iz, uz * r, vz * r, sz * r);
    }

    template <bool Right> void store_vertex(const clip_vertex *cur) const
    {
        // The end vertex is stored exactly, so stepping error does not build up.
        persp_store_row<Right>(cur->sy, cur->sx, 1.0 / cur->depth, cur->u, cur->v, cur->shade);
    }
};

// Rounded to the nearest integer (halves to even, the FPU's default).
inline int32_t persp_round(double value) { return (int32_t)std::nearbyint(value); }

// shade >> 23 picks the column within the texel's 256-entry row of shade_table.
inline uint8_t persp_shaded(uint8_t texel, int32_t shade) { return shade_table[texel * 256 + (shade >> 23)]; }

// One row. Blocks of 16 pixels get their end values from the perspective
// division and step linearly inside; the rest is affine to the right end.
void persp_row(int32_t y, const uint8_t *texels)
{
    span_edge_record &t = span_edge_table;
    persp_edge_record &p = persp_edge_tables;
    uint8_t *d = screen_rows[y] + t.left_x[y];
    // A one-pixel row needs no stepping.
    if (t.left_x[y] == t.right_x[y]) {
        const int32_t u = (int32_t)p.left_u[y], v = (int32_t)p.left_v[y], s = (int32_t)p.left_shade[y];
        *d = persp_shaded(texels[(v >> 16) * 64 + (u >> 16)], s);
        return;
    }
    // Both sides are swapped so the fill always runs left to right.
    if ((uint32_t)t.right_x[y] < (uint32_t)t.left_x[y]) {
        std::swap(t.left_x[y], t.right_x[y]);
        std::swap(p.left_u[y], p.right_u[y]);
        std::swap(p.left_v[y], p.right_v[y]);
        std::swap(p.left_shade[y], p.right_shade[y]);
        std::swap(p.left_iz[y], p.right_iz[y]);
        d = screen_rows[y] + t.left_x[y];
    }
    const int32_t n = t.right_x[y] - t.left_x[y] + 1;
    const double lu = p.left_u[y], lv = p.left_v[y], ls = p.left_shade[y];
    const double ru = p.right_u[y], rv = p.right_v[y], rs = p.right_shade[y];
    int32_t u = persp_round(lu), v = persp_round(lv), s = persp_round(ls);
    int32_t remaining = n;
    if (n > 16) {
        const double z_left = 1.0 / p.left_iz[y];
        // With t = 16j / n, the exact value at block j is (lu + t(r·ru − lu)) / (1 + t(r − 1)),
        // where r is right 1/depth over left 1/depth. Example: n 40 gives 2 blocks and 8 remaining
        // pixels.
        const double r = z_left * p.right_iz[y];
        const double k = 16.0 / n;
        const double b = k * (r - 1.0);
        const double fu = k * (r * ru - lu), fv = k * (r * rv - lv), fs = k * (r * rs - ls);
        const int32_t blocks = n / 16;
        for (int32_t j = 1; j <= blocks; j++) {
            const double den = 1.0 + j * b;
            const int32_t u_end = persp_round((lu + j * fu) / den);
            const int32_t v_end = persp_round((lv + j * fv) / den);
            const int32_t s_end = persp_round((ls + j * fs) / den);
            // The unsigned difference wraps instead of overflowing, and >> 4 divides it across the
            // 16 pixels.
            const int32_t du = (int32_t)((uint32_t)u_end - (uint32_t)u) >> 4;
            const int32_t dv = (int32_t)((uint32_t)v_end - (uint32_t)v) >> 4;
            const int32_t ds = (int32_t)((uint32_t)s_end - (uint32_t)s) >> 4;
            uint32_t bu = (uint32_t)u, bv = (uint32_t)v, bs = (uint32_t)s;
            for (int i = 0; i < 16; i++) {
                // This equals (v >> 16) * 64 kept to 16 bits.
                const uint8_t texel = texels[((bv >> 10) & 0xffc0) + (bu >> 16)];
                d[i] = shade_table[texel * 256 + ((bs >> 23) & 255)];
                bu += (uint32_t)du;
                bv += (uint32_t)dv;
                bs += (uint32_t)ds;
            }
            d += 16;
            u = u_end;
            v = v_end;
            s = s_end;
        }
        remaining = n - blocks * 16;
    }
    if (remaining == 0)
        return;
    // The rest steps affinely to the stored right-end values.
    const int32_t du = (int32_t)((uint32_t)persp_round(ru) - (uint32_t)u) / remaining;
    const int32_t dv = (int32_t)((uint32_t)persp_round(rv) - (uint32_t)v) / remaining;
    const int32_t ds = (int32_t)((uint32_t)persp_round(rs) - (uint32_t)s) / remaining;
    for (int32_t i = 0; i < remaining; i++) {
        d[i] = persp_shaded(texels[(v >> 16) * 64 + (u >> 16)], s);
        u = (int32_t)((uint32_t)u + (uint32_t)du);
        v = (int32_t)((uint32_t)v + (uint32_t)dv);
        s = (int32_t)((uint32_t)s + (uint32_t)ds);
    }
}
} // namespace

void persp_edge_scan(const clip_vertex *first) { edgewalk::scan<persp_walker>(first); }

void persp_span_fill(const soft_texture *texture)
{
    const span_edge_record &t = span_edge_table;
    const uint32_t last = (uint32_t)t.last_row;
    // A 64-bit counter ends the loop even when last_row is the largest 32-bit value.
    for (uint64_t y = (uint32_t)t.first_row; y <= last; y++)
        persp_row((int32_t)y, texture->texels);
}
