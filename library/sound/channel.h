// The sixteen sound channels, the music and speech stream buffer, and the
// sound-card settings kept from the old drivers. The channel calls below
// keep the table and the stream record under a lock of their own, since the
// window thread pauses and resumes them at activation changes while the
// cooperative threads use them.
#pragma once
#include "library/sound/dsound.h"

#include <cstdint>

enum : int32_t { SOUND_CHANNELS = 16 };
enum : uint32_t { SOUND_STREAM_BYTES = 1048576, SOUND_STREAM_RATE = 22050 };

struct sound_channel {
    int32_t sample;        // the caller's sample number
    int32_t loop;          // non-zero for a looping sound
    audio_buffer *buffer;  // the playing duplicate, or null
};

extern sound_channel sound_channels[SOUND_CHANNELS];
extern int32_t sound_channel_saved_volume[SOUND_CHANNELS];

struct sound_stream_state {
    audio_buffer *buffer;
    int32_t type;          // SOUND_TYPE_MONO_8 or SOUND_TYPE_STEREO_8
    int32_t paused;        // stopped by a deactivation, to play again
};
extern sound_stream_state sound_stream;

// -1 without a device or when all 16 play; otherwise the first channel that
// is free or whose sound has ended (its buffer is then released).
int32_t sound_channel_find_free();
// Starts buffer on channel from position 0 with the frequency and the linear
// volume; the channel owns the buffer from then on.
void sound_channel_start(int32_t sample, int32_t channel, audio_buffer *buffer, uint32_t frequency,
                         int32_t volume, int32_t loop);
// Stops the channel's buffer, releases it and clears the channel.
void sound_stop(int32_t channel);
// SOUND_PLAYING while the channel's buffer plays, else SOUND_STOPPED.
int32_t sound_channel_status(int32_t channel);

// The stream buffer in the layout of type (4 mono 8-bit, anything else
// stereo 8-bit), created on first use and made anew when the layout changes.
audio_buffer *sound_stream_buffer(int32_t type);

void sound_channels_pause();
void sound_channels_resume();
void sound_channels_mute();
void sound_channels_unmute();
// The window procedure's activation entry points, on the window thread,
// which only stops and plays buffers: sound_pause_all stops what plays but
// leaves finished channels with their buffers (the next search or stop
// releases them), so that the channel table is changed only by the
// cooperative threads, which read it directly; sound_resume_all is
// sound_channels_resume, which plays again the channels a pause stopped.
void sound_pause_all();
void sound_resume_all();

// Sound-card settings of the old drivers: read and written, used by nothing.
extern int32_t sound_card_type;
extern int32_t sound_card_address;
extern int32_t sound_card_irq;
extern int32_t sound_card_dma;
void sound_card_prefs_load();
void sound_card_set_type(int32_t value);
void sound_card_set_address(int32_t value);
void sound_card_set_irq(int32_t value);
void sound_card_set_dma(int32_t value);
int32_t sound_card_present();
void sound_card_enable();
void sound_card_disable();
audio_buffer *sound_buffer_noop(audio_buffer *buffer);
void sound_stream_noop();

// The PC speaker (nothing calls these): a tone of the interval timer's rate
// divided by divisor.
void speaker_beep();
void speaker_tone(uint32_t divisor, uint32_t ticks);
void speaker_click();
