// The sound device and its buffers. The window thread owns the device: it is
// created, and buffers are created, duplicated and released, by the window
// requests 14, 15, 16, 18 and 20; the other buffer calls are made from any
// thread. Without a device (no sound card, or the sink could not open)
// `dsound` stays null and every call is a silent no-op with its neutral
// result.
#pragma once
#include "platform/audio/audio.h"

#include <atomic>
#include <cstdint>

// The device, or null; the output stage of the device; 1 once the output
// stage exists (set by the window thread; threads wait on it).
extern audio_device *dsound;
extern const audio_output_format *dsound_primary;
extern std::atomic<int32_t> dsound_ready;

// Sample types (PCM).
enum : int32_t {
    SOUND_TYPE_MONO_8 = 4,
    SOUND_TYPE_MONO_16 = 5,
    SOUND_TYPE_STEREO_8 = 6,
    SOUND_TYPE_STEREO_16 = 7
};

// Results of the status calls.
enum : int32_t { SOUND_STOPPED = 1, SOUND_PLAYING = 2 };

// Installs the handlers of requests 14, 15, 16, 18 and 20 and the window's
// activation hooks (pause and resume of the channels). The host calls it
// before the game thread sends request 18.
void dsound_install_requests();

// Window-thread side.
int32_t dsound_init();
void dsound_release();
audio_buffer *dsound_create_buffer(uint32_t size, uint32_t rate, int32_t type);
audio_buffer *dsound_duplicate_buffer(audio_buffer *buffer);
void dsound_free_buffer(audio_buffer *buffer);

// Caller side: requests 14, 15 and 16.
audio_buffer *sound_buffer_create(uint32_t size, uint32_t rate, int32_t type);
audio_buffer *sound_buffer_duplicate(audio_buffer *buffer);
void sound_buffer_free(audio_buffer *buffer);

// SOUND_PLAYING while the buffer plays or loops, else SOUND_STOPPED (also
// for null and without a device).
int32_t sound_is_playing(audio_buffer *buffer);

// Volume on the game's linear scale (64 full, 0 silent) and pan on 0..0xFFFF
// (0x8000 centre); see the conversions below.
void sound_buffer_set_volume(audio_buffer *buffer, int32_t level);
int32_t sound_buffer_get_volume(audio_buffer *buffer);
void sound_buffer_set_pan(audio_buffer *buffer, int32_t pan);
int32_t sound_buffer_get_pan(audio_buffer *buffer);

// Thin buffer calls; each does nothing without a device or for null.
void sound_buffer_set_frequency(audio_buffer *buffer, uint32_t frequency);
void sound_buffer_set_position(audio_buffer *buffer, uint32_t position);
uint32_t sound_buffer_get_position(audio_buffer *buffer);
void sound_buffer_play(audio_buffer *buffer, int32_t loop);
void sound_buffer_stop(audio_buffer *buffer);
// The first region of the locked range (a wrapped second region is not
// returned), or null.
uint8_t *sound_buffer_lock(audio_buffer *buffer, uint32_t offset, uint32_t bytes);
void sound_buffer_unlock(audio_buffer *buffer, void *address, uint32_t bytes);

// The scales: linear level to attenuation (hundredths of a decibel) and
// back; pan 0..0xFFFF to -10000..10000 and back.
int32_t sound_level_to_attenuation(int32_t level);
int32_t sound_attenuation_to_level(int32_t attenuation);
int32_t sound_pan_to_hundredths(int32_t pan);
int32_t sound_hundredths_to_pan(int32_t hundredths);
