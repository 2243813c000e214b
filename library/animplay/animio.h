// What the movie and frame players need of the rest of the system: files
// with the CD fallback, the tick clock, the input ring, the display and its
// palette. Every such call goes through this one small module so that the
// players themselves know nothing of how these are reached.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// ---- Files ----------------------------------------------------------------
// Host path of a game name ("anims\\intro.rpl") in the working directory, or
// under the CD root; empty when there is no such file (or no CD root).
std::string anim_plain_path(const char *name);
std::string anim_cd_path(const char *name);
// 1 when the name is found in the working directory or under the CD root.
int32_t anim_file_exists(const char *name);
// Opens a game name for reading (working directory, then CD root); null when
// it is in neither place.
FILE *anim_file_open(const char *name);

// ---- Clock ----------------------------------------------------------------
// Ticks of 1/200 s; tests may install their own clock.
extern int32_t (*anim_clock_hook)();
int32_t anim_ticks();

// ---- Input ----------------------------------------------------------------
// Takes every pending input event; 1 when one of them was a key press or a
// mouse click, in which case the ring is emptied.
int32_t anim_take_stop_event();

// ---- Display --------------------------------------------------------------
// Hands the display to a movie and back: the exclusive toggle, then after the
// movie the toggle again and the 640x480 mode; returns the mode's result.
void anim_display_movie_begin();
int32_t anim_display_movie_end();
// Sets a display mode (4 = 320x200 for the frame player); 1 when set.
int32_t anim_display_set_mode(int32_t mode);
// Shows an 8-bit picture on the display: copied to the display at (0, 0)
// (frame player), or scaled by the largest whole factor that fits the
// 640x480 area and centred in it (movies).
void anim_display_show(const uint8_t *pixels, int32_t width, int32_t height, int32_t pitch, bool fit_640x480);
// Palette entries from 8-bit or 6-bit RGB triples.
void anim_palette_set_rgb8(const uint8_t *rgb, int32_t first, int32_t count);
void anim_palette_set_rgb6(const uint8_t *rgb, int32_t first, int32_t count);
