// The software 3D board's own controls, beside the board library's calls of
// glide.h: texture memory size, a missing board, the drawing threads, PNG
// dumps of what the window shows, and the choice of span routines.
#pragma once
#include <cstdint>

#include "platform/board/glide.h"

enum : int {
    BOARD_WIDTH = 640,
    BOARD_HEIGHT = 480,
    BOARD_STRIDE_PIXELS = 1024, // row distance of the colour buffers
};

// Bytes of texture memory for the next grSstWinOpen (2 MB unless set; 0
// sets the default again).
void board_set_texture_memory_size(uint32_t bytes);

// While set, grSstQueryBoards and grSstQueryHardware report no board.
void board_set_missing(bool missing);

// Worker threads that draw for the next grSstWinOpen: 0 draws on the
// caller's thread; -1 (the start) takes $Z44_BOARD_THREADS when it holds a
// number, else one fewer than the processors, at least one. The pixels are
// the same whatever the count.
void board_set_threads(int threads);
// The worker threads of the open board (0 when closed or drawing on the
// caller's thread).
int board_threads();
// Returns when all drawing so far is in the buffers (the calls that read or
// hand out the buffers wait for it themselves).
void board_finish();
// Returns when all drawing so far that touches rows first..last (inclusive,
// cut to the screen) is in the buffers; drawing elsewhere may still go on.
// The frame-buffer writers wait this way for the rows they write.
void board_finish_rows(int first, int last);
// A write lock of the back buffer (as grLfbLock with GR_LFB_WRITE_ONLY,
// GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT) for
// writers that each wait for the rows they write (board_finish_rows): it
// does not wait for the drawing queued so far, which goes on meanwhile, nor
// do write locks taken while it is held. Released by grLfbUnlock.
FxBool board_lfb_lock_rows(GrLfbInfo_t *info);

// Queues a copy of an 8-bit picture into the back buffer at (x, y), each
// byte b written as words[b] (a byte of 0 left out when transparent): it is
// drawn in order with the 3D drawing, row by row, so the caller goes on at
// once instead of waiting for the rows it covers. The pixels and the table
// are copied. dest and stride_bytes are those a write lock handed out, and
// the lock is held. False, with nothing queued, when the board draws on the
// caller's thread, when the picture does not lie inside the buffer, or when
// it is too large to queue: the caller then writes it itself.
bool board_queue_picture(const uint8_t *dest, int stride_bytes, int x, int y, int width, int height,
                         const uint8_t *source, int source_stride, const uint32_t *words, bool transparent);

// The brightness of the picture the window shows, 0 (black) to 1 (as
// drawn), applied at scan-out with the gamma: a change shows at once, on the
// picture already in the front buffer too. A freshly opened board shows 1.
void board_set_picture_level(float level);

// Writes the front buffer as the window shows it (gamma applied) to a PNG
// file; false when the board is not open or the file cannot be written.
bool board_dump_png(const char *path);

// The span routines that fill pixels: portable, or with the processor's
// vector instructions; all give the same pixels.
enum : int { BOARD_SPANS_PORTABLE = 0, BOARD_SPANS_AVX2 = 1, BOARD_SPANS_AVX512 = 2 };

// Selects the best routines the processor offers up to the given kind (the
// best of all is chosen when the board opens) and returns the kind chosen.
int board_select_spans(int highest);
