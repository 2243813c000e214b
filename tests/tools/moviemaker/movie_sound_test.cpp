// A movie's sound through a real SDL audio device: SDL's disk driver takes
// the mixed stream at the pace of a sound card and writes it to a file. The
// movie's tone must come out whole: no gap from its first sample to its
// last, even when a frame is late (a device that ran ahead of the frames
// once starved the player for a pass of its sound ring), and none of it cut
// off at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/movie/player.h"
#include "support/tempdir.h"
#include "tools/moviemaker/movie_writer.h"

namespace {

// Two seconds at 15 frames a second of an 11,025 Hz 8-bit square wave,
// which never passes through silence.
constexpr uint32_t TONE_RATE = 11025, TONE_FPS = 15, TONE_FRAMES = 30;

std::vector<uint8_t> tone_movie()
{
    movie_params params;
    params.width = 32;
    params.height = 24;
    params.rate_num = TONE_FPS;
    params.sound_channels = 1;
    params.sound_bits = 8;
    params.sound_rate = TONE_RATE;
    movie_writer writer(params);
    std::vector<uint8_t> pixels((size_t)params.width * params.height, 1);
    std::vector<uint8_t> palette(768, 0x80);
    for (uint32_t k = 0; k < TONE_FRAMES; k++) {
        uint32_t first = k * TONE_RATE / TONE_FPS, next = (k + 1) * TONE_RATE / TONE_FPS;
        std::vector<uint8_t> sound;
        for (uint32_t n = first; n < next; n++)
            sound.push_back((n / 10) % 2 ? 0xc0 : 0x40);
        writer.add_frame(pixels, k == 0 ? palette.data() : nullptr, sound);
    }
    return writer.bytes();
}

TEST(MovieSound, AToneComesThroughARealDeviceWithoutAGap)
{
    std::string dir = test_enter_temp_dir();
    std::string stream = dir + "/stream.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", stream.c_str(), 1);
    audio_select_backend(AUDIO_BACKEND_SDL, nullptr);
    audio_device *device = audio_device_open();
    if (device == nullptr)
        GTEST_SKIP() << "SDL offers no disk audio driver here";
    uint32_t rate = audio_device_output(device)->rate;

    std::vector<uint8_t> movie = tone_movie();
    std::ofstream("tone.rpl", std::ios::binary).write(reinterpret_cast<const char *>(movie.data()),
                                                      (std::streamsize)movie.size());
    std::string why;
    movie_player *m = movie_open("tone.rpl", 0x200000, &why);
    ASSERT_NE(m, nullptr) << why;
    ASSERT_TRUE(movie_sound_init(m, 0x4000, 4096, 1, TONE_RATE, 8));
    movie_playback_init(m);
    movie_timer_start(m, nullptr);
    // One frame comes a little late, as when the program is busy for a
    // moment: the sound queued ahead covers it.
    while (movie_play_frame(m) == MOVIE_FRAME_SHOWN)
        if (movie_current_frame(m) == 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    movie_timer_stop(m);
    movie_sound_shutdown(m);
    movie_shutdown(m);
    audio_device_close(device);

    // 16-bit stereo at the device's rate.
    std::ifstream in(stream, std::ios::binary);
    std::vector<int16_t> samples((size_t)std::filesystem::file_size(stream) / 2);
    in.read(reinterpret_cast<char *>(samples.data()), (std::streamsize)(samples.size() * 2));
    size_t frames = samples.size() / 2;
    size_t first = 0, last = 0, silent = 0;
    bool heard = false;
    for (size_t f = 0; f < frames; f++) {
        if (samples[2 * f] == 0)
            continue;
        if (!heard)
            first = f;
        heard = true;
        last = f;
    }
    ASSERT_TRUE(heard) << "the tone never came out";
    for (size_t f = first; f <= last; f++)
        silent += samples[2 * f] == 0;
    EXPECT_EQ(silent, 0u) << "frames of silence inside the tone";
    double seconds = (double)(last - first + 1) / rate;
    EXPECT_NEAR(seconds, 2.0, 0.02) << "the whole tone, once";
}

} // namespace
