// In-flight keys: the per-frame key polling, the flight's hot-key table, the
// pause key, and the electric power window that cuts the keys off.
#pragma once
#include <cstdint>

struct key_handler;

// P toggles the debug freeze instead of pausing (highest debug level).
extern int32_t freeze_pause_option;
// The frame loop runs frozen frames while set; cleared with each flight.
extern int32_t debug_freeze;

enum : int32_t {
    SCAN_P = 25,
    KEY_CODE_P = 0x19,
    KEY_CODE_SHIFT_M = 0x4032,
    // The texture and terrain-detail steps of the display keys, which the
    // any-modifier shoulder views 9 and 0 would otherwise take.
    KEY_CODE_SHIFT_ALT_9 = 0x500a,
    KEY_CODE_SHIFT_ALT_0 = 0x500b
};
// The pause's fade: 51 steps down to half darkness, 50 back up.
enum : int32_t { PAUSE_DARKEN_STEPS = 51, PAUSE_BRIGHTEN_FROM = 49, PAUSE_LEVEL_DIVISOR = 100 };

// The Electric Fail power window: no power for ELECTRIC_DEAD_TICKS after the
// failure, emergency power until ELECTRIC_RESERVE_TICKS after it.
enum : int32_t { ELECTRIC_DEAD_TICKS = 2000, ELECTRIC_RESERVE_TICKS = 120000 };
// Keys are unrestricted: no Electric Fail, or game_time more than 2000 ticks
// after the first stamp and less than 120000 after the second.
int32_t electric_keys_powered();

// Once per frame: takes every input event and hands each key press to the
// key-handler list (only the reserved keys while the power is off), then
// fires the held-key handlers.
void keypoll_dispatch();
// Fills the flight's key-handler list (above the level the flight pushed).
void hotkeys_register_all();
// Binds P to pause_key.
void pause_register();
int32_t pause_key(int32_t code, key_handler *node);
// The level the pause fades to at step i of n: i x 0x7fffffff / 100.
int32_t pause_fade_level(int32_t step);
// In the free camera (plain and Shift) and the parked camera without
// autoland (plain, Shift and Ctrl) the camera moves with Z, X, J, N, D and
// C: a press that a hot key would take as well (C chaff, N waypoint, Ctrl+J
// jettison in the parked camera, ...) is the camera's alone; the others
// (Ctrl+J in the free camera) reach their hot keys.
int32_t keypoll_camera_letter(int32_t code);
