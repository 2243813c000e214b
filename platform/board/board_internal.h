// Inside the software 3D board: its state, the pixel pipeline description
// that drawing works from, the span routines and the drawing queue. Not for
// use outside platform/board.
#pragma once
#include "platform/board/board.h"
#include "platform/board/glide.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A call the board does not offer: "ASSERT <what> (<file>:<line>)", exit 255.
[[noreturn]] void board_assert_fail(const char *what, const char *file, int line);
#define BOARD_ASSERT(cond) ((cond) ? (void)0 : board_assert_fail(#cond, __FILE__, __LINE__))

// The interpolated vertex attributes, in this order.
enum : int { AT_R, AT_G, AT_B, AT_A, AT_OOW, AT_SOW, AT_TOW, AT_COUNT };

// Sources of the combined colour and alpha.
enum : int { SRC_ZERO, SRC_ITERATED, SRC_CONSTANT, SRC_TEXTURE };
// What the colour source is multiplied by (x / 255), or what the alpha
// source has subtracted from it (result held at 0).
enum : int { MOD_NONE, MOD_ITERATED, MOD_CONSTANT };

struct board_pipe;

// Draws pixels x0..x1-1 of one row: attribute k at column x is
// row[k] + dx[k] x x (float product and sum).
using board_span_fn = void (*)(const board_pipe &pipe, const float *row, const float *dx,
                               uint32_t *line, int x0, int x1);

// Everything a span needs, built from the board state before each drawing.
// What it points at (palette, texture memory, decoded textures, fog table)
// stays unchanged while drawing that uses it is queued: the calls that
// change those wait for the queue first.
struct board_pipe {
    board_span_fn span;         // the span routines selected
    int colour_src, colour_mod; // colour = src, or src x mod / 255
    int alpha_src, alpha_mod;   // alpha = src, or max(0, src - mod)
    bool textured;              // a source is the texture
    bool iterated_colour;       // r, g, b are read
    bool iterated_alpha;        // a is read
    bool alpha_test;            // drawn only where alpha > alpha_ref
    int alpha_ref;
    bool fog;                   // table fog by w
    bool blend;                 // source alpha / one minus source alpha
    bool dest_alpha_zero;       // the alpha byte written is 0 (else the pixel's alpha)
    int const_r, const_g, const_b, const_a;
    int fog_r, fog_g, fog_b;
    // Fog entry i in the low and entry min(i + 1, 63) in the high 16 bits.
    const int32_t *fog_pair;
    // Texture: texels at tex (one byte, or two for alpha and index), rows of
    // 2^log2_width texels, 2^log2_height rows; wrapped or clamped per axis.
    const uint8_t *tex;
    int log2_width, log2_height;
    int texel_bytes;
    bool wrap_s, wrap_t;
    float tex_scale; // texels per texture unit x 256 (the larger side)
    const uint32_t *palette; // 0xFFRRGGBB words
    // The same texture looked up through the current palette: rows of
    // 0xAARRGGBB words texel_stride apart, each row followed by a copy of its
    // first texel (the wrap neighbour of the last).
    const uint32_t *decoded;
    int decoded_stride;
};

void board_span_portable(const board_pipe &pipe, const float *row, const float *dx, uint32_t *line,
                         int x0, int x1);
void board_span_avx2(const board_pipe &pipe, const float *row, const float *dx, uint32_t *line,
                     int x0, int x1);
void board_span_avx512(const board_pipe &pipe, const float *row, const float *dx, uint32_t *line,
                       int x0, int x1);
bool board_avx2_available();
bool board_avx512_available();

// One pixel through the pipeline with the given attributes.
void board_shade_pixel(const board_pipe &pipe, const float *attrs, uint32_t *pixel);

// A texture of texture memory as the span routines read it, looked up
// through the palette; rebuilt when the palette or texture memory changed.
struct board_decoded_texture {
    uint32_t palette_generation, memory_generation;
    int log2_width, log2_height, texel_bytes;
    std::vector<uint32_t> texels;
};

struct board_state {
    bool missing;
    bool open;
    uint32_t texture_memory_size;

    std::vector<uint32_t> colour[2]; // BOARD_STRIDE_PIXELS x BOARD_HEIGHT each
    std::vector<uint16_t> aux;
    int back;                        // index of the back buffer
    std::vector<uint16_t> readback;  // RGB565 copy handed out by the read lock
    int write_locks, read_locks;
    float gamma;
    float picture_level; // the scan-out brightness, 0..1 (board_set_picture_level)
    uint8_t gamma_table[256];

    std::vector<uint8_t> texture_memory; // texture_memory_size + slack for wide reads
    uint32_t palette[256];
    uint32_t palette_generation, memory_generation; // counts changes
    std::unordered_map<uint32_t, board_decoded_texture> decoded; // by start address

    // Pixel pipeline settings as last set.
    int colour_src, colour_mod, alpha_src, alpha_mod;
    GrColor_t constant;
    bool alpha_test;
    int alpha_ref;
    bool blend, dest_alpha_zero;
    bool fog;
    uint8_t fog_table[GR_FOG_TABLE_SIZE];
    int32_t fog_pairs[GR_FOG_TABLE_SIZE]; // the table as board_pipe::fog_pair reads it
    GrColor_t fog_colour;

    // The texture source.
    bool tex_set;
    uint32_t tex_start;
    int tex_log2_width, tex_log2_height, tex_bytes;
    bool wrap_s, wrap_t;

    board_span_fn span;
    board_pipe pipe;      // built by board_build_pipe
    uint32_t pipe_serial; // counts the rebuilds of pipe
    int threads = -1;     // worker threads for the next open; -1 the default
};

extern board_state board;

// Asserts that the board is open.
void board_require_open();
// Fills board.pipe from the settings; called before drawing.
void board_build_pipe();
// The back buffer's pixel (0, 0).
inline uint32_t *board_back_base() { return board.colour[board.back].data(); }

// ---- The drawing queue (queue.cpp) ----
//
// The drawing calls turn each drawing into a command and queue it; worker
// threads draw the commands into the buffers. The screen is cut into bands
// of BOARD_BAND_ROWS rows; a command is listed in every band it touches,
// and one thread at a time draws a band's list in the order of the calls,
// each command only within the band's rows. Every pixel thus sees the same
// drawing in the same order as on one thread, whichever thread draws it, so
// the pixels are the same with any number of workers. With no workers a
// command is drawn at once on the caller's thread.

enum : int {
    BOARD_BAND_ROWS = 16,
    BOARD_BANDS = (BOARD_HEIGHT + BOARD_BAND_ROWS - 1) / BOARD_BAND_ROWS,
};

struct board_command;
// Draws a command within rows y0..y1-1.
using board_command_fn = void (*)(const board_command &command, int y0, int y1);

// The head of every command; the command's own words follow it.
struct board_command {
    board_command_fn draw;
    const board_pipe *pipe; // the pipeline as it was when the call was made (shaded ones)
    uint32_t *target;       // pixel (0, 0) of the buffer drawn into
};

// Starts the workers for an opened board (0: none, draw on the caller's
// thread).
void board_queue_open(int workers);
// Finishes the queued drawing and stops the workers.
void board_queue_close();
int board_queue_workers();
// Room for a command of the given size (the head included) with its head
// filled in: the pipeline of the current settings when it is shaded (null
// otherwise). The caller fills in the rest and submits it before making any
// other board call.
board_command *board_queue_begin(size_t bytes, board_command_fn draw, bool shaded);
// The largest command board_queue_begin takes with workers running.
size_t board_queue_largest();
// Queues the command for rows first..end-1 (0 <= first < end <= BOARD_HEIGHT),
// or draws it at once when there are no workers.
void board_queue_submit(board_command *command, int first, int end);
// Returns when every queued command is in the buffers.
void board_queue_finish();
// Returns when the queued commands of the bands holding rows first..end-1
// (0 <= first < end <= BOARD_HEIGHT) are in the buffers.
void board_queue_finish_rows(int first, int end);
// True when no drawing is queued.
bool board_queue_idle();
// The size of the blocks of command memory from the next open on (0: the
// standard 1 MB); small blocks let tests go round them quickly.
void board_queue_set_block_bytes(size_t bytes);
