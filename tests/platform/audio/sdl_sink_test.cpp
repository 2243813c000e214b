#include <gtest/gtest.h>

#include "platform/audio/audio.h"

#include <chrono>
#include <cstdlib>
#include <thread>

// SDL's audio thread pulls from the mixer: with SDL's silent "dummy" driver
// a playing buffer's cursor moves on its own.
TEST(AudioSdl, TheCallbackAdvancesPlayingBuffers)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio_select_backend(AUDIO_BACKEND_SDL, nullptr);
    audio_device *device = audio_device_open();
    if (device == nullptr)
        GTEST_SKIP() << "SDL offers no audio driver here";
    EXPECT_GT(audio_device_output(device)->rate, 0u);
    audio_buffer *b = audio_buffer_create(44100, 44100, 1, 8);
    audio_buffer_play(b, true);
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (audio_buffer_get_position(b) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(audio_buffer_get_position(b), 0u);
    audio_device_close(device);
    audio_buffer_release(b);
}

// Without a sound device the libraries below SDL print lines of their own
// (ALSA's, for a card that is not there): the run says once that it is
// silent and keeps the rest off the terminal.
TEST(AudioSdl, NoDeviceSaysOnceThatTheRunIsSilent)
{
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CARD", "z44-no-such-card", 1);
    unsetenv("Z44_AUDIO_ERRORS");
    audio_select_backend(AUDIO_BACKEND_SDL, nullptr);
    testing::internal::CaptureStderr();
    audio_device *first = audio_device_open();
    audio_device *second = audio_device_open();
    std::string said = testing::internal::GetCapturedStderr();
    if (first != nullptr) {
        audio_device_close(first);
        GTEST_SKIP() << "ALSA opened a device here after all";
    }
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(said, "z44: no sound device: running silent\n");
}
