// The head-up display.
#pragma once
#include <cstdint>

// Palette index of every HUD line and text.
extern uint8_t hud_colour;
struct key_handler;
// The I and S keys: the HUD colour and the airspeed shown (indicated or true).
int32_t hud_key_colour(int32_t code, key_handler *node);
int32_t hud_key_airspeed_mode(int32_t code, key_handler *node);
// Draws the whole display into the current 2D target (the cockpit draws it
// into the board's frame buffer, placing symbols with cockpit_project).
void hud_draw();
// Bomb delivery mode: 0 CCIP, 1 laydown, 2 loft; the weapon keys step it.
extern int32_t hud_bomb_mode;
// Gun sight: 1 automatic (the initial value), 0 manual.
extern int32_t hud_gun_auto;
enum : int32_t { HUD_BOMB_CCIP = 0, HUD_BOMB_LAY = 1, HUD_BOMB_LOFT = 2 };
// Rotates the point (x, y) about (cx, cy) by the binary angle, in place
// (through its distance and bearing; results rounded toward zero).
void hud_rotate_point(int32_t *x, int32_t *y, int32_t cx, int32_t cy, int32_t angle);
