// Area operations on the current screen: pattern fills, remaps and copies.
// None of them clips: the caller passes an area inside the current screen.
#pragma once
#include <cstdint>

// Fills the area with a colour pattern: four palette bytes, one colour
// replicated (gfx_byte_words) or a two-colour checker c1 c2 c1 c2. The
// pattern is tied to absolute screen parity: it turns by one byte for an odd
// x, again for an odd y, and once more after every row.
void rect_fill(uint32_t pattern, int32_t x, int32_t y, int32_t width, int32_t height);

// Every pixel p of the area becomes table[p].
void rect_remap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *table);

// Copies the area out into a buffer; the destination advances by
// width + destination extra bytes per row.
void rect_copy(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t *destination,
               int32_t destination_extra);

// Fills row y from the smaller to the larger of x1 and x2, inclusive.
void hline_fill(uint32_t colour, int32_t x1, int32_t x2, int32_t y);
