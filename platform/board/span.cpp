// The pixel pipeline, one pixel at a time: texture fetch with bilinear
// filtering, colour and alpha combine, alpha test, table fog, blending.
// span_vector.h does the same eight or sixteen pixels at a time and must
// give the same pixels: every step here is written as an operation that the vector code
// repeats exactly (float min/max as the processor's, integer steps that fit
// in 16 bits where the vector code packs channels).
#include "platform/board/board_internal.h"

#include <cmath>
#include <cstring>

namespace {

// The processor's max and min: the second operand when either is NaN.
inline float max_ps(float a, float b) { return a > b ? a : b; }
inline float min_ps(float a, float b) { return a < b ? a : b; }

// x / 255 rounded, for x up to 255 x 255.
inline int div255(int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// An iterated colour component as an integer 0..255.
inline int iterated(float v) { return (int)(min_ps(max_ps(v, 0.0f), 255.0f) + 0.5f); }

// Texel coordinate in 1/256 texel, moved by half a texel so that integer
// positions are texel centres.
inline int texel_position(float stw, float w, float scale)
{
    float u = stw * w;
    u = u * scale - 128.0f;
    u = min_ps(max_ps(u, -1073741824.0f), 1073741824.0f);
    return (int)std::floor(u);
}

inline void texel_pair(int position, bool wrap, int mask, int &i0, int &i1)
{
    i0 = position >> 8;
    i1 = i0 + 1;
    if (wrap) {
        i0 &= mask;
        i1 &= mask;
    } else {
        i0 = i0 < 0 ? 0 : i0 > mask ? mask : i0;
        i1 = i1 < 0 ? 0 : i1 > mask ? mask : i1;
    }
}

inline uint32_t texel(const board_pipe &p, int col, int row)
{
    uint32_t offset = ((uint32_t)row << p.log2_width) + (uint32_t)col;
    if (p.texel_bytes == 1)
        return p.palette[p.tex[offset]];
    uint32_t v = (uint32_t)p.tex[offset * 2] | (uint32_t)p.tex[offset * 2 + 1] << 8;
    return (p.palette[v & 255] & 0x00FFFFFF) | (v >> 8) << 24;
}

inline int lerp8(int a, int b, int f) { return (a * (256 - f) + b * f) >> 8; }

// Bilinear texel colour 0xAARRGGBB at texture coordinates s/w, t/w.
uint32_t texture_sample(const board_pipe &p, float sow, float tow, float w)
{
    int u = texel_position(sow, w, p.tex_scale);
    int v = texel_position(tow, w, p.tex_scale);
    int c0, c1, r0, r1;
    texel_pair(u, p.wrap_s, (1 << p.log2_width) - 1, c0, c1);
    texel_pair(v, p.wrap_t, (1 << p.log2_height) - 1, r0, r1);
    int fu = u & 255, fv = v & 255;
    uint32_t t00 = texel(p, c0, r0), t10 = texel(p, c1, r0);
    uint32_t t01 = texel(p, c0, r1), t11 = texel(p, c1, r1);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int top = lerp8((int)(t00 >> shift & 255), (int)(t10 >> shift & 255), fu);
        int bottom = lerp8((int)(t01 >> shift & 255), (int)(t11 >> shift & 255), fu);
        out |= (uint32_t)lerp8(top, bottom, fv) << shift;
    }
    return out;
}

// Fog amount 0..255 at w.
int fog_amount(const board_pipe &p, float w)
{
    int32_t bits;
    std::memcpy(&bits, &w, sizeof bits);
    int index = (bits >> 21) - 508;
    int frac = (bits >> 13) & 255;
    if (index < 0)
        frac = 0;
    index = index < 0 ? 0 : index > 63 ? 63 : index;
    int lo = p.fog_pair[index] & 0xFFFF, hi = p.fog_pair[index] >> 16;
    return lo + (((hi - lo) * frac) >> 8);
}

} // namespace

void board_shade_pixel(const board_pipe &p, const float *at, uint32_t *pixel)
{
    float w = 0.0f;
    if (p.textured || p.fog)
        w = 1.0f / at[AT_OOW];
    uint32_t tex = p.textured ? texture_sample(p, at[AT_SOW], at[AT_TOW], w) : 0;
    int ir = 0, ig = 0, ib = 0, ia = 0;
    if (p.iterated_colour) {
        ir = iterated(at[AT_R]);
        ig = iterated(at[AT_G]);
        ib = iterated(at[AT_B]);
    }
    if (p.iterated_alpha)
        ia = iterated(at[AT_A]);

    int r, g, b;
    switch (p.colour_src) {
    case SRC_ITERATED: r = ir, g = ig, b = ib; break;
    case SRC_CONSTANT: r = p.const_r, g = p.const_g, b = p.const_b; break;
    case SRC_TEXTURE: r = (int)(tex >> 16 & 255), g = (int)(tex >> 8 & 255), b = (int)(tex & 255); break;
    default: r = g = b = 0; break;
    }
    if (p.colour_mod == MOD_ITERATED) {
        r = div255(r * ir), g = div255(g * ig), b = div255(b * ib);
    } else if (p.colour_mod == MOD_CONSTANT) {
        r = div255(r * p.const_r), g = div255(g * p.const_g), b = div255(b * p.const_b);
    }

    int a;
    switch (p.alpha_src) {
    case SRC_ITERATED: a = ia; break;
    case SRC_CONSTANT: a = p.const_a; break;
    case SRC_TEXTURE: a = (int)(tex >> 24); break;
    default: a = 0; break;
    }
    if (p.alpha_mod != MOD_NONE) {
        a -= p.alpha_mod == MOD_ITERATED ? ia : p.const_a;
        if (a < 0)
            a = 0;
    }
    if (p.alpha_test && !(a > p.alpha_ref))
        return;

    if (p.fog) {
        int f = fog_amount(p, w);
        r = div255(r * (255 - f) + p.fog_r * f);
        g = div255(g * (255 - f) + p.fog_g * f);
        b = div255(b * (255 - f) + p.fog_b * f);
    }
    if (p.blend) {
        uint32_t d = *pixel;
        r = div255(r * a + (int)(d >> 16 & 255) * (255 - a));
        g = div255(g * a + (int)(d >> 8 & 255) * (255 - a));
        b = div255(b * a + (int)(d & 255) * (255 - a));
    }
    uint32_t out_alpha = p.dest_alpha_zero ? 0 : (uint32_t)a;
    *pixel = out_alpha << 24 | (uint32_t)r << 16 | (uint32_t)g << 8 | (uint32_t)b;
}

void board_span_portable(const board_pipe &p, const float *row, const float *dx, uint32_t *line,
                         int x0, int x1)
{
    float at[AT_COUNT];
    for (int x = x0; x < x1; x++) {
        float fx = (float)x;
        for (int k = 0; k < AT_COUNT; k++)
            at[k] = row[k] + dx[k] * fx;
        board_shade_pixel(p, at, line + x);
    }
}
