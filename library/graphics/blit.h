// Bitmap copies into the current screen or, for the _lfb forms, into the
// board's frame buffer (palette word of each source byte), and clipped
// sprites. Only the sprites clip: every other copy must lie inside its target.
// A source is width x height bytes; source extra bytes are skipped after each
// source row.
#pragma once
#include <cstdint>

void blit_copy(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source, int32_t source_extra);
void blit_copy_lfb(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                   int32_t source_extra);
// Colour 0 of the source leaves the target alone.
void blit_transparent(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                      int32_t source_extra);
void blit_transparent_lfb(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                          int32_t source_extra);
// Each row from its left end up to (not including) its first 0 byte.
void blit_row_head(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                   int32_t source_extra);
void blit_row_head_lfb(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                       int32_t source_extra);
// Each row from its right end leftwards up to its first 0 byte seen from the right.
void blit_row_tail(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                   int32_t source_extra);
void blit_row_tail_lfb(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                       int32_t source_extra);
// target = table[source]
void blit_remap(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source, int32_t source_extra,
                const uint8_t *table);
// Non-zero source: copied; source 0: target = table[target].
void blit_shadow(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source, int32_t source_extra,
                 const uint8_t *table);
// Source 0: target = 251; non-zero: target unchanged.
void blit_mask_fill(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                    int32_t source_extra);
// Non-zero source: target = colour table[source]; 0: target = shadow table[target].
void blit_remap_shadow(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                       int32_t source_extra, const uint8_t *shadow_table, const uint8_t *colour_table);

// Frame-buffer copies through a table of 256 colour words of their own.
extern uint32_t blit_colour_words[256];
void blit_copy_lfb_words(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                         int32_t source_extra);
void blit_transparent_lfb_words(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t *source,
                                int32_t source_extra);

// A sprite, drawn with its hot spot at the given point; colour 0 transparent.
struct sprite_header {
    int32_t width, height;
    int32_t hot_x, hot_y;
    const uint8_t *pixels;
};
void sprite_draw(int32_t x, int32_t y, const sprite_header *sprite);
void sprite_draw_lfb(int32_t x, int32_t y, const sprite_header *sprite);
void sprite_draw_remapped(int32_t x, int32_t y, const sprite_header *sprite, const uint8_t *table);

// The non-zero part of one bitmap row: its first non-zero byte (null for an
// empty row), that byte's offset in the row, and the bytes up to the last
// non-zero one inclusive.
struct row_extent {
    const uint8_t *first;
    int32_t offset;
    int32_t count;
};
// One extent per row; allocates rows records (memory_alloc) when none are given.
row_extent *mask_rows(int32_t row_length, int32_t rows, const uint8_t *bitmap, row_extent *records);
// Copies each row's extent to x + offset, skipping 0 bytes.
void blit_extents(int32_t x, int32_t y, const row_extent *extents, int32_t rows);
