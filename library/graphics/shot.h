// Screen shots: the 3D board's front buffer written to "shot%04d.raw" in
// the working folder, the first of shot0000 .. shot0999 that does not exist:
// 480 rows of 640 pixels, each pixel three bytes R, G, B from its RGB565
// word, no header (921,600 bytes).
#pragma once
#include <cstdint>

constexpr int32_t SCREEN_SHOT_LIMIT = 1000;

// Writes one shot; nothing when the front buffer cannot be locked, and no
// shot (a line on standard error) when all 1000 names exist.
void screen_shot();
