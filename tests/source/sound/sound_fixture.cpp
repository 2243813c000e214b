/*
 * Brings the sound code up on the headless mixer for each test and takes it down after. SetUp
 * opens the device through the same window request the game thread uses, then puts every sound
 * global, the speech queue and the failure flags back at a known start. Tests then size sample
 * rows, run the mixer and count channels. TearDown stops every channel before the samples and the
 * device are released.
 */
#include "sound_fixture.h"

#include "library/sound/channel.h"
#include "library/sound/dsound.h"
#include "library/system/window.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/sound/sampblk.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/sound/speechq.h"
#include "source/weapons/damage.h"

void SoundTest::SetUp()
{
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    dsound_install_requests();
    // The request writes its result into the block; starting it at -1 means a request that wrote
    // nothing fails the assertion.
    intptr_t block[1] = {-1};
    window_request(REQ_SOUND_DEVICE_CREATE, reinterpret_cast<intptr_t>(block));
    ASSERT_EQ(block[0], 1);
    sound_effects_on = 1;
    sound_effects_level = 0;
    sound_master_volume = 63;
    radio_channel = -1;
    speech_channel = -1;
    afterburner_channel = -1;
    loop_channel = -1;
    loop_sample = -1;
    gun_playing = stall_playing = inrange_tone_playing = missile_tone_playing = 0;
    missile_tone_frequency = 22050;
    threat_tone_delay = 2;
    threat_tone_volume = 100;
    sound_events_flight_start();
    speech_queue_clear();
    view_mode = VIEW_COCKPIT;
    game_time = 0;
    time_accel_frame = 1;
    for (uint8_t &b : failure_flags)
        b = 0;
}

void SoundTest::TearDown()
{
    for (int32_t c = 0; c < SOUND_CHANNELS; c++)
        sound_stop(c);
    sound_free_samples();
    dsound_release();
}

void SoundTest::give_sample(int32_t row, uint32_t bytes)
{
    sound_sample &s = sound_sample_table[row];
    // Freeing first lets a row be given a buffer twice without holding two.
    sound_buffer_free(s.buffer);
    s.buffer = sound_buffer_create(bytes, (uint32_t)s.rate, SOUND_TYPE_MONO_8);
    s.length = (int32_t)bytes;
    ASSERT_NE(s.buffer, nullptr);
}

void SoundTest::play_for(double seconds)
{
    audio_headless_advance((uint32_t)(seconds * (double)AUDIO_HEADLESS_RATE));
}

int32_t SoundTest::channels_playing()
{
    int32_t n = 0;
    for (int32_t c = 0; c < SOUND_CHANNELS; c++)
        n += sound_channel_status(c) == SOUND_PLAYING;
    return n;
}

audio_buffer *channel_buffer(int32_t channel) { return sound_channels[channel].buffer; }
