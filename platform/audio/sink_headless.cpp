// The headless sink: no sound card. The host advances it by one timer tick
// of samples at a time, so cursors and finished buffers depend only on the
// tick count; what is mixed goes to a WAV file when one is asked for, and
// into a running hash either way.
#include "platform/audio/sink.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool headless_open_flag;
FILE *wav_file;
uint64_t mixed_frames;
uint64_t mixed_hash;
// The loudest sample, and the full-scale runs: each channel's current run
// and the longest of all.
int32_t mixed_peak;
uint64_t full_scale_run[2];
uint64_t full_scale_longest;
constexpr int32_t FULL_SCALE = 32767;

void measure(const std::vector<int16_t> &out)
{
    for (size_t i = 0; i < out.size(); i++) {
        const int32_t magnitude = out[i] < 0 ? -(int32_t)out[i] : out[i];
        mixed_peak = std::max(mixed_peak, magnitude);
        uint64_t &run = full_scale_run[i & 1];
        run = magnitude >= FULL_SCALE ? run + 1 : 0;
        full_scale_longest = std::max(full_scale_longest, run);
    }
}

const uint64_t FNV_OFFSET = 0xcbf29ce484222325ull;
const uint64_t FNV_PRIME = 0x100000001b3ull;

void put_u16(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void put_u32(uint8_t *p, uint32_t v)
{
    put_u16(p, v & 0xffff);
    put_u16(p + 2, v >> 16);
}

// The 44-byte header of a 16-bit stereo PCM WAV file holding data_bytes.
void wav_header(uint8_t *h, uint32_t data_bytes)
{
    const uint32_t rate = AUDIO_HEADLESS_RATE;
    std::copy_n("RIFF", 4, h);
    put_u32(h + 4, 36 + data_bytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    put_u32(h + 16, 16);
    put_u16(h + 20, 1);        // PCM
    put_u16(h + 22, 2);        // channels
    put_u32(h + 24, rate);
    put_u32(h + 28, rate * 4); // bytes per second
    put_u16(h + 32, 4);        // block alignment
    put_u16(h + 34, 16);       // bits per sample
    std::copy_n("data", 4, h + 36);
    put_u32(h + 40, data_bytes);
}

// Rewrites the header so that the file is complete after every tick, even
// when the program ends without closing the device.
void wav_update_header()
{
    uint64_t bytes64 = mixed_frames * 4;
    uint32_t bytes = bytes64 > 0xffffffd0u ? 0xffffffd0u : (uint32_t)bytes64;
    uint8_t h[44];
    wav_header(h, bytes);
    if (std::fseek(wav_file, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, wav_file) != sizeof h ||
        std::fseek(wav_file, 0, SEEK_END) != 0 || std::fflush(wav_file) != 0) {
        std::fprintf(stderr, "audio: cannot write the WAV file; sound is no longer recorded\n");
        std::fclose(wav_file);
        wav_file = nullptr;
    }
}

bool headless_open(const char *wav_path, audio_output_format *format)
{
    // The host's tick may already be running on its own thread.
    std::lock_guard<std::mutex> hold(audio_lock());
    mixed_frames = 0;
    mixed_hash = FNV_OFFSET;
    mixed_peak = 0;
    full_scale_run[0] = full_scale_run[1] = 0;
    full_scale_longest = 0;
    wav_file = nullptr;
    if (wav_path) {
        wav_file = std::fopen(wav_path, "wb");
        if (wav_file == nullptr)
            std::fprintf(stderr, "audio: cannot create the WAV file %s; sound is not recorded\n", wav_path);
        else
            wav_update_header();
    }
    format->rate = AUDIO_HEADLESS_RATE;
    format->channels = 2;
    format->bits = 16;
    headless_open_flag = true;
    return true;
}

void headless_close()
{
    std::lock_guard<std::mutex> hold(audio_lock());
    headless_open_flag = false;
    if (wav_file) {
        wav_update_header();
        if (wav_file)
            std::fclose(wav_file);
        wav_file = nullptr;
    }
}

} // namespace

const audio_sink audio_sink_headless = {"headless", headless_open, headless_close};

void audio_headless_advance(uint32_t frames)
{
    std::lock_guard<std::mutex> hold(audio_lock());
    if (!headless_open_flag || frames == 0)
        return;
    static std::vector<int16_t> out;
    out.resize((size_t)frames * 2);
    audio_mix_locked(out.data(), frames, AUDIO_HEADLESS_RATE);
    measure(out);
    std::vector<uint8_t> bytes((size_t)frames * 4);
    for (size_t i = 0; i < out.size(); i++) {
        uint16_t v = (uint16_t)out[i];
        bytes[2 * i] = (uint8_t)v;
        bytes[2 * i + 1] = (uint8_t)(v >> 8);
    }
    for (uint8_t byte : bytes)
        mixed_hash = (mixed_hash ^ byte) * FNV_PRIME;
    mixed_frames += frames;
    if (wav_file) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), wav_file) != bytes.size()) {
            std::fprintf(stderr, "audio: cannot write the WAV file; sound is no longer recorded\n");
            std::fclose(wav_file);
            wav_file = nullptr;
        } else {
            wav_update_header();
        }
    }
}

void audio_headless_advance_tick()
{
    audio_headless_advance(AUDIO_HEADLESS_FRAMES_PER_TICK);
}

uint64_t audio_headless_frames()
{
    std::lock_guard<std::mutex> hold(audio_lock());
    return mixed_frames;
}

uint64_t audio_headless_hash()
{
    std::lock_guard<std::mutex> hold(audio_lock());
    return mixed_hash;
}

int32_t audio_headless_peak()
{
    std::lock_guard<std::mutex> hold(audio_lock());
    return mixed_peak;
}

uint64_t audio_headless_full_scale_run()
{
    std::lock_guard<std::mutex> hold(audio_lock());
    return full_scale_longest;
}
