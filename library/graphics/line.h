// Clipped lines, polylines and world plotting. Every entry takes world
// coordinates of the current 2D view, maps them through the view, clips
// lines against the view's world window and hands the screen coordinates to
// the rasterisers.
//
// Only draw_line and draw_polyline_screen choose their target by
// gfx_glide_mode (the board's frame buffer, locked around each line, or the
// current screen); the styled entries always draw into the current 8-bit
// screen, or into the display surface through the window thread.
#pragma once
#include <cstdint>

#include "platform/board/glide.h"
#include "library/graphics/polyvert.h"
#include "library/graphics/savepoint.h"

// The lock description the frame-buffer lock fills in; whoever locks copies
// its pointer and stride into lfb_pixels and lfb_stride.
extern GrLfbInfo_t lfb_info;

// The abandon point of the line clips.
extern save_point_record line_clip_abandon;

// 1 with the four words replaced by the screen coordinates of the visible
// part, or 0 (the words are then undefined).
int32_t clip_line(int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2);
// The same for a line already in world-window coordinates with the
// outcodes the caller computed (no rotation, no trivial rejection).
int32_t view2d_clip_line(int32_t *x1, int32_t *y1, int32_t code1, int32_t *x2, int32_t *y2, int32_t code2);

// A solid line between two screen points already clipped, in a palette
// colour (low 8 bits): into the board's frame buffer, locked around this one
// line, while gfx_glide_mode is set (nothing when the lock fails), else into
// the current screen.
void line_draw_target(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void draw_line_xor(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void draw_line_remap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t *table);
// Callers store line_pattern first (dashed symbols use 0xCCCCCCCC).
void draw_line_pattern(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void draw_line_pattern_xor(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void draw_line_pattern_remap(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t *table);
void draw_line_xor_display(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void draw_line_pattern_xor_display(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Polylines over a vertex list: a segment from each vertex that has a
// successor to it. draw_polyline maps and clips every segment (x and depth
// words as world x and y); draw_polyline_screen draws the screen x and y
// words as they stand.
void draw_polyline(const clip_vertex *first, int32_t colour);
void draw_polyline_screen(const clip_vertex *first, int32_t colour);

// World plotting: the point mapped to the screen, then drawn there. Only the
// point tests the viewport; the others rely on their drawer's clip.
struct sprite_header;
void view2d_draw_point(int32_t x, int32_t y, int32_t colour); // only inside the viewport
void view2d_set_text_pos(int32_t x, int32_t y);               // the next string draws there
void view2d_draw_char_small(int32_t colour, int32_t x, int32_t y, int32_t character);
void view2d_draw_char_large(int32_t colour, int32_t x, int32_t y, int32_t character);
void view2d_draw_sprite(const sprite_header *sprite, int32_t x, int32_t y);
void view2d_draw_sprite_remapped(const sprite_header *sprite, int32_t x, int32_t y, const uint8_t *table);
void view2d_draw_circle(int32_t x, int32_t y, int32_t radius, int32_t colour);
void view2d_draw_disc(int32_t x, int32_t y, int32_t radius, uint32_t colour_word);
void view2d_draw_disc_half(int32_t x, int32_t y, int32_t radius, uint32_t colour_word);
void view2d_draw_disc_quarter(int32_t x, int32_t y, int32_t radius, uint32_t colour_word);
void view2d_draw_disc_translucent(int32_t x, int32_t y, int32_t radius, uint32_t colour_word);
