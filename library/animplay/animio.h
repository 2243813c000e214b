// What the movie and frame players take from the clock and the input ring.
#pragma once
#include <cstdint>

// Ticks of 1/200 s: the tick clock, or the clock a test installs.
extern int32_t (*anim_clock_hook)();
int32_t anim_ticks();

// Takes every pending input event; 1 when one of them was a key press (a key
// event without the release bit) or a mouse click. The ring is empty
// afterwards either way, so the press does not reach the next screen.
int32_t anim_take_stop_event();
