// Line rasterisers: one line of screen pixels between two end points that
// the caller has already clipped. Both end points are drawn, and the line is
// always walked from (x1, y1) toward (x2, y2), so a line and its reverse may
// set different pixels. Nothing here clips or tests.
//
// Every octant family shares one head (octant choice, error term) and has one
// loop per octant; only the action at each pixel differs.
#pragma once
#include <cstdint>

// The dash pattern of the patterned lines: before each pixel the word turns
// left by one bit and the bit that comes round decides the pixel. Callers
// store their pattern here before drawing.
extern uint32_t line_pattern;

// Solid lines: into the current 8-bit screen, and into the locked frame
// buffer as the palette word of the colour (low 8 bits used).
void line_draw(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void line_draw_lfb(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Styled octant families, into the current 8-bit screen.
void line_draw_remap(const uint8_t *table, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void line_draw_pattern(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2);       // pattern stored back
void line_draw_pattern_remap(const uint8_t *table, int32_t x1, int32_t y1, int32_t x2, int32_t y2); // untouched
void line_draw_pattern_xor(int32_t x1, int32_t y1, int32_t x2, int32_t y2);                   // stored back
void line_draw_xor(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Plot-routine lines on the locked display surface (window thread): every
// pixel goes through line_plot_pixel, which clips it to the display.
void line_plot_xor2(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void line_plot_xor2_pattern(int32_t x1, int32_t y1, int32_t x2, int32_t y2); // stored back
void line_plot_pixel(int32_t x, int32_t y);
// Inverts (XOR 0xB9) the display pixel when it lies in the display clip window.
void display_xor_pixel(int32_t x, int32_t y);

// One-direction lines into the current 8-bit screen.
void hline_draw_pattern(int32_t colour, int32_t x1, int32_t y, int32_t x2);
void vline_draw_pattern(int32_t colour, int32_t x, int32_t y1, int32_t y2);
void vline_draw(int32_t colour, int32_t x, int32_t y1, int32_t y2);
void diagline_draw_pattern(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void diagline_draw(int32_t colour, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
