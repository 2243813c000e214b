// The head-up display.
#pragma once
#include <cstdint>

// Palette index of every HUD line and text.
extern uint8_t hud_colour;
// Draws the whole display into the current 2D target (the cockpit draws it
// into the board's frame buffer, placing symbols with cockpit_project).
void hud_draw();
// Rotates the point (x, y) about (cx, cy) by the binary angle, in place
// (through its distance and bearing; results rounded toward zero).
void hud_rotate_point(int32_t *x, int32_t *y, int32_t cx, int32_t cy, int32_t angle);
