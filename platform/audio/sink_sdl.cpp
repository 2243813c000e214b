// The SDL sink: SDL's audio thread calls back for each block of output and
// the callback mixes it.
//
// Without a sound device the sound libraries below SDL print lines of their
// own on standard error while SDL looks for one. The sink catches standard
// error while it opens the device: when no device opens it says once "no
// sound device: running silent", and the caught lines reach the terminal
// only when Z44_AUDIO_ERRORS is set (to anything but 0).
#include "platform/audio/sink.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

SDL_AudioDeviceID sdl_device;
std::atomic<uint32_t> sdl_rate;
bool sdl_told_silent;

void sdl_callback(void *, Uint8 *stream, int length)
{
    audio_mix(reinterpret_cast<int16_t *>(stream), (uint32_t)length / 4, sdl_rate);
}

// Standard error goes to a temporary file from construction until release,
// which gives back what was written meanwhile. Nothing is caught when the
// file or the descriptors cannot be had.
class stderr_catch {
public:
    stderr_catch()
    {
        std::fflush(stderr);
        file_ = std::tmpfile();
        if (file_ == nullptr)
            return;
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) {
            if (saved_ >= 0)
                close(saved_);
            saved_ = -1;
        }
    }
    stderr_catch(const stderr_catch &) = delete;
    stderr_catch &operator=(const stderr_catch &) = delete;
    ~stderr_catch() { release(); }

    std::string release()
    {
        std::string text;
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            std::rewind(file_);
            char piece[512];
            size_t got;
            while ((got = std::fread(piece, 1, sizeof piece, file_)) > 0)
                text.append(piece, got);
        }
        if (file_ != nullptr)
            std::fclose(file_);
        file_ = nullptr;
        return text;
    }

private:
    FILE *file_ = nullptr;
    int saved_ = -1;
};

bool sdl_errors_asked()
{
    const char *asked = std::getenv("Z44_AUDIO_ERRORS");
    return asked != nullptr && *asked != '\0' && std::strcmp(asked, "0") != 0;
}

bool sdl_open_device(audio_output_format *format)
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

bool sdl_open(const char *, audio_output_format *format)
{
    stderr_catch caught;
    bool opened = sdl_open_device(format);
    std::string text = caught.release();
    if (!opened && !sdl_told_silent) {
        sdl_told_silent = true;
        std::fputs("z44: no sound device: running silent\n", stderr);
    }
    if (sdl_errors_asked())
        std::fputs(text.c_str(), stderr);
    return opened;
}

void sdl_close()
{
    SDL_CloseAudioDevice(sdl_device);
    sdl_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

const audio_sink audio_sink_sdl = {"sdl", sdl_open, sdl_close};
