// Movie playback: the display and music are handed over, the movie is opened
// from the CD or the working directory and played frame by frame, and the
// game's display comes back.
#include "library/animplay/anim.h"

#include "library/animplay/animio.h"
#include "library/debug/fatal.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/os/file.h"
#include "library/os/filepath.h"
#include "platform/movie/player.h"

#include <cstdio>
#include <cstring>
#include <string>

void (*movie_music_pause_hook)(int32_t);
void (*movie_music_resume_hook)(int32_t);

namespace {

const char *const SOURCE_PATH = "\\library\\animplay\\anim";

// The play rectangle.
const int32_t PLAY_X = 0, PLAY_Y = 0, PLAY_WIDTH = 640, PLAY_HEIGHT = 480;

// Cleared by each movie_open_and_play and set by movie_report; movie_last_error returns its
// buffer, which stays valid until the next clear or report.
std::string last_error;

void movie_report(const char *name, const std::string &why)
{
    last_error = why;
    std::fprintf(stderr, "movie %s: %s\n", name, why.c_str());
    debug_print("Movie %s: %s", name, why.c_str());
}

// Resolves the name through the file-path layer and opens it with a 2 MB player buffer; returns
// null on failure, with why passed in to receive the reason.
movie_player *movie_try(const std::string &name, std::string &why)
{
    std::string path = filepath_resolve(name.c_str());
    return movie_open(path.c_str(), MOVIE_BUFFER_BYTES, &why);
}

} // namespace

// A missing file returns 1 without touching the music or the display; otherwise exclusive mode is
// toggled off for the movie and back on, and 640x480 is set again before the music resumes.
int32_t movie_play(const char *name)
{
    if (!file_exists(name))
        return 1;
    if (movie_music_pause_hook)
        movie_music_pause_hook(1);
    ddraw_toggle_exclusive();
    movie_open_and_play(name);
    ddraw_toggle_exclusive();
    int32_t mode = set_video_mode(VMODE_640X480);
    if (movie_music_resume_hook)
        movie_music_resume_hook(mode);
    return 1;
}

int32_t movie_open_and_play(const char *name)
{
    if (std::strlen(name) > MOVIE_NAME_MAX)
        fatal_error("Animation filename too long: %s.", SOURCE_PATH, __LINE__, name);
    last_error.clear();
    std::string why;
    movie_player *movie = nullptr;
    // The CD copy comes first: cd_root "D:\" and "intro.mov" give "D:\intro.mov"; the plain name
    // is tried only if that fails.
    if (cd_root != nullptr)
        movie = movie_try(std::string(cd_root) + name, why);
    if (movie == nullptr)
        movie = movie_try(name, why);
    if (movie == nullptr) {
        movie_report(name, why);
        return 0;
    }
    movie_video_system_init();
    movie_sound_system_init();
    movie_video_init(movie, PLAY_X, PLAY_Y, PLAY_WIDTH, PLAY_HEIGHT);
    movie_playback_mode_init();
    if (movie_sound_channels(movie) != 0) {
        // Sound is set up only for movies that have channels, and sync adjustment is applied only
        // when that set-up succeeds.
        if (movie_sound_init(movie, 0x4000, 4096, movie_sound_channels(movie), movie_sound_rate(movie),
                             movie_sound_precision(movie)))
            movie_sound_set_sync_adjust(movie, 4);
    }
    movie_playback_init(movie);
    movie_timer_start(movie, anim_ticks);
    movie_video_map(movie);

    int32_t result = MOVIE_FRAME_SHOWN;
    bool stop = false;
    // The stop check runs before the frame is played, so one more frame plays after a key press or
    // click before the loop ends.
    while (movie_current_frame(movie) < movie_frame_count(movie) && result == MOVIE_FRAME_SHOWN && !stop) {
        if (anim_take_stop_event())
            stop = true;
        result = movie_play_frame(movie);
    }
    if (result == MOVIE_FRAME_ERROR)
        movie_report(name, movie_error(movie));

    // Teardown runs however the loop ended, and 1 is returned even after a frame error.
    movie_sound_shutdown(movie);
    movie_timer_stop(movie);
    movie_video_shutdown(movie);
    movie_shutdown(movie);
    movie_playback_mode_return();
    movie_video_system_shutdown();
    movie_sound_system_shutdown();
    return 1;
}

const char *movie_last_error() { return last_error.c_str(); }
