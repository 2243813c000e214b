/*
 * Checks the sound layer on a headless or absent audio backend. The device is opened and buffers
 * are created, duplicated and released through window_request calls that pass small intptr_t
 * blocks. Sounds play on SOUND_CHANNELS channels, each holding a duplicate of a shared master
 * sample. The tests drive the headless sink with audio_headless_advance_tick, which makes cursor
 * positions, finished one-shots and the mixed hash repeatable, and use audio_buffer_count to check
 * that each buffer is released exactly once. The scale tests check the level and pan conversions,
 * and the SoundCard tests keep card settings in a fresh preferences file.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "library/config/prefs.h"
#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "library/system/window.h"
#include "support/tempdir.h"

namespace {

// Opens the sound layer on the headless sink, through request 18 as the
// game thread does.
void open_headless()
{
    // The backend is chosen before the requests are installed so that the create request opens the
    // headless sink. block[0] starts at -1, so a request that never writes its result fails the
    // check.
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    dsound_install_requests();
    intptr_t block[1] = {-1};
    window_request(REQ_SOUND_DEVICE_CREATE, reinterpret_cast<intptr_t>(block));
    ASSERT_EQ(block[0], 1);
    ASSERT_EQ(dsound_ready, 1);
}

// A one-shot sample of the given bytes (8-bit mono, 22,050 Hz).
audio_buffer *make_sample(uint32_t bytes)
{
    // EXPECT_NE rather than ASSERT_NE, because gtest's ASSERT macros can only be used in functions
    // returning void.
    audio_buffer *b = sound_buffer_create(bytes, 22050, SOUND_TYPE_MONO_8);
    EXPECT_NE(b, nullptr);
    return b;
}

// Each test of the sound layer starts without a device, with every channel
// and the stream free, and leaves them so.
class SoundLayer : public testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Stops every channel still holding a buffer so its duplicate is released, then zeroes the
    // channel. It also frees the stream buffer and releases the device, so buffers counted in one
    // test are not left over from another.
    static void clear()
    {
        for (int32_t c = 0; c < SOUND_CHANNELS; c++) {
            if (sound_channels[c].buffer != nullptr)
                sound_stop(c);
            sound_channels[c] = sound_channel{};
        }
        if (sound_stream.buffer != nullptr)
            sound_buffer_free(sound_stream.buffer);
        sound_stream = sound_stream_state{};
        dsound_release();
        dsound_ready = 0;
    }
};

} // namespace

// Level 64 gives 0 and 32 gives -1000, but 6 is already at -9666, so the curve falls steeply at
// the low end. Levels 5 and below (0 and 1 included) sit at -10000, and 128 clamps to 0. The
// reverse maps -10000 back to 5, not 0.
TEST(SoundScales, LevelToAttenuationRows)
{
    const int32_t rows[][2] = {{64, 0}, {32, -1000}, {6, -9666}, {5, -10000}, {128, 0}, {0, -10000}, {1, -10000}};
    for (auto &row : rows)
        EXPECT_EQ(sound_level_to_attenuation(row[0]), row[1]) << row[0];
    EXPECT_EQ(sound_attenuation_to_level(0), 64);
    EXPECT_EQ(sound_attenuation_to_level(-1000), 32);
    EXPECT_EQ(sound_attenuation_to_level(-10000), 5);
}

// Pan runs 0..0xFFFF, with 0x8000 as the centre at 0 and the ends at -10000 and 10000. 0x7FFF,
// just left of centre, gives -1, and values outside the range clamp. Converting 5000 back gives
// 0xBFFF, one below 0xC000, so the two directions do not round-trip exactly.
TEST(SoundScales, PanRows)
{
    const int32_t rows[][2] = {{0, -10000}, {0x4000, -5000}, {0x8000, 0}, {0xC000, 5000}, {0xFFFF, 10000},
                               {0x7FFF, -1}, {0x20000, 10000}, {-5, -10000}};
    for (auto &row : rows)
        EXPECT_EQ(sound_pan_to_hundredths(row[0]), row[1]) << row[0];
    const int32_t back[][2] = {{0, 0x8000}, {-5000, 0x4000}, {-10000, 0}, {10000, 0xFFFF}, {5000, 0xBFFF}};
    for (auto &row : back)
        EXPECT_EQ(sound_hundredths_to_pan(row[0]), row[1]) << row[0];
}

// With no backend, the create request writes 0 and dsound stays null, and every later call returns
// its silent value instead of failing. sound_channel_start still records the sample number on
// channel 2 but attaches no buffer.
TEST_F(SoundLayer, WithoutADeviceEverythingIsSilent)
{
    audio_select_backend(AUDIO_BACKEND_NONE, nullptr);
    dsound_install_requests();
    intptr_t block[1] = {-1};
    window_request(REQ_SOUND_DEVICE_CREATE, reinterpret_cast<intptr_t>(block));
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(dsound_ready, 0);
    EXPECT_EQ(dsound, nullptr);
    EXPECT_EQ(sound_buffer_create(1000, 22050, SOUND_TYPE_MONO_8), nullptr);
    EXPECT_EQ(sound_channel_find_free(), -1);
    EXPECT_EQ(sound_channel_status(0), SOUND_STOPPED);
    EXPECT_EQ(sound_is_playing(nullptr), SOUND_STOPPED);
    EXPECT_EQ(sound_buffer_get_volume(nullptr), -10000);
    EXPECT_EQ(sound_buffer_get_position(nullptr), 0u);
    EXPECT_EQ(sound_stream_buffer(4), nullptr);
    sound_channel_start(7, 2, nullptr, 22050, 64, 1);
    EXPECT_EQ(sound_channels[2].sample, 7);
    EXPECT_EQ(sound_channels[2].buffer, nullptr);
    sound_pause_all();
    sound_resume_all();
    window_request(REQ_SOUND_DEVICE_RELEASE, 0);
}

TEST_F(SoundLayer, BufferRequestsFollowTheirBlocks)
{
    open_headless();
    // Request 14: size, rate, result, type; a size below 100 gives 100 bytes.
    intptr_t create[4] = {40, 11025, 0, SOUND_TYPE_STEREO_16};
    window_request(REQ_SOUND_CREATE, reinterpret_cast<intptr_t>(create));
    auto *b = reinterpret_cast<audio_buffer *>(create[2]);
    ASSERT_NE(b, nullptr);
    // The 40-byte request was raised to 100 bytes, and stereo 16-bit gives a block align of 4
    // bytes per frame.
    EXPECT_EQ(audio_buffer_bytes(b), 100u);
    EXPECT_EQ(audio_buffer_block_align(b), 4u);
    EXPECT_EQ(audio_buffer_get_frequency(b), 11025u);
    // A type of 8 produces no buffer: word 2 is left at 0.
    intptr_t bad[4] = {1000, 22050, 0, 8};
    window_request(REQ_SOUND_CREATE, reinterpret_cast<intptr_t>(bad));
    EXPECT_EQ(bad[2], 0);
    // Request 15: word 2 in and out; null gives 0.
    intptr_t dup[4] = {0, 0, create[2], 0};
    window_request(REQ_SOUND_DUPLICATE, reinterpret_cast<intptr_t>(dup));
    EXPECT_NE(dup[2], 0);
    EXPECT_NE(dup[2], create[2]);
    intptr_t dup_null[4] = {0, 0, 0, 0};
    window_request(REQ_SOUND_DUPLICATE, reinterpret_cast<intptr_t>(dup_null));
    EXPECT_EQ(dup_null[2], 0);
    // Request 16: the buffer itself; null is ignored.
    window_request(REQ_SOUND_RELEASE, dup[2]);
    window_request(REQ_SOUND_RELEASE, create[2]);
    window_request(REQ_SOUND_RELEASE, 0);
    // Both the duplicate and the original had to be released to reach 0, so a duplicate is a
    // separate buffer with its own release.
    EXPECT_EQ(audio_buffer_count(), 0u);
    window_request(REQ_SOUND_DEVICE_RELEASE, 0);
    EXPECT_EQ(dsound, nullptr);
}

// Channels are filled in index order until find_free returns -1. Stopping channel 3's buffer from
// outside makes it finished, and find_free then reclaims that channel and releases its duplicate
// (17 buffers to 16). Stopping every channel leaves only the master.
TEST_F(SoundLayer, SixteenBusyChannelsThenAFinishedOneIsReused)
{
    open_headless();
    audio_buffer *master = make_sample(22050);
    for (int32_t i = 0; i < SOUND_CHANNELS; i++) {
        int32_t c = sound_channel_find_free();
        ASSERT_EQ(c, i);
        sound_channel_start(100 + i, c, sound_buffer_duplicate(master), 22050, 64, 0);
        EXPECT_EQ(sound_channel_status(c), SOUND_PLAYING);
    }
    EXPECT_EQ(sound_channel_find_free(), -1);
    audio_buffer *old = sound_channels[3].buffer;
    audio_buffer_stop(old); // its sound has ended
    EXPECT_EQ(audio_buffer_count(), 17u);
    EXPECT_EQ(sound_channel_find_free(), 3);
    EXPECT_EQ(sound_channels[3].buffer, nullptr);
    EXPECT_EQ(audio_buffer_count(), 16u) << "the finished duplicate is released";
    for (int32_t i = 0; i < SOUND_CHANNELS; i++)
        sound_stop(i);
    EXPECT_EQ(audio_buffer_count(), 1u);
    sound_buffer_free(master);
    dsound_release();
}

// 441 bytes of 8-bit mono at 22,050 Hz play for 20 ms. The one-shot is still playing after one
// tick and stopped after three, while the looping copy goes on.
TEST_F(SoundLayer, AFinishedOneShotFreesItsChannelAndBuffer)
{
    open_headless();
    audio_buffer *master = make_sample(441); // 20 ms at 22,050 Hz
    sound_channel_start(5, 0, sound_buffer_duplicate(master), 22050, 64, 0);
    sound_channel_start(6, 1, sound_buffer_duplicate(master), 22050, 64, 1);
    audio_headless_advance_tick();
    EXPECT_EQ(sound_channel_status(0), SOUND_PLAYING);
    audio_headless_advance_tick();
    audio_headless_advance_tick();
    EXPECT_EQ(sound_channel_status(0), SOUND_STOPPED);
    EXPECT_EQ(sound_channel_status(1), SOUND_PLAYING) << "the looping one goes on";
    EXPECT_EQ(sound_channel_find_free(), 0);
    // Channel 0's duplicate has been released by now, leaving only the master and the looping copy
    // on channel 1.
    EXPECT_EQ(audio_buffer_count(), 2u);
    sound_stop(1);
    sound_buffer_free(master);
    dsound_release();
}

// Pausing through the window's handler stops the buffer but leaves it on its channel, and the
// cursor does not move while paused. After resume, the buffer loops again and one tick moves the
// cursor by the same amount, to twice the paused position, with level 32 kept.
TEST_F(SoundLayer, PauseAndResumeKeepTheCursor)
{
    open_headless();
    audio_buffer *master = make_sample(22050);
    sound_channel_start(1, 4, sound_buffer_duplicate(master), 22050, 32, 1);
    audio_buffer *b = sound_channels[4].buffer;
    audio_headless_advance_tick();
    uint32_t cursor = sound_buffer_get_position(b);
    EXPECT_GT(cursor, 0u);
    window_sound_pause_handler.load()();
    EXPECT_EQ(sound_channel_status(4), SOUND_STOPPED);
    EXPECT_EQ(sound_channels[4].buffer, b) << "a paused channel keeps its buffer";
    audio_headless_advance_tick();
    EXPECT_EQ(sound_buffer_get_position(b), cursor);
    window_sound_resume_handler.load()();
    EXPECT_EQ(audio_buffer_status(b), AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING);
    audio_headless_advance_tick();
    EXPECT_EQ(sound_buffer_get_position(b), 2 * cursor);
    EXPECT_EQ(sound_buffer_get_volume(b), 32);
    sound_stop(4);
    sound_buffer_free(master);
    dsound_release();
}

TEST_F(SoundLayer, PauseReleasesFinishedChannelsAndStopsTheStream)
{
    open_headless();
    audio_buffer *master = make_sample(100);
    sound_channel_start(1, 0, sound_buffer_duplicate(master), 22050, 64, 0);
    audio_headless_advance_tick();
    audio_buffer *stream = sound_stream_buffer(6);
    sound_buffer_play(stream, 1);
    // The window thread's pause only stops: the finished channel keeps its
    // buffer for the cooperative threads to release, and the resume does not
    // play it again.
    sound_pause_all();
    EXPECT_NE(sound_channels[0].buffer, nullptr);
    EXPECT_EQ(sound_is_playing(stream), SOUND_STOPPED);
    sound_resume_all();
    EXPECT_EQ(sound_is_playing(stream), SOUND_PLAYING);
    EXPECT_EQ(sound_channel_status(0), SOUND_STOPPED);
    // Unlike sound_pause_all, sound_channels_pause releases the finished one-shot's buffer as well
    // as stopping the stream; the resume restarts only the stream.
    sound_channels_pause();
    EXPECT_EQ(sound_channels[0].buffer, nullptr);
    EXPECT_EQ(sound_is_playing(stream), SOUND_STOPPED);
    sound_channels_resume();
    EXPECT_EQ(sound_is_playing(stream), SOUND_PLAYING);
    sound_buffer_free(master);
    dsound_release();
}

// The window thread pauses and resumes the channels at activation changes
// while a cooperative thread starts, finishes and stops sounds on them:
// every buffer ends up either on its channel or released, once.
TEST_F(SoundLayer, ActivationChangesWhileAThreadWorksTheChannels)
{
    open_headless();
    audio_buffer *master = make_sample(200);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 400; i++) {
            int32_t channel = sound_channel_find_free();
            if (channel >= 0)
                sound_channel_start(i, channel, sound_buffer_duplicate(master), 22050, 64, i % 3 == 0);
            if (i % 5 == 0)
                sound_stop(i % SOUND_CHANNELS);
            audio_headless_advance_tick();
        }
        done = true;
    });
    // The main thread stands in for the window thread, pausing and resuming as fast as it can
    // until the worker finishes its 400 iterations.
    while (!done) {
        window_sound_pause_handler.load()();
        window_sound_resume_handler.load()();
    }
    worker.join();
    uint32_t held = 0;
    for (int32_t i = 0; i < SOUND_CHANNELS; i++)
        held += sound_channels[i].buffer != nullptr;
    // Every buffer is either the master or on a channel. Any other count means a duplicate was
    // lost or released while still held by a channel.
    EXPECT_EQ(audio_buffer_count(), 1 + held);
    for (int32_t i = 0; i < SOUND_CHANNELS; i++)
        sound_stop(i);
    EXPECT_EQ(audio_buffer_count(), 1u);
    sound_buffer_free(master);
    dsound_release();
}

// Asking again for the same type returns the same buffer. Asking for another layout releases the
// old stream first, so only one stream buffer exists at a time; mono takes 1 byte per frame and
// stereo 8-bit takes 2.
TEST_F(SoundLayer, StreamBufferKeepsOneLayoutAtATime)
{
    open_headless();
    audio_buffer *mono = sound_stream_buffer(4);
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(sound_stream_buffer(4), mono);
    EXPECT_EQ(audio_buffer_bytes(mono), SOUND_STREAM_BYTES);
    EXPECT_EQ(audio_buffer_block_align(mono), 1u);
    EXPECT_EQ(audio_buffer_get_frequency(mono), SOUND_STREAM_RATE);
    audio_buffer *stereo = sound_stream_buffer(6);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(audio_buffer_block_align(stereo), 2u);
    EXPECT_EQ(audio_buffer_count(), 1u) << "the mono stream was released";
    EXPECT_EQ(sound_stream_buffer(7), stereo) << "any other type is the stereo 8-bit stream";
    dsound_release();
}

// Muting is checked on the backend buffer, where the volume reads -10000. After unmute,
// sound_buffer_get_volume reads back the level of 32 the channel started with.
TEST_F(SoundLayer, MuteAndUnmuteRestoreTheLevels)
{
    open_headless();
    audio_buffer *master = make_sample(22050);
    sound_channel_start(1, 0, sound_buffer_duplicate(master), 22050, 32, 1);
    sound_channels_mute();
    EXPECT_EQ(audio_buffer_get_volume(sound_channels[0].buffer), -10000);
    sound_channels_unmute();
    EXPECT_EQ(sound_buffer_get_volume(sound_channels[0].buffer), 32);
    sound_stop(0);
    sound_buffer_free(master);
    dsound_release();
}

// The same scene is built from scratch twice: a looping channel at 30000 Hz, level 48 and pan
// 0x3000, plus a one-shot at 11025 Hz, mixed for 50 ticks. Equal hashes show that the first run
// leaves nothing behind that changes the second.
TEST_F(SoundLayer, AHeadlessSceneMixesTheSameBytesTwice)
{
    uint64_t hashes[2];
    for (uint64_t &hash : hashes) {
        open_headless();
        audio_buffer *master = make_sample(4410);
        // Fills the master with a byte ramp in which byte i is i*13 mod 256, so the mix has data
        // that changes from frame to frame.
        uint8_t *p = sound_buffer_lock(master, 0, 4410);
        for (uint32_t i = 0; i < 4410; i++)
            p[i] = (uint8_t)(i * 13);
        sound_buffer_unlock(master, p, 4410);
        int32_t a = sound_channel_find_free();
        sound_channel_start(1, a, sound_buffer_duplicate(master), 30000, 48, 1);
        sound_buffer_set_pan(sound_channels[a].buffer, 0x3000);
        int32_t b = sound_channel_find_free();
        sound_channel_start(2, b, sound_buffer_duplicate(master), 11025, 64, 0);
        for (int tick = 0; tick < 50; tick++)
            audio_headless_advance_tick();
        hash = audio_headless_hash();
        sound_stop(a);
        sound_stop(b);
        sound_buffer_free(master);
        dsound_release();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

// The sound-card tests keep their settings in preferences of their own: a
// fresh file in a folder of their own, forgotten afterwards.
struct SoundCard : testing::Test {
    void SetUp() override
    {
        test_enter_temp_dir();
        prefs_load("prefs.cfg");
    }
    void TearDown() override { prefs_exit(); }
};

// With no saved settings, loading gives card type 1. sound_card_present reports 1, and
// sound_buffer_noop returns null when given null.
TEST_F(SoundCard, DefaultsAndSetters)
{
    sound_card_prefs_load();
    EXPECT_EQ(sound_card_type, 1);
    sound_card_set_irq(7);
    EXPECT_EQ(sound_card_irq, 7);
    EXPECT_EQ(sound_card_present(), 1);
    EXPECT_EQ(sound_buffer_noop(nullptr), nullptr);
}

// The sound-card settings are kept in the preferences: a setter writes its
// key, and the next load reads the values back.
TEST_F(SoundCard, SettingsGoThroughThePreferences)
{
    sound_card_set_type(3);
    sound_card_set_dma(5);
    int32_t value = 0;
    ASSERT_EQ(prefs_get_int("Sound Card", &value), 1);
    EXPECT_EQ(value, 3);
    ASSERT_EQ(prefs_get_int("sound dma", &value), 1);
    EXPECT_EQ(value, 5);

    // The globals are zeroed first so that the values 3 and 5 can only come from the reload.
    sound_card_type = 0;
    sound_card_dma = 0;
    sound_card_prefs_load();
    EXPECT_EQ(sound_card_type, 3);
    EXPECT_EQ(sound_card_dma, 5);
}
