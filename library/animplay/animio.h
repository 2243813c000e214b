// What the movie and frame players take from modules that are linked in
// later or replaced in tests: the clock they pace by and the input that
// stops a movie.
#pragma once
#include <cstdint>

// Ticks of 1/200 s: the tick clock, or the clock a test installs.
extern int32_t (*anim_clock_hook)();
int32_t anim_ticks();

// Takes every pending input event; 1 when one of them was a key press (a key
// event without the release bit) or a mouse click, in which case the rest of
// the ring is emptied. Tests and the input module install the hook; without
// it there are no events.
extern int32_t (*anim_input_hook)();
int32_t anim_take_stop_event();
