// What the display pages share: their frames, text placement and lines.
#pragma once
#include <cstdint>

#include "source/radar/mfd.h"

// The unit frame: -1.0 .. +1.0 on both axes, 0x100000 = 1.0, y up.
constexpr int32_t MFD_UNIT = 0x100000;
// A fraction in the unit frame, rounded toward zero.
constexpr int32_t mfd_unit(double v) { return (int32_t)(v * MFD_UNIT); }

// The frames: the rectangle with the unit window, or the 0..140 pixel
// window; centre and angle 0.
void mfd_unit_frame(const mfd_rect &rect);
void mfd_pixel_frame(const mfd_rect &rect);
// The whole viewport in one colour.
void mfd_clear(int32_t colour);
// Text at a point of the current frame: as it stands, centred (the cursor
// moved left by half its width less one), or right-aligned (by its width
// less one).
void mfd_text(int32_t x, int32_t y, const char *text);
void mfd_text_centred(int32_t x, int32_t y, const char *text);
void mfd_text_right(int32_t x, int32_t y, const char *text);
// A left text and a right-aligned one on one row (pixel frame).
void mfd_text_pair(const char *left, const char *right, int32_t y, int32_t left_x, int32_t right_x);
// A line in the current frame.
void mfd_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// The aircraft outline, nose up before the turn, scaled by k (the frame's
// units per 1.0), turned to the heading and placed at (x, y).
void mfd_draw_outline(int32_t x, int32_t y, int64_t k, uint32_t heading, int32_t colour);
// The night-vision look is requested.
bool mfd_night();
