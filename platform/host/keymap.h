// The keyboard as the window procedure sees it: each physical key as a
// Windows virtual key, a set-1 scan code and the extended-key flag. The SDL
// event pump maps SDL scancodes through this table (a held key's repeats
// arrive as repeated presses, as Windows delivers them); the headless input
// script names keys by their set-1 scan code and extended flag directly.
#pragma once
#include <cstdint>

// Maps an SDL scancode; false for a key the table does not know.
bool host_keymap_sdl(int sdl_scancode, uint32_t *virtual_key, uint32_t *scan, bool *extended);

// The virtual key of a set-1 scan code with its extended flag (for the
// headless script); false for a key the table does not know.
bool host_keymap_scan(uint32_t scan, bool extended, uint32_t *virtual_key);

// The key data word of a key message: the scan code in bits 16-23, the
// extended-key flag in bit 24.
inline uint32_t host_key_data(uint32_t scan, bool extended)
{
    return (scan & 0xFF) << 16 | (extended ? 1u << 24 : 0u);
}
