// Night vision and the low-light look.
#pragma once
#include <cstdint>

// Bit 0: the night-vision look is requested (the V key toggles it).
extern int32_t night_vision_word;
enum : int32_t { NIGHT_VISION_REQUESTED = 1 };

// The nine palette effects of the look, made on the first flight and kept
// for the program's life: two grey tints, then seven fades (brightening
// towards blue-green over three ranges, two darkenings, a whitening and a
// lightening towards grey).
enum : int32_t {
    NIGHT_TINT_1, NIGHT_TINT_2, NIGHT_FADE_1, NIGHT_FADE_2, NIGHT_FADE_3, NIGHT_FADE_4, NIGHT_FADE_5,
    NIGHT_FADE_6, NIGHT_FADE_7, NIGHT_VISION_EFFECTS
};
struct palette_effect;
extern palette_effect *night_vision_effects[NIGHT_VISION_EFFECTS];

struct key_handler;
// The V key: night vision on or off (only with a targeting pod fitted).
int32_t night_vision_key(int32_t code, key_handler *node);
// The light level of the game's view settings: 0 night .. 0x7fffffff day.
int32_t night_vision_light_level();
// Apply the look (every frame while it shows) and remove it.
void night_vision_look_on();
void night_vision_look_off();
