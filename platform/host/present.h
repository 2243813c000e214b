// What the window shows: frames of 0x00RRGGBB pixels from the 8-bit display
// or from the 3D board, whichever the output switch selects. The window
// shows the latest frame of the selected source scaled to its size; a
// headless run keeps the latest frame for dumps and tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum : int { HOST_SOURCE_DISPLAY = 0, HOST_SOURCE_BOARD = 1 };

// Selects the source the window shows (the display at start); the window
// then shows that source's latest frame.
void host_set_output(int source);
int host_get_output();

// Keeps a frame of a source as its latest and, when the output shows that
// source, shows it. Safe from any thread; the pixels are copied before it
// returns. A frame of no pixels, or of more than 4096 x 4096, is ignored.
void host_present(int source, const uint32_t *xrgb, int width, int height, int stride_pixels);
// The same for 0x??RRGGBB pixels that are shown through a gamma table of 256
// entries (for red, green and blue alike): the pixels are kept as given and
// the table is applied when the frame is taken.
void host_present_gamma(int source, const uint32_t *pixels, int width, int height, int stride_pixels,
                        const uint8_t *table);
// The same in two steps, for a source that fills its frame on several
// threads: host_present_stage hands out room for width x height pixels
// (rows one after the other; null when the size is refused), which nobody
// shows until host_present_commit keeps it as the source's latest frame (as
// host_present_gamma; table may be null). One thread of a source stages and
// commits; others may fill the room in between.
uint32_t *host_present_stage(int source, int width, int height);
void host_present_commit(int source, const uint8_t *table);

// A source whose frames cost work to make (the 8-bit display looks every
// pixel up in its palette) need not make them while nobody takes them:
// host_present_skip is true, and marks the source's frame out of date, when
// the source is not the output and no run hash is kept; selecting the
// source again then calls its refresh routine, which presents its frame.
// The routine runs on the thread that selects, holding no lock of this
// module.
void host_set_refresh(int source, void (*refresh)());
bool host_present_skip(int source);

// dst[i] = table[red] << 16 | table[green] << 8 | table[blue] of src[i].
void host_gamma_row(const uint8_t *table, const uint32_t *src, uint32_t *dst, size_t count);

// Forgets both sources' frames and selects the display again, as at start
// (tests that each begin afresh).
void host_present_clear();

// The latest frame of the selected source; false before its first.
bool host_latest_frame(std::vector<uint32_t> &pixels, int &width, int &height);

// Writes the latest frame of the selected source as a PNG file; false when
// there is no frame yet or the file cannot be written.
bool host_latest_frame_png(const char *path);
