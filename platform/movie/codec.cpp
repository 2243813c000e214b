/*
 * Two decoders sharing codec_result. Each walks the input item by item and, before every copy,
 * checks that the rest of the input holds the item and the rest of the output has room; otherwise
 * it returns at once with the counts reached so far and a status. The LZSS decoder mirrors every
 * output byte into the caller's window and reads references only from that window.
 */
#include "platform/movie/codec.h"

#include <cstring>

codec_result codec_rle_unpack(const uint8_t *src, uint32_t length, uint8_t *out, uint32_t capacity)
{
    codec_result r{0, 0, CODEC_OK};
    while (r.consumed < length) {
        uint32_t control = src[r.consumed];
        if (control < 128) {
            uint32_t count = control + 1;
            // consumed < length here, so the subtraction cannot wrap; control 4 needs 5 bytes
            // after it.
            if (length - r.consumed - 1 < count) {
                r.status = CODEC_TRUNCATED;
                return r;
            }
            if (capacity - r.produced < count) {
                r.status = CODEC_OVERRUN;
                return r;
            }
            std::memcpy(out + r.produced, src + r.consumed + 1, count);
            r.consumed += 1 + count;
            r.produced += count;
        } else {
            // Control 128 gives 129 copies, 255 gives 2.
            uint32_t count = 257 - control;
            // A repeat needs its control byte and the byte it repeats.
            if (length - r.consumed < 2) {
                r.status = CODEC_TRUNCATED;
                return r;
            }
            if (capacity - r.produced < count) {
                r.status = CODEC_OVERRUN;
                return r;
            }
            std::memset(out + r.produced, src[r.consumed + 1], count);
            r.consumed += 2;
            r.produced += count;
        }
    }
    return r;
}

codec_result codec_lzss_unpack(const uint8_t *src, uint32_t length, uint8_t *out, uint32_t capacity,
                               uint8_t *window)
{
    codec_result r{0, 0, CODEC_OK};
    const uint32_t mask = CODEC_LZSS_WINDOW - 1;
    while (r.consumed < length) {
        uint32_t flags = src[r.consumed++];
        // The group ends early when the input does, so the last flag byte may cover fewer than
        // eight items, or none.
        for (int bit = 7; bit >= 0 && r.consumed < length; bit--) {
            if ((flags & (1u << bit)) == 0) {
                // The loop condition already ensures a literal byte is there, so only the output
                // is checked.
                if (r.produced >= capacity) {
                    r.status = CODEC_OVERRUN;
                    return r;
                }
                uint8_t byte = src[r.consumed++];
                window[r.produced & mask] = byte;
                out[r.produced++] = byte;
                continue;
            }
            if (length - r.consumed < 2) {
                r.status = CODEC_TRUNCATED;
                return r;
            }
            // Bytes 0x25 0x01 give w = 0x125: length 5 + 3 = 8, distance 0x12 = 18.
            uint32_t w = src[r.consumed] | (uint32_t)src[r.consumed + 1] << 8;
            uint32_t count = (w & 15) + 3;
            uint32_t distance = w >> 4;
            if (capacity - r.produced < count) {
                r.status = CODEC_OVERRUN;
                return r;
            }
            r.consumed += 2;
            // A distance reaching before the output start reads from window position 0 onward;
            // distance 1 with length 4 repeats the last byte four times.
            uint32_t from = r.produced > distance ? r.produced - distance : 0;
            for (uint32_t i = 0; i < count; i++) {
                uint8_t byte = window[(from + i) & mask];
                window[r.produced & mask] = byte;
                out[r.produced++] = byte;
            }
        }
    }
    return r;
}
