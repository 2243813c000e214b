// Span fillers: the second pass of every polygon and filled disc drawn on the
// 8-bit screen. Each walks the span edge table from its first to its last
// row and fills every row from left x to right x (both inclusive) of the
// current screen with one look. A row whose ends are reversed has its two x
// values exchanged in the table first (its other columns stay).
//
// The textured fillers come in families of one routine per texture width,
// picked by the texture's size class.
#pragma once
#include <cstdint>

// A software texture: W = 16 << size class texels a row (classes 0..5: 16 to
// 512; classes 6..9 only for span_tex_gouraud, 64 wide), one palette index a
// texel, rows one after another. The texel of (u, v) (16.16) is
// texels[(v >> 16) * W + (u >> 16)]; there is no wrap, so callers keep the
// coordinates inside the texture.
struct soft_texture {
    int32_t size_class;
    int32_t second; // belongs to the record; the fillers do not read it
    const uint8_t *texels;
};

void span_solid(uint32_t colour_word);
void span_gouraud(uint32_t colour_word);
void span_stipple_half(uint32_t colour_word);    // x + y even
void span_stipple_column(uint32_t colour_word);  // x and y even
void span_stipple_quarter(uint32_t colour_word); // x mod 4 = 0 on even rows, 2 on odd rows
void span_translucent(const uint8_t *table);
void span_translucent_alt(uint8_t pattern);

void span_tex(const soft_texture *texture);
void span_tex_trans(const soft_texture *texture);
void span_tex_shade(int32_t shade, const soft_texture *texture);
void span_tex_trans_shade(int32_t shade, const soft_texture *texture);
void span_tex_gouraud(const soft_texture *texture);
void span_tex_trans_gouraud(const soft_texture *texture);
void span_tex_glass(const soft_texture *texture, const uint8_t *remap254, const uint8_t *remap253);
// span_tex_gouraud's classes 6..9 and the four 64-wide darkness members
// read the terrain palette's darkness tables (terrain_dark_tables: darkness
// 0.04, 0.26, 0.47, 0.74) instead of shade_table.
// The 64-wide darkness members of span_tex_gouraud, entered directly.
void span_tex_gouraud_dark1(const soft_texture *texture);
void span_tex_gouraud_dark2(const soft_texture *texture);
void span_tex_gouraud_dark3(const soft_texture *texture);
void span_tex_gouraud_dark4(const soft_texture *texture);
