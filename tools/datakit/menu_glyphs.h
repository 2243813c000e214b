// The datakit's own 11x15 letters: one stroke drawing per character code,
// rasterised into a 16 x 16 cell. The font picture "fonts\11x15.lbm" is cut
// from them, and the menu pictures' labels are drawn with them.
#pragma once
#include <array>
#include <cstdint>

namespace menu_glyphs {

constexpr int CELL = 16;
// Rows of the letters: capitals from row 1 to the baseline at row 11,
// descenders down to row 14. The letters are narrow and one pixel thin.
constexpr int BASELINE = 11;
constexpr int HEIGHT = 15;

// The cell of a character: 1 where the letter has a pixel. Every letter
// keeps column 0 clear.
using cell = std::array<uint8_t, CELL * CELL>;
const cell &glyph(uint8_t character);

// The largest column holding a pixel (0 for an empty cell).
int glyph_right(uint8_t character);

} // namespace menu_glyphs
