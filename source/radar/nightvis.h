// Night vision and the low-light look.
#pragma once
#include <cstdint>

// Bit 0: the night-vision look is requested (the V key toggles it).
extern int32_t night_vision_word;
enum : int32_t { NIGHT_VISION_REQUESTED = 1 };
struct key_handler;
// The V key: night vision on or off.
int32_t night_vision_key(int32_t code, key_handler *node);
// Apply and remove the look.
void night_vision_look_on();
void night_vision_look_off();
