// The simulator's sound samples and the one routine that plays them.
//
// The 207 samples are rows of sound_sample_table; a sample is known
// everywhere by its row number. They are loaded into sound buffers from two
// prebuilt sample blocks (see sampblk.h) and played as duplicates on the
// sixteen channels of the sound layer: sound_play takes the lowest free
// channel whatever class the caller names.
#pragma once
#include <cstdint>

struct audio_buffer;

enum : int32_t {
    SOUND_SAMPLE_COUNT = 207,
    SOUND_VOLUME_MAX = 63,
    SOUND_PAN_CENTRE = 0x8000
};

// Channel classes the callers pass: labels only, the allocator ignores them.
enum : int32_t {
    SOUND_CLASS_ONE_SHOT = -1,
    SOUND_CLASS_VIEW_LOOP = 0,
    SOUND_CLASS_RADIO = 1,
    SOUND_CLASS_SPEECH = 2,
    SOUND_CLASS_AFTERBURNER = 4,
    SOUND_CLASS_THREAT_TONE = 5,
    SOUND_CLASS_GUN = 6,
    SOUND_CLASS_STALL = 7,
    SOUND_CLASS_INRANGE_TONE = 8,
    SOUND_CLASS_MISSILE_TONE = 9
};

struct sound_sample {
    const char *name;      // "sound\\..." file of the sample; null ends the table
    int32_t rate;          // 11025 or 22050 Hz
    int32_t loop;          // 1: loops when played
    int32_t length;        // bytes of the loaded sample (at least 4), 0 until loaded
    audio_buffer *buffer;  // the loaded master buffer, or null
    int32_t effects_set;   // 1: one of the minimal set (rows 0-44)
};

// Rows 0-206 and the ending row.
extern sound_sample sound_sample_table[SOUND_SAMPLE_COUNT + 1];

// Preferences and state (see sound.cpp).
extern int32_t sound_effects_on;
extern int32_t sound_effects_level;
extern int32_t sound_master_volume;
extern int32_t sound_music_volume;
extern int32_t sound_speech_volume;
extern int32_t sound_effects_volume;
extern int32_t samples_loaded;
extern int32_t radio_channel;
extern int32_t speech_channel;

// 1 for a sample number of the table (0-206).
bool sound_sample_valid(int32_t sample);
// 1 for a channel number of the sound layer (0-15).
bool sound_channel_valid(int32_t channel);

// Start-up: the exit hook, the sound-card preferences, the volumes, the full
// sample set, then the music system.
void sound_initialise();
void sound_shutdown_hook();
// Reads the four volume preferences; an absent key leaves its volume, a
// value outside 0-63 is clamped.
void sound_read_volumes();
void sound_set_master_volume(int32_t volume);
void sound_set_music_volume(int32_t volume);
void sound_set_speech_volume(int32_t volume);
void sound_set_effects_volume(int32_t volume);

// A volume (0-63) as the master volume scales it: volume x master / 63
// (integer division), so master 0 is silence and 63 leaves it unchanged.
int32_t sound_master_scaled(int32_t volume);
// Starts a sample on the lowest free channel at volume x master / 63; the
// channel, or -1 when nothing started (no device, effects off, sample not
// loaded or not a row, all channels busy).
int32_t sound_play(int32_t sample, int32_t channel_class, int32_t volume, int32_t pan);
// As sound_play at missile_tone_frequency instead of the row's rate.
int32_t sound_play_at_rate(int32_t sample, int32_t channel_class, int32_t volume, int32_t pan);
// Pan (0-0xffff) or volume (0-63, not scaled) of a playing channel.
void sound_set_pan(int32_t channel, int32_t pan);
void sound_set_volume(int32_t channel, int32_t volume);
// Stops all sixteen channels and forgets the radio, speech and afterburner
// channels.
void sound_stop_all();
