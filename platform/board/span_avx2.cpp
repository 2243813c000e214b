// The pixel pipeline eight pixels at a time with AVX2, chosen at start-up
// where the processor has it. It repeats span.cpp step for step so that the
// pixels are the same: floats go through the same products, sums, min/max
// and truncations; colour channels travel in pairs in the 16-bit halves of
// each pixel's lane (red with blue, alpha with green), where every product
// and sum stays below 65536.
#include "platform/board/board_internal.h"

#include <immintrin.h>

#define AVX2 __attribute__((target("avx2")))

bool board_avx2_available() { return __builtin_cpu_supports("avx2"); }

namespace {

AVX2 inline __m256i splat(int v) { return _mm256_set1_epi32(v); }

// Both 16-bit halves of each lane get the lane's low 16 bits.
AVX2 inline __m256i pair(__m256i v) { return _mm256_or_si256(v, _mm256_slli_epi32(v, 16)); }

// x / 255 rounded in each 16-bit half (x up to 255 x 255).
AVX2 inline __m256i div255(__m256i x)
{
    __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// (a x (256 - f) + b x f) >> 8 in each 16-bit half; f2 and nf2 hold f and
// 256 - f in both halves.
AVX2 inline __m256i lerp8(__m256i a, __m256i b, __m256i f2, __m256i nf2)
{
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, nf2), _mm256_mullo_epi16(b, f2)), 8);
}

// div255(a x fa + b x fb) in each 16-bit half.
AVX2 inline __m256i mix255(__m256i a, __m256i fa, __m256i b, __m256i fb)
{
    return div255(_mm256_add_epi16(_mm256_mullo_epi16(a, fa), _mm256_mullo_epi16(b, fb)));
}

AVX2 inline __m256i iterated(__m256 v)
{
    v = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    return _mm256_cvttps_epi32(_mm256_add_ps(v, _mm256_set1_ps(0.5f)));
}

AVX2 inline __m256i texel_position(__m256 stw, __m256 w, __m256 scale)
{
    __m256 u = _mm256_mul_ps(stw, w);
    u = _mm256_sub_ps(_mm256_mul_ps(u, scale), _mm256_set1_ps(128.0f));
    u = _mm256_min_ps(_mm256_max_ps(u, _mm256_set1_ps(-1073741824.0f)), _mm256_set1_ps(1073741824.0f));
    return _mm256_cvttps_epi32(_mm256_floor_ps(u));
}

AVX2 inline void texel_pair(__m256i position, bool wrap, int mask, __m256i &i0, __m256i &i1)
{
    i0 = _mm256_srai_epi32(position, 8);
    i1 = _mm256_add_epi32(i0, splat(1));
    __m256i m = splat(mask);
    if (wrap) {
        i0 = _mm256_and_si256(i0, m);
        i1 = _mm256_and_si256(i1, m);
    } else {
        __m256i zero = _mm256_setzero_si256();
        i0 = _mm256_min_epi32(_mm256_max_epi32(i0, zero), m);
        i1 = _mm256_min_epi32(_mm256_max_epi32(i1, zero), m);
    }
}

// The texel pairs (texel, its right-hand neighbour) at the given offsets
// into the decoded texture, split into the texels and the neighbours.
AVX2 inline void texel_pairs(const board_pipe &p, __m256i offset, __m256i &left, __m256i &right)
{
    const long long *base = (const long long *)p.decoded;
    __m256 low = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(offset), 4));
    __m256 high = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(offset, 1), 4));
    // Even words are texels, odd words neighbours; the shuffle leaves pixels
    // in the order 0 1 4 5 2 3 6 7, which the permute puts right.
    __m256i even = _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
    __m256i odd = _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
    left = _mm256_permute4x64_epi64(even, _MM_SHUFFLE(3, 1, 2, 0));
    right = _mm256_permute4x64_epi64(odd, _MM_SHUFFLE(3, 1, 2, 0));
}

// Bilinear texels: red and blue in rb (0x00RR00BB), alpha and green in ag
// (0x00AA00GG).
AVX2 inline void texture_sample(const board_pipe &p, __m256 sow, __m256 tow, __m256 w, __m256i &rb,
                                __m256i &ag)
{
    __m256 scale = _mm256_set1_ps(p.tex_scale);
    __m256i u = texel_position(sow, w, scale);
    __m256i v = texel_position(tow, w, scale);
    __m256i c0, c1, r0, r1;
    int mask = (1 << p.log2_width) - 1;
    texel_pair(u, p.wrap_s, mask, c0, c1);
    texel_pair(v, p.wrap_t, (1 << p.log2_height) - 1, r0, r1);
    __m256i fu = _mm256_and_si256(u, splat(255)), fv = _mm256_and_si256(v, splat(255));
    if (!p.wrap_s) {
        // Held at an edge both texels are the same one: its neighbour gets
        // no weight.
        __m256i i0 = _mm256_srai_epi32(u, 8);
        __m256i edge = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), i0),
                                       _mm256_cmpgt_epi32(i0, splat(mask - 1)));
        fu = _mm256_andnot_si256(edge, fu);
    }
    __m128i shift = _mm_cvtsi32_si128(p.log2_width);
    r0 = _mm256_add_epi32(_mm256_sll_epi32(r0, shift), r0); // rows of width + 1
    r1 = _mm256_add_epi32(_mm256_sll_epi32(r1, shift), r1);
    __m256i t00, t10, t01, t11;
    texel_pairs(p, _mm256_add_epi32(r0, c0), t00, t10);
    texel_pairs(p, _mm256_add_epi32(r1, c0), t01, t11);
    __m256i low = splat(0x00FF00FF);
    __m256i fu2 = pair(fu), nfu2 = pair(_mm256_sub_epi32(splat(256), fu));
    __m256i fv2 = pair(fv), nfv2 = pair(_mm256_sub_epi32(splat(256), fv));
    __m256i top_rb = lerp8(_mm256_and_si256(t00, low), _mm256_and_si256(t10, low), fu2, nfu2);
    __m256i bottom_rb = lerp8(_mm256_and_si256(t01, low), _mm256_and_si256(t11, low), fu2, nfu2);
    __m256i top_ag = lerp8(_mm256_and_si256(_mm256_srli_epi32(t00, 8), low),
                           _mm256_and_si256(_mm256_srli_epi32(t10, 8), low), fu2, nfu2);
    __m256i bottom_ag = lerp8(_mm256_and_si256(_mm256_srli_epi32(t01, 8), low),
                              _mm256_and_si256(_mm256_srli_epi32(t11, 8), low), fu2, nfu2);
    rb = lerp8(top_rb, bottom_rb, fv2, nfv2);
    ag = lerp8(top_ag, bottom_ag, fv2, nfv2);
}

AVX2 inline __m256i fog_amount(const board_pipe &p, __m256 w)
{
    __m256i bits = _mm256_castps_si256(w);
    __m256i index = _mm256_sub_epi32(_mm256_srai_epi32(bits, 21), splat(508));
    __m256i frac = _mm256_and_si256(_mm256_srli_epi32(bits, 13), splat(255));
    __m256i zero = _mm256_setzero_si256();
    frac = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, index), frac);
    index = _mm256_min_epi32(_mm256_max_epi32(index, zero), splat(63));
    __m256i entries = _mm256_i32gather_epi32(p.fog_pair, index, 4);
    __m256i lo = _mm256_and_si256(entries, splat(0xFFFF));
    __m256i hi = _mm256_srli_epi32(entries, 16);
    __m256i step = _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(hi, lo), frac), 8);
    return _mm256_add_epi32(lo, step);
}

// Values a span uses for every group of pixels.
struct span_constants {
    __m256 row[AT_COUNT], dx[AT_COUNT];
    __m256i const_rb, const_g, const_a, fog_rb, fog_g, alpha_ref;
};

// Eight pixels from column x on, those of in_span written.
template <bool TEX, bool FOG, bool BLEND, bool FULL>
AVX2 __attribute__((always_inline)) inline void shade8(const board_pipe &p, const span_constants &c,
                                                       __m256i xi, __m256i in_span, uint32_t *dst)
{
    const __m256i low = splat(0x00FF00FF);
    const __m256i byte = splat(255);
    const bool need_w = TEX || FOG;
    const __m256i const_rb = c.const_rb, const_g = c.const_g, const_a = c.const_a;
    const __m256i fog_rb = c.fog_rb, fog_g = c.fog_g, alpha_ref = c.alpha_ref;
    __m256 xf = _mm256_cvtepi32_ps(xi);
#define attribute(k) _mm256_add_ps(c.row[k], _mm256_mul_ps(c.dx[k], xf))

        __m256 w = _mm256_setzero_ps();
        if (need_w)
            w = _mm256_div_ps(_mm256_set1_ps(1.0f), attribute(AT_OOW));
        __m256i tex_rb = _mm256_setzero_si256(), tex_ag = _mm256_setzero_si256();
        if (TEX)
            texture_sample(p, attribute(AT_SOW), attribute(AT_TOW), w, tex_rb, tex_ag);
        __m256i ir = _mm256_setzero_si256(), ig = ir, ib = ir, ia = ir;
        if (p.iterated_colour) {
            ir = iterated(attribute(AT_R));
            ig = iterated(attribute(AT_G));
            ib = iterated(attribute(AT_B));
        }
        if (p.iterated_alpha)
            ia = iterated(attribute(AT_A));
        __m256i irb = _mm256_or_si256(_mm256_slli_epi32(ir, 16), ib);

        __m256i rb, g;
        switch (p.colour_src) {
        case SRC_ITERATED: rb = irb, g = ig; break;
        case SRC_CONSTANT: rb = const_rb, g = const_g; break;
        case SRC_TEXTURE: rb = tex_rb, g = _mm256_and_si256(tex_ag, byte); break;
        default: rb = g = _mm256_setzero_si256(); break;
        }
        if (p.colour_mod == MOD_ITERATED) {
            rb = div255(_mm256_mullo_epi16(rb, irb));
            g = div255(_mm256_mullo_epi16(g, ig));
        } else if (p.colour_mod == MOD_CONSTANT) {
            rb = div255(_mm256_mullo_epi16(rb, const_rb));
            g = div255(_mm256_mullo_epi16(g, const_g));
        }

        __m256i a;
        switch (p.alpha_src) {
        case SRC_ITERATED: a = ia; break;
        case SRC_CONSTANT: a = const_a; break;
        case SRC_TEXTURE: a = _mm256_srli_epi32(tex_ag, 16); break;
        default: a = _mm256_setzero_si256(); break;
        }
        if (p.alpha_mod != MOD_NONE) {
            a = _mm256_sub_epi32(a, p.alpha_mod == MOD_ITERATED ? ia : const_a);
            a = _mm256_max_epi32(a, _mm256_setzero_si256());
        }
        __m256i write = in_span;
        if (p.alpha_test)
            write = _mm256_and_si256(write, _mm256_cmpgt_epi32(a, alpha_ref));

        if (FOG) {
            __m256i f = fog_amount(p, w);
            __m256i f2 = pair(f), nf2 = pair(_mm256_sub_epi32(byte, f));
            rb = mix255(rb, nf2, fog_rb, f2);
            g = mix255(g, nf2, fog_g, f2);
        }
        if (BLEND) {
            __m256i d = FULL ? _mm256_loadu_si256((const __m256i *)dst)
                             : _mm256_maskload_epi32((const int *)dst, in_span);
            __m256i a2 = pair(a), na2 = pair(_mm256_sub_epi32(byte, a));
            rb = mix255(rb, a2, _mm256_and_si256(d, low), na2);
            g = mix255(g, a2, _mm256_and_si256(_mm256_srli_epi32(d, 8), byte), na2);
        }
        __m256i out_a = p.dest_alpha_zero ? _mm256_setzero_si256() : _mm256_slli_epi32(a, 24);
        __m256i pixel = _mm256_or_si256(_mm256_or_si256(rb, _mm256_slli_epi32(g, 8)), out_a);
        if (FULL && !p.alpha_test)
            _mm256_storeu_si256((__m256i *)dst, pixel);
        else
            _mm256_maskstore_epi32((int *)dst, write, pixel);
#undef attribute
}

template <bool TEX, bool FOG, bool BLEND>
AVX2 void span(const board_pipe &p, const float *row, const float *dx, uint32_t *line, int x0, int x1)
{
    span_constants c;
    for (int k = 0; k < AT_COUNT; k++) {
        c.row[k] = _mm256_set1_ps(row[k]);
        c.dx[k] = _mm256_set1_ps(dx[k]);
    }
    c.const_rb = splat(p.const_r << 16 | p.const_b);
    c.const_g = splat(p.const_g);
    c.const_a = splat(p.const_a);
    c.fog_rb = splat(p.fog_r << 16 | p.fog_b);
    c.fog_g = splat(p.fog_g);
    c.alpha_ref = splat(p.alpha_ref);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i end = splat(x1);
    // Two groups of eight at a time give the processor independent work to
    // overlap with the texel fetches.
    int x = x0;
    for (; x + 16 <= x1; x += 16) {
        __m256i all = _mm256_set1_epi32(-1);
        __m256i xa = _mm256_add_epi32(splat(x), lanes);
        __m256i xb = _mm256_add_epi32(splat(x + 8), lanes);
        shade8<TEX, FOG, BLEND, true>(p, c, xa, all, line + x);
        shade8<TEX, FOG, BLEND, true>(p, c, xb, all, line + x + 8);
    }
    for (; x < x1; x += 8) {
        __m256i xi = _mm256_add_epi32(splat(x), lanes);
        shade8<TEX, FOG, BLEND, false>(p, c, xi, _mm256_cmpgt_epi32(end, xi), line + x);
    }
}

using span_fn = void (*)(const board_pipe &, const float *, const float *, uint32_t *, int, int);

template <bool TEX>
span_fn pick(bool fog, bool blend)
{
    if (fog)
        return blend ? span<TEX, true, true> : span<TEX, true, false>;
    return blend ? span<TEX, false, true> : span<TEX, false, false>;
}

} // namespace

void board_span_avx2(const board_pipe &p, const float *row, const float *dx, uint32_t *line, int x0,
                     int x1)
{
    span_fn fn = p.textured ? pick<true>(p.fog, p.blend) : pick<false>(p.fog, p.blend);
    fn(p, row, dx, line, x0, x1);
}
