// The frame animation player.
//
// Streaming: the file is read into the ring frame by frame, 512 bytes per
// step, by a small state machine that runs while the player waits for the
// next frame time. A frame that would pass the ring's end starts again at
// the ring's start; the writer waits while the oldest frame that is still
// needed lies where the new frame goes. A frame is needed from the moment it
// is read until its palette has been sent; after that its bytes are free.
//
// Frame data: the palette part (768 bytes of 6-bit RGB, or with flag bit 5 a
// run list of `extra` bytes), then the picture in the frame's codec. A
// run-length frame always carries the 768-byte palette, then a big-endian
// length that counts itself, then the runs.
#include "library/animplay/frameplay.h"

#include "library/animplay/animio.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/system/timer.h"
#include "platform/display/surface.h"
#include "platform/movie/codec.h"

#include <cstring>
#include <vector>

frame_stream_state frame_stream;
frame_player_picture frame_picture;

namespace {

const char *const SOURCE_PATH = "\\library\\animplay\\anim";
const uint32_t VGA_PALETTE_BYTES = 768;
const int32_t VGA_WIDTH = 320;
const size_t VGA_BYTES = 64000;

bool stream_read(void *to, uint32_t bytes)
{
    return bytes == 0 || file_read(frame_stream.file, to, (int32_t)bytes, SOURCE_PATH, __LINE__) == (int32_t)bytes;
}

uint32_t read_le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// The parts of a frame: the palette part and the picture.
struct frame_parts {
    const uint8_t *palette;
    uint32_t palette_length;
    const uint8_t *picture;
    uint32_t picture_length;
};

// A run list: a count of runs, each a first index, a count and that many
// 6-bit triples. True when it lies within length and stays within 256
// entries.
bool palette_runs_valid(const uint8_t *runs, uint32_t length)
{
    if (length < 1)
        return false;
    uint32_t at = 1;
    for (uint32_t r = 0; r < runs[0]; r++) {
        if (length - at < 2)
            return false;
        uint32_t first = runs[at], count = runs[at + 1];
        if (first + count > 256 || length - at - 2 < count * 3)
            return false;
        at += 2 + count * 3;
    }
    return true;
}

// Splits a frame into its palette part and its picture; false when the
// palette part does not fit in the frame or its run list is malformed.
bool frame_split(const frame_index_entry &entry, const uint8_t *data, uint32_t length, frame_parts &parts)
{
    uint32_t palette = (entry.flags & FRAME_FLAG_RUNS) ? entry.extra : VGA_PALETTE_BYTES;
    if (palette > length)
        return false;
    parts = {data, palette, data + palette, length - palette};
    return !(entry.flags & FRAME_FLAG_RUNS) || palette_runs_valid(parts.palette, parts.palette_length);
}

uint8_t *picture_row(int32_t y)
{
    const screen_record *s = frame_picture.screen;
    return s->pixels + (size_t)y * (size_t)(s->width + s->row_extra);
}

// Copies the player screen to the display and shows it.
void picture_show()
{
    display_wait_lock();
    display_present();
}

uint32_t bits_set(uint32_t byte) { return (uint32_t)__builtin_popcount(byte); }

// Bytes after the opcode of a block; 0 when the block runs past length.
// Sets size to the whole block's bytes, opcode included.
bool block_size(const uint8_t *p, uint32_t left, uint32_t &size)
{
    if (left < 1)
        return false;
    uint32_t op = p[0];
    if (op == 0 || op >= 8)
        size = 2;
    else if (op <= 4)
        size = 1 + (1u << op) + 8 * op;
    else if (op == 5)
        size = 1;
    else if (op == 6) {
        if (left < 2)
            return false;
        uint32_t rows = bits_set(p[1]);
        if (left < 2 + rows)
            return false;
        uint32_t pixels = 0;
        for (uint32_t i = 0; i < rows; i++)
            pixels += bits_set(p[2 + i]);
        size = 2 + rows + pixels;
    } else {
        if (left < 9)
            return false;
        uint32_t pixels = 0;
        for (uint32_t i = 0; i < 8; i++)
            pixels += bits_set(p[1 + i]);
        size = 9 + pixels;
    }
    return size <= left;
}

void block_decode(const uint8_t *p, int32_t bx, int32_t by)
{
    uint32_t op = p[0];
    auto pixel = [&](int32_t x, int32_t y) -> uint8_t & { return picture_row(by * 8 + y)[bx * 8 + x]; };
    if (op == 0) {
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 8; x++)
                pixel(x, y) = p[1];
    } else if (op <= 4) {
        uint32_t k = op;
        const uint8_t *colours = p + 1;
        const uint8_t *bits = p + 1 + (1u << k);
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 8; x++) {
                uint32_t at = (uint32_t)(y * 8 + x) * k, v = 0;
                for (uint32_t j = 0; j < k; j++)
                    v |= (uint32_t)((bits[(at + j) >> 3] >> ((at + j) & 7)) & 1) << j;
                pixel(x, y) = colours[v];
            }
    } else if (op == 6 || op == 7) {
        uint8_t masks[8] = {0};
        const uint8_t *q;
        if (op == 6) {
            q = p + 2;
            for (int32_t y = 0; y < 8; y++)
                if (p[1] & (1u << y))
                    masks[y] = *q++;
        } else {
            std::memcpy(masks, p + 1, 8);
            q = p + 9;
        }
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 8; x++)
                if (masks[y] & (1u << x))
                    pixel(x, y) = *q++;
    }
    // 5 and 8..255 leave the block as it was.
}

} // namespace

void frame_player_open_screen(int32_t width, int32_t height)
{
    set_video_mode(VMODE_320X200);
    palette_wait_vblank = 1;
    frame_picture.width = width;
    frame_picture.height = height;
    frame_picture.rows = height < 200 ? 200 : height;
    frame_picture.screen = screen_create(width, frame_picture.rows);
    screen_select(frame_picture.screen);
    screen_clear(0);
    frame_picture.last_shown = anim_ticks() - 16;
}

void frame_player_close_screen()
{
    if (screen_current() == frame_picture.screen)
        screen_select(nullptr);
    screen_free(frame_picture.screen);
    frame_picture.screen = nullptr;
    palette_wait_vblank = 0;
}

int32_t stream_alloc()
{
    frame_stream.ring = static_cast<uint8_t *>(memory_alloc(FRAME_RING_BYTES, SOURCE_PATH, __LINE__));
    if (frame_stream.ring == nullptr) {
        stream_close("Not enough memory");
        return 0;
    }
    memory_clear_stub(frame_stream.ring, FRAME_RING_BYTES);
    return 1;
}

void stream_close(const char *message)
{
    memory_free(frame_stream.ring, SOURCE_PATH, __LINE__);
    frame_stream.ring = nullptr;
    if (frame_stream.file)
        file_close(frame_stream.file);
    frame_stream.file = nullptr;
    frame_stream.state = STREAM_CLOSED;
    frame_stream.message = message;
}

void stream_preload()
{
    while (frame_stream.state == STREAM_READ_ENTRY || frame_stream.state == STREAM_READ_DATA)
        stream_step();
}

void stream_step()
{
    frame_stream_state &s = frame_stream;
    frame_index_entry &entry = s.index[s.entry_write];
    switch (s.state) {
    case STREAM_ALL_READ:
        return;
    case STREAM_INDEX_FULL:
        if (s.frames_pending < FRAME_INDEX_ENTRIES)
            s.state = STREAM_READ_ENTRY;
        return;
    case STREAM_READ_ENTRY: {
        uint8_t head[4];
        entry.extra = 0;
        if (!stream_read(&entry.flags, 1) || !stream_read(head, 4)) {
            stream_close("Unknown streaming error");
            return;
        }
        entry.size = read_le32(head);
        if (entry.flags & FRAME_FLAG_RUNS) {
            if (!stream_read(head, 4)) {
                stream_close("Unknown streaming error");
                return;
            }
            entry.extra = read_le32(head);
        }
        // A frame larger than the ring could never be held.
        if (entry.size > FRAME_RING_BYTES) {
            stream_close("Unknown streaming error");
            return;
        }
        if (entry.size > FRAME_RING_BYTES - s.write_position)
            s.write_position = 0;
        entry.position = s.write_position;
        s.bytes_left = entry.size;
        [[fallthrough]];
    }
    case STREAM_WAIT_SPACE: {
        int64_t r = s.read_position;
        bool in_the_way = r >= (int64_t)s.write_position && r < (int64_t)s.write_position + entry.size;
        s.state = in_the_way ? STREAM_WAIT_SPACE : STREAM_READ_DATA;
        return;
    }
    case STREAM_READ_DATA: {
        uint32_t done = entry.size - s.bytes_left;
        uint32_t piece = s.bytes_left >= FRAME_PIECE_BYTES ? FRAME_PIECE_BYTES : s.bytes_left;
        if (!stream_read(s.ring + entry.position + done, piece)) {
            stream_close("Unknown streaming error");
            return;
        }
        s.bytes_left -= piece;
        if (piece == FRAME_PIECE_BYTES)
            return;
        // The first pending frame is the oldest one needed.
        if (s.frames_pending == 0)
            s.read_position = entry.position;
        s.write_position += entry.size;
        s.entry_write = (s.entry_write + 1) % FRAME_INDEX_ENTRIES;
        s.frames_read++;
        s.frames_pending++;
        if (s.frames_read >= s.frames_total)
            s.state = STREAM_ALL_READ;
        else if (s.frames_pending >= FRAME_INDEX_ENTRIES)
            s.state = STREAM_INDEX_FULL;
        else
            s.state = STREAM_READ_ENTRY;
        return;
    }
    default:
        stream_close("Unknown streaming error");
        return;
    }
}

void frame_present(const frame_index_entry &entry, const uint8_t *palette_in_ring, uint32_t palette_length)
{
    // The palette lies in the ring, which a streaming error while waiting
    // gives back: it is sent from a copy.
    const std::vector<uint8_t> palette(palette_in_ring, palette_in_ring + palette_length);
    while (anim_ticks() - frame_picture.last_shown <= 15) {
        if (frame_stream.state == STREAM_READ_ENTRY || frame_stream.state == STREAM_READ_DATA ||
            frame_stream.state == STREAM_WAIT_SPACE || frame_stream.state == STREAM_INDEX_FULL)
            stream_step();
        else
            ticks_pause();
    }
    frame_picture.last_shown = anim_ticks();
    picture_show();
    if (entry.flags & FRAME_FLAG_RUNS)
        palette_send_runs(palette.data());
    else if (palette_length >= VGA_PALETTE_BYTES)
        palette_send_vga(palette.data(), 0, 256);
}

bool frame_copy_raw(const frame_index_entry &entry, const uint8_t *data, uint32_t length)
{
    frame_parts parts;
    uint32_t bytes = (uint32_t)frame_picture.width * (uint32_t)frame_picture.height;
    if (!frame_split(entry, data, length, parts) || parts.picture_length < bytes)
        return false;
    for (int32_t y = 0; y < frame_picture.height; y++)
        std::memcpy(picture_row(y), parts.picture + (size_t)y * frame_picture.width, (size_t)frame_picture.width);
    frame_present(entry, parts.palette, parts.palette_length);
    return true;
}

bool frame_unpack_delta(const frame_index_entry &entry, const uint8_t *data, uint32_t length)
{
    frame_parts parts;
    if (!frame_split(entry, data, length, parts))
        return false;
    uint32_t groups = (uint32_t)frame_picture.width / 8;
    uint32_t masks = groups * (uint32_t)frame_picture.height;
    if (parts.picture_length < masks + 1)
        return false;
    uint32_t needed = 0;
    for (uint32_t i = 0; i < masks; i++)
        needed += bits_set(parts.picture[i]);
    if (needed > parts.picture_length - masks - 1)
        return false;
    const uint8_t *mask = parts.picture;
    const uint8_t *pixels = parts.picture + masks + 1;
    for (int32_t y = 0; y < frame_picture.height; y++) {
        uint8_t *row = picture_row(y);
        for (uint32_t g = 0; g < groups; g++) {
            uint32_t m = *mask++;
            for (uint32_t i = 0; i < 8; i++)
                if (m & (0x80u >> i))
                    row[g * 8 + i] = *pixels++;
        }
    }
    frame_present(entry, parts.palette, parts.palette_length);
    return true;
}

bool frame_unpack_blocks(const frame_index_entry &entry, const uint8_t *data, uint32_t length)
{
    frame_parts parts;
    if (!frame_split(entry, data, length, parts))
        return false;
    int32_t across = frame_picture.width / 8, down = frame_picture.height / 8;
    // First walk the blocks to check that all of them lie within the data.
    uint32_t at = 0;
    for (int32_t i = 0; i < across * down; i++) {
        uint32_t size;
        if (!block_size(parts.picture + at, parts.picture_length - at, size))
            return false;
        at += size;
    }
    at = 0;
    for (int32_t by = 0; by < down; by++)
        for (int32_t bx = 0; bx < across; bx++) {
            uint32_t size;
            block_size(parts.picture + at, parts.picture_length - at, size);
            block_decode(parts.picture + at, bx, by);
            at += size;
        }
    frame_present(entry, parts.palette, parts.palette_length);
    return true;
}

bool frame_show_rle(const frame_index_entry &, const uint8_t *data, uint32_t length)
{
    if (length < VGA_PALETTE_BYTES + 4)
        return false;
    const uint8_t *p = data + VGA_PALETTE_BYTES;
    uint32_t counted = (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3];
    if (counted < 4 || counted - 4 > length - VGA_PALETTE_BYTES - 4)
        return false;
    const uint32_t width = (uint32_t)frame_picture.width;
    const uint32_t bytes = width * (uint32_t)frame_picture.height;
    std::vector<uint8_t> picture(bytes);
    for (int32_t y = 0; y < frame_picture.height; y++)
        std::memcpy(&picture[(size_t)y * width], picture_row(y), width);
    codec_result r = codec_rle_unpack(p + 4, counted - 4, picture.data(), bytes);
    if (r.status != CODEC_OK)
        return false;
    for (uint32_t at = 0; at < r.produced; at += width)
        std::memcpy(picture_row((int32_t)(at / width)), &picture[at], r.produced - at < width ? r.produced - at : width);
    frame_picture.last_shown = anim_ticks();
    picture_show();
    palette_send_vga(data, 0, 256);
    return true;
}

void frame_copy_vga()
{
    screen_clear(0);
    const screen_record *s = frame_picture.screen;
    if (s == nullptr)
        return;
    uint8_t *display;
    int32_t pitch;
    if (surface_lock(SURFACE_VISIBLE, &display, &pitch) != SURFACE_OK)
        return;
    // The VGA memory is 320 x 200 bytes in a row; a smaller picture or
    // surface gives only what both hold.
    const size_t held = (size_t)(s->width + s->row_extra) * (size_t)s->height;
    const size_t bytes = held < VGA_BYTES ? held : VGA_BYTES;
    const int32_t columns = surface_width() < VGA_WIDTH ? surface_width() : VGA_WIDTH;
    for (size_t at = 0; at < bytes; at += VGA_WIDTH) {
        const int32_t row = (int32_t)(at / VGA_WIDTH);
        if (row >= surface_height())
            break;
        const size_t n = bytes - at < (size_t)columns ? bytes - at : (size_t)columns;
        std::memcpy(display + (size_t)row * (size_t)pitch, s->pixels + at, n);
    }
    surface_unlock(SURFACE_VISIBLE, true);
}

int32_t frame_player_play(const char *name)
{
    if (!file_exists(name))
        return 0;
    file_record *file = file_open(name, FILE_ACCESS_READ, FILE_OPEN, SOURCE_PATH, __LINE__);
    if (file == nullptr)
        return 0;
    uint8_t head[12];
    bool good = file_read(file, head, sizeof head, SOURCE_PATH, __LINE__) == (int32_t)sizeof head &&
                std::memcmp(head, "Z44A", 4) == 0;
    uint32_t count = head[4] | head[5] << 8, width = head[6] | head[7] << 8, height = head[8] | head[9] << 8;
    if (!good || count == 0 || width == 0 || width > FRAME_MAX_WIDTH || height == 0 || height > FRAME_MAX_HEIGHT) {
        file_close(file);
        return 0;
    }
    frame_player_open_screen((int32_t)width, (int32_t)height);
    frame_stream = frame_stream_state{};
    frame_stream.file = file;
    frame_stream.read_position = -1;
    frame_stream.frames_total = count;
    if (!stream_alloc()) {
        frame_player_close_screen();
        return 0;
    }
    frame_stream.state = STREAM_READ_ENTRY;
    stream_preload();
    uint32_t shown = 0;
    while (shown < count) {
        while (frame_stream.frames_pending == 0 && frame_stream.state != STREAM_CLOSED)
            stream_step();
        // A stream closed by an error has given its ring back, and with it
        // the frames still pending.
        if (frame_stream.frames_pending == 0 || frame_stream.ring == nullptr)
            break;
        frame_index_entry entry = frame_stream.index[frame_stream.entry_read];
        frame_stream.read_position = entry.position;
        const uint8_t *data = frame_stream.ring + entry.position;
        bool ok;
        switch (entry.flags & FRAME_CODEC_MASK) {
        case FRAME_CODEC_RAW:
            ok = frame_copy_raw(entry, data, entry.size);
            break;
        case FRAME_CODEC_DELTA:
            ok = frame_unpack_delta(entry, data, entry.size);
            break;
        case FRAME_CODEC_BLOCKS:
            ok = frame_unpack_blocks(entry, data, entry.size);
            break;
        case FRAME_CODEC_RLE:
            ok = frame_show_rle(entry, data, entry.size);
            break;
        default:
            ok = false;
        }
        if (!ok)
            break;
        frame_stream.frames_pending--;
        frame_stream.entry_read = (frame_stream.entry_read + 1) % FRAME_INDEX_ENTRIES;
        frame_stream.read_position =
            frame_stream.frames_pending ? (int64_t)frame_stream.index[frame_stream.entry_read].position : -1;
        shown++;
    }
    if (frame_stream.state != STREAM_CLOSED)
        stream_close(shown == count ? nullptr : "Unknown streaming error");
    frame_player_close_screen();
    return shown == count;
}
