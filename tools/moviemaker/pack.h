// Packers for the two byte codings of movies and frame animations.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Runs: repeats of 2..129 equal bytes, literal stretches of 1..128 bytes.
std::vector<uint8_t> pack_rle(const uint8_t *data, size_t length);

// LZSS with a 4096-byte window: matches of 3..18 bytes at distances
// 1..4095, found through hash chains of three-byte prefixes.
std::vector<uint8_t> pack_lzss(const uint8_t *data, size_t length);
