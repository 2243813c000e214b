// The displays' radar page (page 3).
#pragma once
#include <cstdint>

// Paints the page into the display's rectangle {x, y, width, height}.
void mfd_draw_radar(const int32_t rect[4]);
// The name of the present network player nearest the designated target
// ("" when none is present).
const char *mfd_nearest_player();
