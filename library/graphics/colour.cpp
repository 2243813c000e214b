/*
 * Keeps a 256 by 256 byte shade table, indexed as row * 256 + column, plus a second table reached
 * through a pointer. Rows can be filled with a linear ramp, reset to identity or loaded from a
 * file. Interface colours go into the palette from a table set by ui_palette_set_table, or from
 * built-in defaults when none is set.
 */
#include "library/graphics/colour.h"

#include "library/graphics/palette.h"
#include "library/os/file.h"

namespace {
const char COLOUR_PATH[] = "\\library\\graphics\\colour";

// Null until ui_palette_set_table is called; install then uses the defaults.
const uint8_t *ui_colour_table;

void shade_ramp_fill(uint8_t *table, int32_t row, int32_t start, int32_t step)
{
    // Bad rows and a null table are ignored, so an unset shade_table_alt does nothing.
    if (table == nullptr || row < 0 || row > 255)
        return;
    // Unsigned arithmetic: a negative step wraps as the 16.16 sum does.
    for (uint32_t s = 0; s < 256; s++) {
        // step is in 1/256 steps per entry: start 10 and step 128 give 10 + s/2, so s = 3 yields
        // 11.
        uint32_t value = ((uint32_t)start << 16) + s * (uint32_t)step * 256u;
        table[row * 256 + s] = (uint8_t)(value >> 16);
    }
}
} // namespace

uint8_t shade_table[65536];
uint8_t *shade_table_alt;

const uint8_t ui_colours_default[UI_COLOUR_COUNT * 3] = {
    66, 97, 100, 76, 112, 116, 135, 169, 171, 102, 151, 154, 178, 203, 204, 255, 255, 255, 0, 127, 127,
};

void shade_table_identity()
{
    // Each entry of row c holds c.
    for (int c = 0; c < 256; c++)
        for (int s = 0; s < 256; s++)
            shade_table[c * 256 + s] = (uint8_t)c;
}

void shade_ramp_set(int32_t row, int32_t start, int32_t step) { shade_ramp_fill(shade_table, row, start, step); }

void shade_ramp_set_alt(int32_t row, int32_t start, int32_t step)
{
    shade_ramp_fill(shade_table_alt, row, start, step);
}

void shade_rows_load(const char *name, int32_t first_row, int32_t rows)
{
    if (first_row < 0 || first_row > 255 || rows <= 0)
        return;
    // Clamped so the load stays in the table: first row 250 with 10 rows loads 6.
    if (rows > 256 - first_row)
        rows = 256 - first_row;
    file_load(name, shade_table + first_row * 256, rows * 256, COLOUR_PATH, __LINE__);
}

void ui_palette_install()
{
    const uint8_t *table = ui_colour_table ? ui_colour_table : ui_colours_default;
    palette_set_entries(table, UI_COLOUR_FIRST, UI_COLOUR_COUNT, 1);
}

// Only the pointer is stored, so the table must stay valid until ui_palette_install reads it.
void ui_palette_set_table(const uint8_t *table) { ui_colour_table = table; }
