// The movie container's constants (docs/movie-format.md describes the
// layout). The player reads it; the movie maker and the sample data builder
// write it, each with its own code.
#pragma once
#include <cstdint>

enum : uint32_t {
    MOVIE_HEADER_BYTES = 32,
    MOVIE_VERSION = 1,
    MOVIE_FRAME_HEADER_BYTES = 20,
    MOVIE_PALETTE_BYTES = 768,
    MOVIE_MAX_WIDTH = 640,
    MOVIE_MAX_HEIGHT = 480,
    MOVIE_MAX_FRAMES = 100000,
    MOVIE_MAX_FPS = 100,
    MOVIE_MIN_SOUND_RATE = 4000,
    MOVIE_MAX_SOUND_RATE = 48000
};

// Magic words, as their four bytes in file order.
inline constexpr char MOVIE_MAGIC[4] = {'Z', '4', '4', 'M'};
inline constexpr char MOVIE_FRAME_MAGIC[4] = {'F', 'R', 'A', 'M'};

// Frame flags.
enum : uint8_t { MOVIE_FRAME_PALETTE = 1 };

// Video codings of a frame.
enum : uint8_t {
    MOVIE_VIDEO_SAME = 0,  // no picture: the previous one stays
    MOVIE_VIDEO_RAW = 1,
    MOVIE_VIDEO_RLE = 2,
    MOVIE_VIDEO_LZSS = 3
};
