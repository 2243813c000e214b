// The SDL sink: SDL's audio thread calls back for each block of output and
// the callback mixes it.
#include "platform/audio/sink.h"

#include <SDL.h>

#include <atomic>

namespace {

SDL_AudioDeviceID sdl_device;
std::atomic<uint32_t> sdl_rate;

void sdl_callback(void *, Uint8 *stream, int length)
{
    audio_mix(reinterpret_cast<int16_t *>(stream), (uint32_t)length / 4, sdl_rate);
}

bool sdl_open(const char *, audio_output_format *format)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = sdl_callback;
    sdl_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (sdl_device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdl_rate = (uint32_t)have.freq;
    format->rate = (uint32_t)have.freq;
    format->channels = 2;
    format->bits = 16;
    SDL_PauseAudioDevice(sdl_device, 0);
    return true;
}

void sdl_close()
{
    SDL_CloseAudioDevice(sdl_device);
    sdl_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

const audio_sink audio_sink_sdl = {"sdl", sdl_open, sdl_close};
