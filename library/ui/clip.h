// UI drawing clipped to objects: the kinds' draw handlers draw into the
// back screen while the repaint has set the clip window to the part of the
// object being redrawn. These routines cut areas and lines to that clip
// window and call the unclipped primitives; they also draw the bevels in the
// UI colours, dispatch the kinds' layout handlers, and clip the XOR lines
// drawn on the display. All coordinates are inclusive.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

// The UI colours by role.
enum : int32_t {
    UI_COLOUR_DARKEST = 246,
    UI_COLOUR_SHADOW = 247,
    UI_COLOUR_CORNER = 248,
    UI_COLOUR_FACE = 249,
    UI_COLOUR_LIT = 250,
    UI_COLOUR_BRIGHT = 251,
    UI_COLOUR_FREE = 252
};

void object_layout(ui_object *object);

void clip_point(int32_t x, int32_t y, int32_t colour);
int32_t clip_read_pixel(int32_t x, int32_t y);
void clip_hline(int32_t x1, int32_t x2, int32_t y, int32_t colour);
void clip_vline(int32_t x, int32_t y1, int32_t y2, int32_t colour);
void clip_frame(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void bevel_raised(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void bevel_sunken(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void clip_fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pattern);
// Remaps the area through the 3D palettes' glass table (pal3d_glass_table).
void clip_dim(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Copies the part of a (x2 - x1 + 1) x (y2 - y1 + 1) bitmap that lies inside.
void clip_blit(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t *pixels, int32_t source_extra);
// As clip_blit with blit_mask_fill (251 where the source is 0), at most
// (picture height - first picture row) rows.
void clip_picture_mask(const ui_object *picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       const uint8_t *pixels, int32_t source_extra);
// Copies the part inside out of the current screen into a bitmap laid out
// like clip_blit's.
void clip_copy_out(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t *buffer, int32_t buffer_extra);
// An XOR line in the current screen cut to the clip window; a slanted line
// must lie wholly inside (fatal "Trying to clip a line").
void clip_axis_xor_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Cuts a line to the display clip window and XORs it on the display (request 12).
void display_xor_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Cut a line to the clip window / the display clip window in place; 1 when
// something remains, else 0 (the coordinates are then left alone).
int32_t clip_line_window(int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2);
int32_t clip_line_display(int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2);
