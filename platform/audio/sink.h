// Inside the audio layer: the sinks behind audio_device_open, and the lock
// that guards every buffer and the mixer.
#pragma once
#include "platform/audio/audio.h"

#include <mutex>

struct audio_sink {
    const char *name;
    // Starts the sink; fills in the output format. False when there is no
    // device.
    bool (*open)(const char *wav_path, audio_output_format *format);
    void (*close)();
};

extern const audio_sink audio_sink_sdl;
extern const audio_sink audio_sink_headless;

std::mutex &audio_lock();

// audio_mix with audio_lock already held.
void audio_mix_locked(int16_t *out, uint32_t frames, uint32_t rate);
