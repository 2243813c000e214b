/*
 * Reads IFF PBM picture files that are held whole in memory. iff_open checks the FORM and PBM tags
 * and starts an iff_walker just after the 12-byte header; its next() hands out chunks, each cut to
 * the form and to the loaded file. iff_load collects the BMHD size and compression, fills the
 * caller's 768-byte palette from the CMAP and copies the BODY, then frees the file. Only after
 * that does it allocate pixels when asked and pass the body to iff_decode_body. picture_load and
 * picture_load_into are thin entries to iff_load, while picture_read_iff keeps raw CMAP and BODY
 * copies for later decoding.
 */
#include "library/graphics/loadgfx.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/memory.h"

namespace {
const char LOADGFX_PATH[] = "\\library\\graphics\\loadgfx";

// IFF numbers are big-endian; be16 yields 0..65535 and is never negative.
uint32_t be32(const uint8_t *p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }
int32_t be16(const uint8_t *p) { return (int32_t)p[0] << 8 | p[1]; }

// One chunk as found in the file: its identifier, its stated length, and the
// part of its data that the file (and the form) really hold.
struct iff_chunk {
    const uint8_t *id;
    // The length as the file states it, which can be more than the file or form holds.
    uint32_t length;
    const uint8_t *data;
    // The smaller of length and the room left in the form and the file.
    uint32_t present;
};

// Walks the chunks of a FORM held in memory, cutting every length to the
// form and to the file.
struct iff_walker {
    const uint8_t *file;
    size_t size;
    // Offset of the next chunk header in the file.
    size_t position;
    // Bytes of the form still unread. It is signed because iff_open can start it below zero when
    // the stated form length is under 4, and next() then refuses at once.
    int64_t remaining;
    // Set once a chunk runs past the form or the file, or when iff_open fails; the walk then ends.
    bool truncated;

    // The chunk that crosses the end is still returned with its present bytes, so the caller can
    // use partial data, and the following call returns false. Example: length 10 with 6 bytes of
    // room gives present 6 and truncated set. An odd length 5 with exactly 5 bytes of room gives
    // present 5, but its pad byte is missing, so the walk ends after it.
    bool next(iff_chunk &chunk)
    {
        if (truncated || remaining < 8 || size - position < 8)
            return false;
        chunk.id = file + position;
        chunk.length = be32(file + position + 4);
        position += 8;
        remaining -= 8;
        // Chunks are padded to an even size, so length 5 occupies 6 bytes.
        uint64_t padded = (uint64_t)chunk.length + (chunk.length & 1);
        uint64_t room = (uint64_t)(remaining > 0 ? remaining : 0);
        if (room > size - position)
            room = size - position;
        chunk.data = file + position;
        chunk.present = (uint32_t)(chunk.length < room ? chunk.length : room);
        if (padded > room) {
            truncated = true;
            return true;
        }
        position += (size_t)padded;
        remaining -= (int64_t)padded;
        return true;
    }
};

// The FORM and PBM checks. The loader's messages carry no file name; the UI
// reader's (name given) do.
iff_walker iff_open(const uint8_t *file, size_t size, const char *name)
{
    if (size < 8 || std::memcmp(file, "FORM", 4) != 0) {
        if (name)
            fatal_error("%s Not a FORM File", LOADGFX_PATH, __LINE__, name);
        else
            fatal_error("Not a FORM File", LOADGFX_PATH, __LINE__);
        // A walker already truncated, so next() yields no chunk.
        return iff_walker{file, size, 0, 0, true};
    }
    if (size < 12 || std::memcmp(file + 8, "PBM ", 4) != 0) {
        if (name)
            fatal_error("%s Not a PBM File", LOADGFX_PATH, __LINE__, name);
        else
            fatal_error("Not a PBM File", LOADGFX_PATH, __LINE__);
        return iff_walker{file, size, 0, 0, true};
    }
    // The form length counts the "PBM " tag that follows it, so 4 is taken off to leave the chunk
    // bytes, then the result is cut to the file. Example: stated 100 in a 80-byte file gives 96,
    // cut to 68.
    int64_t remaining = (int64_t)be32(file + 4) - 4;
    if (remaining > (int64_t)(size - 12))
        remaining = (int64_t)(size - 12);
    return iff_walker{file, size, 12, remaining, false};
}

// The returned block comes from memory_alloc and is owned by the caller, who frees it with
// memory_free.
uint8_t *copy_block(const uint8_t *data, uint32_t length)
{
    auto *block = static_cast<uint8_t *>(memory_alloc(length, LOADGFX_PATH, __LINE__));
    if (length > 0)
        std::memcpy(block, data, length);
    return block;
}
} // namespace

void iff_decode_body(const uint8_t *body, uint32_t body_length, int32_t width, int32_t picture_height,
                     int32_t compression, uint8_t *destination, int32_t destination_width,
                     int32_t destination_height)
{
    // A negative width or an empty destination decodes nothing.
    if (destination == nullptr || destination_width <= 0 || destination_height <= 0 || width < 0)
        return;
    // Body rows are padded to even, so width 5 reads 6 bytes per row.
    const size_t row_length = (size_t)width + (width & 1);
    if (compression == 0) {
        // Raw rows keep at most the destination width; the pad byte and any columns past the
        // destination are dropped.
        const size_t keep = (size_t)(width < destination_width ? width : destination_width);
        for (int32_t r = 0; r < destination_height && r < picture_height; r++) {
            size_t start = (size_t)r * row_length;
            if (start >= body_length)
                break;
            // The last row may be cut short by the end of the body.
            size_t n = body_length - start < keep ? body_length - start : keep;
            std::memcpy(destination + (size_t)r * destination_width, body + start, n);
        }
        return;
    }
    size_t i = 0, column = 0;
    int32_t row = 0;
    // Every decoded byte, the pad included, advances the column; only columns inside the
    // destination are written. The column wraps to the next row at row_length, so a run may cross
    // rows.
    auto put = [&](uint8_t b) {
        if (column < (size_t)destination_width)
            destination[(size_t)row * destination_width + column] = b;
        if (++column == row_length) {
            column = 0;
            row++;
        }
    };
    // ByteRun1 bodies stop at the end of the body or of the destination rows; picture_height plays
    // no part here.
    while (i < body_length && row < destination_height) {
        int8_t code = (int8_t)body[i++];
        // Codes 0..127 copy the next code + 1 bytes literally.
        if (code >= 0) {
            for (int k = 0; k <= code && i < body_length && row < destination_height; k++)
                put(body[i++]);
        } else if (code != -128) {
            if (i >= body_length)
                break;
            uint8_t b = body[i++];
            for (int k = 0; k < 1 - code && row < destination_height; k++)
                put(b);
        }
    }
}

int32_t iff_load(const char *path, uint8_t **pixels, int32_t destination_width, int32_t destination_height,
                 int32_t, uint8_t *palette, int32_t *width_out, int32_t *height_out)
{
    if (path == nullptr || pixels == nullptr)
        return 0;
    // The not-found check comes before the load, so a missing file reports its path.
    if (!file_exists(path)) {
        fatal_error("File doesn't exist, %s", LOADGFX_PATH, __LINE__, path);
        return 0;
    }
    int32_t size = 0;
    auto *file = static_cast<uint8_t *>(file_load_variable(path, &size, LOADGFX_PATH, __LINE__));
    static const uint8_t empty[1] = {0};
    // A failed load walks a zero-length buffer, so iff_open reports it as not a FORM and no chunk
    // is read.
    iff_walker walk = iff_open(file ? file : empty, file ? size : 0, nullptr);

    int32_t width = 0, height = 0, compression = 0;
    uint8_t *body = nullptr;
    uint32_t body_length = 0;
    iff_chunk c;
    // Later chunks of the same kind replace earlier ones.
    while (walk.next(c)) {
        if (std::memcmp(c.id, "BMHD", 4) == 0) {
            if (c.present >= 4) {
                width = be16(c.data);
                height = be16(c.data + 2);
            }
            // The compression byte sits at offset 10 of BMHD; a shorter chunk means raw.
            compression = c.present >= 11 ? c.data[10] : 0;
            if (width_out)
                *width_out = width;
            if (height_out)
                *height_out = height;
        } else if (std::memcmp(c.id, "CMAP", 4) == 0) {
            if (palette) {
                // Up to 256 RGB triples are taken and the rest is zeroed. Example: a 48-byte CMAP
                // sets 16 colours and leaves entries 16..255 black.
                uint32_t n = c.present < 768 ? c.present : 768;
                std::memcpy(palette, c.data, n);
                std::memset(palette + n, 0, 768 - n);
            }
        } else if (std::memcmp(c.id, "BODY", 4) == 0) {
            memory_free(body, LOADGFX_PATH, __LINE__);
            // The body is copied because the file buffer is freed before decoding.
            body = copy_block(c.data, c.present);
            body_length = c.present;
        }
    }
    memory_free(file, LOADGFX_PATH, __LINE__);
    // Without a BODY the result is 0 and no pixels are allocated.
    if (body == nullptr)
        return 0;

    // Only the allocating path takes the picture's own size as the destination.
    if (*pixels == nullptr) {
        size_t bytes = (size_t)width * (size_t)height;
        // The cap applies because width and height can each reach 65535.
        if (bytes > IFF_MAX_PIXELS) {
            fatal_error("could not malloc memory ", LOADGFX_PATH, __LINE__);
            memory_free(body, LOADGFX_PATH, __LINE__);
            return 0;
        }
        *pixels = static_cast<uint8_t *>(memory_alloc((uint32_t)bytes, LOADGFX_PATH, __LINE__));
        destination_width = width;
        destination_height = height;
    }
    iff_decode_body(body, body_length, width, height, compression, *pixels, destination_width, destination_height);
    memory_free(body, LOADGFX_PATH, __LINE__);
    return 1;
}

// The destination size passed is 0 x 0, so a buffer already in *pixels gets nothing; only the
// allocating path decodes.
int32_t picture_load(const char *path, uint8_t **pixels, int32_t *width, int32_t *height, int32_t reserved,
                     uint8_t *palette)
{
    return iff_load(path, pixels, 0, 0, reserved, palette, width, height);
}

// The address of the local copy is passed, so iff_load never allocates and the caller's pointer is
// left as it was.
int32_t picture_load_into(const char *path, uint8_t *pixels, int32_t destination_width,
                          int32_t destination_height, int32_t reserved, uint8_t *palette)
{
    if (pixels == nullptr)
        return 0;
    return iff_load(path, &pixels, destination_width, destination_height, reserved, palette, nullptr, nullptr);
}

int32_t picture_read_iff(const char *file_name, iff_picture_copy *picture)
{
    if (file_name == nullptr || !file_exists(file_name))
        return 0;
    // The copies of a picture read before go first: a file without a CMAP
    // or BODY chunk leaves none.
    memory_free(picture->palette, LOADGFX_PATH, __LINE__);
    memory_free(picture->body, LOADGFX_PATH, __LINE__);
    picture->palette = nullptr;
    picture->palette_length = 0;
    picture->body = nullptr;
    picture->body_length = 0;
    int32_t size = 0;
    auto *file = static_cast<uint8_t *>(file_load_variable(file_name, &size, LOADGFX_PATH, __LINE__));
    static const uint8_t empty[1] = {0};
    // Passing the name puts it into the FORM and PBM messages; a file that fails them still
    // returns 1 with both copies null.
    iff_walker walk = iff_open(file ? file : empty, file ? size : 0, file_name);
    iff_chunk c;
    while (walk.next(c)) {
        if (std::memcmp(c.id, "BMHD", 4) == 0) {
            picture->width = c.present >= 2 ? be16(c.data) : 0;
            picture->height = c.present >= 4 ? be16(c.data + 2) : 0;
            picture->odd_width = picture->width & 1;
            picture->compression = c.present >= 11 ? c.data[10] : 0;
        } else if (std::memcmp(c.id, "CMAP", 4) == 0) {
            // The whole chunk with its pad byte, as far as the file holds it.
            uint32_t n = c.present + (c.length & 1);
            if ((size_t)(c.data - file) + n > (size_t)size)
                n = c.present;
            memory_free(picture->palette, LOADGFX_PATH, __LINE__);   // an earlier CMAP of this file
            picture->palette = copy_block(c.data, n);
            picture->palette_length = n;
        } else if (std::memcmp(c.id, "BODY", 4) == 0) {
            memory_free(picture->body, LOADGFX_PATH, __LINE__);   // an earlier BODY of this file
            picture->body = copy_block(c.data, c.present);
            picture->body_length = c.present;
        }
    }
    memory_free(file, LOADGFX_PATH, __LINE__);
    return 1;
}
