// The pixel pipeline eight pixels at a time with AVX2 (span_vector.h).
#include "platform/board/board_internal.h"

#include <immintrin.h>

// Asks the running processor, through the compiler builtin, whether it has AVX2. board_span_avx2
// executes AVX2 instructions, so it should only be reached when this returns true.
bool board_avx2_available() { return __builtin_cpu_supports("avx2"); }

namespace {

// Put on each vector function, so AVX2 code generation is enabled one function at a time rather
// than for the whole file.
#define SPAN_TARGET __attribute__((target("avx2")))

// These are the operations span_vector.h is written against, each a single AVX2 intrinsic on eight
// 32-bit lanes. span_avx512.cpp gives the same names at sixteen lanes.
struct V {
    static constexpr int N = 8;
    using F = __m256;
    using I = __m256i;
    using M = __m256i; // all ones in a lane that is set

    SPAN_TARGET static F fset(float v) { return _mm256_set1_ps(v); }
    SPAN_TARGET static I iset(int v) { return _mm256_set1_epi32(v); }
    SPAN_TARGET static I lanes() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
    SPAN_TARGET static F add_ps(F a, F b) { return _mm256_add_ps(a, b); }
    SPAN_TARGET static F sub_ps(F a, F b) { return _mm256_sub_ps(a, b); }
    SPAN_TARGET static F mul_ps(F a, F b) { return _mm256_mul_ps(a, b); }
    SPAN_TARGET static F div_ps(F a, F b) { return _mm256_div_ps(a, b); }
    SPAN_TARGET static F min_ps(F a, F b) { return _mm256_min_ps(a, b); }
    SPAN_TARGET static F max_ps(F a, F b) { return _mm256_max_ps(a, b); }
    // Rounds toward negative infinity like std::floor in span.cpp. cvtt then truncates a value
    // that is already whole, so -0.5 gives -1 as the scalar code does.
    SPAN_TARGET static F floor_ps(F a) { return _mm256_floor_ps(a); }
    SPAN_TARGET static I cvtt(F a) { return _mm256_cvttps_epi32(a); }
    SPAN_TARGET static F cvt(I a) { return _mm256_cvtepi32_ps(a); }
    SPAN_TARGET static I bits(F a) { return _mm256_castps_si256(a); }
    SPAN_TARGET static I and_(I a, I b) { return _mm256_and_si256(a, b); }
    SPAN_TARGET static I or_(I a, I b) { return _mm256_or_si256(a, b); }
    SPAN_TARGET static I add32(I a, I b) { return _mm256_add_epi32(a, b); }
    SPAN_TARGET static I sub32(I a, I b) { return _mm256_sub_epi32(a, b); }
    SPAN_TARGET static I min32(I a, I b) { return _mm256_min_epi32(a, b); }
    SPAN_TARGET static I max32(I a, I b) { return _mm256_max_epi32(a, b); }
    SPAN_TARGET static I mullo32(I a, I b) { return _mm256_mullo_epi32(a, b); }
    SPAN_TARGET static I srai32(I a, int n) { return _mm256_srai_epi32(a, n); }
    SPAN_TARGET static I srli32(I a, int n) { return _mm256_srli_epi32(a, n); }
    SPAN_TARGET static I slli32(I a, int n) { return _mm256_slli_epi32(a, n); }
    // The count, such as log2_width, is known only at run time and goes in the low bits of a
    // 128-bit register.
    SPAN_TARGET static I sll32(I a, int n) { return _mm256_sll_epi32(a, _mm_cvtsi32_si128(n)); }
    SPAN_TARGET static I add16(I a, I b) { return _mm256_add_epi16(a, b); }
    SPAN_TARGET static I mullo16(I a, I b) { return _mm256_mullo_epi16(a, b); }
    SPAN_TARGET static I srli16(I a, int n) { return _mm256_srli_epi16(a, n); }
    SPAN_TARGET static M cmpgt32(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    SPAN_TARGET static M mask_and(M a, M b) { return _mm256_and_si256(a, b); }
    SPAN_TARGET static M mask_or(M a, M b) { return _mm256_or_si256(a, b); }
    SPAN_TARGET static M mask_all() { return _mm256_set1_epi32(-1); }
    // andnot clears the lanes whose mask is all ones and keeps the rest. For example, fu drops to
    // 0 where the texel is held at the edge.
    SPAN_TARGET static I zero_where(M m, I a) { return _mm256_andnot_si256(m, a); }
    // Scale 4 makes each index count 32-bit entries, so lane i reads base[index_i], as in
    // fog_pair[index].
    SPAN_TARGET static I gather32(const int32_t *base, I index)
    {
        return _mm256_i32gather_epi32((const int *)base, index, 4);
    }
    // The words at offset and offset + 1 of each lane, as two vectors.
    SPAN_TARGET static void texel_pairs(const uint32_t *base, I offset, I &left, I &right)
    {
        const long long *b = (const long long *)base;
        // With 64-bit elements and scale 4, one load per lane reads the texel at base + offset
        // together with its right-hand neighbour. low covers lanes 0 to 3 from the lower half of
        // offset, and high covers lanes 4 to 7.
        __m256 low = _mm256_castsi256_ps(_mm256_i32gather_epi64(b, _mm256_castsi256_si128(offset), 4));
        __m256 high = _mm256_castsi256_ps(_mm256_i32gather_epi64(b, _mm256_extracti128_si256(offset, 1), 4));
        // The shuffle leaves pixels in the order 0 1 4 5 2 3 6 7; the
        // permute puts them right.
        I even = _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
        I odd = _mm256_castps_si256(_mm256_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
        left = _mm256_permute4x64_epi64(even, _MM_SHUFFLE(3, 1, 2, 0));
        right = _mm256_permute4x64_epi64(odd, _MM_SHUFFLE(3, 1, 2, 0));
    }
    SPAN_TARGET static I load(const uint32_t *p) { return _mm256_loadu_si256((const __m256i *)p); }
    // Reads only the lanes set in m and gives zero elsewhere, so a tail group never touches pixels
    // at or past x1.
    SPAN_TARGET static I maskload(M m, const uint32_t *p) { return _mm256_maskload_epi32((const int *)p, m); }
    SPAN_TARGET static void store(uint32_t *p, I v) { _mm256_storeu_si256((__m256i *)p, v); }
    // Lanes outside the span, or failing the alpha test, are left as they were.
    SPAN_TARGET static void maskstore(M m, uint32_t *p, I v) { _mm256_maskstore_epi32((int *)p, m, v); }
};

#include "platform/board/span_vector.h"

} // namespace

void board_span_avx2(const board_pipe &p, const float *row, const float *dx, uint32_t *line, int x0,
                     int x1)
{
    // Picks the template instance for the pipe's textured, fog and blend flags, so those tests are
    // not repeated for each pixel group.
    span_choose(p)(p, row, dx, line, x0, x1);
}
