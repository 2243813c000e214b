// The software 3D board's own controls, beside the board library's calls of
// glide.h: texture memory size, a missing board, PNG dumps of what the
// window shows, and the choice of span routines.
#pragma once
#include <cstdint>

enum : int {
    BOARD_WIDTH = 640,
    BOARD_HEIGHT = 480,
    BOARD_STRIDE_PIXELS = 1024, // row distance of the colour buffers
};

// Bytes of texture memory for the next grSstWinOpen (2 MB unless set).
void board_set_texture_memory_size(uint32_t bytes);

// While set, grSstQueryBoards and grSstQueryHardware report no board.
void board_set_missing(bool missing);

// Writes the front buffer as the window shows it (gamma applied) to a PNG
// file; false when the board is not open or the file cannot be written.
bool board_dump_png(const char *path);

// Selects the vector span routines (the default where the processor has
// AVX2) or the portable ones; both give the same pixels. Returns whether the
// vector routines are now in use.
bool board_use_vector_spans(bool enable);
