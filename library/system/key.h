// The keyboard: key codes, the key-down table, held counts and the stack of
// key handlers.
//
// A key code is a PC keyboard scan code (set 1) in bits 0-6, plus 0x80 on
// release, 0x1000 when Alt was down, 0x2000 Ctrl, 0x4000 Shift (either).
// An extended key comes after an extra event of code 0xE0 with the same
// modifier flags, for press and release alike.
#pragma once
#include <cstdint>

#include "library/system/input.h"

enum : int32_t {
    KEY_RELEASE = 0x80,
    KEY_EXTENDED = 0xE0,
    KEY_ALT = 0x1000,
    KEY_CTRL = 0x2000,
    KEY_SHIFT = 0x4000,
    KEY_LOW_BYTE = 0x10000,  // handler flag: match the scan code and release bit only
    KEY_HELD = 0x20000,      // handler flag: fired by the held-key dispatch
    KEY_LEVEL = -1           // handler code of a level mark
};

enum : int32_t {
    SCAN_ESCAPE = 0x01,
    SCAN_CTRL = 0x1D,
    SCAN_LEFT_SHIFT = 0x2A,
    SCAN_RIGHT_SHIFT = 0x36,
    SCAN_ALT = 0x38
};

struct key_handler;
// Called with the key code and the handler node; its result is the
// dispatch's result.
using key_callback = int32_t (*)(int32_t code, key_handler *node);

struct key_handler {
    int32_t code;  // key code plus handler flags, or KEY_LEVEL
    key_callback callback;
    key_handler *next;
};

// The handlers, newest first.
extern key_handler *key_handlers;

// Frames until the synthetic release of the right Shift key (see
// key_shift_release_tick).
extern std::atomic<int32_t> key_shift_release_count;

// Window procedure, key down and key up (Windows virtual key; key data with
// the scan code in bits 16-23 and the extended-key flag in bit 24).
void key_down_message(uint32_t virtual_key, uint32_t key_data);
void key_up_message(uint32_t virtual_key, uint32_t key_data);

// Updates the key-down table from a scan byte (bit 7 = release) and posts
// EV_KEY with the modifier flags of the table.
void key_post_event(uint8_t byte);

// Every key held now posts no more events, neither its
// repeats nor its release, until it is released: a screen that takes over
// (the front end after a flight) does not get the keys of the one before.
void key_ignore_held();

// Once per frame: Windows may leave a Shift down around keypad keys, so the
// release of a keypad key sends a release of the right Shift two frames later.
void key_shift_release_tick();

// Pushes a handler (code KEY_LEVEL pushes a level mark) and returns its node.
key_handler *key_add_handler(int32_t code, key_callback callback);
// Removes the first handler of the current level with exactly that code.
void key_remove_handler(int32_t code);
// Pushes a level mark; clears the held counts.
void key_handlers_push_level();
// Frees the handlers down to and including the newest level mark.
void key_handlers_pop_level();
// Frees every handler (exit callback).
void key_handlers_free_all();

// The first handler of the current level that matches the code, or 0.
int32_t key_dispatch(int32_t code);
// Fires the first held-key handler of the current level whose key has been
// held and whose modifiers are down now. A non-zero restriction lets only
// reserved keys fire.
int32_t key_dispatch_held(int32_t restriction);
// System keys, then key_dispatch; 1 for a consumed system key or code 0.
int32_t key_event_handle(const input_event *event);

// 0 for a key code the system reserves, else 1.
int32_t key_is_assignable(int32_t code);

int32_t key_is_down(int32_t scan);
int32_t key_held_count(int32_t scan);
void key_held_clear(int32_t scan);

// The character of a key code: 0 for a release, scan x 256 with Alt, else
// the (shifted) table's entry, masked with 0x1F under Ctrl.
int32_t key_to_char(int32_t code);

// The scan code of a Windows virtual key, 0 for keys it does not know.
uint32_t vk_to_scan(uint32_t virtual_key);

// Sends a command byte to the keyboard controller. There is no controller
// to reach here: nothing is sent and the answer is 0.
// No callers.
int32_t keyboard_controller_command(uint8_t command);

// Installs key_down_message and key_up_message in the window procedure.
void key_init();
// Test processes only (with exit_reset): every handler freed and the delayed
// Shift release off.
void key_reset();
