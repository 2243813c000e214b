// Inside the software 3D board: its state, the pixel pipeline description
// that drawing works from, and the span routines. Not for use outside
// platform/board.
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

// Everything a span needs, built from the board state before each drawing.
struct board_pipe {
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
    int32_t fog_pair[GR_FOG_TABLE_SIZE];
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

// Draws pixels x0..x1-1 of one row: attribute k at column x is
// row[k] + dx[k] x x (float product and sum).
using board_span_fn = void (*)(const board_pipe &pipe, const float *row, const float *dx,
                               uint32_t *line, int x0, int x1);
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
    std::vector<uint32_t> shown;     // gamma-corrected copy for the window
    int write_locks, read_locks;
    float gamma;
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
    GrColor_t fog_colour;

    // The texture source.
    bool tex_set;
    uint32_t tex_start;
    int tex_log2_width, tex_log2_height, tex_bytes;
    bool wrap_s, wrap_t;

    board_span_fn span;
    board_pipe pipe; // built by board_build_pipe
};

extern board_state board;

// Asserts that the board is open.
void board_require_open();
// Fills board.pipe from the settings; called before drawing.
void board_build_pipe();
// The back buffer's row y.
inline uint32_t *board_back_row(int y)
{
    return board.colour[board.back].data() + (size_t)y * BOARD_STRIDE_PIXELS;
}
