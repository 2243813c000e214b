// The frame animation file: played to its end by the frame animation
// player (library/animplay/frameplay), which streams it through its ring
// and index and hands each frame to its decoder.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "library/animplay/animio.h"
#include "library/animplay/frameplay.h"
#include "library/graphics/ddraw.h"
#include "library/system/window.h"

namespace {

int32_t fuzz_now;
// A clock on which every frame is already due.
int32_t fuzz_clock()
{
    fuzz_now += 16;
    return fuzz_now;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    ddraw_install_requests();
    intptr_t created[1] = {0};
    window_request(REQ_DISPLAY_CREATE, reinterpret_cast<intptr_t>(created));
    anim_clock_hook = fuzz_clock;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file("a.ani", data, size);
    fuzz_guard([&] { frame_player_play(path); });
    return 0;
}
