// The head-up display.
#pragma once
#include <cstdint>

// Palette index of every HUD line and text.
extern uint8_t hud_colour;
// Draws the whole display into the current 2D target (the cockpit draws it
// into the board's frame buffer, placing symbols with cockpit_project).
void hud_draw();
// Bomb delivery mode: 0 CCIP, 1 laydown, 2 loft; the weapon keys step it.
extern int32_t hud_bomb_mode;
// Gun sight: 1 automatic (the initial value), 0 manual.
extern int32_t hud_gun_auto;
enum : int32_t { HUD_BOMB_CCIP = 0, HUD_BOMB_LAY = 1, HUD_BOMB_LOFT = 2 };
