// The pixel pipeline over a vector of pixels. Included by span_avx2.cpp
// (eight pixels) and span_avx512.cpp (sixteen), each of which first defines
// SPAN_TARGET (the function attribute that enables its instructions) and
// the vector operations `V` used below, inside an anonymous namespace.
//
// It repeats span.cpp step for step so that the pixels are the same: floats
// go through the same products, sums, min/max and truncations; colour
// channels travel in pairs in the 16-bit halves of each pixel's 32-bit lane
// (red with blue, alpha with green), where every product and sum stays
// below 65536.

using F = V::F; // floats, one per pixel
using I = V::I; // 32-bit integers, one per pixel
using M = V::M; // a mask, one bit per pixel

SPAN_TARGET inline I splat(int v) { return V::iset(v); }

// Both 16-bit halves of each lane get the lane's low 16 bits.
SPAN_TARGET inline I pair(I v) { return V::or_(v, V::slli32(v, 16)); }

// x / 255 rounded in each 16-bit half (x up to 255 x 255).
SPAN_TARGET inline I div255(I x)
{
    I t = V::add16(x, V::iset(128 | 128 << 16));
    return V::srli16(V::add16(t, V::srli16(t, 8)), 8);
}

// (a x (256 - f) + b x f) >> 8 in each 16-bit half; f2 and nf2 hold f and
// 256 - f in both halves.
SPAN_TARGET inline I lerp8(I a, I b, I f2, I nf2)
{
    return V::srli16(V::add16(V::mullo16(a, nf2), V::mullo16(b, f2)), 8);
}

// div255(a x fa + b x fb) in each 16-bit half.
SPAN_TARGET inline I mix255(I a, I fa, I b, I fb)
{
    return div255(V::add16(V::mullo16(a, fa), V::mullo16(b, fb)));
}

SPAN_TARGET inline I iterated(F v)
{
    v = V::min_ps(V::max_ps(v, V::fset(0.0f)), V::fset(255.0f));
    return V::cvtt(V::add_ps(v, V::fset(0.5f)));
}

SPAN_TARGET inline I texel_position(F stw, F w, F scale)
{
    F u = V::mul_ps(stw, w);
    u = V::sub_ps(V::mul_ps(u, scale), V::fset(128.0f));
    u = V::min_ps(V::max_ps(u, V::fset(-1073741824.0f)), V::fset(1073741824.0f));
    return V::cvtt(V::floor_ps(u));
}

SPAN_TARGET inline void texel_pair(I position, bool wrap, int mask, I &i0, I &i1)
{
    i0 = V::srai32(position, 8);
    i1 = V::add32(i0, splat(1));
    I m = splat(mask);
    if (wrap) {
        i0 = V::and_(i0, m);
        i1 = V::and_(i1, m);
    } else {
        I zero = splat(0);
        i0 = V::min32(V::max32(i0, zero), m);
        i1 = V::min32(V::max32(i1, zero), m);
    }
}

// Bilinear texels: red and blue in rb (0x00RR00BB), alpha and green in ag
// (0x00AA00GG). Texels come in pairs (a texel and its right-hand
// neighbour) from the decoded texture, whose rows end in a copy of their
// first texel.
SPAN_TARGET inline void texture_sample(const board_pipe &p, F sow, F tow, F w, I &rb, I &ag)
{
    F scale = V::fset(p.tex_scale);
    I u = texel_position(sow, w, scale);
    I v = texel_position(tow, w, scale);
    I c0, c1, r0, r1;
    int mask = (1 << p.log2_width) - 1;
    texel_pair(u, p.wrap_s, mask, c0, c1);
    texel_pair(v, p.wrap_t, (1 << p.log2_height) - 1, r0, r1);
    I fu = V::and_(u, splat(255)), fv = V::and_(v, splat(255));
    if (!p.wrap_s) {
        // Held at an edge both texels are the same one: its neighbour gets
        // no weight.
        I i0 = V::srai32(u, 8);
        M edge = V::mask_or(V::cmpgt32(splat(0), i0), V::cmpgt32(i0, splat(mask - 1)));
        fu = V::zero_where(edge, fu);
    }
    r0 = V::add32(V::sll32(r0, p.log2_width), r0); // rows of width + 1
    r1 = V::add32(V::sll32(r1, p.log2_width), r1);
    I t00, t10, t01, t11;
    V::texel_pairs(p.decoded, V::add32(r0, c0), t00, t10);
    V::texel_pairs(p.decoded, V::add32(r1, c0), t01, t11);
    I low = splat(0x00FF00FF);
    I fu2 = pair(fu), nfu2 = pair(V::sub32(splat(256), fu));
    I fv2 = pair(fv), nfv2 = pair(V::sub32(splat(256), fv));
    I top_rb = lerp8(V::and_(t00, low), V::and_(t10, low), fu2, nfu2);
    I bottom_rb = lerp8(V::and_(t01, low), V::and_(t11, low), fu2, nfu2);
    I top_ag = lerp8(V::and_(V::srli32(t00, 8), low), V::and_(V::srli32(t10, 8), low), fu2, nfu2);
    I bottom_ag = lerp8(V::and_(V::srli32(t01, 8), low), V::and_(V::srli32(t11, 8), low), fu2, nfu2);
    rb = lerp8(top_rb, bottom_rb, fv2, nfv2);
    ag = lerp8(top_ag, bottom_ag, fv2, nfv2);
}

// Fog amount 0..255 at w: table entries by the exponent and top mantissa
// bits of w, interpolated by the next eight bits.
SPAN_TARGET inline I fog_amount(const board_pipe &p, F w)
{
    I bits = V::bits(w);
    I index = V::sub32(V::srai32(bits, 21), splat(508));
    I frac = V::and_(V::srli32(bits, 13), splat(255));
    I zero = splat(0);
    frac = V::zero_where(V::cmpgt32(zero, index), frac);
    index = V::min32(V::max32(index, zero), splat(63));
    I entries = V::gather32(p.fog_pair, index);
    I lo = V::and_(entries, splat(0xFFFF));
    I hi = V::srli32(entries, 16);
    I step = V::srai32(V::mullo32(V::sub32(hi, lo), frac), 8);
    return V::add32(lo, step);
}

// Values a span uses for every group of pixels.
struct span_constants {
    F row[AT_COUNT], dx[AT_COUNT];
    I const_rb, const_g, const_a, fog_rb, fog_g, alpha_ref;
};

// One group of pixels from column xi on; those in in_span are written.
template <bool TEX, bool FOG, bool BLEND, bool FULL>
SPAN_TARGET __attribute__((always_inline)) inline void shade(const board_pipe &p, const span_constants &c,
                                                             I xi, M in_span, uint32_t *dst)
{
    const I low = splat(0x00FF00FF);
    const I byte = splat(255);
    F xf = V::cvt(xi);
#define attribute(k) V::add_ps(c.row[k], V::mul_ps(c.dx[k], xf))
    F w = V::fset(0.0f);
    if (TEX || FOG)
        w = V::div_ps(V::fset(1.0f), attribute(AT_OOW));
    I tex_rb = splat(0), tex_ag = splat(0);
    if (TEX)
        texture_sample(p, attribute(AT_SOW), attribute(AT_TOW), w, tex_rb, tex_ag);
    I ir = splat(0), ig = ir, ib = ir, ia = ir;
    if (p.iterated_colour) {
        ir = iterated(attribute(AT_R));
        ig = iterated(attribute(AT_G));
        ib = iterated(attribute(AT_B));
    }
    if (p.iterated_alpha)
        ia = iterated(attribute(AT_A));
#undef attribute
    I irb = V::or_(V::slli32(ir, 16), ib);

    I rb, g;
    switch (p.colour_src) {
    case SRC_ITERATED: rb = irb, g = ig; break;
    case SRC_CONSTANT: rb = c.const_rb, g = c.const_g; break;
    case SRC_TEXTURE: rb = tex_rb, g = V::and_(tex_ag, byte); break;
    default: rb = g = splat(0); break;
    }
    if (p.colour_mod == MOD_ITERATED) {
        rb = div255(V::mullo16(rb, irb));
        g = div255(V::mullo16(g, ig));
    } else if (p.colour_mod == MOD_CONSTANT) {
        rb = div255(V::mullo16(rb, c.const_rb));
        g = div255(V::mullo16(g, c.const_g));
    }

    I a;
    switch (p.alpha_src) {
    case SRC_ITERATED: a = ia; break;
    case SRC_CONSTANT: a = c.const_a; break;
    case SRC_TEXTURE: a = V::srli32(tex_ag, 16); break;
    default: a = splat(0); break;
    }
    if (p.alpha_mod != MOD_NONE)
        a = V::max32(V::sub32(a, p.alpha_mod == MOD_ITERATED ? ia : c.const_a), splat(0));
    M write = in_span;
    if (p.alpha_test)
        write = V::mask_and(write, V::cmpgt32(a, c.alpha_ref));

    if (FOG) {
        I f = fog_amount(p, w);
        I f2 = pair(f), nf2 = pair(V::sub32(byte, f));
        rb = mix255(rb, nf2, c.fog_rb, f2);
        g = mix255(g, nf2, c.fog_g, f2);
    }
    if (BLEND) {
        I d = FULL ? V::load(dst) : V::maskload(in_span, dst);
        I a2 = pair(a), na2 = pair(V::sub32(byte, a));
        rb = mix255(rb, a2, V::and_(d, low), na2);
        g = mix255(g, a2, V::and_(V::srli32(d, 8), byte), na2);
    }
    I out_a = p.dest_alpha_zero ? splat(0) : V::slli32(a, 24);
    I pixel = V::or_(V::or_(rb, V::slli32(g, 8)), out_a);
    if (FULL && !p.alpha_test)
        V::store(dst, pixel);
    else
        V::maskstore(write, dst, pixel);
}

template <bool TEX, bool FOG, bool BLEND>
SPAN_TARGET void span(const board_pipe &p, const float *row, const float *dx, uint32_t *line, int x0, int x1)
{
    constexpr int N = V::N;
    span_constants c;
    for (int k = 0; k < AT_COUNT; k++) {
        c.row[k] = V::fset(row[k]);
        c.dx[k] = V::fset(dx[k]);
    }
    c.const_rb = splat(p.const_r << 16 | p.const_b);
    c.const_g = splat(p.const_g);
    c.const_a = splat(p.const_a);
    c.fog_rb = splat(p.fog_r << 16 | p.fog_b);
    c.fog_g = splat(p.fog_g);
    c.alpha_ref = splat(p.alpha_ref);
    const I lanes = V::lanes();
    const I end = splat(x1);
    const M all = V::mask_all();
    // Two groups at a time give the processor independent work to overlap
    // with the texel fetches.
    int x = x0;
    for (; x + 2 * N <= x1; x += 2 * N) {
        shade<TEX, FOG, BLEND, true>(p, c, V::add32(splat(x), lanes), all, line + x);
        shade<TEX, FOG, BLEND, true>(p, c, V::add32(splat(x + N), lanes), all, line + x + N);
    }
    for (; x < x1; x += N) {
        I xi = V::add32(splat(x), lanes);
        shade<TEX, FOG, BLEND, false>(p, c, xi, V::cmpgt32(end, xi), line + x);
    }
}

using span_fn = void (*)(const board_pipe &, const float *, const float *, uint32_t *, int, int);

template <bool TEX>
span_fn span_pick(bool fog, bool blend)
{
    if (fog)
        return blend ? span<TEX, true, true> : span<TEX, true, false>;
    return blend ? span<TEX, false, true> : span<TEX, false, false>;
}

span_fn span_choose(const board_pipe &p)
{
    return p.textured ? span_pick<true>(p.fog, p.blend) : span_pick<false>(p.fog, p.blend);
}
