// Writes movies in our container (docs/movie-format.md).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct movie_params {
    uint32_t width = 320, height = 200;
    uint32_t rate_num = 10, rate_den = 1;   // frames per second = num / den
    uint32_t sound_channels = 0;            // 0, 1 or 2
    uint32_t sound_bits = 0;                // 8 or 16
    uint32_t sound_rate = 0;
};

enum class movie_coding { raw, rle, lzss, automatic };

class movie_writer {
public:
    explicit movie_writer(const movie_params &params, movie_coding coding = movie_coding::automatic);
    // One frame: width x height pixels, an optional palette of 768 bytes of
    // 8-bit RGB (null keeps the previous one), and its sound bytes. In the
    // automatic coding a picture equal to the previous one is stored as "no
    // picture", otherwise as the smallest of raw, RLE and LZSS.
    void add_frame(const std::vector<uint8_t> &pixels, const uint8_t *palette, const std::vector<uint8_t> &sound);
    std::vector<uint8_t> bytes() const;
    // False when the file cannot be written.
    bool write(const std::string &path) const;

private:
    movie_params params_;
    movie_coding coding_;
    std::vector<std::vector<uint8_t>> records_;
    std::vector<uint8_t> previous_;
};
