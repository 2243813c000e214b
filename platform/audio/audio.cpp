// The audio device: the sink chosen at start-up, opened and closed as one
// device, and the PC-speaker tone built on a buffer of its own.
#include "platform/audio/sink.h"

#include <mutex>
#include <string>

struct audio_device {
    const audio_sink *sink;
    audio_output_format format;
};

namespace {

// Guards the device's state and the speaker's buffer: the window thread
// opens and closes the device while other threads sound the speaker.
std::mutex device_lock;
int selected_backend = AUDIO_BACKEND_NONE;
std::string selected_wav_path;
audio_device the_device;
bool device_open;

audio_buffer *speaker_buffer;

const audio_sink *sink_for(int backend)
{
    switch (backend) {
    case AUDIO_BACKEND_SDL:
        return &audio_sink_sdl;
    case AUDIO_BACKEND_HEADLESS:
        return &audio_sink_headless;
    default:
        return nullptr;
    }
}

} // namespace

void audio_select_backend(int backend, const char *wav_path)
{
    std::lock_guard<std::mutex> hold(device_lock);
    selected_backend = backend;
    selected_wav_path = wav_path ? wav_path : "";
}

int audio_selected_backend()
{
    std::lock_guard<std::mutex> hold(device_lock);
    return selected_backend;
}

audio_device *audio_device_open()
{
    std::lock_guard<std::mutex> hold(device_lock);
    if (device_open)
        return nullptr;
    const audio_sink *sink = sink_for(selected_backend);
    if (sink == nullptr)
        return nullptr;
    audio_output_format format{};
    if (!sink->open(selected_wav_path.empty() ? nullptr : selected_wav_path.c_str(), &format))
        return nullptr;
    the_device.sink = sink;
    the_device.format = format;
    device_open = true;
    return &the_device;
}

void audio_device_close(audio_device *device)
{
    std::lock_guard<std::mutex> hold(device_lock);
    if (device != &the_device || !device_open)
        return;
    device->sink->close();
    device_open = false;
    audio_buffer_release(speaker_buffer);
    speaker_buffer = nullptr;
}

const audio_output_format *audio_device_output(audio_device *device)
{
    std::lock_guard<std::mutex> hold(device_lock);
    if (device != &the_device || !device_open)
        return nullptr;
    return &device->format;
}

void audio_speaker_tone(uint32_t divisor, uint32_t ticks)
{
    std::lock_guard<std::mutex> hold(device_lock);
    if (!device_open)
        return;
    // 22,050 Hz, 8-bit mono; a click is one 1 ms pulse.
    const uint32_t rate = 22050;
    uint32_t frames = divisor == 0 ? rate / 1000 : (uint32_t)((uint64_t)ticks * rate / 200);
    if (frames == 0)
        return;
    audio_buffer_release(speaker_buffer);
    speaker_buffer = audio_buffer_create(frames, rate, 1, 8);
    uint32_t length = 0;
    uint8_t *p = audio_buffer_lock(speaker_buffer, 0, frames, &length, nullptr, nullptr);
    if (p == nullptr)
        return;
    // Half a period of the timer's square wave, in output frames (16.16).
    uint64_t half = divisor == 0 ? 0 : ((uint64_t)divisor * rate << 16) / (2 * 1193182u);
    for (uint32_t i = 0; i < length; i++) {
        bool high = divisor == 0 ? true : half == 0 || (((uint64_t)i << 16) / half) % 2 == 0;
        p[i] = high ? 0xc0 : 0x40;
    }
    audio_buffer_unlock(speaker_buffer, p, length);
    audio_buffer_play(speaker_buffer, false);
}
