// A first table of the keys the window needs from the start: letters,
// digits, Escape, Enter, Space, the arrows and the modifier keys. The
// keyboard module's full table replaces it.
#include "platform/host/keymap.h"

#include <SDL.h>

namespace {
struct keymap_row {
    int sdl;
    uint32_t virtual_key;
    uint32_t scan;
    bool extended;
};

// Set-1 scan codes of the letters A to Z.
const uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

const keymap_row other_keys[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B, 0x01, false}, {SDL_SCANCODE_RETURN, 0x0D, 0x1C, false},
    {SDL_SCANCODE_SPACE, 0x20, 0x39, false},  {SDL_SCANCODE_UP, 0x26, 0x48, true},
    {SDL_SCANCODE_LEFT, 0x25, 0x4B, true},    {SDL_SCANCODE_RIGHT, 0x27, 0x4D, true},
    {SDL_SCANCODE_DOWN, 0x28, 0x50, true},    {SDL_SCANCODE_LCTRL, 0x11, 0x1D, false},
    {SDL_SCANCODE_RCTRL, 0x11, 0x1D, true},   {SDL_SCANCODE_LSHIFT, 0x10, 0x2A, false},
    {SDL_SCANCODE_RSHIFT, 0x10, 0x36, false}, {SDL_SCANCODE_LALT, 0x12, 0x38, false},
    {SDL_SCANCODE_RALT, 0x12, 0x38, true},
};
} // namespace

bool host_keymap_sdl(int sdl_scancode, uint32_t *virtual_key, uint32_t *scan, bool *extended)
{
    if (sdl_scancode >= SDL_SCANCODE_A && sdl_scancode <= SDL_SCANCODE_Z) {
        int i = sdl_scancode - SDL_SCANCODE_A;
        *virtual_key = 'A' + i;
        *scan = letter_scan[i];
        *extended = false;
        return true;
    }
    if (sdl_scancode >= SDL_SCANCODE_1 && sdl_scancode <= SDL_SCANCODE_0) {
        int i = sdl_scancode - SDL_SCANCODE_1;   // 1..9 then 0
        *virtual_key = i == 9 ? '0' : '1' + i;
        *scan = 0x02 + i;
        *extended = false;
        return true;
    }
    for (const keymap_row &row : other_keys) {
        if (row.sdl == sdl_scancode) {
            *virtual_key = row.virtual_key;
            *scan = row.scan;
            *extended = row.extended;
            return true;
        }
    }
    return false;
}
