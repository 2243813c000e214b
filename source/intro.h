// The intro before the first front-end screen and the exit title after
// "Quit Game": movies, or with movies off the logo and title pictures with
// palette fades. Every wait can be skipped by releasing the Space bar or
// by a mouse button.
#pragma once
#include <cstdint>

// The ending picture the goodbye command chose: 0 none, 2 sunset,
// 3 seashore, any other value the third picture.
extern int32_t goodbye_picture;

// Holds, in ticks of 1/200 s, and the length of a fade in steps.
enum : int32_t {
    INTRO_HOLD_TICKS = 800,
    ENDING_HOLD_TICKS = 1000,
    ENDING_VBLANKS = 50,
    FADE_STEPS = 50
};
// The key code of the Space bar's release, which skips.
enum : int32_t { INTRO_SKIP_KEY = 0x39 | 0x80 };

void intro_play();
void exit_title();
void ending_picture();
// 1 (and the pending input discarded) when a Space release or a mouse
// button event is waiting; otherwise the other pending events are taken
// and 0 returned.
int32_t intro_skip_pressed();

// The palette level of step i of a fade in or out of 50 steps: 64-bit
// products, 0x7fffffff full black.
int32_t fade_level_in(int32_t step);
int32_t fade_level_out(int32_t step);
