// The simulator's sound on the headless mixer: a device opened through the
// window request as the game thread opens it, every sound state back at its
// start, and samples made to measure.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

struct audio_buffer;

class SoundTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Gives a row a master buffer of the given bytes (8-bit, the row's rate).
    static void give_sample(int32_t row, uint32_t bytes);
    // Plays the mixer on for the given seconds.
    static void play_for(double seconds);
    // The channels whose buffers play.
    static int32_t channels_playing();
};

// The buffer that plays on a channel (null for none).
audio_buffer *channel_buffer(int32_t channel);
