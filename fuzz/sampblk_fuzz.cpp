// The sound sample blocks (source/sound/sampblk): the input is read as the
// full set's block "sound\maximal.blk" and as the minimal set's block
// "sound\minimal.blk" on the headless sound device; a block the reader
// accepts leaves sample buffers that are then freed.
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "library/sound/dsound.h"
#include "library/system/exit.h"
#include "library/system/window.h"
#include "platform/audio/audio.h"
#include "source/sound/sampblk.h"
#include "source/sound/sound.h"

namespace {

void load_maximal()
{
    sound_effects_level = 0;
    sound_load_samples();
    // The program loads once; unhooked here so that the exit list does not
    // grow by one node per input.
    exit_unregister(sound_free_samples);
}

void load_minimal()
{
    sound_effects_level = 1;
    sound_load_minimal();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *folder = fuzz_start();
    std::filesystem::create_directories(std::filesystem::path(folder) / "sound");
    audio_select_backend(AUDIO_BACKEND_HEADLESS, nullptr);
    dsound_install_requests();
    intptr_t created[1] = {-1};
    window_request(REQ_SOUND_DEVICE_CREATE, reinterpret_cast<intptr_t>(created));
    sound_effects_on = 1;
    sound_master_volume = 63;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_write_file("sound/maximal.blk", data, size);
    fuzz_guard([] { fuzz_in_folder(load_maximal); });
    sound_free_samples();
    fuzz_write_file("sound/minimal.blk", data, size);
    fuzz_guard([] { fuzz_in_folder(load_minimal); });
    sound_free_samples();
    return 0;
}
