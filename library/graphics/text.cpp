#include "library/graphics/text.h"

#include <cstring>

#include "library/graphics/palette.h"
#include "library/graphics/screen.h"

namespace {

// Draws a W x H glyph, whole when it lies inside the clip window, else pixel
// by pixel inside it; on the frame buffer in Glide mode.
template <int W, int H>
void glyph_draw(const uint8_t *glyphs, int32_t character, int32_t x, int32_t y, int32_t colour)
{
    if (character < 0 || character > 127)
        return;
    const clip_rect c = clip_window;
    if (x > c.x2 || y > c.y2 || x + W - 1 < c.x1 || y + H - 1 < c.y1)
        return;
    const bool inside = x >= c.x1 && y >= c.y1 && x + W - 1 <= c.x2 && y + H - 1 <= c.y2;
    const int first_row = inside || y >= c.y1 ? 0 : c.y1 - y;
    const int last_row = inside || y + H - 1 <= c.y2 ? H - 1 : c.y2 - y;
    const uint8_t *rows = glyphs + character * H;
    const bool board = gfx_glide_mode != 0;
    const uint32_t word = palette_words[colour & 0xff];
    if (board)
        lfb_sync_rows(y + first_row, y + last_row);
    for (int r = first_row; r <= last_row; r++) {
        const uint8_t bits = rows[r];
        if (bits == 0)
            continue;
        const int32_t py = y + r;
        for (int col = 0; col < W; col++) {
            if (!(bits & (0x80 >> col)))
                continue;
            const int32_t px = x + col;
            if (!inside && (px < c.x1 || px > c.x2))
                continue;
            if (board)
                std::memcpy(lfb_pixels + (intptr_t)py * lfb_stride + 4 * px, &word, 4);
            else
                screen_rows[py][px] = (uint8_t)colour;
        }
    }
}

} // namespace

const font_record font_small = {glyph_draw_3x5, 3, 5, 0, nullptr};
const font_record font_large = {glyph_draw_5x9, 5, 9, 0, nullptr};
font_record font_current = {glyph_draw_3x5, 3, 5, 0, nullptr};
text_position text_cursor;
int32_t text_colour = 15;
const font_record *menu_font = &font_large;

void glyph_draw_3x5(int32_t character, int32_t x, int32_t y, int32_t colour)
{
    glyph_draw<3, 5>(font_glyphs_3x5.data(), character, x, y, colour);
}

void glyph_draw_5x9(int32_t character, int32_t x, int32_t y, int32_t colour)
{
    glyph_draw<5, 9>(font_glyphs_5x9.data(), character, x, y, colour);
}

void font_select(const font_record *font) { font_current = *font; }

int32_t font_char_width(int32_t character)
{
    if ((font_current.flags & FONT_PROPORTIONAL) && font_current.width_table != nullptr)
        return font_current.width_table[character & 0xff] + 1;
    return font_current.cell_width + 1;
}

int32_t font_height() { return font_current.height + 1; }

void font_draw_char(int32_t character)
{
    const int32_t colour = (font_current.flags & FONT_OWN_COLOURS) ? 0 : text_colour;
    if (font_current.draw != nullptr)
        font_current.draw(character, text_cursor.x, text_cursor.y, colour);
    // The routine may have moved the cursor: the advance adds to where it is now.
    text_cursor.x += font_char_width(character);
}

void font_draw_string(const char *text)
{
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++)
        font_draw_char(*p);
}

void font_draw_string_down(const char *text)
{
    const int32_t colour = (font_current.flags & FONT_OWN_COLOURS) ? 0 : text_colour;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
        if (font_current.draw != nullptr)
            font_current.draw(*p, text_cursor.x, text_cursor.y, colour);
        text_cursor.y += font_current.height + 1;
    }
}

int32_t font_string_width(const char *text)
{
    int32_t width = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++)
        width += font_char_width(*p);
    return width;
}
