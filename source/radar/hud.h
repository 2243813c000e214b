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
