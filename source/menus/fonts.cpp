// The two menu fonts, cut from the 11x15 glyph picture.
#include <cstring>

#include "library/graphics/blit.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/text.h"
#include "library/system/memory.h"
#include "source/menus/menus.h"

// Builds two proportional fonts that share one glyph store. fonts_build cuts every cell of a 640 x
// 480 font picture into menu_glyphs, records each glyph's width in two width tables, and then
// widens every digit to match the widest one. Both fonts draw through draw_glyph_at, which remaps
// the stored colour 1 to the requested colour; the 19-high font draws the same glyph one row
// lower. fonts_build must run before either font draws, because both read menu_glyphs and the
// width tables it fills.
font_record *menu_font_15;
font_record *menu_font_19;
uint8_t *menu_glyphs;

namespace {

const char *const SOURCE_PATH = "\\source\\menus\\fonts";
const char *const FONT_PICTURE = "fonts\\11x15.lbm";

enum : int32_t { PICTURE_WIDTH = 640, PICTURE_HEIGHT = 480, GLYPHS_PER_ROW = 32, FONT_CELL_WIDTH = 11 };

uint8_t *font_15_widths;
uint8_t *font_19_widths;
// Colour 1 of a glyph becomes the text colour; everything else is clear.
uint8_t glyph_colours[256];

// Allocates the record and a separate width table, and starts every entry at the cell width 11.
// The table comes back through widths so that fonts_build can overwrite each entry with the width
// it cuts.
font_record *font_new(int32_t height, font_draw_routine draw, uint8_t **widths)
{
    auto *font = static_cast<font_record *>(memory_alloc(sizeof(font_record), SOURCE_PATH, __LINE__));
    *widths = static_cast<uint8_t *>(memory_alloc(MENU_GLYPH_COUNT, SOURCE_PATH, __LINE__));
    std::memset(*widths, FONT_CELL_WIDTH, MENU_GLYPH_COUNT);
    *font = {draw, FONT_CELL_WIDTH, height, FONT_PROPORTIONAL, *widths};
    return font;
}

// Copies one cell of the picture into glyph c and returns its width: the
// largest column that holds a pixel, or the blank width for an empty glyph.
int32_t glyph_cut(const uint8_t *picture, int32_t c)
{
    // Cells lie MENU_GLYPH_PITCH apart in rows of 32. Glyph 33, for example, starts at x0 = pitch
    // * (33 % 32) = pitch and y0 = pitch * (33 / 32) = pitch.
    const int32_t x0 = MENU_GLYPH_PITCH * (c % GLYPHS_PER_ROW);
    const int32_t y0 = MENU_GLYPH_PITCH * (c / GLYPHS_PER_ROW);
    uint8_t *glyph = menu_glyphs + (size_t)c * MENU_GLYPH_BYTES;
    int32_t width = 0;
    for (int32_t y = 0; y < MENU_GLYPH_SIZE; y++)
        for (int32_t x = 0; x < MENU_GLYPH_SIZE; x++) {
            const uint8_t v = picture[(size_t)(y0 + y) * PICTURE_WIDTH + x0 + x];
            // Picture values 0 and 1 leave the glyph byte at zero. Any other value is stored one
            // lower, so picture colour 2 becomes stored colour 1, the entry that draw_glyph_at
            // remaps.
            if (v <= 1)
                continue;
            glyph[y * MENU_GLYPH_SIZE + x] = (uint8_t)(v - 1);
            // The width is the rightmost column holding a stored pixel, not a pixel count, so a
            // glyph using columns 0 to 6 gets width 6. A glyph whose pixels all lie in column 0
            // also ends at 0 and takes the blank width.
            if (x > width)
                width = x;
        }
    return width == 0 ? MENU_GLYPH_BLANK_WIDTH : width;
}

void draw_glyph_at(int32_t c, int32_t x, int32_t y, int32_t colour)
{
    // All calls share one remap table, so each call rewrites entry 1 before drawing. The character
    // is masked to its low byte before it indexes the store.
    glyph_colours[1] = (uint8_t)colour;
    const sprite_header sprite = {MENU_GLYPH_SIZE, MENU_GLYPH_SIZE, 0, 0,
                                  menu_glyphs + (size_t)(c & 0xff) * MENU_GLYPH_BYTES};
    sprite_draw_remapped(x, y, &sprite, glyph_colours);
}

} // namespace

void fonts_build()
{
    menu_font_15 = font_new(15, font_draw_glyph, &font_15_widths);
    menu_font_19 = font_new(19, font_draw_glyph_shadow, &font_19_widths);
    menu_glyphs = static_cast<uint8_t *>(memory_alloc(MENU_GLYPH_COUNT * MENU_GLYPH_BYTES, SOURCE_PATH, __LINE__));
    // The store must start at zero, because glyph_cut writes only the pixels whose picture value
    // is above 1.
    std::memset(menu_glyphs, 0, MENU_GLYPH_COUNT * MENU_GLYPH_BYTES);

    auto *picture = static_cast<uint8_t *>(memory_alloc(PICTURE_WIDTH * PICTURE_HEIGHT, SOURCE_PATH, __LINE__));
    // Zeroed so that any area the load leaves unfilled reads as background and cuts to nothing.
    std::memset(picture, 0, PICTURE_WIDTH * PICTURE_HEIGHT);
    picture_load_into(FONT_PICTURE, picture, PICTURE_WIDTH, PICTURE_HEIGHT, 0, nullptr);
    for (int32_t c = 0; c < MENU_GLYPH_COUNT; c++) {
        const int32_t width = glyph_cut(picture, c);
        font_15_widths[c] = (uint8_t)width;
        font_19_widths[c] = (uint8_t)width;
    }
    // Numbers line up: every digit is as wide as the widest.
    uint8_t digits = 0;
    for (int32_t c = '0'; c <= '9'; c++)
        if (font_15_widths[c] > digits)
            digits = font_15_widths[c];
    for (int32_t c = '0'; c <= '9'; c++) {
        font_15_widths[c] = digits;
        font_19_widths[c] = digits;
    }
    memory_free(picture, SOURCE_PATH, __LINE__);
}

void font_draw_glyph(int32_t c, int32_t x, int32_t y, int32_t colour) { draw_glyph_at(c, x, y, colour); }

void font_draw_glyph_shadow(int32_t c, int32_t x, int32_t y, int32_t colour) { draw_glyph_at(c, x, y + 1, colour); }
