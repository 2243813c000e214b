// IFF "PBM " pictures: the file is given to the three readers of
// library/graphics/loadgfx - the loader that allocates the picture, the one
// that decodes into the caller's buffer, and the UI reader that keeps the
// raw chunks.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/graphics/loadgfx.h"
#include "library/system/memory.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file("pic.lbm", data, size);

    uint8_t *pixels = nullptr;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> palette(768);
    fuzz_guard([&] { picture_load(path, &pixels, &width, &height, 0, palette.data()); });
    memory_free(pixels, "fuzz", 0);

    // A destination smaller than most pictures and larger than some, of its
    // exact size, so that a write past it is caught.
    std::vector<uint8_t> destination(37 * 23);
    fuzz_guard([&] { picture_load_into(path, destination.data(), 37, 23, 0, nullptr); });

    iff_picture_copy copy{};
    fuzz_guard([&] { picture_read_iff(path, &copy); });
    memory_free(copy.palette, "fuzz", 0);
    memory_free(copy.body, "fuzz", 0);
    return 0;
}
