// What the window shows: frames of 0x00RRGGBB pixels from the 8-bit display
// or from the 3D board, whichever the output switch selects. The window
// scales the frame to its size; a headless run keeps the latest frame for
// dumps and tests.
#pragma once
#include <cstdint>
#include <vector>

enum : int { HOST_SOURCE_DISPLAY = 0, HOST_SOURCE_BOARD = 1 };

// Selects the source the window shows (the display at start).
void host_set_output(int source);
int host_get_output();

// Shows a frame from a source; ignored unless the output shows that source.
// Safe from any thread; the pixels are copied before it returns.
void host_present(int source, const uint32_t *xrgb, int width, int height, int stride_pixels);

// The latest frame shown; false before the first.
bool host_latest_frame(std::vector<uint32_t> &pixels, int &width, int &height);
