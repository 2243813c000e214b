// SDL scancodes to the keyboard's set-1 scan codes (the keyboard module
// owns the full table; the window backend calls it for every key event).
#pragma once
#include <cstdint>

// The virtual key, the set-1 scan code (without the 0xE0 prefix) and the
// extended flag of an SDL scancode; false for a key with no scan code.
bool host_keymap_sdl(int sdl_scancode, uint32_t *virtual_key, uint32_t *scan, bool *extended);
