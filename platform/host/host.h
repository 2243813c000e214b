// The host: the one window (or none, headless), its message queue and the
// window thread. Host events become window messages in the window system's
// form and reach the window procedure installed here; other threads send
// messages to the window thread synchronously. The backend (SDL window or
// headless script) is chosen once, when the host opens.
#pragma once
#include <cstdint>

// Window messages, numbered as the window system numbers them.
enum : uint32_t {
    HOST_WM_DESTROY = 0x0002,
    HOST_WM_MOVE = 0x0003,
    HOST_WM_SIZE = 0x0005,
    HOST_WM_PAINT = 0x000F,
    HOST_WM_CLOSE = 0x0010,
    HOST_WM_QUIT = 0x0012,
    HOST_WM_ACTIVATEAPP = 0x001C,
    HOST_WM_QUERYDRAGICON = 0x0037,
    HOST_WM_KEYDOWN = 0x0100,
    HOST_WM_KEYUP = 0x0101,
    HOST_WM_SYSKEYDOWN = 0x0104,
    HOST_WM_SYSKEYUP = 0x0105,
    HOST_WM_TIMER = 0x0113,
    HOST_WM_MOUSEMOVE = 0x0200,
    HOST_WM_LBUTTONDOWN = 0x0201,
    HOST_WM_LBUTTONUP = 0x0202,
    HOST_WM_LBUTTONDBLCLK = 0x0203,
    HOST_WM_RBUTTONDOWN = 0x0204,
    HOST_WM_RBUTTONUP = 0x0205,
    HOST_WM_QUERYNEWPALETTE = 0x030F,
    HOST_WM_USER = 0x0400
};

// Button state in the wparam of mouse messages.
enum : uint32_t { HOST_MK_LBUTTON = 0x0001, HOST_MK_RBUTTON = 0x0002 };

// Virtual keys the host itself needs (the Alt key).
enum : uint32_t { HOST_VK_MENU = 0x12 };

struct host_message {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
};

using host_window_proc = intptr_t (*)(uint32_t message, uintptr_t wparam, intptr_t lparam);

enum host_backend_kind { HOST_BACKEND_HEADLESS = 0, HOST_BACKEND_SDL = 1 };

// How the program asked for its host (from its own command-line options).
struct host_config {
    bool headless = false;           // --headless
    bool windowed = false;           // --window: a scaled window instead of the full desktop
    const char *script = nullptr;    // --script FILE: timed events of a headless run
    const char *wav = nullptr;       // --wav FILE: a headless run's sound is written there
    bool hash = false;               // --hash: the run hash is printed at the end
    int width = 640, height = 480;   // the picture the window shows
};

// Takes the host's option at argv[*index] into config (with its value, when
// it has one, moving *index past it): --headless, --window, --script FILE
// (which implies --headless), --wav FILE and --hash. False, changing
// nothing, for any other word.
bool host_config_option(int argc, char **argv, int *index, host_config *config);

// Opens the host on the calling thread, which becomes the window thread:
// the SDL window when a display is there and headless was not asked for,
// else the headless backend (with its script, when one was given). A
// window that cannot open falls back to headless with a line on stderr.
// False (with a line on stderr) when the script cannot be read or parsed.
// A script runs on the virtual program clock (platform/host/clock.h). The
// sound sink follows the backend: SDL's audio device with a window, the
// headless sink (into config.wav, when given) otherwise, which the host
// advances by one 10 ms tick of the program clock at a time while the
// application is active. A window's vertical blank takes a 70 Hz frame; a
// headless display has none. The first activation is posted as soon as the host
// is up.
bool host_open(const host_config &config, const char *title);

// Opens the headless backend with a script text already in memory (tests),
// on the monotonic clock or on the virtual program clock.
bool host_open_headless_script(const char *script_text, bool virtual_clock = false);

bool host_is_open();
host_backend_kind host_backend();

// The window procedure that every message reaches.
void host_set_window_proc(host_window_proc proc);

// True on the window thread.
bool host_is_window_thread();

// Posts a message to the window thread's queue (any thread).
void host_post_message(uint32_t message, uintptr_t wparam, intptr_t lparam);

// Sends a message to the window procedure and returns its result once the
// window thread has served it; on the window thread it is served at once.
// Before the host opens it is served on the calling thread; after the
// message loop has ended it is not served and answers 0.
intptr_t host_send_message(uint32_t message, uintptr_t wparam, intptr_t lparam);

// Takes the next message for the window thread's loop, serving sent
// messages and host events meanwhile; false when the quit message comes
// (its exit code is in wparam). The loop ends for good then.
//
// On the virtual program clock the window thread works only for a thread
// that waits on it, so that what it does falls at the same point of every
// run: it serves one sent message or one clock step at a time, then hands
// out every posted message (those the serving posted, and those posted
// since the previous serving), and only then answers. Posted messages wait
// for the next serving. When the loop ends, the message or step being
// served is never answered: the clock has stopped and the program ends.
bool host_get_message(host_message *message);

// Posts the quit message with an exit code.
void host_post_quit(int32_t exit_code);

// The default handling of a message the window procedure does not handle:
// closing the window destroys it (the window procedure sees HOST_WM_DESTROY).
intptr_t host_default_window_proc(uint32_t message, uintptr_t wparam, intptr_t lparam);

// Desktop size (the window's picture size when headless).
void host_desktop_size(int32_t *width, int32_t *height);

// Shows the window at full size (the display is up). From any thread: the
// window thread does it while the caller waits.
void host_window_show();

// The system cursor, as the window system counts it: visible while the
// display count is 0 or more. Returns the new display count. Window thread.
int32_t host_cursor_show(bool show);
// Cursor shapes: 0 arrow, 1 move, 2 close, 3 resize, 4 wait, 5 zoom,
// 6 waypoint, 7 rotate, 8 text, 9 3D. Window thread.
void host_cursor_select(int32_t shape);

// Moves the system cursor to (x, y) of the picture, as the window system
// does: a mouse-move message with the new position follows (a cursor
// confined by host_cursor_clip stays in its rectangle). Nothing before the
// host opens. Window thread.
void host_cursor_set_position(int32_t x, int32_t y);
// Confines the system cursor to a rectangle (left, top, right, bottom; the
// right column and bottom row lie outside), or frees it with null; the
// positions the mouse messages carry stay inside it. 1 when done, 0 for an
// empty rectangle (the cursor is then left as it was). Window thread.
int32_t host_cursor_clip(const int32_t *rect);

// Key data of a key message: repeat count 1, scan code in bits 16-23, the
// extended flag in bit 24, bit 29 while Alt is down, bit 30 for a repeat or
// a release, bit 31 for a release.
intptr_t host_key_message_data(bool down, bool repeat, uint32_t scan, bool extended, bool alt_down);

// Mouse position word of mouse messages: x low 16 bits, y high 16 bits.
intptr_t host_mouse_position(int32_t x, int32_t y);

// Closes the host (tests): no window, the queue emptied, the cursor count
// zero (also when already closed); messages sent
// afterwards are served on the calling thread again.
void host_close();
