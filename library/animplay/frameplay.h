// The frame animation player: 8-bit palettised animations streamed from a
// file through a 1 MB ring with an index of up to 300 frames, each frame
// decoded by its own codec into an off-screen picture and shown, with its
// palette, no faster than one frame per 16 ticks.
//
// File: a 12-byte header ("Z44A", then frame count, width and height as
// 16-bit words, then a 16-bit zero), then per frame its index entry (flag
// byte, 32-bit data size, and a 32-bit extra word when flag bit 5 is set)
// followed by the frame data. The low three bits of the flag byte choose the
// codec; see docs/movie-format.md.
#pragma once
#include <cstdint>

struct file_record;
struct screen_record;

enum : uint32_t {
    FRAME_RING_BYTES = 1048576,
    FRAME_INDEX_ENTRIES = 300,
    FRAME_PIECE_BYTES = 512,
    FRAME_MAX_WIDTH = 1024,  // chosen limits of an animation's picture
    FRAME_MAX_HEIGHT = 768
};

// Flag byte: codec in bits 0-2, palette run list in bit 5.
enum : uint8_t {
    FRAME_CODEC_MASK = 7,
    FRAME_CODEC_RAW = 0,
    FRAME_CODEC_DELTA = 1,
    FRAME_CODEC_BLOCKS = 2,
    FRAME_CODEC_RLE = 3,
    FRAME_FLAG_RUNS = 0x20
};

enum : int32_t {
    STREAM_ALL_READ = 0,
    STREAM_INDEX_FULL = 1,
    STREAM_WAIT_SPACE = 2,
    STREAM_READ_ENTRY = 3,
    STREAM_READ_DATA = 4,
    STREAM_CLOSED = 5
};

struct frame_index_entry {
    uint8_t flags;
    uint32_t size;
    uint32_t extra;
    uint32_t position;  // of the frame's data in the ring
};

struct frame_stream_state {
    int32_t state;
    file_record *file;
    uint8_t *ring;
    uint32_t write_position;
    int64_t read_position;      // the oldest frame still needed, or -1
    uint32_t bytes_left;        // of the frame being read
    uint32_t frames_total;
    uint32_t frames_read;
    uint32_t frames_pending;
    uint32_t entry_write;       // index slot being read from the file
    uint32_t entry_read;        // index slot of the next frame to show
    const char *message;        // why the stream closed, or null
    frame_index_entry index[FRAME_INDEX_ENTRIES];
};

// The player's off-screen screen: width x max(height, 200) pixels.
struct frame_player_picture {
    screen_record *screen;
    int32_t width;
    int32_t height;       // of the animation
    int32_t rows;         // max(height, 200)
    int32_t last_shown;   // tick of the previous frame
};

extern frame_stream_state frame_stream;
extern frame_player_picture frame_picture;

void frame_player_open_screen(int32_t width, int32_t height);
void frame_player_close_screen();

int32_t stream_alloc();
void stream_close(const char *message);
void stream_preload();
void stream_step();

// Decoders of one frame into the player picture; data is the whole frame's
// data (its palette part, then its picture). Each returns false, changing
// nothing, when the data is short or inconsistent. All but frame_show_rle
// then call frame_present; frame_show_rle shows at once.
bool frame_copy_raw(const frame_index_entry &entry, const uint8_t *data, uint32_t length);
bool frame_unpack_delta(const frame_index_entry &entry, const uint8_t *data, uint32_t length);
bool frame_unpack_blocks(const frame_index_entry &entry, const uint8_t *data, uint32_t length);
bool frame_show_rle(const frame_index_entry &entry, const uint8_t *data, uint32_t length);
// Waits until more than 15 ticks have passed since the previous frame
// (streaming meanwhile), shows the picture and sets the frame's palette.
void frame_present(const frame_index_entry &entry, const uint8_t *palette, uint32_t palette_length);

// Clears the current screen to colour 0 and copies the first 64,000 bytes
// (320 x 200) of the player picture to the display surface, which stands
// for the VGA memory of a DOS display. No callers.
void frame_copy_vga();

// Plays an animation file to its end: 1 when every frame was shown, 0 when
// the file is missing, its header is bad, or a frame is corrupt.
int32_t frame_player_play(const char *name);
