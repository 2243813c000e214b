// The movie container: the file is opened and checked by the movie player
// (platform/movie) and played through to its end or its first bad frame,
// with its sound on a sound buffer of the headless mixer. The first frame is
// shown on the 640x480 display (the scaling into the video area); the rest
// are decoded without being shown, which keeps long movies quick.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/animplay/anim.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "platform/audio/audio.h"
#include "platform/movie/player.h"

namespace {

int32_t fuzz_now;
// A clock on which every frame is already due.
int32_t fuzz_clock()
{
    fuzz_now += 1000;
    return fuzz_now;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    fuzz_open_display();
    set_video_mode(VMODE_640X480);
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    audio_device_open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file("m.rpl", data, size);
    movie_trace_clear();
    std::string why;
    movie_player *movie = movie_open(path, MOVIE_BUFFER_BYTES, &why);
    if (movie == nullptr)
        return 0;
    movie_video_init(movie, 0, 0, 640, 480);
    if (movie_sound_channels(movie) != 0)
        movie_sound_init(movie, 0x4000, 4096, movie_sound_channels(movie), movie_sound_rate(movie),
                         movie_sound_precision(movie));
    movie_playback_init(movie);
    movie_timer_start(movie, fuzz_clock);
    movie_video_map(movie);
    std::vector<int16_t> mixed(2 * 256);
    while (movie_play_frame(movie) == MOVIE_FRAME_SHOWN) {
        movie_video_shutdown(movie);
        audio_mix(mixed.data(), 256, 48000);
    }
    movie_sound_shutdown(movie);
    movie_timer_stop(movie);
    movie_video_shutdown(movie);
    movie_shutdown(movie);
    return 0;
}
