// PNG files of 0x00RRGGBB frames, for headless dumps and test output.
#pragma once
#include <cstdint>

// Writes an RGB PNG; false when the file cannot be written.
bool png_write_xrgb(const char *path, const uint32_t *pixels, int width, int height, int stride_pixels);
