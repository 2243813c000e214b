// A movie's sound as a sound card takes it, on the program's own clock: the
// mixer pulls the stream tick by tick and the movie's frames are paced by
// the same ticks, so the run is the same on any machine, however loaded.
// The movie's tone must come out whole: no gap from its first sample to its
// last, even when a frame is late (a device that ran ahead of the frames
// once starved the player for a pass of its sound ring), and none of it cut
// off at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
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

// The device: the mixer pulls one tick (1/200 s) of the stream at a time, as
// a sound card takes it, and the movie's clock moves with it.
constexpr uint32_t MIX_RATE = 48000, TICKS_PER_SECOND = 200, MIX_FRAMES_PER_TICK = MIX_RATE / TICKS_PER_SECOND;
int32_t movie_ticks;
std::vector<int16_t> mixed;

int32_t movie_clock() { return movie_ticks; }

void device_pull(int32_t ticks)
{
    std::vector<int16_t> out(2 * MIX_FRAMES_PER_TICK);
    for (int32_t i = 0; i < ticks; i++) {
        audio_mix(out.data(), MIX_FRAMES_PER_TICK, MIX_RATE);
        mixed.insert(mixed.end(), out.begin(), out.end());
        movie_ticks++;
    }
}

TEST(MovieSound, AToneComesOutWholeEvenWhenAFrameIsLate)
{
    test_enter_temp_dir();
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    audio_device *device = audio_device_open();
    ASSERT_NE(device, nullptr);
    mixed.clear();
    movie_ticks = 0;

    std::vector<uint8_t> movie = tone_movie();
    std::ofstream("tone.rpl", std::ios::binary).write(reinterpret_cast<const char *>(movie.data()),
                                                      (std::streamsize)movie.size());
    std::string why;
    movie_player *m = movie_open("tone.rpl", 0x200000, &why);
    ASSERT_NE(m, nullptr) << why;
    ASSERT_TRUE(movie_sound_init(m, 0x4000, 4096, 1, TONE_RATE, 8));
    movie_playback_init(m);
    movie_timer_start(m, movie_clock);
    // Each frame is shown on its tick, but frame 6 comes 100 ms late, as when
    // the program is busy for a moment: the device plays on meanwhile, and
    // the sound queued ahead covers it.
    constexpr uint32_t LATE_FRAME = 6;
    constexpr int32_t LATE_TICKS = 20;
    for (uint32_t frame = 0;; frame++) {
        int32_t due = (int32_t)(frame * TICKS_PER_SECOND / TONE_FPS);
        if (frame == LATE_FRAME)
            due += LATE_TICKS;
        device_pull(due - movie_ticks);
        if (movie_play_frame(m) != MOVIE_FRAME_SHOWN)
            break;
    }
    // The device plays on a little past the movie's end: what was queued is
    // heard out, then the silence the player writes behind its sound (a
    // longer pull would come round the ring to sound of the past).
    device_pull(TICKS_PER_SECOND / 5);
    movie_timer_stop(m);
    movie_sound_shutdown(m);
    movie_shutdown(m);
    audio_device_close(device);

    // 16-bit stereo at the mixer's rate.
    size_t frames = mixed.size() / 2;
    size_t first = 0, last = 0, silent = 0;
    bool heard = false;
    for (size_t f = 0; f < frames; f++) {
        if (mixed[2 * f] == 0)
            continue;
        if (!heard)
            first = f;
        heard = true;
        last = f;
    }
    ASSERT_TRUE(heard) << "the tone never came out";
    for (size_t f = first; f <= last; f++)
        silent += mixed[2 * f] == 0;
    EXPECT_EQ(silent, 0u) << "frames of silence inside the tone";
    double seconds = (double)(last - first + 1) / MIX_RATE;
    EXPECT_NEAR(seconds, 2.0, 0.02) << "the whole tone, once";
}

} // namespace
