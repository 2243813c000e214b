// The two byte codings that movies and frame animations share
// (platform/movie/codec) and the frame player's LZSS entry
// (library/animplay/unpack): the first two bytes give the output capacity,
// the rest is the packed input. Each output buffer is of exactly that
// capacity, so a write past it is caught; what the decoders report must
// agree with what they were given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "library/animplay/unpack.h"
#include "platform/movie/codec.h"

namespace {

void codec_check(bool good, const char *what)
{
    if (!good) {
        std::fprintf(stderr, "fuzz: %s\n", what);
        std::abort();
    }
}

void codec_check_result(const codec_result &r, uint32_t length, uint32_t capacity)
{
    codec_check(r.consumed <= length, "the decoder reports more input than it was given");
    codec_check(r.produced <= capacity, "the decoder reports more output than its capacity");
    codec_check(r.status != CODEC_OK || r.consumed == length, "the decoder stopped early without a reason");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint32_t capacity = (uint32_t)data[0] | (uint32_t)data[1] << 8;
    // The packed bytes in a block of their own, so that a read past them is
    // caught as well.
    const std::vector<uint8_t> input(data + 2, data + size);
    const uint32_t length = (uint32_t)input.size();

    std::vector<uint8_t> out(capacity);
    codec_result r = codec_rle_unpack(input.data(), length, out.data(), capacity);
    codec_check_result(r, length, capacity);

    std::vector<uint8_t> window(CODEC_LZSS_WINDOW);
    std::vector<uint8_t> out2(capacity);
    r = codec_lzss_unpack(input.data(), length, out2.data(), capacity, window.data());
    codec_check_result(r, length, capacity);

    // The frame player's entry keeps its own window; the same input through
    // it gives the same output length and status whatever that window held
    // before.
    std::vector<uint8_t> out3(capacity);
    uint32_t produced = 0;
    int32_t status = -1;
    uint32_t consumed = lzss_unpack(input.data(), out3.data(), length, capacity, &produced, &status);
    codec_check(consumed == r.consumed && produced == r.produced && status == r.status,
                "lzss_unpack and the codec disagree");
    return 0;
}
