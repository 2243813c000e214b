// The frame animation file: played to its end by the frame animation
// player (library/animplay/frameplay), which streams it through its ring
// and index and hands each frame to its decoder.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "library/animplay/frameplay.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start_frame_player();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file("a.ani", data, size);
    fuzz_guard([&] { frame_player_play(path); });
    return 0;
}
