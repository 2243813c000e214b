/*
 * Fills, remaps and copies rectangles of the current screen through screen_rows, without clipping.
 * rect_fill rotates its four-byte pattern by one byte for each unit of x, y and row offset, so a
 * checker lines up with screen coordinates whichever rectangle draws it.
 */
#include "library/graphics/setmblk.h"

#include <cstring>

#include "library/graphics/screen.h"

namespace {
// Rotates right by one byte: the old byte 1 becomes the low byte, and four turns restore the
// pattern.
inline uint32_t pattern_turn(uint32_t pattern) { return (pattern >> 8) | (pattern << 24); }
} // namespace

void rect_fill(uint32_t pattern, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Example: a checker with a in bytes 0 and 2 and b in bytes 1 and 3, at x = 5, y = 2, turns
    // once, so the row starts with b and the next row with a.
    if (x & 1)
        pattern = pattern_turn(pattern);
    if (y & 1)
        pattern = pattern_turn(pattern);
    for (int32_t r = 0; r < height; r++) {
        uint8_t *d = screen_rows[y + r] + x;
        if (width < 8) {
            // Narrow rows alternate the pattern's two low bytes.
            const uint8_t even = (uint8_t)pattern, odd = (uint8_t)(pattern >> 8);
            for (int32_t i = 0; i < width; i++)
                d[i] = (i & 1) ? odd : even;
        } else {
            // Single bytes up to the next word boundary, whole words, then the
            // rest, all in the pattern's memory order from x.
            uint32_t p = pattern;
            int32_t i = 0;
            // The number of bytes up to the next column that is a multiple of 4: x = 5 gives 3. p
            // turns once per byte so the word writes continue the sequence.
            const int32_t head = (4 - (x & 3)) & 3;
            for (; i < head; i++, p = pattern_turn(p))
                d[i] = (uint8_t)p;
            for (; i + 4 <= width; i += 4)
                std::memcpy(d + i, &p, 4);
            for (; i < width; i++, p = pattern_turn(p))
                d[i] = (uint8_t)p;
        }
        pattern = pattern_turn(pattern);
    }
}

void rect_remap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *table)
{
    for (int32_t r = 0; r < height; r++) {
        uint8_t *d = screen_rows[y + r] + x;
        for (int32_t i = 0; i < width; i++)
            d[i] = table[d[i]];
    }
}

void rect_copy(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t *destination,
               int32_t destination_extra)
{
    if (width <= 0)
        return;
    for (int32_t r = 0; r < height; r++) {
        std::memcpy(destination, screen_rows[y + r] + x, (size_t)width);
        destination += width + destination_extra;
    }
}

void hline_fill(uint32_t colour, int32_t x1, int32_t x2, int32_t y)
{
    if (x1 > x2) {
        int32_t t = x1;
        x1 = x2;
        x2 = t;
    }
    // Only the low byte of colour is written, and x1 == x2 fills one pixel.
    std::memset(screen_rows[y] + x1, (uint8_t)colour, (size_t)(x2 - x1 + 1));
}
