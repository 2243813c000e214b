/*
 * Drives the software mixer directly through audio_mix, with no device open, and checks what each
 * buffer adds to the interleaved stereo 16-bit output. Each test creates a buffer from a byte
 * size, rate, channel count and bit depth, fills it through a lock and unlock, and plays it
 * one-shot or looping before releasing it. audio_buffer_count confirms that releases and refused
 * creates leave nothing behind. Positions read back are byte offsets into the samples.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Fills a buffer's samples with bytes.
void fill(audio_buffer *b, const std::vector<uint8_t> &bytes)
{
    uint32_t n = 0;
    // Locks from byte 0 with no wrap part; if the buffer is smaller than the bytes, the ASSERTs
    // return from fill at once and nothing is written.
    uint8_t *p = audio_buffer_lock(b, 0, (uint32_t)bytes.size(), &n, nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(n, bytes.size());
    std::memcpy(p, bytes.data(), n);
    audio_buffer_unlock(b, p, n);
}

std::vector<int16_t> mix(uint32_t frames, uint32_t rate)
{
    // Two int16 samples per frame, left then right.
    std::vector<int16_t> out(frames * 2);
    audio_mix(out.data(), frames, rate);
    return out;
}

} // namespace

TEST(AudioMixer, OneShotPlaysItsSamplesThenStopsAtCursorZero)
{
    audio_buffer *b = audio_buffer_create(4, 8000, 1, 8);
    // Unsigned 8-bit samples centre on 0x80 and scale by 256, so 0x81 gives 256, 0x7d gives -768
    // and 0xff gives 127 * 256; a mono sample goes to both sides.
    fill(b, {0x80 + 1, 0x80 + 2, 0x80 - 3, 0xff});
    audio_buffer_play(b, false);
    std::vector<int16_t> out = mix(6, 8000);
    // The two frames past the buffer's four are silence, and the ended one-shot reports no status
    // and a cursor back at 0.
    std::vector<int16_t> want = {256, 256, 512, 512, -768, -768, 127 * 256, 127 * 256, 0, 0, 0, 0};
    EXPECT_EQ(out, want);
    EXPECT_EQ(audio_buffer_status(b), 0u);
    EXPECT_EQ(audio_buffer_get_position(b), 0u);
    audio_buffer_release(b);
    EXPECT_EQ(audio_buffer_count(), 0u);
}

TEST(AudioMixer, LoopingStereo16WrapsAndKeepsPlaying)
{
    audio_buffer *b = audio_buffer_create(8, 1000, 2, 16);
    // Frames (100, -100) and (-32768, 32767).
    fill(b, {100, 0, 0x9c, 0xff, 0x00, 0x80, 0xff, 0x7f});
    audio_buffer_play(b, true);
    // Five frames over a two-frame loop leave the cursor one frame in, which is 4 bytes of stereo
    // 16-bit.
    std::vector<int16_t> out = mix(5, 1000);
    std::vector<int16_t> want = {100, -100, -32768, 32767, 100, -100, -32768, 32767, 100, -100};
    EXPECT_EQ(out, want);
    EXPECT_EQ(audio_buffer_status(b), AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING);
    EXPECT_EQ(audio_buffer_get_position(b), 4u);
    audio_buffer_release(b);
}

TEST(AudioMixer, FrequencySetsTheCursorSpeed)
{
    audio_buffer *b = audio_buffer_create(1000, 22050, 1, 8);
    audio_buffer_play(b, false);
    // 100 output frames at 44100 move a 22050 Hz cursor 100 * 22050 / 44100 = 50 bytes; at 88200
    // the next 100 frames add 200, giving 250.
    mix(100, 44100);
    EXPECT_EQ(audio_buffer_get_position(b), 50u);
    ASSERT_TRUE(audio_buffer_set_frequency(b, 88200));
    mix(100, 44100);
    EXPECT_EQ(audio_buffer_get_position(b), 250u);
    // Rates outside 100 to 100000 are refused, but 0 is accepted and restores the rate the buffer
    // was created with.
    EXPECT_FALSE(audio_buffer_set_frequency(b, 99));
    EXPECT_FALSE(audio_buffer_set_frequency(b, 100001));
    ASSERT_TRUE(audio_buffer_set_frequency(b, 0));
    EXPECT_EQ(audio_buffer_get_frequency(b), 22050u);
    audio_buffer_release(b);
}

TEST(AudioMixer, VolumeAndPanScaleEachSide)
{
    struct Row {
        int32_t attenuation, pan;
        int16_t left, right;
    };
    // 10^(a/2000): -600 is about half; a pan attenuates the other side.
    const Row rows[] = {
        {0, 0, 10000, 10000},
        {-600, 0, 5012, 5012},
        {-10000, 0, 0, 0},
        {0, 10000, 0, 10000},
        {0, -10000, 10000, 0},
        {0, 600, 5012, 10000},
        {-600, -600, 5012, 2512},
    };
    for (const Row &row : rows) {
        // One looping frame of 10000 per row, so a single mixed frame shows the scaled value: -600
        // gives 5012, and a -600 pan on top gives the right side 5012 * 0.5012 = 2512.
        audio_buffer *b = audio_buffer_create(2, 1000, 1, 16);
        fill(b, {0x10, 0x27}); // 10000
        ASSERT_TRUE(audio_buffer_set_volume(b, row.attenuation));
        ASSERT_TRUE(audio_buffer_set_pan(b, row.pan));
        audio_buffer_play(b, true);
        std::vector<int16_t> out = mix(1, 1000);
        EXPECT_NEAR(out[0], row.left, 1) << row.attenuation << " " << row.pan;
        EXPECT_NEAR(out[1], row.right, 1) << row.attenuation << " " << row.pan;
        audio_buffer_release(b);
    }
}

TEST(AudioMixer, SumsClampAtSixteenBits)
{
    audio_buffer *a = audio_buffer_create(2, 1000, 1, 16);
    // 0x7000 is 28672, and the duplicate shares these samples, so the two sum to 57344, which
    // clamps to 32767 on each side.
    fill(a, {0x00, 0x70});
    audio_buffer *b = audio_buffer_duplicate(a);
    audio_buffer_play(a, true);
    audio_buffer_play(b, true);
    EXPECT_EQ(mix(1, 1000), (std::vector<int16_t>{32767, 32767}));
    audio_buffer_release(a);
    audio_buffer_release(b);
}

TEST(AudioMixer, DuplicateSharesSamplesButNotState)
{
    audio_buffer *a = audio_buffer_create(100, 1000, 1, 8);
    ASSERT_TRUE(audio_buffer_set_volume(a, -300));
    ASSERT_TRUE(audio_buffer_set_position(a, 10));
    audio_buffer_play(a, true);
    // The duplicate takes the volume but starts stopped at cursor 0.
    audio_buffer *b = audio_buffer_duplicate(a);
    EXPECT_EQ(audio_buffer_get_volume(b), -300);
    EXPECT_EQ(audio_buffer_get_position(b), 0u);
    EXPECT_EQ(audio_buffer_status(b), 0u);
    // Written through the source after duplicating; 0xc0 is 0x40 above centre, so b's first frame
    // reads 0x40 << 8.
    fill(a, std::vector<uint8_t>(100, 0xc0));
    // The source goes; the duplicate still has the samples written through it.
    audio_buffer_release(a);
    ASSERT_TRUE(audio_buffer_set_volume(b, 0));
    audio_buffer_play(b, false);
    EXPECT_EQ(mix(1, 1000)[0], 0x40 << 8);
    audio_buffer_release(b);
    EXPECT_EQ(audio_buffer_count(), 0u);
}

TEST(AudioMixer, LockWrapsPastTheEnd)
{
    audio_buffer *b = audio_buffer_create(100, 1000, 1, 8);
    uint32_t first = 0, second_bytes = 0;
    uint8_t *second = nullptr;
    // 30 bytes from 90 in a 100-byte buffer: 10 up to the end, then 20 from the start, 90 bytes
    // before p.
    uint8_t *p = audio_buffer_lock(b, 90, 30, &first, &second, &second_bytes);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(first, 10u);
    EXPECT_EQ(second_bytes, 20u);
    EXPECT_EQ(second, p - 90);
    EXPECT_EQ(audio_buffer_lock(b, 100, 1, &first, nullptr, nullptr), nullptr);
    EXPECT_EQ(audio_buffer_lock(b, 0, 101, &first, nullptr, nullptr), nullptr);
    EXPECT_EQ(audio_buffer_lock(b, 0, 0, &first, nullptr, nullptr), nullptr);
    audio_buffer_release(b);
}

TEST(AudioMixer, CreateRefusesOutOfRangeArguments)
{
    // Refused: rates below 100 or above 100000, three channels, 12 bits, and 3 bytes, which is
    // less than one 4-byte stereo 16-bit frame.
    EXPECT_EQ(audio_buffer_create(100, 99, 1, 8), nullptr);
    EXPECT_EQ(audio_buffer_create(100, 100001, 1, 8), nullptr);
    EXPECT_EQ(audio_buffer_create(100, 22050, 3, 8), nullptr);
    EXPECT_EQ(audio_buffer_create(100, 22050, 1, 12), nullptr);
    EXPECT_EQ(audio_buffer_create(3, 22050, 2, 16), nullptr);
    EXPECT_EQ(audio_buffer_count(), 0u);
    // A partial last frame is never played.
    audio_buffer *b = audio_buffer_create(5, 1000, 2, 16);
    ASSERT_NE(b, nullptr);
    // Byte 4 starts the partial frame, so the cursor may not be set there.
    EXPECT_FALSE(audio_buffer_set_position(b, 4));
    audio_buffer_release(b);
}
