/*
 * Builds and combines 3x3 orientation matrices of 1.31 entries from binary angles, axis-angle
 * pairs and direction vectors, reading sines and cosines from the trig tables. Products go through
 * fixed_dot3, fixed_dot2 or fixed_mul, so each entry is rounded once except in
 * matrix_from_forward's cross product. Functions that combine inputs compute into a local matrix
 * or array and copy it out last, which lets an output alias an input; the premul helpers rely on
 * that when they pass m as both operand and result.
 */
#include "library/maths/matrix.h"

#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"

namespace {

// 0x7FFFFFFF is the largest 1.31 value and stands for 1.0 on the diagonals.
const int32_t FIXED_ONE = 0x7FFFFFFF;

void matrix_set(matrix3 *out, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g,
                int32_t h, int32_t i)
{
    *out = matrix3{{{a, b, c}, {d, e, f}, {g, h, i}}};
}

} // namespace

void matrix_identity(matrix3 *m)
{
    matrix_set(m, FIXED_ONE, 0, 0, 0, FIXED_ONE, 0, 0, 0, FIXED_ONE);
}

void matrix_apply(const matrix3 *m, const int32_t v[3], int32_t out[3])
{
    // Results go to r first so out may be v itself; writing out[0] early would change the v that
    // the later rows read.
    int32_t r[3];
    for (int i = 0; i < 3; i++)
        r[i] = fixed_dot3(m->m[i], v);
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
}

void matrix_apply_transposed(const matrix3 *m, const int32_t v[3], int32_t out[3])
{
    int32_t r[3];
    for (int i = 0; i < 3; i++) {
        int32_t column[3] = {m->m[0][i], m->m[1][i], m->m[2][i]};
        r[i] = fixed_dot3(column, v);
    }
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
}

void matrix_multiply(const matrix3 *a, const matrix3 *b, matrix3 *out)
{
    matrix3 r;
    for (int j = 0; j < 3; j++) {
        // The column of b is gathered so that each entry is one fixed_dot3, rounded once.
        int32_t column[3] = {b->m[0][j], b->m[1][j], b->m[2][j]};
        for (int i = 0; i < 3; i++)
            r.m[i][j] = fixed_dot3(a->m[i], column);
    }
    *out = r;
}

void matrix_transpose(matrix3 *dst, const matrix3 *src)
{
    matrix3 r;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            r.m[i][j] = src->m[j][i];
    *dst = r;
}

void matrix_from_angles(uint32_t h, uint32_t p, uint32_t r, matrix3 *out)
{
    int32_t sh = trig_sine(h), ch = trig_cosine(h);
    int32_t sp = trig_sine(p), cp = trig_cosine(p);
    int32_t sr = trig_sine(r), cr = trig_cosine(r);
    int32_t spsr = fixed_mul(sp, sr);
    int32_t nspcr = fixed_mul(fixed_neg(cr), sp);  // -(sp x cr), rounded as (-cr) x sp
    // Row 1, the forward axis, is (sin h cos p, cos h cos p, sin p): heading 0 and pitch 0 look
    // along +y, and a growing heading turns toward +x.
    matrix_set(out,
               fixed_dot2(ch, cr, sh, spsr), fixed_dot2(fixed_neg(sh), cr, ch, spsr), fixed_mul(fixed_neg(sr), cp),
               fixed_mul(sh, cp), fixed_mul(ch, cp), sp,
               fixed_dot2(ch, sr, sh, nspcr), fixed_dot2(fixed_neg(sh), sr, ch, nspcr), fixed_mul(cr, cp));
}

void matrix_rotation_z(uint32_t a, matrix3 *out)
{
    int32_t s = trig_sine(a), c = trig_cosine(a);
    matrix_set(out, c, fixed_neg(s), 0, s, c, 0, 0, 0, FIXED_ONE);
}

void matrix_rotation_x(uint32_t a, matrix3 *out)
{
    int32_t s = trig_sine(a), c = trig_cosine(a);
    matrix_set(out, FIXED_ONE, 0, 0, 0, c, s, 0, fixed_neg(s), c);
}

void matrix_from_angles_zx(uint32_t a, uint32_t b, matrix3 *out)
{
    int32_t sa = trig_sine(a), ca = trig_cosine(a);
    int32_t sb = trig_sine(b), cb = trig_cosine(b);
    // The product written out, so each entry is a single rounded product and the zero and one
    // entries of the factors cost nothing.
    matrix_set(out,
               cb, fixed_neg(fixed_mul(ca, sb)), fixed_neg(fixed_mul(sb, sa)),
               sb, fixed_mul(ca, cb), fixed_mul(sa, cb),
               0, fixed_neg(sa), ca);
}

void matrix_from_angles_xz(uint32_t a, uint32_t b, matrix3 *out)
{
    int32_t sa = trig_sine(a), ca = trig_cosine(a);
    int32_t sb = trig_sine(b), cb = trig_cosine(b);
    matrix_set(out,
               ca, fixed_neg(sa), 0,
               fixed_mul(sa, cb), fixed_mul(cb, ca), sb,
               fixed_neg(fixed_mul(sa, sb)), fixed_neg(fixed_mul(ca, sb)), cb);
}

void matrix_from_angles_yx(uint32_t a, uint32_t b, matrix3 *out)
{
    int32_t sa = trig_sine(a), ca = trig_cosine(a);
    int32_t sb = trig_sine(b), cb = trig_cosine(b);
    matrix_set(out,
               cb, fixed_neg(fixed_mul(sb, sa)), fixed_mul(sb, ca),
               0, ca, sa,
               fixed_neg(sb), fixed_neg(fixed_mul(sa, cb)), fixed_mul(ca, cb));
}

void matrix_premul_angles(matrix3 *m, uint32_t h, uint32_t p, uint32_t r)
{
    matrix3 t;
    matrix_from_angles(h, p, r, &t);
    // m is both operand and result; matrix_multiply's local r makes that work.
    matrix_multiply(&t, m, m);
}

void matrix_premul_x(matrix3 *m, uint32_t a)
{
    matrix3 t;
    matrix_rotation_x(a, &t);
    matrix_multiply(&t, m, m);
}

void matrix_premul_z(matrix3 *m, uint32_t a)
{
    matrix3 t;
    matrix_rotation_z(a, &t);
    matrix_multiply(&t, m, m);
}

void matrix_from_direction(const int32_t v[3], matrix3 *out)
{
    uint32_t heading = atan2_angle(v[0], v[1]);
    uint32_t magnitude = v[2] < 0 ? 0u - (uint32_t)v[2] : (uint32_t)v[2];
    // trig_arc_index takes no negative input, so the arcsine is read for |z| and the sign restored
    // after; z = 0x40000000 (0.5) reads entry 4096, asin(4096 / 8192).
    uint32_t pitch = trig_arcsin(magnitude);
    if (v[2] < 0)
        pitch = 0u - pitch;
    matrix_from_angles(heading, pitch, 0, out);
}

void matrix_from_forward(const int32_t v[3], matrix3 *out)
{
    int32_t forward[3] = {v[0], v[1], v[2]};
    // Right is forward crossed with +z, so it is horizontal; when v points straight up or down it
    // is (0, 0, 0), vec_normalise leaves it zero, and up comes out zero too.
    int32_t right[3] = {v[1], fixed_neg(v[0]), 0};
    vec_normalise(right);
    // Each product is rounded on its own and the difference wraps, unlike fixed_dot2's single
    // rounding.
    auto difference = [](int32_t a0, int32_t b0, int32_t a1, int32_t b1) {
        return (int32_t)((uint32_t)fixed_mul(a0, b0) - (uint32_t)fixed_mul(a1, b1));
    };
    // Up is right crossed with forward; forward itself is used as given and is not normalised.
    int32_t up[3] = {
        difference(right[1], forward[2], right[2], forward[1]),
        difference(right[2], forward[0], right[0], forward[2]),
        difference(right[0], forward[1], right[1], forward[0]),
    };
    vec_normalise(up);
    matrix_set(out, right[0], right[1], right[2], forward[0], forward[1], forward[2], up[0], up[1], up[2]);
}

void matrix_from_axis_angle(const int32_t u[3], uint32_t a, matrix3 *out)
{
    int32_t c = trig_cosine(a), s = trig_sine(a);
    matrix3 r;
    for (int i = 0; i < 3; i++) {
        int32_t uu = fixed_mul(u[i], u[i]);
        // Diagonal u_i^2 + (1 - u_i^2) cos a: for u = (0, 0, 1) the z entry stays near 1 and the x
        // and y entries become cos a.
        r.m[i][i] = (int32_t)((uint32_t)uu + (uint32_t)fixed_mul((int32_t)((uint32_t)FIXED_ONE - (uint32_t)uu), c));
    }
    // Entry (i, j) off the diagonal: p - p c +/- q s, with p = u[i] u[j] and
    // q the third component; the sign is + for (1,0), (0,2), (2,1).
    auto entry = [&](int i, int j, int k, int sign) {
        int32_t p = fixed_mul(u[i], u[j]);
        uint32_t qs = (uint32_t)fixed_mul(u[k], s);
        uint32_t sum = (uint32_t)p - (uint32_t)fixed_mul(p, c);
        r.m[i][j] = (int32_t)(sign > 0 ? sum + qs : sum - qs);
    };
    entry(0, 1, 2, -1);
    entry(1, 0, 2, +1);
    entry(0, 2, 1, +1);
    entry(2, 0, 1, -1);
    entry(1, 2, 0, -1);
    entry(2, 1, 0, +1);
    *out = r;
}
