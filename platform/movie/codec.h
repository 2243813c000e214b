// The two byte codings that movies and frame animations share: run-length
// runs and LZSS with a 4096-byte window. Both decode into a buffer of known
// capacity and stop, with a status, where the input asks for more output
// than fits or ends inside an item; they never read or write out of bounds.
#pragma once
#include <cstdint>

enum : int32_t {
    CODEC_OK = 0,
    CODEC_OVERRUN = 1,   // the input asked for more output than the capacity
    CODEC_TRUNCATED = 2  // the input ended inside an item
};

enum : uint32_t { CODEC_LZSS_WINDOW = 4096 };

struct codec_result {
    uint32_t consumed;  // input bytes used
    uint32_t produced;  // output bytes written
    int32_t status;
};

// Runs: a control byte b of 0..127 copies the next b + 1 bytes; 128..255
// repeats the next byte 257 - b times (129 down to 2). Ends at the end of the
// input.
codec_result codec_rle_unpack(const uint8_t *src, uint32_t length, uint8_t *out, uint32_t capacity);

// LZSS: a flag byte before each group of eight items, its bits taken from
// bit 7 down; a clear bit is a literal byte, a set bit a two-byte reference
// w = first + 256 x second with length (w AND 15) + 3 and distance w >> 4.
// The output position starts at 0 and addresses the window modulo 4096; a
// reference copies one byte at a time from window position (output position
// - distance), clamped at 0, onward, writing each byte to the output and the
// window, so overlapping copies repeat. The window is the caller's and keeps
// its contents between calls. Ends at the end of the input.
codec_result codec_lzss_unpack(const uint8_t *src, uint32_t length, uint8_t *out, uint32_t capacity,
                               uint8_t *window);
