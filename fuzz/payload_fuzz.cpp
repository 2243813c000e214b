// The payload files (source/menus/missions/payfile): the input is read both
// as "pylon.dat" and as "wpn.dat"; a file either reader accepts leaves
// pylons and weapons that the payload's own routines can use.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "source/menus/missions/payload.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file("pylon.dat", data, size);
    if (fuzz_guard([&] { pylon_load_from(path); })) {
        for (int32_t p = 0; p < PYLON_COUNT; p++)
            for (int32_t w = 0; w <= PAYLOAD_NONE; w++)
                payload_set_type(p, w);
        payload_overweight();
    }
    path = fuzz_write_file("wpn.dat", data, size);
    fuzz_guard([&] { wpn_load_from(path); });
    return 0;
}
