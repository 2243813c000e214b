// Colour tables: the shade table and the seven UI colours.
#pragma once
#include <cstdint>

// shade_table[colour * 256 + level] is the palette index that draws colour at
// shade level 0..255.
extern uint8_t shade_table[65536];

// Another 64 KB shade table, owned by the terrain palette code; null until it
// installs one.
extern uint8_t *shade_table_alt;

// Every level of every colour draws the colour itself.
void shade_table_identity();

// Fills one row: level s gives start + s * step / 256 (step 8.8 fixed
// point), wrapping at 256.
void shade_ramp_set(int32_t row, int32_t start, int32_t step);
void shade_ramp_set_alt(int32_t row, int32_t start, int32_t step);

// Loads rows * 256 bytes of a file into the shade table from row first.
void shade_rows_load(const char *name, int32_t first_row, int32_t rows);

// The UI colours: seven palette entries from UI_COLOUR_FIRST.
constexpr int UI_COLOUR_FIRST = 246;
constexpr int UI_COLOUR_COUNT = 7;
extern const uint8_t ui_colours_default[UI_COLOUR_COUNT * 3];

// Writes the installed table (else the default one) into the palette and
// applies it.
void ui_palette_install();
// The table ui_palette_install uses (seven RGB triples), or null for the default.
void ui_palette_set_table(const uint8_t *table);
