// The sound device on the window thread, its buffer requests, and the thin
// buffer calls with the game's volume and pan scales.
#include "library/sound/dsound.h"

#include "library/debug/fatal.h"
#include "library/sound/channel.h"
#include "library/system/window.h"

// Null until dsound_init opens a device and again after dsound_release; sound_live and each
// window-side call test it before touching a buffer.
audio_device *dsound;
const audio_output_format *dsound_primary;
std::atomic<int32_t> dsound_ready;

namespace {

// Passed to fatal_error as the source name when the output stage cannot be made.
const char *const SOURCE_PATH = "\\library\\sound\\dsound";

struct sound_layout {
    uint32_t channels;
    uint32_t block_align;
    uint32_t bits;
};

// Channels, block alignment and bits per sample of the sample types 4..7.
bool sound_type_layout(int32_t type, sound_layout &layout)
{
    // Indexed by type minus SOUND_TYPE_MONO_8: SOUND_TYPE_STEREO_8 (6) gives index 2, so {2, 2, 8}
    // means two channels, 2 bytes per frame and 8 bits per sample.
    static const sound_layout layouts[4] = {{1, 1, 8}, {1, 2, 16}, {2, 2, 8}, {2, 4, 16}};
    // Types outside 4..7 are refused, so dsound_create_buffer returns null for them.
    if (type < SOUND_TYPE_MONO_8 || type > SOUND_TYPE_STEREO_16)
        return false;
    layout = layouts[type - SOUND_TYPE_MONO_8];
    return true;
}

// The output stage of the device. A device without one cannot be used.
const audio_output_format *dsound_primary_create(audio_device *device)
{
    return audio_device_output(device);
}

// Runs on the window thread; the block is the caller's four words: [0] size, [1] rate, [2] the
// result written here, [3] type. A null block does nothing.
intptr_t request_create(intptr_t lparam)
{
    auto *block = reinterpret_cast<intptr_t *>(lparam);
    if (block)
        block[2] = reinterpret_cast<intptr_t>(
            dsound_create_buffer((uint32_t)block[0], (uint32_t)block[1], (int32_t)block[3]));
    return 0;
}

// Word [2] carries the source buffer in and the duplicate (or null) back out in the same slot.
intptr_t request_duplicate(intptr_t lparam)
{
    auto *block = reinterpret_cast<intptr_t *>(lparam);
    if (block)
        block[2] = reinterpret_cast<intptr_t>(dsound_duplicate_buffer(reinterpret_cast<audio_buffer *>(block[2])));
    return 0;
}

// Here lparam is the buffer itself, not a block.
intptr_t request_free(intptr_t lparam)
{
    dsound_free_buffer(reinterpret_cast<audio_buffer *>(lparam));
    return 0;
}

// lparam is optional: when non-zero it points to one word that receives dsound_init's 1 or 0.
intptr_t request_init(intptr_t lparam)
{
    int32_t result = dsound_init();
    if (lparam)
        reinterpret_cast<intptr_t *>(lparam)[0] = result;
    return 0;
}

intptr_t request_release(intptr_t)
{
    dsound_release();
    return 0;
}

// The gate of every thin call: without a device or for a null buffer they do nothing and return
// their neutral value.
bool sound_live(audio_buffer *buffer) { return dsound != nullptr && buffer != nullptr; }

} // namespace

// The pause and resume hooks run on the window thread at activation changes; they only stop and
// play buffers, leaving the channel table to the cooperative threads.
void dsound_install_requests()
{
    window_set_request_handler(REQ_SOUND_CREATE, request_create);
    window_set_request_handler(REQ_SOUND_DUPLICATE, request_duplicate);
    window_set_request_handler(REQ_SOUND_RELEASE, request_free);
    window_set_request_handler(REQ_SOUND_DEVICE_CREATE, request_init);
    window_set_request_handler(REQ_SOUND_DEVICE_RELEASE, request_release);
    window_sound_pause_handler = sound_pause_all;
    window_sound_resume_handler = sound_resume_all;
}

// Opening twice is harmless: a second call returns 1 at once. A device that cannot open returns 0
// and leaves dsound null; one without an output stage is fatal. dsound_ready is set last, so a
// thread that sees 1 also finds the output stage in place.
int32_t dsound_init()
{
    if (dsound)
        return 1;
    dsound = audio_device_open();
    if (dsound == nullptr)
        return 0;
    dsound_primary = dsound_primary_create(dsound);
    if (dsound_primary == nullptr)
        fatal_error("Unable to create primary sound buffer", SOURCE_PATH, __LINE__);
    dsound_ready = 1;
    return 1;
}

// Clearing dsound makes every later thin call a no-op, even for buffers still held by channels.
void dsound_release()
{
    if (dsound == nullptr)
        return;
    audio_device_close(dsound);
    dsound = nullptr;
    dsound_primary = nullptr;
}

audio_buffer *dsound_create_buffer(uint32_t size, uint32_t rate, int32_t type)
{
    sound_layout layout;
    if (dsound == nullptr || !sound_type_layout(type, layout))
        return nullptr;
    // Sizes under 100 bytes are raised to 100, so a request for 40 bytes gets a 100-byte buffer.
    return audio_buffer_create(size < 100 ? 100 : size, rate, layout.channels, layout.bits);
}

audio_buffer *dsound_duplicate_buffer(audio_buffer *buffer)
{
    if (dsound == nullptr)
        return nullptr;
    return audio_buffer_duplicate(buffer);
}

void dsound_free_buffer(audio_buffer *buffer)
{
    audio_buffer_release(buffer);
}

audio_buffer *sound_buffer_create(uint32_t size, uint32_t rate, int32_t type)
{
    // The block follows request_create's layout; the created buffer is read from word [2] once
    // window_request returns.
    intptr_t block[4] = {(intptr_t)size, (intptr_t)rate, 0, (intptr_t)type};
    window_request(REQ_SOUND_CREATE, reinterpret_cast<intptr_t>(block));
    return reinterpret_cast<audio_buffer *>(block[2]);
}

audio_buffer *sound_buffer_duplicate(audio_buffer *buffer)
{
    intptr_t block[4] = {0, 0, reinterpret_cast<intptr_t>(buffer), 0};
    window_request(REQ_SOUND_DUPLICATE, reinterpret_cast<intptr_t>(block));
    return reinterpret_cast<audio_buffer *>(block[2]);
}

void sound_buffer_free(audio_buffer *buffer)
{
    window_request(REQ_SOUND_RELEASE, reinterpret_cast<intptr_t>(buffer));
}

int32_t sound_is_playing(audio_buffer *buffer)
{
    if (!sound_live(buffer))
        return SOUND_STOPPED;
    uint32_t status = audio_buffer_status(buffer);
    // A looping buffer counts as playing, so a looping channel is never taken as free.
    return (status & (AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING)) ? SOUND_PLAYING : SOUND_STOPPED;
}

// v = 64000 / level puts level 64 at v 1000, full volume. Level 32 gives v 2000 and 1000 - 2000 =
// -1000 hundredths (-10 dB); level 5 gives v 12800, past 11000, so silent. Levels above 64 give v
// under 1000 and clamp to 0.
int32_t sound_level_to_attenuation(int32_t level)
{
    if (level == 0)
        return AUDIO_ATTENUATION_SILENT;
    int32_t v = 64000 / level;
    if (v > 11000)
        return AUDIO_ATTENUATION_SILENT;
    if (v >= 1000)
        return 1000 - v;
    return 0;
}

int32_t sound_attenuation_to_level(int32_t attenuation)
{
    // The inverse of the formula above: -1000 gives 64000 / 2000 = 32, and 0 gives 64.
    return 64000 / (1000 - attenuation);
}

// 64-bit products keep p * 10000 from overflowing. Up to 0x7FFF: 0 gives -10000 and 0x4000 gives
// 5000 - 10000 = -5000. Above it: 327680000 is 0x8000 * 10000, so 0x8000 gives 0 and 0xFFFF gives
// 0x7FFF * 10000 / 0x7FFF = 10000. Anything out of range is clamped.
int32_t sound_pan_to_hundredths(int32_t pan)
{
    int64_t p = pan;
    int64_t h = p > 0x7fff ? (p * 10000 - 327680000) / 0x7fff : p * 10000 / 0x8000 - 10000;
    if (h < -10000)
        h = -10000;
    if (h > 10000)
        h = 10000;
    return (int32_t)h;
}

// Back to the game's scale: 0 is the centre 0x8000, -5000 gives 5000 * 32768 / 10000 = 0x4000, and
// 10000 gives 0x7FFF + 0x8000 = 0xFFFF.
int32_t sound_hundredths_to_pan(int32_t hundredths)
{
    int64_t p = hundredths;
    if (p == 0)
        return 0x8000;
    if (p < 0)
        return (int32_t)((p + 10000) * 32768 / 10000);
    return (int32_t)(p * 0x7fff / 10000 + 0x8000);
}

void sound_buffer_set_volume(audio_buffer *buffer, int32_t level)
{
    if (sound_live(buffer))
        audio_buffer_set_volume(buffer, sound_level_to_attenuation(level));
}

int32_t sound_buffer_get_volume(audio_buffer *buffer)
{
    if (dsound == nullptr)
        return AUDIO_ATTENUATION_SILENT;
    if (buffer == nullptr)
        return 0;
    // Goes through the attenuation scale, so a set level reads back through both divisions: 48
    // gives v 1333 and -333, then 64000 / 1333 = 48.
    return sound_attenuation_to_level(audio_buffer_get_volume(buffer));
}

void sound_buffer_set_pan(audio_buffer *buffer, int32_t pan)
{
    if (sound_live(buffer))
        audio_buffer_set_pan(buffer, sound_pan_to_hundredths(pan));
}

int32_t sound_buffer_get_pan(audio_buffer *buffer)
{
    if (!sound_live(buffer))
        return 0;
    return sound_hundredths_to_pan(audio_buffer_get_pan(buffer));
}

void sound_buffer_set_frequency(audio_buffer *buffer, uint32_t frequency)
{
    if (sound_live(buffer))
        audio_buffer_set_frequency(buffer, frequency);
}

void sound_buffer_set_position(audio_buffer *buffer, uint32_t position)
{
    if (sound_live(buffer))
        audio_buffer_set_position(buffer, position);
}

uint32_t sound_buffer_get_position(audio_buffer *buffer)
{
    if (!sound_live(buffer))
        return 0;
    return audio_buffer_get_position(buffer);
}

void sound_buffer_play(audio_buffer *buffer, int32_t loop)
{
    if (sound_live(buffer))
        audio_buffer_play(buffer, loop != 0);
}

void sound_buffer_stop(audio_buffer *buffer)
{
    if (sound_live(buffer))
        audio_buffer_stop(buffer);
}

uint8_t *sound_buffer_lock(audio_buffer *buffer, uint32_t offset, uint32_t bytes)
{
    if (!sound_live(buffer))
        return nullptr;
    uint32_t first = 0;
    // Only the first region's pointer is returned; its length goes into first and is not passed
    // on.
    return audio_buffer_lock(buffer, offset, bytes, &first, nullptr, nullptr);
}

void sound_buffer_unlock(audio_buffer *buffer, void *address, uint32_t bytes)
{
    // A null address, as from a failed lock, makes the unlock do nothing.
    if (sound_live(buffer) && address)
        audio_buffer_unlock(buffer, address, bytes);
}
