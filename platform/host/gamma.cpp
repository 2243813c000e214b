// The gamma table applied to a row of pixels: portable and AVX-512 VBMI
// routines, the best chosen once.
#include "platform/host/gamma.h"
#include "platform/host/present.h"

#include <immintrin.h>

void host_gamma_portable(const uint8_t *table, const uint32_t *src, uint32_t *dst, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        uint32_t p = src[i];
        // Each pixel's red, green and blue bytes are looked up separately; the top byte is
        // dropped, so 0x12345678 becomes table[0x34] << 16 | table[0x56] << 8 | table[0x78].
        dst[i] = (uint32_t)table[p >> 16 & 255] << 16 | (uint32_t)table[p >> 8 & 255] << 8 | table[p & 255];
    }
}

bool host_gamma_vbmi_available()
{
    // The vector routine needs all three features: 512-bit loads, byte blends and the byte
    // permute.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void host_gamma_vbmi(const uint8_t *table,
                                                                            const uint32_t *src,
                                                                            uint32_t *dst, size_t count)
{
    // Entries 0..127 and 128..255, each in two registers that one permute
    // indexes with the low seven bits of a byte.
    const __m512i t0 = _mm512_loadu_si512(table), t1 = _mm512_loadu_si512(table + 64);
    const __m512i t2 = _mm512_loadu_si512(table + 128), t3 = _mm512_loadu_si512(table + 192);
    const __m512i colour = _mm512_set1_epi32(0x00FFFFFF);
    size_t i = 0;
    for (; i < count; i += 16) {
        // On the last, partial group the mask covers only the pixels left: 5 left gives 0x1F, so
        // nothing is read or written past count.
        __mmask16 take = count - i >= 16 ? (__mmask16)0xFFFF : (__mmask16)((1u << (count - i)) - 1);
        __m512i p = _mm512_maskz_loadu_epi32(take, src + i);
        // Each permute indexes its two registers with a byte's low seven bits.
        __m512i low = _mm512_permutex2var_epi8(t0, p, t1);
        __m512i high = _mm512_permutex2var_epi8(t2, p, t3);
        // A byte's top bit picks the entry from 128..255 over the one from 0..127.
        __m512i out = _mm512_mask_blend_epi8(_mm512_movepi8_mask(p), low, high);
        // The AND zeroes the top byte, as the portable loop does.
        _mm512_mask_storeu_epi32(dst + i, take, _mm512_and_si512(out, colour));
    }
}

void host_gamma_row(const uint8_t *table, const uint32_t *src, uint32_t *dst, size_t count)
{
    // Chosen on the first call only.
    static const host_gamma_fn best = host_gamma_vbmi_available() ? host_gamma_vbmi : host_gamma_portable;
    best(table, src, dst, count);
}
