// IFF "PBM " pictures: 8-bit chunky bitmaps with a 256-colour CMAP, raw or
// ByteRun1 bodies with rows padded to an even length. Every length in the
// file is checked against the file before it is used.
#pragma once
#include <cstddef>
#include <cstdint>

// The largest picture the loader allocates for (width x height bytes).
constexpr size_t IFF_MAX_PIXELS = 4096 * 4096;

// Loads a picture. With *pixels null the loader allocates width x height
// bytes (memory_alloc; the caller frees them) and decodes the whole picture;
// with *pixels set nothing is decoded. 1 when the file has a BODY, else 0.
int32_t picture_load(const char *path, uint8_t **pixels, int32_t *width, int32_t *height, int32_t reserved,
                     uint8_t *palette);

// Decodes into the caller's buffer of destination width x height bytes,
// keeping the picture's top-left part; with no buffer it does nothing.
int32_t picture_load_into(const char *path, uint8_t *pixels, int32_t destination_width,
                          int32_t destination_height, int32_t reserved, uint8_t *palette);

// The common reader of both: width and height out and the 768-byte palette
// are optional.
int32_t iff_load(const char *path, uint8_t **pixels, int32_t destination_width, int32_t destination_height,
                 int32_t reserved, uint8_t *palette, int32_t *width, int32_t *height);

// The raw chunks of a picture, as the UI picture objects keep them.
struct iff_picture_copy {
    int32_t width, height;
    int32_t odd_width;   // 1 when rows carry a pad byte
    int32_t compression; // 0 raw, else ByteRun1
    uint8_t *palette;    // the whole CMAP chunk (memory_alloc), or null
    uint32_t palette_length;
    uint8_t *body; // the BODY chunk (memory_alloc), or null
    uint32_t body_length;
};

// Reads the chunks of a picture file without decoding; copies held before
// are freed first (a file without a CMAP or BODY chunk leaves that copy
// null). 0, changing nothing, when the file does not exist, else 1.
int32_t picture_read_iff(const char *file_name, iff_picture_copy *picture);

// Decodes a body of the given picture width (rows padded to even) into a
// destination of destination width x height bytes, keeping the top-left
// part; decoding stops at the end of the body. picture_height bounds the rows
// of a raw body.
void iff_decode_body(const uint8_t *body, uint32_t body_length, int32_t width, int32_t picture_height,
                     int32_t compression, uint8_t *destination, int32_t destination_width,
                     int32_t destination_height);
