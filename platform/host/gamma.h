// The gamma of the board's picture: one 256-entry table applied to the red,
// green and blue bytes of 0x??RRGGBB pixels, giving 0x00RRGGBB. The vector
// routine gives the same words as the portable one; host_gamma_row
// (present.h) uses it where the processor has the instructions. (Table
// gathers with AVX2 are no faster than the portable loop.)
#pragma once
#include <cstddef>
#include <cstdint>

using host_gamma_fn = void (*)(const uint8_t *table, const uint32_t *src, uint32_t *dst, size_t count);

void host_gamma_portable(const uint8_t *table, const uint32_t *src, uint32_t *dst, size_t count);
// Sixteen pixels at a time through two 128-byte permutes (AVX-512 VBMI).
void host_gamma_vbmi(const uint8_t *table, const uint32_t *src, uint32_t *dst, size_t count);
bool host_gamma_vbmi_available();
