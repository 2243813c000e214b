// Text: one current font drawn at the text cursor in the text colour, and
// the two built-in bitmap fonts (3x5 and 5x9), which draw into the current
// screen or, in Glide mode, into the board's frame buffer.
#pragma once
#include <array>
#include <cstdint>

// Draws one character with its top-left corner at (x, y); may move the cursor.
using font_draw_routine = void (*)(int32_t character, int32_t x, int32_t y, int32_t colour);

struct font_record {
    font_draw_routine draw;
    int32_t cell_width;          // glyph width of a fixed font
    int32_t height;              // glyph height
    int32_t flags;               // FONT_OWN_COLOURS, FONT_PROPORTIONAL
    const uint8_t *width_table;  // 256 glyph widths of a proportional font
};

enum : int32_t {
    FONT_OWN_COLOURS = 1,  // the routine ignores the colour it is given
    FONT_PROPORTIONAL = 2, // advances come from the width table
};

// The built-in fonts.
extern const font_record font_small; // 3x5
extern const font_record font_large; // 5x9

// The current font (a copy of the selected record), initially the small one.
extern font_record font_current;
// Where the next character goes, in pixels of the current target.
struct text_position {
    int32_t x, y;
};
extern text_position text_cursor;
extern int32_t text_colour; // initially 15

// The font of the menus: the large built-in font until the front end
// installs its own.
extern const font_record *menu_font;

void font_select(const font_record *font);
void font_draw_char(int32_t character);
void font_draw_string(const char *text);
void font_draw_string_down(const char *text);
int32_t font_char_width(int32_t character);
int32_t font_height();
int32_t font_string_width(const char *text);

// The built-in draw routines, clipped to the clip window.
void glyph_draw_3x5(int32_t character, int32_t x, int32_t y, int32_t colour);
void glyph_draw_5x9(int32_t character, int32_t x, int32_t y, int32_t colour);

// Glyph rows for characters 0..127: 5 bytes per character (bits 7, 6, 5 are
// columns 0..2) and 9 bytes per character (bits 7..3 are columns 0..4).
extern const std::array<uint8_t, 128 * 5> font_glyphs_3x5;
extern const std::array<uint8_t, 128 * 9> font_glyphs_5x9;
