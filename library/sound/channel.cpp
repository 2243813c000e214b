// The sixteen sound channels and the stream buffer. Each channel plays one
// duplicate of a sample's buffer; a finished channel keeps its buffer until
// the next search for a free channel or a stop releases it.
#include "library/sound/channel.h"

#include "library/config/prefs.h"
#include "platform/audio/audio.h"

#include <mutex>

sound_channel sound_channels[SOUND_CHANNELS];
int32_t sound_channel_saved_volume[SOUND_CHANNELS];
sound_stream_state sound_stream;

int32_t sound_card_type;
int32_t sound_card_address;
int32_t sound_card_irq;
int32_t sound_card_dma;

namespace {

// Guards the channel table and the stream record: the cooperative threads
// work them, and the window thread pauses and resumes them when the
// application is left or comes back. Never held across a window request (a
// buffer's release is one): the window thread could be waiting for it.
std::mutex channel_lock;

// The channels a pause stopped: the ones a resume plays again. (A finished
// channel that the window thread's pause left with its buffer must not
// sound again.)
bool channel_paused[SOUND_CHANNELS];

bool channel_valid(int32_t channel) { return channel >= 0 && channel < SOUND_CHANNELS; }

// Clears the channel; its buffer is the caller's to release once the lock
// is given back.
audio_buffer *channel_clear(sound_channel &c)
{
    channel_paused[&c - sound_channels] = false;
    audio_buffer *buffer = c.buffer;
    c.sample = 0;
    c.loop = 0;
    c.buffer = nullptr;
    return buffer;
}

// Buffers of cleared channels, released after the lock is given back.
struct channel_releases {
    audio_buffer *buffers[SOUND_CHANNELS + 1] = {};
    int32_t count = 0;
    void add(audio_buffer *buffer)
    {
        if (buffer != nullptr)
            buffers[count++] = buffer;
    }
    ~channel_releases()
    {
        for (int32_t i = 0; i < count; i++)
            sound_buffer_free(buffers[i]);
    }
};

} // namespace

int32_t sound_channel_find_free()
{
    if (dsound == nullptr)
        return -1;
    channel_releases releases;
    std::lock_guard<std::mutex> hold(channel_lock);
    for (int32_t i = 0; i < SOUND_CHANNELS; i++) {
        sound_channel &c = sound_channels[i];
        if (c.buffer == nullptr)
            return i;
        if (sound_is_playing(c.buffer) != SOUND_PLAYING) {
            releases.add(channel_clear(c));
            return i;
        }
    }
    return -1;
}

void sound_channel_start(int32_t sample, int32_t channel, audio_buffer *buffer, uint32_t frequency,
                         int32_t volume, int32_t loop)
{
    if (!channel_valid(channel))
        return;
    std::lock_guard<std::mutex> hold(channel_lock);
    sound_channel &c = sound_channels[channel];
    c.sample = sample;
    c.loop = loop;
    channel_paused[channel] = false;
    if (dsound == nullptr)
        return;
    sound_buffer_set_position(buffer, 0);
    sound_buffer_set_frequency(buffer, frequency);
    sound_buffer_set_volume(buffer, volume);
    sound_buffer_play(buffer, loop);
    c.buffer = buffer;
}

void sound_stop(int32_t channel)
{
    if (!channel_valid(channel))
        return;
    channel_releases releases;
    std::lock_guard<std::mutex> hold(channel_lock);
    sound_channel &c = sound_channels[channel];
    sound_buffer_stop(c.buffer);
    releases.add(channel_clear(c));
}

int32_t sound_channel_status(int32_t channel)
{
    if (!channel_valid(channel))
        return SOUND_STOPPED;
    std::lock_guard<std::mutex> hold(channel_lock);
    return sound_is_playing(sound_channels[channel].buffer);
}

audio_buffer *sound_stream_buffer(int32_t type)
{
    int32_t layout = type == SOUND_TYPE_MONO_8 ? SOUND_TYPE_MONO_8 : SOUND_TYPE_STEREO_8;
    audio_buffer *old = nullptr;
    {
        std::lock_guard<std::mutex> hold(channel_lock);
        if (sound_stream.buffer && sound_stream.type == layout)
            return sound_stream.buffer;
        if (sound_stream.buffer) {
            old = sound_stream.buffer;
            sound_stream.buffer = nullptr;
            sound_stream.paused = 0;
        }
    }
    if (old != nullptr) {
        sound_buffer_set_volume(old, 0);
        sound_buffer_stop(old);
        sound_buffer_free(old);
    }
    audio_buffer *made = sound_buffer_create(SOUND_STREAM_BYTES, SOUND_STREAM_RATE, layout);
    std::lock_guard<std::mutex> hold(channel_lock);
    sound_stream.buffer = made;
    sound_stream.type = layout;
    return made;
}

namespace {

// Stops every playing channel and the stream (the stream's reader is frozen
// with every other thread while the application is inactive, so it would
// only repeat itself); finished channels are released when release_finished.
void channels_pause(bool release_finished)
{
    channel_releases releases;
    std::lock_guard<std::mutex> hold(channel_lock);
    for (int32_t i = 0; i < SOUND_CHANNELS; i++) {
        sound_channel &c = sound_channels[i];
        if (c.buffer == nullptr)
            continue;
        if (sound_is_playing(c.buffer) == SOUND_PLAYING) {
            sound_buffer_stop(c.buffer);
            channel_paused[i] = true;
        } else if (release_finished) {
            releases.add(channel_clear(c));
        }
    }
    if (sound_is_playing(sound_stream.buffer) == SOUND_PLAYING) {
        sound_buffer_stop(sound_stream.buffer);
        sound_stream.paused = 1;
    }
}

} // namespace

void sound_channels_pause() { channels_pause(true); }

void sound_channels_resume()
{
    std::lock_guard<std::mutex> hold(channel_lock);
    for (int32_t i = 0; i < SOUND_CHANNELS; i++) {
        sound_channel &c = sound_channels[i];
        if (c.buffer && channel_paused[i])
            sound_buffer_play(c.buffer, c.loop);
        channel_paused[i] = false;
    }
    if (sound_stream.paused && sound_stream.buffer)
        sound_buffer_play(sound_stream.buffer, 1);
    sound_stream.paused = 0;
}

void sound_channels_mute()
{
    channel_releases releases;
    std::lock_guard<std::mutex> hold(channel_lock);
    for (int32_t i = 0; i < SOUND_CHANNELS; i++) {
        sound_channel &c = sound_channels[i];
        if (c.buffer == nullptr)
            continue;
        if (sound_is_playing(c.buffer) == SOUND_PLAYING) {
            sound_channel_saved_volume[i] = sound_buffer_get_volume(c.buffer);
            sound_buffer_set_volume(c.buffer, 0);
        } else {
            releases.add(channel_clear(c));
        }
    }
}

void sound_channels_unmute()
{
    channel_releases releases;
    std::lock_guard<std::mutex> hold(channel_lock);
    for (int32_t i = 0; i < SOUND_CHANNELS; i++) {
        sound_channel &c = sound_channels[i];
        if (c.buffer == nullptr)
            continue;
        if (sound_is_playing(c.buffer) == SOUND_PLAYING)
            sound_buffer_set_volume(c.buffer, sound_channel_saved_volume[i]);
        else
            releases.add(channel_clear(c));
    }
}

void sound_pause_all() { channels_pause(false); }
void sound_resume_all() { sound_channels_resume(); }

// ---- Sound-card settings of the old drivers --------------------------------

namespace {

// The sound-card settings live in the preferences file.
int32_t sound_card_pref_read(const char *key, int32_t *value) { return prefs_get_int(key, value); }
void sound_card_pref_write(const char *key, int32_t value) { prefs_set_int(key, value); }

} // namespace

void sound_card_prefs_load()
{
    if (!sound_card_pref_read("Sound Card", &sound_card_type))
        sound_card_type = 1;
    sound_card_pref_read("Sound Address", &sound_card_address);
    sound_card_pref_read("Sound IRQ", &sound_card_irq);
    sound_card_pref_read("Sound DMA", &sound_card_dma);
}

void sound_card_set_type(int32_t value)
{
    sound_card_type = value;
    sound_card_pref_write("Sound Card", value);
}

void sound_card_set_address(int32_t value)
{
    sound_card_address = value;
    sound_card_pref_write("Sound Address", value);
}

void sound_card_set_irq(int32_t value)
{
    sound_card_irq = value;
    sound_card_pref_write("Sound IRQ", value);
}

void sound_card_set_dma(int32_t value)
{
    sound_card_dma = value;
    sound_card_pref_write("Sound DMA", value);
}

int32_t sound_card_present() { return 1; }
void sound_card_enable() {}
void sound_card_disable() {}
audio_buffer *sound_buffer_noop(audio_buffer *buffer) { return buffer; }
void sound_stream_noop() {}

// ---- PC speaker ------------------------------------------------------------

// The interval timer counts a divisor of 0 as 65,536.

void speaker_beep() { speaker_tone(0x0500, 20); }
void speaker_tone(uint32_t divisor, uint32_t ticks) { audio_speaker_tone(divisor == 0 ? 65536 : divisor, ticks); }
void speaker_click() { audio_speaker_tone(0, 0); }
