// Reading PNG files back as 0x00RRGGBB frames, for tests that check what a
// headless run left behind.
#pragma once
#include <cstdint>
#include <vector>

// Reads any 8-bit PNG into 0x00RRGGBB pixels (alpha dropped); false when the
// file is missing or not a PNG this reader takes.
bool png_read_xrgb(const char *path, std::vector<uint32_t> &pixels, int &width, int &height);
