// The pixel pipeline sixteen pixels at a time with AVX-512 (span_vector.h).
#include "platform/board/board_internal.h"

// GCC 12 reports the unmasked AVX-512 intrinsics (min, max, conversions)
// as reading an uninitialised value: their undefined pass-through operand.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

// Needs both F and BW. BW supplies the 16-bit add, multiply and shift on 512-bit vectors that the
// paired colour channels use.
bool board_avx512_available()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}

namespace {

// Enables AVX-512F and AVX-512BW code generation one function at a time for the vector code.
#define SPAN_TARGET __attribute__((target("avx512f,avx512bw")))

// The same operations at sixteen 32-bit lanes. Here M is a 16-bit mask register, one bit per lane,
// rather than a vector.
struct V {
    static constexpr int N = 16;
    using F = __m512;
    using I = __m512i;
    using M = __mmask16;

    SPAN_TARGET static F fset(float v) { return _mm512_set1_ps(v); }
    SPAN_TARGET static I iset(int v) { return _mm512_set1_epi32(v); }
    SPAN_TARGET static I lanes() { return _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
    SPAN_TARGET static F add_ps(F a, F b) { return _mm512_add_ps(a, b); }
    SPAN_TARGET static F sub_ps(F a, F b) { return _mm512_sub_ps(a, b); }
    SPAN_TARGET static F mul_ps(F a, F b) { return _mm512_mul_ps(a, b); }
    SPAN_TARGET static F div_ps(F a, F b) { return _mm512_div_ps(a, b); }
    SPAN_TARGET static F min_ps(F a, F b) { return _mm512_min_ps(a, b); }
    SPAN_TARGET static F max_ps(F a, F b) { return _mm512_max_ps(a, b); }
    // Rounding toward negative infinity with exceptions suppressed is floor, matching the AVX2
    // floor_ps and std::floor.
    SPAN_TARGET static F floor_ps(F a) { return _mm512_roundscale_ps(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    SPAN_TARGET static I cvtt(F a) { return _mm512_cvttps_epi32(a); }
    SPAN_TARGET static F cvt(I a) { return _mm512_cvtepi32_ps(a); }
    SPAN_TARGET static I bits(F a) { return _mm512_castps_si512(a); }
    SPAN_TARGET static I and_(I a, I b) { return _mm512_and_si512(a, b); }
    SPAN_TARGET static I or_(I a, I b) { return _mm512_or_si512(a, b); }
    SPAN_TARGET static I add32(I a, I b) { return _mm512_add_epi32(a, b); }
    SPAN_TARGET static I sub32(I a, I b) { return _mm512_sub_epi32(a, b); }
    SPAN_TARGET static I min32(I a, I b) { return _mm512_min_epi32(a, b); }
    SPAN_TARGET static I max32(I a, I b) { return _mm512_max_epi32(a, b); }
    SPAN_TARGET static I mullo32(I a, I b) { return _mm512_mullo_epi32(a, b); }
    SPAN_TARGET static I srai32(I a, int n) { return _mm512_srai_epi32(a, n); }
    SPAN_TARGET static I srli32(I a, int n) { return _mm512_srli_epi32(a, n); }
    SPAN_TARGET static I slli32(I a, int n) { return _mm512_slli_epi32(a, n); }
    SPAN_TARGET static I sll32(I a, int n) { return _mm512_sll_epi32(a, _mm_cvtsi32_si128(n)); }
    SPAN_TARGET static I add16(I a, I b) { return _mm512_add_epi16(a, b); }
    SPAN_TARGET static I mullo16(I a, I b) { return _mm512_mullo_epi16(a, b); }
    SPAN_TARGET static I srli16(I a, int n) { return _mm512_srli_epi16(a, n); }
    // Gives the mask bits directly. The comparison is signed, as in the AVX2 version, so 0 > index
    // catches negative fog indexes.
    SPAN_TARGET static M cmpgt32(I a, I b) { return _mm512_cmpgt_epi32_mask(a, b); }
    SPAN_TARGET static M mask_and(M a, M b) { return (M)(a & b); }
    SPAN_TARGET static M mask_or(M a, M b) { return (M)(a | b); }
    SPAN_TARGET static M mask_all() { return (M)0xFFFF; }
    // maskz_mov keeps the lanes whose bit is set. Passing ~m therefore zeroes exactly the lanes in
    // m, as andnot does for AVX2.
    SPAN_TARGET static I zero_where(M m, I a) { return _mm512_maskz_mov_epi32((M)~m, a); }
    SPAN_TARGET static I gather32(const int32_t *base, I index)
    {
        // The arguments come in the other order from the AVX2 gather. Scale 4 again counts 32-bit
        // entries.
        return _mm512_i32gather_epi32(index, (const int *)base, 4);
    }
    // The words at offset and offset + 1 of each lane, as two vectors.
    SPAN_TARGET static void texel_pairs(const uint32_t *base, I offset, I &left, I &right)
    {
        const long long *b = (const long long *)base;
        // Each gather fetches eight 64-bit words, each holding a texel and its right-hand
        // neighbour: low for lanes 0 to 7, high for lanes 8 to 15.
        I low = _mm512_i32gather_epi64(_mm512_castsi512_si256(offset), b, 4);
        I high = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(offset, 1), b, 4);
        const I even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        const I odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
        // Indexes 0 to 15 pick from low and 16 to 31 from high. The even words therefore give the
        // texels of lanes 0 to 15 in order, and the odd words give their neighbours, with no
        // reordering step.
        left = _mm512_permutex2var_epi32(low, even, high);
        right = _mm512_permutex2var_epi32(low, odd, high);
    }
    SPAN_TARGET static I load(const uint32_t *p) { return _mm512_loadu_si512(p); }
    // maskz zeroes the unset lanes and does not read their memory, so the tail group stays within
    // the span.
    SPAN_TARGET static I maskload(M m, const uint32_t *p) { return _mm512_maskz_loadu_epi32(m, p); }
    SPAN_TARGET static void store(uint32_t *p, I v) { _mm512_storeu_si512(p, v); }
    // Only lanes with their bit set are written, so pixels past x1 or failing the alpha test keep
    // their value.
    SPAN_TARGET static void maskstore(M m, uint32_t *p, I v) { _mm512_mask_storeu_epi32(p, m, v); }
};

#include "platform/board/span_vector.h"

} // namespace

// Spans of eight pixels or fewer go to the eight-wide routines, which give
// the same pixels with half the work.
void board_span_avx512(const board_pipe &p, const float *row, const float *dx, uint32_t *line, int x0,
                       int x1)
{
    // For example, x0 = 3 and x1 = 11 make one eight-lane group in the AVX2 code, with all lanes
    // set. A sixteen-lane group would leave half its lanes masked off.
    if (x1 - x0 <= 8)
        board_span_avx2(p, row, dx, line, x0, x1);
    else
        span_choose(p)(p, row, dx, line, x0, x1);
}
