// The text palette (library/graphics/palette palette_text_read): three
// header lines, then up to 256 lines "r g b", read into 256 palette words.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/graphics/palette.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *path = fuzz_write_file("palette.txt", data, size);
    std::vector<uint32_t> words(256);
    fuzz_guard([&] { palette_text_read(path, words.data()); });
    return 0;
}
