// The 8-bit palettised display: a visible surface, a back surface while page
// flipping, and a 256-entry palette that shows at once like a hardware
// palette. Whatever changes what the player sees (an unlock of the visible
// surface after drawing, a flip, a palette write) converts the visible surface
// through the palette and hands it to the host window (HOST_SOURCE_DISPLAY).
//
// Locks nest on one thread; a lock held by one thread makes another wait.
#pragma once
#include <cstdint>
#include <vector>

struct surface_mode_info {
    int32_t width, height, depth;
};

// Which surface a lock takes.
enum : int {
    SURFACE_VISIBLE = 0, // what the player sees
    SURFACE_BACK = 1,    // the back buffer while page flipping, else the visible surface
};

// Lock results: the errors a display lock can report.
enum : int {
    SURFACE_OK = 0,
    SURFACE_ERR_INVALID_OBJECT,
    SURFACE_ERR_SURFACE_LOST,
    SURFACE_ERR_OUT_OF_MEMORY,
    SURFACE_ERR_INVALID_PARAMS,
    SURFACE_ERR_SURFACE_BUSY,
    SURFACE_ERR_WAS_STILL_DRAWING,
};

// The display device: true when opened.
bool surface_open();
void surface_close();
bool surface_device_open();

// The modes the device offers (320x240, 640x480, 800x600 and 320x200 at 8
// bits unless a backend or a test says otherwise).
int surface_mode_count();
surface_mode_info surface_mode_at(int index);
void surface_set_mode_list(const surface_mode_info *modes, int count);
// Test processes only: the device closed, the mode list the backend's own,
// no surfaces, a black palette and no refresh period.
void surface_reset();

// Sets the mode and makes new cleared surfaces; false when the mode is not
// offered at depth 8 or the device is closed.
bool surface_set_mode(int32_t width, int32_t height, int32_t depth, bool page_flip);
bool surface_exists();
int32_t surface_width();
int32_t surface_height();
int32_t surface_pitch();

// A lock hands out the surface's pixels and pitch; unlocking with changed set
// shows the visible surface again.
int surface_lock(int surface, uint8_t **pixels, int32_t *pitch);
void surface_unlock(int surface, bool changed);

// A lost surface: never in this display, kept for the callers' rules.
bool surface_lost();
bool surface_restore();

// Swaps the back and visible surfaces and shows the new visible one.
void surface_flip();
bool surface_flip_done();

// Palette entries from 8-bit RGB triples; shown at once.
void surface_set_palette(int first, int count, const uint8_t *rgb);
void surface_get_palette(int first, int count, uint8_t *rgb);

// Waits for the next vertical blank: the backend sets the refresh period at
// start-up (a 70 Hz frame in a window); 0, the headless default, returns at once.
void surface_wait_vblank();
void surface_set_vblank_period(int32_t microseconds);

// The visible surface converted through the palette (empty before a mode).
void surface_visible_xrgb(std::vector<uint32_t> &pixels, int32_t &width, int32_t &height);
// Writes the visible surface as a PNG file; false when it cannot.
bool surface_dump_png(const char *path);
