// The soldiers' movement files (source/drone/manmanip): the input is
// "3DDATA\FUZZ.ROT", read as start-up reads each of the 74, then stepped by
// time and by distance over its whole clock (both ways past its ends) and
// interpolated at every step, as a soldier's pose is. A malformed file ends
// in the reader's fatal report; whatever it accepts must play without a
// fault.
#include <cstdint>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "library/system/memory.h"
#include "source/drone/manmanip.h"

namespace {
human_anim fuzz_anim;

void load()
{
    manmanip_load(&fuzz_anim, "FUZZ");
}

void play(int32_t amount)
{
    int32_t clock = 0;
    human_pose pose;
    for (int32_t k = 0; k < 64; k++) {
        manmanip_interpolate(&fuzz_anim, clock, &pose);
        if (manmanip_step(&fuzz_anim, amount, &clock) != 0 && fuzz_anim.mode == HUMAN_ANIM_ONCE)
            break;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const char *folder = fuzz_start();
    std::filesystem::create_directories(std::filesystem::path(folder) / "3DDATA");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_write_file("3DDATA/FUZZ.ROT", data, size);
    fuzz_anim = human_anim{};
    fuzz_in_folder(load);
    if (fuzz_anim.frames == nullptr)
        return 0;
    const int32_t duration = fuzz_anim.duration;
    for (int32_t amount : {1, duration / 7 + 1, duration, duration / 3 * 2 + 1})
        fuzz_guard([amount] { play(amount); });
    memory_free(fuzz_anim.frames, "\\fuzz\\rot", __LINE__);
    fuzz_anim.frames = nullptr;
    return 0;
}
