/*
 * Checks the sinks that pull from the mixer: none, which opens no device, and the headless sink,
 * which mixes a fixed number of frames per tick only when asked. The headless sink can write its
 * mix to a WAV file, keeps a hash of the mixed bytes, and measures the peak and the longest
 * full-scale run. run_scene plays a tone and a hum for 30 ticks and returns that hash, so that
 * repeated runs or a file's contents can be compared against it.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "support/tempdir.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t le32(const std::vector<uint8_t> &b, size_t at)
{
    // Little-endian read; the top byte is cast first so that shifting a value of 0x80 or more by
    // 24 stays unsigned.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
}

// A short scene: a tone, a looping hum panned left, a one-shot that ends.
uint64_t run_scene(const char *wav)
{
    audio_select_backend(AUDIO_BACKEND_HEADLESS, wav);
    audio_device *device = audio_device_open();
    EXPECT_NE(device, nullptr);
    audio_buffer *tone = audio_buffer_create(2205, 22050, 1, 8);
    uint32_t n = 0;
    // 2205 bytes at 22050 Hz is a tenth of a second; the pattern keeps each byte between 98 and
    // 158 around the 128 centre.
    uint8_t *p = audio_buffer_lock(tone, 0, 2205, &n, nullptr, nullptr);
    for (uint32_t i = 0; i < n; i++)
        p[i] = (uint8_t)(128 + (i * 7 % 61) - 30);
    // The hum shares the tone's samples, looping at half speed with its right side attenuated.
    audio_buffer *hum = audio_buffer_duplicate(tone);
    audio_buffer_set_frequency(hum, 11025);
    audio_buffer_set_pan(hum, -2000);
    audio_buffer_play(hum, true);
    audio_buffer_play(tone, false);
    for (int tick = 0; tick < 30; tick++)
        audio_headless_advance_tick();
    // After 30 ticks the one-shot tone has ended.
    EXPECT_EQ(audio_buffer_status(tone), 0u);
    uint64_t hash = audio_headless_hash();
    EXPECT_EQ(audio_headless_frames(), 30u * AUDIO_HEADLESS_FRAMES_PER_TICK);
    audio_buffer_release(tone);
    audio_buffer_release(hum);
    audio_device_close(device);
    return hash;
}

} // namespace

TEST(AudioSink, NoBackendMeansNoDevice)
{
    audio_select_backend(AUDIO_BACKEND_NONE, nullptr);
    EXPECT_EQ(audio_device_open(), nullptr);
    EXPECT_EQ(audio_device_output(nullptr), nullptr);
}

TEST(AudioSink, HeadlessRunsMixTheSameBytesEveryTime)
{
    uint64_t first = run_scene(nullptr);
    uint64_t second = run_scene(nullptr);
    // Each scene builds its buffers afresh, so the two hashes are expected to match.
    EXPECT_EQ(first, second);
}

TEST(AudioSink, HeadlessCursorDependsOnTicksOnly)
{
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    audio_device *device = audio_device_open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(audio_device_open(), nullptr) << "one device at a time";
    EXPECT_EQ(audio_device_output(device)->rate, AUDIO_HEADLESS_RATE);
    audio_buffer *b = audio_buffer_create(48000 * 2, 48000, 1, 16);
    audio_buffer_play(b, false);
    audio_headless_advance_tick();
    audio_headless_advance_tick();
    // The 48000 Hz buffer is expected to move one 2-byte frame per output frame, so two ticks put
    // the cursor at 2 * 2 * AUDIO_HEADLESS_FRAMES_PER_TICK bytes.
    EXPECT_EQ(audio_buffer_get_position(b), 2u * 2 * AUDIO_HEADLESS_FRAMES_PER_TICK);
    audio_device_close(device);
    // A closed sink advances nothing.
    audio_headless_advance_tick();
    EXPECT_EQ(audio_buffer_get_position(b), 2u * 2 * AUDIO_HEADLESS_FRAMES_PER_TICK);
    audio_buffer_release(b);
}

TEST(AudioSink, WavFileHoldsWhatWasMixed)
{
    test_enter_temp_dir();
    uint64_t hash = run_scene("out.wav");
    std::ifstream in("out.wav", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stereo 16-bit output takes 4 bytes per frame after the 44-byte header; the RIFF size counts
    // the 36 header bytes after it plus the data.
    const uint32_t data = 30 * AUDIO_HEADLESS_FRAMES_PER_TICK * 4;
    ASSERT_EQ(bytes.size(), 44u + data);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32(bytes, 4), 36u + data);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(le32(bytes, 24), (uint32_t)AUDIO_HEADLESS_RATE);
    EXPECT_EQ(le32(bytes, 40), data);
    // A 64-bit FNV-1a over the data bytes, expected to equal the sink's own hash.
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 44; i < bytes.size(); i++)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    EXPECT_EQ(h, hash);
}

TEST(AudioSink, UnwritableWavStillGivesASilentDevice)
{
    // The file cannot be created, yet the device opens and still counts the frames it mixes.
    audio_select_backend(AUDIO_BACKEND_HEADLESS, "/nonexistent-folder/out.wav");
    audio_device *device = audio_device_open();
    ASSERT_NE(device, nullptr);
    audio_headless_advance_tick();
    EXPECT_EQ(audio_headless_frames(), (uint64_t)AUDIO_HEADLESS_FRAMES_PER_TICK);
    audio_device_close(device);
}

TEST(AudioSink, SpeakerToneIsASquareWaveOfTheTimerRate)
{
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    audio_device *device = audio_device_open();
    ASSERT_NE(device, nullptr);
    // 1,193,182 / 2712 = 440 Hz for 20 ticks (0.1 s): about 44 periods.
    audio_speaker_tone(2712, 20);
    std::vector<int16_t> out(4800 * 2);
    audio_mix(out.data(), 4800, 48000);
    int crossings = 0;
    // Counts sign changes on the left channel, one frame at a time; a square wave changes sign
    // twice per period, so 44 periods give about 88.
    for (size_t i = 2; i < out.size(); i += 2)
        crossings += (out[i] > 0) != (out[i - 2] > 0);
    EXPECT_NEAR(crossings, 88, 2);
    audio_device_close(device);
    EXPECT_EQ(audio_buffer_count(), 0u);
}

// The sink's measures: the peak, and the longest run of full-scale samples
// of one channel (a mono buffer at full volume, centred, fills both).
TEST(AudioSink, HeadlessMeasuresThePeakAndTheFullScaleRuns)
{
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    audio_device *device = audio_device_open();
    ASSERT_NE(device, nullptr);
    constexpr uint32_t FRAMES = 300;
    struct {
        int16_t level;
        int32_t peak;
        uint64_t run;
    } cases[] = {{1000, 1000, 0}, {32767, 32767, FRAMES}, {-32768, 32768, FRAMES}};
    for (const auto &c : cases) {
        // Each case runs on a freshly reopened device.
        audio_device_close(device);
        device = audio_device_open();
        audio_buffer *b = audio_buffer_create(FRAMES * 2, AUDIO_HEADLESS_RATE, 1, 16);
        uint32_t n = 0;
        // FRAMES * 2 bytes hold 300 mono 16-bit samples at the sink's rate, so advancing 300
        // frames plays each sample once.
        auto *p = reinterpret_cast<int16_t *>(audio_buffer_lock(b, 0, FRAMES * 2, &n, nullptr, nullptr));
        for (uint32_t i = 0; i < FRAMES; i++)
            p[i] = c.level;
        audio_buffer_unlock(b, p, n);
        audio_buffer_play(b, false);
        audio_headless_advance(FRAMES);
        // The peak is a magnitude, so -32768 reports 32768, a value that needs an int32.
        EXPECT_EQ(audio_headless_peak(), c.peak) << c.level;
        EXPECT_EQ(audio_headless_full_scale_run(), c.run) << c.level;
        audio_buffer_release(b);
    }
    audio_device_close(device);
}
