// The movie player: opens a movie in our container (docs/movie-format.md),
// shows its frames in an area of the 8-bit display with their palettes,
// plays its sound on a sound buffer of its own, and paces one frame per call
// by a clock of ticks (1/200 s). Its operations follow the order in which a
// full-screen movie is set up and shut down: the video and sound systems,
// the movie, its video area, the playback mode, its sound, the playback and
// its timer, then one frame per call until the last, and the shutdown in the
// reverse order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct movie_player;

// What movie_play_frame answers.
enum : int32_t { MOVIE_FRAME_SHOWN = 0, MOVIE_FRAME_END = 1, MOVIE_FRAME_ERROR = 2 };

// Systems and playback mode: kept for the set-up order; they take nothing.
void movie_video_system_init();
void movie_video_system_shutdown();
void movie_sound_system_init();
void movie_sound_system_shutdown();
void movie_playback_mode_init();
void movie_playback_mode_return();

// Opens and checks the whole file; a frame record larger than buffer_bytes
// is refused. Null, with the reason in *error, when it cannot be played.
movie_player *movie_open(const char *path, uint32_t buffer_bytes, std::string *error);
void movie_shutdown(movie_player *movie);

uint32_t movie_width(const movie_player *movie);
uint32_t movie_height(const movie_player *movie);
uint32_t movie_frame_count(const movie_player *movie);
// Frames shown so far (the number of the next frame).
uint32_t movie_current_frame(const movie_player *movie);
uint32_t movie_sound_channels(const movie_player *movie);
uint32_t movie_sound_rate(const movie_player *movie);
uint32_t movie_sound_precision(const movie_player *movie);
// Why the last operation failed ("" when none did).
const char *movie_error(const movie_player *movie);

// The area of the display (or of a 640x480 frame when there is no display)
// in which frames are shown: scaled by the largest whole factor that fits,
// centred. The area is cleared to black when the video is mapped.
void movie_video_init(movie_player *movie, int32_t x, int32_t y, int32_t width, int32_t height);
void movie_video_map(movie_player *movie);
void movie_video_shutdown(movie_player *movie);

// The sound buffer: a ring of at least ring_bytes (and at least a second,
// and room for the lead) filled with each frame's sound, followed by
// block_bytes of silence; false when the format is not the movie's or no
// buffer can be made. Each frame's sound is queued a quarter of a second's
// worth of frames ahead of its picture, and the ring starts playing with
// the first frame, so that a frame shown a little late does not starve the
// sound device. The sync adjustment is kept but not needed: sound and
// pictures follow the same clock.
bool movie_sound_init(movie_player *movie, uint32_t ring_bytes, uint32_t block_bytes, uint32_t channels,
                      uint32_t rate, uint32_t precision);
void movie_sound_set_sync_adjust(movie_player *movie, int32_t adjust);
// Releases the sound buffer. After the last frame the sound queued ahead is
// heard out first (see sound_drain in player.cpp); a movie stopped early
// falls silent at once.
void movie_sound_shutdown(movie_player *movie);

void movie_playback_init(movie_player *movie);
// Starts the clock by which frames are paced; a null clock is the player's
// own (the monotonic clock in ticks). A frame never waits longer than twice
// its own duration of the program clock (platform/host/clock.h), so a clock
// that stands still cannot hang the player; on the virtual clock the wait
// is a fixed point.
void movie_timer_start(movie_player *movie, int32_t (*clock)());
void movie_timer_stop(movie_player *movie);

// Reads, decodes and shows the next frame once its time has come.
int32_t movie_play_frame(movie_player *movie);

// The operations called since the last movie_trace_clear, by name (tests).
const std::vector<std::string> &movie_trace();
void movie_trace_clear();
