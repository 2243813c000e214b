// Palettes: the palette shadow, the working palette built from it each frame
// through the palette effects, and the palette words of the frame-buffer
// primitives.
#pragma once
#include <cstdint>

#include "library/graphics/screen.h"

// The authoritative palette: 256 RGB triples, 8 bits per component. Effects
// never change it.
extern uint8_t palette_shadow[256][3];
// The shadow after the zone override and the effects, as last sent; while
// the 3D board draws, without the fades of every colour to black, which
// darken the board's picture at scan-out (board_set_picture_level).
extern uint8_t palette_working[256][3];
// 0x00RRGGBB of each colour, rebuilt for every range sent to the display: the
// frame-buffer primitives write palette_words[c] for colour c.
extern uint32_t palette_words[256];

// The palette changed since the last palette_update; code that changes the
// shadow directly sets it.
inline int32_t &palette_dirty = gfx_context.palette_dirty;

// The war-zone selection sets this for the zone with its own ground colours;
// the frame loop sets the flight flag for the length of a flight. While both
// are set, working entries 83..114 come from the zone override table.
extern int32_t palette_zone_flag;
extern int32_t palette_flight_flag;
constexpr int PALETTE_ZONE_FIRST = 83;
constexpr int PALETTE_ZONE_COUNT = 32;
// The zone override: two ramps of 16 (83-98 and 99-114); only the 3D
// palettes' pal3d_set_ramps changes them.
extern uint8_t palette_zone_override[PALETTE_ZONE_COUNT][3];

// A palette effect: a fade towards a colour (mode 0) or a grey tint.
struct palette_effect {
    int32_t mode;        // 0 fade; any other value grey tint
    int32_t kind;        // free tag (the board lighting treats 1, 3, 5, 7, 8 as lights)
    int32_t order_key;   // position in the list, ascending
    int32_t first;       // first entry affected
    int32_t count;       // entries affected
    int32_t saved_level; // kept by palette_effects_suspend
    int32_t level;       // 0 off .. 0x7fffffff full (1.31); 0 or below is skipped
    int32_t r, g, b;     // fade: target << 16; grey tint: channel flags
    palette_effect *next;
};

void palette_set_entries(const uint8_t *rgb, int32_t first, int32_t count, int32_t apply);
void palette_load(const char *name, int32_t first, int32_t count, int32_t apply);
void palette_read_back();
void palette_update();
// Test processes only (with gfx_reset): no effects, the palettes and flags
// cleared and the zone override as at start.
void palette_reset();
// Test processes only (with gfx_reset): the palettes, the flags and the zone
// override as at start, no effects.
void palette_reset();

palette_effect *palette_effect_new(int32_t mode, int32_t order_key, int32_t first, int32_t count, int32_t level,
                                   int32_t r, int32_t g, int32_t b);
void palette_effect_free(palette_effect *effect);
void palette_effect_set_kind(palette_effect *effect, int32_t kind);
void palette_effect_set_range(palette_effect *effect, int32_t first, int32_t count, int32_t apply);
void palette_effect_set_colour(palette_effect *effect, int32_t r, int32_t g, int32_t b, int32_t apply);
void palette_effect_set_level(palette_effect *effect, int32_t level, int32_t apply);
void palette_effects_suspend();
void palette_effects_resume();
palette_effect *palette_effect_list();

// Reads a text palette: three header lines, then 256 lines "r g b"; each
// entry becomes r << 16 | g << 8 | b. 0 when the file cannot be opened.
int32_t palette_text_read(const char *name, uint32_t *words);

