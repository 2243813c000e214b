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
// A vertical blank of the 70 Hz display in ticks of 5 ms: what one frame of
// a wait takes on a scripted run's own clock.
enum : int32_t { FRAME_WAIT_TICKS = 3 };
// The key code of the Space bar's release, which skips.
enum : int32_t { INTRO_SKIP_KEY = 0x39 | 0x80 };

// A display-sized screen with a fade over all 256 colours: the loading,
// intro and exit pictures are shown on it.
struct screen_record;
struct palette_effect;
struct picture_display {
    screen_record *screen = nullptr;
    palette_effect *fade = nullptr;
};
// Creates the fade at the level and the screen (cleared, selected); an open
// display only gets the fade level.
void picture_display_open(picture_display &display, int32_t fade_level);
void picture_display_close(picture_display &display);
// Loads a picture into the display's screen, presents it and installs its
// palette (still under the fade); false when the file is not there.
bool picture_display_show(picture_display &display, const char *path);
// One frame of a fade or a hold: the next vertical blank. A scripted run's
// clock stands still until a thread waits, so there the frame's ticks pass
// here; on the wall clock the blank itself is the wait.
void picture_frame_wait();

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
