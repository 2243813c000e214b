// The LZSS unpacker: a 4096-byte window that keeps its contents between
// calls.
#pragma once
#include <cstdint>

enum : int32_t { LZSS_OK = 0, LZSS_OVERRUN = 1, LZSS_TRUNCATED = 2 };

// Unpacks length bytes of source into output, which holds capacity bytes,
// and returns the input position reached. Decoding stops early when the
// input asks for more than capacity bytes (LZSS_OVERRUN) or ends inside a
// reference (LZSS_TRUNCATED); *produced and *status (either may be null)
// receive the output length and the outcome.
uint32_t lzss_unpack(const uint8_t *source, uint8_t *output, uint32_t length, uint32_t capacity,
                     uint32_t *produced = nullptr, int32_t *status = nullptr);
