// Sound buffers and the software mixer.
//
// Every buffer sits in one list; the mixer walks it and adds each playing
// buffer into 32-bit accumulators, one pair per output frame, then clamps to
// 16 bits. A buffer's cursor is a 32.32 fixed-point frame position that
// advances by (buffer rate << 32) / output rate per output frame, so the
// arithmetic is exact integers and two runs give the same bytes. Samples are
// taken at the cursor without interpolation. Volume and pan become two
// 16.16 gains when they are set: attenuation a hundredths of a decibel is the
// factor 10^(a / 2000); a pan to the right attenuates the left side by the
// pan's amount and a pan to the left the right side, as a sound card does.
#include "platform/audio/sink.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct audio_samples {
    std::vector<uint8_t> bytes;
    uint32_t refs;
};

} // namespace

struct audio_buffer {
    audio_samples *samples;
    uint32_t bytes;
    uint32_t channels;
    uint32_t bits;
    uint32_t block;      // bytes per sample frame
    uint32_t frames;     // whole sample frames in the buffer
    uint32_t base_rate;  // the rate it was created with
    uint32_t rate;
    int32_t attenuation;
    int32_t pan;
    int32_t gain_left;   // 16.16
    int32_t gain_right;
    uint64_t cursor;     // 32.32 frames
    uint64_t played;     // whole frames the cursor has passed, every loop counted
    bool playing;
    bool looping;
    audio_buffer *prev;
    audio_buffer *next;
};

namespace {

audio_buffer *buffer_list;

// 10^(attenuation / 2000) as a 16.16 factor; full attenuation is silence.
int32_t attenuation_factor(int32_t attenuation)
{
    if (attenuation <= AUDIO_ATTENUATION_SILENT)
        return 0;
    if (attenuation >= 0)
        return 65536;
    return (int32_t)std::lround(65536.0 * std::pow(10.0, attenuation / 2000.0));
}

void buffer_update_gains(audio_buffer *b)
{
    int64_t volume = attenuation_factor(b->attenuation);
    int64_t left = b->pan > 0 ? attenuation_factor(-b->pan) : 65536;
    int64_t right = b->pan < 0 ? attenuation_factor(b->pan) : 65536;
    b->gain_left = (int32_t)((volume * left) >> 16);
    b->gain_right = (int32_t)((volume * right) >> 16);
}

void buffer_link(audio_buffer *b)
{
    b->prev = nullptr;
    b->next = buffer_list;
    if (buffer_list)
        buffer_list->prev = b;
    buffer_list = b;
}

void buffer_unlink(audio_buffer *b)
{
    if (b->prev)
        b->prev->next = b->next;
    else
        buffer_list = b->next;
    if (b->next)
        b->next->prev = b->prev;
}

// One sample frame as two signed 16-bit values.
inline void buffer_read_frame(const audio_buffer *b, uint32_t frame, int32_t &left, int32_t &right)
{
    const uint8_t *p = b->samples->bytes.data() + (size_t)frame * b->block;
    if (b->bits == 8) {
        left = ((int32_t)p[0] - 128) << 8;
        right = b->channels == 2 ? ((int32_t)p[1] - 128) << 8 : left;
    } else {
        left = (int16_t)(uint16_t)(p[0] | (p[1] << 8));
        right = b->channels == 2 ? (int16_t)(uint16_t)(p[2] | (p[3] << 8)) : left;
    }
}

// Brings a cursor that ran past the end back into the buffer (looping) or
// stops the buffer (one-shot).
void buffer_check_end(audio_buffer *b)
{
    uint64_t frame = b->cursor >> 32;
    if (frame < b->frames)
        return;
    if (b->looping) {
        b->cursor = ((frame % b->frames) << 32) | (b->cursor & 0xffffffffu);
    } else {
        b->playing = false;
        b->cursor = 0;
    }
}

void buffer_mix(audio_buffer *b, int32_t *acc, uint32_t frames, uint32_t rate)
{
    uint64_t step = ((uint64_t)b->rate << 32) / rate;
    for (uint32_t f = 0; f < frames && b->playing; f++) {
        int32_t left, right;
        buffer_read_frame(b, (uint32_t)(b->cursor >> 32), left, right);
        acc[2 * f] += (int32_t)(((int64_t)left * b->gain_left) >> 16);
        acc[2 * f + 1] += (int32_t)(((int64_t)right * b->gain_right) >> 16);
        b->played += ((b->cursor + step) >> 32) - (b->cursor >> 32);
        b->cursor += step;
        buffer_check_end(b);
    }
}

inline int16_t clamp16(int32_t v)
{
    return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

} // namespace

std::mutex &audio_lock()
{
    static std::mutex lock;
    return lock;
}

audio_buffer *audio_buffer_create(uint32_t bytes, uint32_t rate, uint32_t channels, uint32_t bits)
{
    if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16))
        return nullptr;
    uint32_t block = channels * bits / 8;
    if (bytes < block || bytes > AUDIO_BUFFER_MAX_BYTES || rate < AUDIO_RATE_MIN || rate > AUDIO_RATE_MAX)
        return nullptr;
    auto *samples = new audio_samples;
    samples->bytes.assign(bytes, bits == 8 ? 0x80 : 0x00);
    samples->refs = 1;
    auto *b = new audio_buffer{};
    b->samples = samples;
    b->bytes = bytes;
    b->channels = channels;
    b->bits = bits;
    b->block = block;
    b->frames = bytes / block;
    b->base_rate = rate;
    b->rate = rate;
    buffer_update_gains(b);
    std::lock_guard<std::mutex> hold(audio_lock());
    buffer_link(b);
    return b;
}

audio_buffer *audio_buffer_duplicate(audio_buffer *source)
{
    if (source == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> hold(audio_lock());
    auto *b = new audio_buffer(*source);
    b->samples->refs++;
    b->cursor = 0;
    b->played = 0;
    b->playing = false;
    b->looping = false;
    buffer_link(b);
    return b;
}

void audio_buffer_release(audio_buffer *buffer)
{
    if (buffer == nullptr)
        return;
    std::lock_guard<std::mutex> hold(audio_lock());
    buffer_unlink(buffer);
    if (--buffer->samples->refs == 0)
        delete buffer->samples;
    delete buffer;
}

uint32_t audio_buffer_count()
{
    std::lock_guard<std::mutex> hold(audio_lock());
    uint32_t n = 0;
    for (audio_buffer *b = buffer_list; b; b = b->next)
        n++;
    return n;
}

uint32_t audio_buffer_bytes(audio_buffer *buffer) { return buffer ? buffer->bytes : 0; }
uint32_t audio_buffer_block_align(audio_buffer *buffer) { return buffer ? buffer->block : 0; }

void audio_buffer_play(audio_buffer *buffer, bool looping)
{
    if (buffer == nullptr)
        return;
    std::lock_guard<std::mutex> hold(audio_lock());
    buffer->playing = true;
    buffer->looping = looping;
}

void audio_buffer_stop(audio_buffer *buffer)
{
    if (buffer == nullptr)
        return;
    std::lock_guard<std::mutex> hold(audio_lock());
    buffer->playing = false;
}

uint32_t audio_buffer_status(audio_buffer *buffer)
{
    if (buffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(audio_lock());
    if (!buffer->playing)
        return 0;
    return AUDIO_STATUS_PLAYING | (buffer->looping ? (uint32_t)AUDIO_STATUS_LOOPING : 0u);
}

bool audio_buffer_set_frequency(audio_buffer *buffer, uint32_t hz)
{
    if (buffer == nullptr || (hz != 0 && (hz < AUDIO_RATE_MIN || hz > AUDIO_RATE_MAX)))
        return false;
    std::lock_guard<std::mutex> hold(audio_lock());
    buffer->rate = hz == 0 ? buffer->base_rate : hz;
    return true;
}

uint32_t audio_buffer_get_frequency(audio_buffer *buffer)
{
    if (buffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(audio_lock());
    return buffer->rate;
}

bool audio_buffer_set_volume(audio_buffer *buffer, int32_t attenuation)
{
    if (buffer == nullptr || attenuation < AUDIO_ATTENUATION_SILENT || attenuation > 0)
        return false;
    std::lock_guard<std::mutex> hold(audio_lock());
    buffer->attenuation = attenuation;
    buffer_update_gains(buffer);
    return true;
}

int32_t audio_buffer_get_volume(audio_buffer *buffer)
{
    if (buffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(audio_lock());
    return buffer->attenuation;
}

bool audio_buffer_set_pan(audio_buffer *buffer, int32_t pan)
{
    if (buffer == nullptr || pan < AUDIO_PAN_LEFT || pan > AUDIO_PAN_RIGHT)
        return false;
    std::lock_guard<std::mutex> hold(audio_lock());
    buffer->pan = pan;
    buffer_update_gains(buffer);
    return true;
}

int32_t audio_buffer_get_pan(audio_buffer *buffer)
{
    if (buffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(audio_lock());
    return buffer->pan;
}

bool audio_buffer_set_position(audio_buffer *buffer, uint32_t byte_offset)
{
    if (buffer == nullptr || byte_offset >= buffer->bytes)
        return false;
    std::lock_guard<std::mutex> hold(audio_lock());
    uint32_t frame = byte_offset / buffer->block;
    if (frame >= buffer->frames)
        return false;
    buffer->cursor = (uint64_t)frame << 32;
    return true;
}

uint32_t audio_buffer_get_position(audio_buffer *buffer)
{
    if (buffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(audio_lock());
    return (uint32_t)(buffer->cursor >> 32) * buffer->block;
}

uint64_t audio_buffer_played(audio_buffer *buffer)
{
    if (buffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> hold(audio_lock());
    return buffer->played;
}

uint8_t *audio_buffer_lock(audio_buffer *buffer, uint32_t offset, uint32_t bytes, uint32_t *first_bytes,
                           uint8_t **second, uint32_t *second_bytes)
{
    if (first_bytes)
        *first_bytes = 0;
    if (second)
        *second = nullptr;
    if (second_bytes)
        *second_bytes = 0;
    // Taking the mixer's lock orders the caller's writes after every mix
    // that read the buffer before; the unlock orders them before every mix
    // after it.
    std::lock_guard<std::mutex> hold(audio_lock());
    if (buffer == nullptr || offset >= buffer->bytes || bytes == 0 || bytes > buffer->bytes)
        return nullptr;
    uint8_t *base = buffer->samples->bytes.data();
    uint32_t first = buffer->bytes - offset < bytes ? buffer->bytes - offset : bytes;
    if (first_bytes)
        *first_bytes = first;
    if (first < bytes) {
        if (second)
            *second = base;
        if (second_bytes)
            *second_bytes = bytes - first;
    }
    return base + offset;
}

void audio_buffer_unlock(audio_buffer *, void *, uint32_t)
{
    // Writes go straight into the samples; nothing to hand back but the
    // ordering: the mixer reads them only after taking this lock.
    std::lock_guard<std::mutex> hold(audio_lock());
}

void audio_mix_locked(int16_t *out, uint32_t frames, uint32_t rate)
{
    static thread_local std::vector<int32_t> acc;
    acc.assign((size_t)frames * 2, 0);
    if (rate != 0)
        for (audio_buffer *b = buffer_list; b; b = b->next)
            if (b->playing)
                buffer_mix(b, acc.data(), frames, rate);
    for (size_t i = 0; i < (size_t)frames * 2; i++)
        out[i] = clamp16(acc[i]);
}

void audio_mix(int16_t *out, uint32_t frames, uint32_t rate)
{
    std::lock_guard<std::mutex> hold(audio_lock());
    audio_mix_locked(out, frames, rate);
}
