// Sound output: sound buffers mixed in software and sent to a sink.
//
// A sound buffer holds PCM samples (8-bit unsigned or 16-bit signed, mono or
// stereo) and plays them from its play cursor at its own frequency, with an
// attenuation and a pan in hundredths of a decibel, once or looping. A
// duplicate shares the samples of its source and has its own cursor,
// frequency, volume, pan and state; the samples go when the last buffer
// sharing them is released.
//
// The mixer adds every playing buffer into 16-bit stereo at the sink's rate.
// Sinks, chosen once at start-up:
//   AUDIO_BACKEND_SDL       SDL's audio callback pulls from the mixer;
//   AUDIO_BACKEND_HEADLESS  the host advances the mixer by a fixed number of
//                           samples per timer tick (the same every run) and
//                           the output is dropped or written to a WAV file;
//   AUDIO_BACKEND_NONE      no device: opening fails and the game stays
//                           silent.
// Every function is safe from any thread.
#pragma once
#include <cstdint>

struct audio_device;
struct audio_buffer;

enum : int { AUDIO_BACKEND_NONE = 0, AUDIO_BACKEND_SDL = 1, AUDIO_BACKEND_HEADLESS = 2 };

// The headless sink mixes 10 ms (one timer tick) at 48,000 Hz per advance.
enum : uint32_t { AUDIO_HEADLESS_RATE = 48000, AUDIO_HEADLESS_FRAMES_PER_TICK = 480 };

// Limits of a buffer, as a sound card driver gives them.
enum : uint32_t {
    AUDIO_RATE_MIN = 100,
    AUDIO_RATE_MAX = 100000,
    AUDIO_BUFFER_MAX_BYTES = 0x0FFFFFFF
};
enum : int32_t { AUDIO_ATTENUATION_SILENT = -10000, AUDIO_PAN_LEFT = -10000, AUDIO_PAN_RIGHT = 10000 };

// Status bits of a buffer.
enum : uint32_t { AUDIO_STATUS_PLAYING = 1, AUDIO_STATUS_LOOPING = 4 };

// Chooses the sink that audio_device_open opens; wav_path (headless only,
// may be null) names a WAV file that receives everything mixed.
void audio_select_backend(int backend, const char *wav_path);
int audio_selected_backend();

// Opens the selected sink; null when there is no device (the caller stays
// silent). Only one device is open at a time: a second open gives null.
audio_device *audio_device_open();
// Stops the sink and closes the WAV file. Buffers stay valid (they just are
// no longer heard) and must still be released by their owners.
void audio_device_close(audio_device *device);

// The output stage of an open device: its rate and channel count (always 2,
// 16-bit). Null for a null device.
struct audio_output_format {
    uint32_t rate;
    uint32_t channels;
    uint32_t bits;
};
const audio_output_format *audio_device_output(audio_device *device);

// A new silent buffer of the given bytes of PCM at the given rate; null when
// the arguments are out of the limits above (channels 1 or 2, bits 8 or 16,
// size at least one sample frame).
audio_buffer *audio_buffer_create(uint32_t bytes, uint32_t rate, uint32_t channels, uint32_t bits);
// A buffer sharing the samples of the given one, stopped at cursor 0, with
// the source's frequency, volume and pan; null for null.
audio_buffer *audio_buffer_duplicate(audio_buffer *source);
// Stops and frees the buffer; null is ignored.
void audio_buffer_release(audio_buffer *buffer);

// Buffers that exist (for leak checks).
uint32_t audio_buffer_count();

uint32_t audio_buffer_bytes(audio_buffer *buffer);
uint32_t audio_buffer_block_align(audio_buffer *buffer);

void audio_buffer_play(audio_buffer *buffer, bool looping);
void audio_buffer_stop(audio_buffer *buffer);
uint32_t audio_buffer_status(audio_buffer *buffer);

// Frequency in Hz; 0 restores the buffer's own rate. Out-of-range values are
// refused (false) and change nothing.
bool audio_buffer_set_frequency(audio_buffer *buffer, uint32_t hz);
uint32_t audio_buffer_get_frequency(audio_buffer *buffer);
// Attenuation -10000..0 (0 full volume); out-of-range values are refused.
bool audio_buffer_set_volume(audio_buffer *buffer, int32_t attenuation);
int32_t audio_buffer_get_volume(audio_buffer *buffer);
// Pan -10000 (left only) .. 10000 (right only); out-of-range values are refused.
bool audio_buffer_set_pan(audio_buffer *buffer, int32_t pan);
int32_t audio_buffer_get_pan(audio_buffer *buffer);

// The play cursor in bytes, always a whole sample frame. A position past the
// end is refused. A one-shot buffer that plays to its end stops with its
// cursor back at 0.
bool audio_buffer_set_position(audio_buffer *buffer, uint32_t byte_offset);
uint32_t audio_buffer_get_position(audio_buffer *buffer);
// Sample frames the play cursor has passed since the buffer was made (every
// pass of a loop counted; setting the position does not change it): a
// writer that streams into a looping buffer knows from it how much of what
// it wrote has been played, even after a whole pass.
uint64_t audio_buffer_played(audio_buffer *buffer);

// Write access to bytes [offset, offset + bytes) of the samples. A range
// that runs past the end wraps to the start: the first region is returned
// with its length in *first_bytes, the wrapped part (if any) in *second and
// *second_bytes (either pointer may be null). Null when the offset is out of
// range or bytes is 0 or larger than the buffer.
uint8_t *audio_buffer_lock(audio_buffer *buffer, uint32_t offset, uint32_t bytes, uint32_t *first_bytes,
                           uint8_t **second, uint32_t *second_bytes);
void audio_buffer_unlock(audio_buffer *buffer, void *address, uint32_t bytes);

// Mixes the next frames of every playing buffer into out (interleaved
// 16-bit stereo at rate Hz) and advances their cursors.
void audio_mix(int16_t *out, uint32_t frames, uint32_t rate);

// Headless sink: mixes one timer tick (AUDIO_HEADLESS_FRAMES_PER_TICK frames)
// when a headless device is open, else does nothing. The host calls it from
// the timer's tick hook, once per 10 ms tick.
void audio_headless_advance_tick();
// The same for any number of frames (tests).
void audio_headless_advance(uint32_t frames);
// Frames mixed by the headless sink since it opened, and an FNV-1a hash of
// the bytes it produced (so that two runs can be compared).
uint64_t audio_headless_frames();
uint64_t audio_headless_hash();
// The loudest sample the headless sink mixed since it opened (its
// magnitude, 0..32768), and the longest run of consecutive full-scale
// samples (+-32767 or -32768) in one channel: a clipped mix shows as runs.
int32_t audio_headless_peak();
uint64_t audio_headless_full_scale_run();

// A square wave on its own buffer, as a PC speaker would give it: the
// frequency of the interval timer (1,193,182 Hz) divided by divisor, for
// ticks of 1/200 s; a divisor of 0 gives one click. Does nothing without an
// open device.
void audio_speaker_tone(uint32_t divisor, uint32_t ticks);
