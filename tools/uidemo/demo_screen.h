// The demonstration screen of the UI toolkit.
#pragma once
#include <cstdint>

struct ui_object;

// Where the demonstration's objects are (display pixels), for scripts and tests.
constexpr int32_t DEMO_BUTTON_X1 = 80, DEMO_BUTTON_Y1 = 380, DEMO_BUTTON_X2 = 219, DEMO_BUTTON_Y2 = 409;
constexpr int32_t DEMO_LAMP_X1 = 240, DEMO_LAMP_Y1 = 385, DEMO_LAMP_X2 = 269, DEMO_LAMP_Y2 = 404;
// Palette entries of the demonstration's own colours.
constexpr int32_t DEMO_BACKGROUND = 1, DEMO_RED = 9, DEMO_GREEN = 10;

// Installs the demonstration's colours and builds the screen under a new
// root; returns the root.
ui_object *demo_screen_build();
