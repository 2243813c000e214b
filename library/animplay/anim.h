// Full-screen movies: the display and the music are handed to the movie
// player for the length of a movie, which plays until its last frame or
// until the player presses a key or clicks.
#pragma once
#include <cstdint>

enum : uint32_t { MOVIE_BUFFER_BYTES = 0x200000, MOVIE_NAME_MAX = 47 };

// The simulator's music calls around a movie; they do nothing until the
// simulator installs them. Pause takes 1; resume takes the result of setting
// the 640x480 display mode again.
extern void (*movie_music_pause_hook)(int32_t unused);
extern void (*movie_music_resume_hook)(int32_t unused);

// Plays the movie when the file is in the working directory or under the CD
// root (nothing happens otherwise); returns 1 in every case.
int32_t movie_play(const char *name);

// Opens the movie by its CD name, then by the name as given, and plays it:
// 1 after playing, 0 when it could not be opened. A name longer than 47
// characters is fatal.
int32_t movie_open_and_play(const char *name);

// Why the last movie could not be opened or stopped early ("" when it
// played through).
const char *movie_last_error();
