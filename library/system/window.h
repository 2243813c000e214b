// The main window: requests served on the window thread and the handlers of
// the window procedure's input messages.
#pragma once
#include <cstdint>

// Window-thread request codes. A request carries one word: the address of a
// block of intptr_t words on the sender's stack, or for some codes a value.
enum : uint32_t {
    REQ_HIDE_CURSOR = 0,
    REQ_NOTHING = 1,
    REQ_CLIP_CURSOR = 2,
    REQ_SET_CURSOR_POS = 3,
    REQ_SET_MODE = 4,
    REQ_PALETTE_SET_RGB8 = 5,
    REQ_PALETTE_SET_RGB6 = 6,
    REQ_PALETTE_SET_RUNS = 7,
    REQ_PALETTE_READ = 8,
    REQ_SURFACE_LOCK = 9,
    REQ_SURFACE_UNLOCK = 10,
    REQ_WAIT_VBLANK = 11,
    REQ_XOR_LINE = 12,
    REQ_XOR_LINE_PATTERN = 13,
    REQ_SOUND_CREATE = 14,
    REQ_SOUND_DUPLICATE = 15,
    REQ_SOUND_RELEASE = 16,
    REQ_DISPLAY_CREATE = 17,
    REQ_SOUND_DEVICE_CREATE = 18,
    REQ_DISPLAY_RELEASE = 19,
    REQ_SOUND_DEVICE_RELEASE = 20,
    REQ_DISPLAY_MODES = 21,
    REQ_SET_CURSOR_SHAPE = 22,
    REQ_COUNT = 23
};

// A request handler runs on the window thread with the request's word and
// returns the window procedure's result (0 for every code but 2).
using window_request_handler = intptr_t (*)(intptr_t lparam);

// Installs the handler of a request code; the module that owns the code
// installs it when it starts. A code without a handler changes nothing.
void window_set_request_handler(uint32_t code, window_request_handler handler);

// Sends a request and waits until the window thread has served it; a request
// sent from the window thread itself is served at once.
intptr_t window_request(uint32_t code, intptr_t lparam);

// Input messages of the window procedure, in the window system's form:
// key data carries the scan code in bits 16-23 and the extended-key flag in
// bit 24; mouse words carry x in the low and y in the high 16 bits of lparam
// and the button state in wparam. The modules that handle them install
// these; a null handler ignores the message.
enum : uint32_t {
    WM_LBUTTONDOWN_MSG = 0x0201,
    WM_LBUTTONUP_MSG = 0x0202,
    WM_RBUTTONDOWN_MSG = 0x0204,
    WM_RBUTTONUP_MSG = 0x0205
};
extern void (*window_key_down_handler)(uint32_t virtual_key, uint32_t key_data);
extern void (*window_key_up_handler)(uint32_t virtual_key, uint32_t key_data);
extern void (*window_mouse_move_handler)(uint32_t wparam, uint32_t lparam);
extern void (*window_mouse_button_handler)(uint32_t message, uint32_t wparam, uint32_t lparam);

// Activation hooks of the window procedure: the sound layer installs them to
// pause its channels when the application is deactivated and resume them
// when it is activated again. Null hooks do nothing.
extern void (*window_sound_pause_handler)();
extern void (*window_sound_resume_handler)();
