// The 8-bit display seen from the drawing threads: the senders of the
// window-thread display requests, the handlers that serve them on the window
// thread, the mode selection, and the pointer's save-under and drawing
// directly on the display surface.
#pragma once
#include <cstdint>

// Installs the handlers of requests 4-13, 17, 19 and 21. Start-up calls it
// before the game thread asks for the display (request 17).
void ddraw_install_requests();
// Test processes only (with gfx_reset): the device released, its mode list
// back to the backend's own and forgotten here, no palette sent, no pointer
// saved.
void ddraw_reset();

// Senders (each a blocking window-thread request).
int32_t set_video_mode(int32_t mode);                                 // 21, 4
void palette_send_request(const uint8_t *rgb, int32_t first, int32_t count); // 5
void palette_send_vga(const uint8_t *rgb6, int32_t first, int32_t count);    // 6
const uint8_t *palette_send_runs(const uint8_t *runs);                // 7
void palette_get_request(uint8_t *rgb, int32_t first, int32_t count);  // 8
void display_wait_lock();                                              // 9
void display_present();                                                // 10
void display_wait_vblank();                                            // 11
void xor_line_request(int32_t x1, int32_t y1, int32_t x2, int32_t y2); // 12
void xor_line_pattern_request(int32_t x1, int32_t y1, int32_t x2, int32_t y2); // 13
// Plain forwards of requests 5 and 8.
void palette_send_forward(const uint8_t *rgb, int32_t first, int32_t count);
void palette_get_forward(uint8_t *rgb, int32_t first, int32_t count);

// Takes a mode number (3, a text mode, on the exit paths) and does nothing.
void vmode_text_stub(int32_t mode);

// Switches the display between shared and exclusive use (movie playback).
void ddraw_toggle_exclusive();
extern int32_t ddraw_exclusive;

// Restores a lost display surface; nothing calls it.
int32_t ddraw_restore_surface();

// Set by the frame player: palette writes wait for the vertical blank after a
// flip.
extern int32_t palette_wait_vblank;

// The locked display surface as the XOR plotters see it while the window
// thread serves request 12 or 13, and the byte offset of each display row.
constexpr int DISPLAY_MAX_ROWS = 600;
extern uint8_t *display_surface_pixels;
extern int32_t display_row_offsets[DISPLAY_MAX_ROWS];

// Requests 12 and 13 draw with the line module's plot-routine XOR lines.
using ddraw_line_plotter = void (*)(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The pointer image and position as the mouse module keeps them.
struct ddraw_pointer_image {
    int32_t width, height, hot_x, hot_y;
    const uint8_t *pixels;
    int32_t x, y;
};
// Installed by the mouse module: fills the current pointer, false when none.
extern bool (*ddraw_pointer_source)(ddraw_pointer_image *out);

// The pointer on the display surface, clipped pixel by pixel to the display
// clip window; slot 1 serves the mouse pointer, slot 0 the display thread.
void pointer_save_under(int32_t slot);
void pointer_restore_under(int32_t slot);
void pointer_draw(int32_t slot);
// The same on the current screen (slot 0); nothing calls them.
void pointer_save_under_screen();
void pointer_restore_under_screen();
void pointer_draw_screen();
