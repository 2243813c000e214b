// The head-up display.
#pragma once
#include <cstdint>

// Palette index of every HUD line and text.
extern uint8_t hud_colour;
// Draws the whole display into the current 2D target (the cockpit draws it
// into the board's frame buffer, placing symbols with cockpit_project).
void hud_draw();
