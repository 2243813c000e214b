// Circles and discs in screen coordinates, clipped to the clip window of the
// current screen. Every operation takes colour, radius, centre y, centre x.
// The outline is a Bresenham circle drawn straight into the 8-bit screen or
// the locked frame buffer; a filled disc is, on the 8-bit screen, a
// Bresenham circle written into the span edge table and filled by a span
// filler, and on the 3D board a flat polygon of 18 vertices.
#pragma once
#include <cstdint>

// Outline in a palette colour: into the frame buffer (inside a lock the
// caller holds) while gfx_glide_mode is set, else into the current screen.
void circle_draw(int32_t colour, int32_t radius, int32_t cy, int32_t cx);

// Filled discs in a colour word.
void draw_disc(uint32_t colour_word, int32_t radius, int32_t cy, int32_t cx);
void draw_disc_half(uint32_t colour_word, int32_t radius, int32_t cy, int32_t cx);    // 8-bit, checkerboard
void draw_disc_quarter(uint32_t colour_word, int32_t radius, int32_t cy, int32_t cx); // 8-bit, every fourth pixel
// 3D board only: a translucent disc of 36 vertices; the colour word is not used.
void draw_disc_translucent(uint32_t colour_word, int32_t radius, int32_t cy, int32_t cx);

// Writes the rows of a filled circle into the span edge table (left and
// right x, first and last row); 1 when there is something to fill.
int32_t disc_edges(int32_t radius, int32_t cy, int32_t cx);
