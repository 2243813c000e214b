// The table of routines each host backend fills (SDL window, headless).
// Only the host itself uses it; everything else goes through host.h.
#pragma once
#include <cstdint>

#include "platform/host/host.h"

struct host_script;

struct host_backend_table {
    const char *name;
    // Opens the window (or nothing); false when the backend cannot run here.
    bool (*open)(const host_config &config, const char *title, const host_script *script);
    // Window thread: waits at most wait_ms for host events and posts them
    // as messages; returns early when woken.
    void (*pump)(int32_t wait_ms);
    // Any thread: makes a waiting pump return.
    void (*wake)();
    // Window thread: shows the latest frame of the selected source.
    void (*present)();
    // Window thread: a message box; it returns when the player closes it.
    void (*message_box)(const char *text, const char *caption);
    void (*cursor_visible)(bool visible);
    void (*cursor_select)(int32_t shape);
    void (*desktop_size)(int32_t *width, int32_t *height);
    void (*window_show)();
    void (*window_destroy)();
    void (*close)();
    // Window thread: moves the system cursor to (x, y) of the picture; null
    // when the backend has no cursor of its own (headless).
    void (*cursor_warp)(int32_t x, int32_t y);
    // Window thread: posts the script's events that are due on the program
    // clock; null when the backend has no script (SDL).
    void (*post_due)();
};

// The whole factor by which a window of the picture's size is scaled on a
// desktop (or its usable part) of the given size: the largest that fits,
// at least 1.
int host_window_scale(int desktop_width, int desktop_height, int width, int height);

// Where a picture of width x height shows in a window (or its pixels) of
// area_width x area_height: as large as fits, its shape kept, centred, the
// rest black bars.
struct host_picture_fit {
    int x, y, width, height;
};
host_picture_fit host_fit_picture(int area_width, int area_height, int width, int height);
// Along one axis of a fit (start and size on the window, size in the
// picture): the picture's point that the window's pixel shows (the one
// under the pixel's middle), kept inside the picture for a pixel on the
// bars; and the window's pixel that shows a point, the middle one of its
// block, so that the two agree.
int host_picture_coordinate(int window_position, int fit_start, int fit_size, int size);
int host_window_coordinate(int picture_position, int fit_start, int fit_size, int size);

const host_backend_table *host_backend_sdl();
const host_backend_table *host_backend_headless();

// Called by the presenter when a new frame is there to show.
void host_frame_changed();

// The program clock's side in the host (platform/host/clock.h): the clock
// starts (on the monotonic or the virtual clock) when the host opens and
// goes back to the monotonic clock when it closes; a step of the virtual
// clock is served by the window thread.
void host_clock_open(bool virtual_clock);
void host_clock_close();
void host_clock_step_virtual();

// The backends' side of the window system's input messages: each keeps the
// state the messages carry (Alt held, buttons, pointer position, active).
void host_post_key(bool down, uint32_t virtual_key, uint32_t scan, bool extended, bool repeat);
void host_post_mouse_move(int32_t x, int32_t y);
void host_post_mouse_button(int button, bool down);   // 0 left, 1 right
// Posts an activation message when the state changes.
void host_post_activation(bool active);

// Shows a message box in the window backend (on the window thread, the
// caller waiting); nothing when headless or before the host opens.
void host_message_box_window(const char *text, const char *caption);
