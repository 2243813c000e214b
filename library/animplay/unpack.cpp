/*
 * Wraps the codec's LZSS decoder around a single static window, so the window's contents carry
 * over between calls, and spreads the result over the return value and the optional outputs.
 */
#include "library/animplay/unpack.h"

#include "platform/movie/codec.h"

namespace {
uint8_t lzss_window[CODEC_LZSS_WINDOW];
}

uint32_t lzss_unpack(const uint8_t *source, uint8_t *output, uint32_t length, uint32_t capacity,
                     uint32_t *produced, int32_t *status)
{
    codec_result r = codec_lzss_unpack(source, length, output, capacity, lzss_window);
    if (produced)
        *produced = r.produced;
    if (status)
        *status = r.status;
    return r.consumed;
}
