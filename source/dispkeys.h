// The display keys and the debug watches of a flight: 3D detail changed on
// the fly with Alt and Shift+Alt keys, the screen shot, the drone
// inspector's keys, and, for debug pilots, a line of frame statistics.
#pragma once
#include <cstdint>

struct key_handler;

// The statistics line is drawn; cleared at every flight start.
extern int32_t frames_overlay_on;

// The keys.
enum : int32_t {
    DISPLAY_KEY_NOTHING = 0x1001,        // Alt+Esc
    DISPLAY_KEY_SHOT = 0x100e,           // Alt+Backspace
    DISPLAY_KEY_FIRST = 0x5002,          // Shift+Alt+1 .. Shift+Alt+0
    DISPLAY_KEY_LAST = 0x500b,
    DISPLAY_KEY_F1 = 0x503b,             // Shift+Alt+F1 .. F4
    DISPLAY_KEY_F4 = 0x503e,
    DISPLAY_KEY_INSPECT_NEXT = 0x58,     // F12
    DISPLAY_KEY_INSPECT_PREVIOUS = 0x4058,
    VIEWKEY_RANGE_FIRST = 0x1002,        // Alt+1 .. Alt+7
    VIEWKEY_RANGE_LAST = 0x1008,
    VIEWKEY_F1 = 0x103b,                 // Alt+F1 .. Alt+F7
    VIEWKEY_F7 = 0x1041
};
// The statistics line needs this debug level.
enum : int32_t { FRAMES_OVERLAY_DEBUG_LEVEL = 5, FRAMES_OVERLAY_COLOUR = 1,
               FRAMES_OVERLAY_SHADOW = 0 };

// The display keys (visual range, clouds, textures, terrain detail,
// shadows, screen shot, drone inspector) and the display settings keys.
void display_keys_register();
void viewkeys_register();
int32_t display_key_handler(int32_t code, key_handler *node);
int32_t viewkeys_handler(int32_t code, key_handler *node);
// The flight's debug watches.
void debug_watch_register();
// The frame-rate overlay, once a frame (under its own back-buffer lock).
void debug_frames_overlay();
// The statistics line in a buffer of size bytes; its length.
int32_t debug_frames_text(char *text, int32_t size);
