// The software 3D board: opening and closing, buffers, frame-buffer locks,
// presentation, pixel pipeline settings, texture memory and fog. Drawing is
// in raster.cpp and the span routines, queued by queue.cpp: every call here
// that reads or hands out the buffers, or changes what queued drawing reads,
// first waits for the queue.
#include "platform/board/board_internal.h"
#include "platform/host/present.h"
#include "platform/image/png_write.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sched.h>

// The single board state: every function here reads or writes it, and board_build_pipe copies the
// settings from it into board.pipe.
board_state board;

namespace {

// Used whenever board.texture_memory_size is 0: 2 << 20 is 2097152 bytes, both as reported by
// grSstQueryHardware and as allocated by grSstWinOpen.
const uint32_t default_texture_memory = 2u << 20; // 2 MB, chosen
// Allocated past the usable size; grTexMaxAddress and the bounds checks in grTexDownloadMipMap and
// grTexSource subtract it again, so no texture is ever placed in these bytes.
const uint32_t texture_memory_slack = 8;          // spans read texels as 32-bit words
// Caps a count taken from board_set_threads, from the environment or from the processor count
// alike.
const int most_threads = 64;                       // workers at most, however many are asked for
// True when board.pipe no longer matches the settings. Every setter raises it and board_build_pipe
// clears it; it starts true so the first build always runs.
bool pipe_stale = true;

// Only one texture unit exists, matching tmu_count = 1 in grSstQueryHardware.
void require_tmu(GrChipID_t tmu) { BOARD_ASSERT(tmu == GR_TMU0); }

// Fog entry i in the low and entry min(i + 1, 63) in the high 16 bits.
void fog_pairs_build()
{
    // For example, fog_table[5] = 10 and fog_table[6] = 20 give the pair 10 | 20 << 16 =
    // 0x0014000A. The last entry is paired with itself.
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) {
        int next = i + 1 < GR_FOG_TABLE_SIZE ? i + 1 : i;
        board.fog_pairs[i] = (int32_t)board.fog_table[i] | (int32_t)board.fog_table[next] << 16;
    }
}

void gamma_build()
{
    // Worked example: with gamma 2 and level 1, i = 64 gives 255 * sqrt(64 / 255) = 127.75, and
    // adding 0.5 then truncating gives 128. With gamma 1 and level 1 every entry equals its index,
    // and level 0 makes every entry 0.
    for (int i = 0; i < 256; i++) {
        double v = 255.0 * std::pow(i / 255.0, 1.0 / board.gamma) * board.picture_level + 0.5;
        // The power and the level keep v at 0.5 or more, so only the upper clamp is needed. The
        // cast truncates, and the added 0.5 turns that into rounding.
        board.gamma_table[i] = (uint8_t)(v > 255.0 ? 255.0 : v);
    }
}

// Sets every setting to what a freshly opened board has.
void state_defaults()
{
    board.colour_src = SRC_ITERATED;
    board.colour_mod = MOD_NONE;
    board.alpha_src = SRC_CONSTANT;
    board.alpha_mod = MOD_NONE;
    board.constant = 0x000000FF; // black, alpha 255
    board.alpha_test = false;
    board.alpha_ref = 0;
    board.blend = false;
    board.dest_alpha_zero = false;
    board.fog = false;
    // The pairs are rebuilt from the cleared table, so the pairs never keep entries from a
    // previous session.
    std::memset(board.fog_table, 0, sizeof board.fog_table);
    fog_pairs_build();
    board.fog_colour = 0;
    board.tex_set = false;
    board.wrap_s = board.wrap_t = false;
    // Every palette entry starts as opaque black; grTexDownloadTablePartial also forces the top
    // byte to 0xFF.
    for (uint32_t &word : board.palette)
        word = 0xFF000000;
    board.gamma = 1.0f;
    board.picture_level = 1.0f;
    // Must follow the two assignments above, because the table is built from board.gamma and
    // board.picture_level.
    gamma_build();
    pipe_stale = true;
}

// The window shows the front buffer with the gamma applied (by the
// presenter, when the picture is taken).
void present_front()
{
    // Does nothing when the board is closed or the host shows another source, so the callers need
    // not check either condition.
    if (!board.open || host_get_output() != HOST_SOURCE_BOARD)
        return;
    // The front buffer is always the one that is not the back buffer; board.back toggles between 0
    // and 1 in grBufferSwap.
    host_present_gamma(HOST_SOURCE_BOARD, board.colour[board.back ^ 1].data(), BOARD_WIDTH, BOARD_HEIGHT,
                       BOARD_STRIDE_PIXELS, board.gamma_table);
}

// The processors this process may run on (taskset, a container's share),
// else all of them.
int processors_usable()
{
    cpu_set_t set;
    // Pid 0 asks about the calling thread.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    // This may be 0 when the count is unknown; thread_count then computes -1 and raises it to 1.
    return (int)std::thread::hardware_concurrency();
}

// Worker threads for an opening board: as set, else $Z44_BOARD_THREADS,
// else one fewer than the processors it may run on (at least one).
int thread_count()
{
    // A value of -1 means nothing was set; board_set_threads turns anything below -1 into -1.
    int n = board.threads;
    if (n < 0) {
        const char *text = std::getenv("Z44_BOARD_THREADS");
        char *end = nullptr;
        // An unset or empty variable gives -1, so it falls through to the processor count.
        long v = text != nullptr && *text != 0 ? std::strtol(text, &end, 10) : -1;
        // The whole text must be digits: "8" gives 8, "100" gives 64, while "4x" and "-2" are
        // ignored. Zero is accepted here and from board_set_threads; only the fallback below is
        // raised to 1.
        if (end != nullptr && *end == 0 && v >= 0)
            n = v > most_threads ? most_threads : (int)v; // anything else is ignored
    }
    if (n < 0) {
        // For example, 8 usable processors give 7 workers, and 1 processor gives 0, which is
        // raised to 1.
        n = processors_usable() - 1;
        n = n < 1 ? 1 : n;
    }
    return n > most_threads ? most_threads : n;
}

// The back buffer filled with one colour word and one depth.
struct clear_command {
    // Must be the first member, so the queue's board_command and the whole command share one
    // address for the casts in clear_rows and grBufferClear.
    board_command head;
    uint16_t *aux;
    uint32_t word;
    uint16_t depth;
};

void clear_rows(const board_command &command, int y0, int y1)
{
    // The command was allocated at sizeof(clear_command) by grBufferClear, so the fields after
    // head are present.
    const clear_command &c = reinterpret_cast<const clear_command &>(command);
    // Rows from y0 up to y1, not including y1. Only the first BOARD_WIDTH pixels of each
    // stride-wide row are written.
    for (int y = y0; y < y1; y++) {
        uint32_t *row = command.target + (size_t)y * BOARD_STRIDE_PIXELS;
        uint16_t *aux = c.aux + (size_t)y * BOARD_STRIDE_PIXELS;
        for (int x = 0; x < BOARD_WIDTH; x++) {
            row[x] = c.word;
            aux[x] = c.depth;
        }
    }
}

// A frame's copy to the window's room, band by band after its drawing.
struct present_command {
    board_command head;
    // The staging area from host_present_stage. Its rows are packed at BOARD_WIDTH pixels, unlike
    // the board's stride-wide rows.
    uint32_t *room;
};

void present_rows(const board_command &command, int y0, int y1)
{
    const present_command &c = reinterpret_cast<const present_command &>(command);
    // Each band copies only its own rows, so the copy of a band can run once that band's drawing
    // is done.
    for (int y = y0; y < y1; y++)
        std::memcpy(c.room + (size_t)y * BOARD_WIDTH, command.target + (size_t)y * BOARD_STRIDE_PIXELS,
                    BOARD_WIDTH * sizeof(uint32_t));
}

// Width and height of a texture level and the bytes of all its levels.
int lod_size(GrLOD_t lod) { return 256 >> lod; }

void texture_shape(const GrTexInfo *info, int lod, int &width, int &height)
{
    // lod_size gives 256 >> lod, so level 3 is 32 pixels on its long side.
    int large = lod_size(lod);
    int aspect = info->aspectRatio - GR_ASPECT_1x1; // < 0 wider, > 0 taller
    // Example: a long side of 64 with aspect +2 gives 16 wide and 64 high; with aspect -2 it gives
    // 64 wide and 16 high.
    width = aspect > 0 ? large >> aspect : large;
    height = aspect < 0 ? large >> -aspect : large;
    // Small levels of long, thin shapes would shift to 0; for example, 1 >> 3 becomes 1 instead.
    if (width < 1)
        width = 1;
    if (height < 1)
        height = 1;
}

void texture_check(const GrTexInfo *info)
{
    BOARD_ASSERT(info != nullptr);
    BOARD_ASSERT(info->largeLod >= GR_LOD_256 && info->largeLod <= GR_LOD_1);
    // A larger level number means a smaller level, so the smallest level may not come before the
    // largest.
    BOARD_ASSERT(info->smallLod >= info->largeLod && info->smallLod <= GR_LOD_1);
    BOARD_ASSERT(info->aspectRatio >= GR_ASPECT_8x1 && info->aspectRatio <= GR_ASPECT_1x8);
    // Only 8-bit palette indices, and index-plus-alpha pairs, are accepted.
    BOARD_ASSERT(info->format == GR_TEXFMT_P_8 || info->format == GR_TEXFMT_AP_88);
}

uint32_t texture_bytes(const GrTexInfo *info)
{
    texture_check(info);
    uint32_t bytes = 0;
    int per_texel = info->format == GR_TEXFMT_AP_88 ? 2 : 1;
    // Sums every level from largest to smallest. Example: levels 256, 128 and 64 of a square 8-bit
    // texture take 65536 + 16384 + 4096 = 86016 bytes.
    for (int lod = info->largeLod; lod <= info->smallLod; lod++) {
        int w, h;
        texture_shape(info, lod, w, h);
        bytes += (uint32_t)(w * h * per_texel);
    }
    return bytes;
}

int log2_of(int v)
{
    // Gives the smallest n with 2^n >= v: 1 gives 0, 32 gives 5, and 48 rounds up to 6. Texture
    // sides are powers of two, so for them the result is exact.
    int n = 0;
    while ((1 << n) < v)
        n++;
    return n;
}

// The current texture source looked up through the palette.
const board_decoded_texture &decoded_texture()
{
    // There is one cache entry per texture start address.
    board_decoded_texture &d = board.decoded[board.tex_start];
    // The entry is reused only while both generation counters and the shape still match. Any
    // palette change or download bumps a counter, which forces a rebuild of every entry.
    if (!d.texels.empty() && d.palette_generation == board.palette_generation &&
        d.memory_generation == board.memory_generation && d.log2_width == board.tex_log2_width &&
        d.log2_height == board.tex_log2_height && d.texel_bytes == board.tex_bytes)
        return d;
    board_queue_finish(); // queued drawing may read the old texels
    d.palette_generation = board.palette_generation;
    d.memory_generation = board.memory_generation;
    d.log2_width = board.tex_log2_width;
    d.log2_height = board.tex_log2_height;
    d.texel_bytes = board.tex_bytes;
    int width = 1 << d.log2_width, height = 1 << d.log2_height;
    // Each decoded row is one word wider than the texture. The word at index width repeats column
    // 0, the neighbour of the last texel when wrapping.
    d.texels.resize((size_t)(width + 1) * height);
    const uint8_t *src = board.texture_memory.data() + board.tex_start;
    for (int y = 0; y < height; y++) {
        uint32_t *row = d.texels.data() + (size_t)y * (width + 1);
        // For AP_88 the first byte indexes the palette and the second replaces its top byte. For
        // example, the bytes {5, 0x80} give palette[5]'s low 24 bits with 0x80 on top.
        for (int x = 0; x < width; x++, src += d.texel_bytes)
            row[x] = d.texel_bytes == 1 ? board.palette[src[0]]
                                        : (board.palette[src[0]] & 0x00FFFFFF) | (uint32_t)src[1] << 24;
        row[width] = row[0];
    }
    return d;
}

} // namespace

void board_assert_fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "ASSERT %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    // Flushes stderr first so the message is not lost, then exits with status 255.
    std::exit(255);
}

void board_require_open() { BOARD_ASSERT(board.open); }

// Takes effect at the next grSstQueryHardware or grSstWinOpen; 0 keeps the 2 MB default.
void board_set_texture_memory_size(uint32_t bytes) { board.texture_memory_size = bytes; }

void board_set_missing(bool missing) { board.missing = missing; }

// Read by thread_count only when a board opens, so a change does not alter a board that is already
// open.
void board_set_threads(int threads) { board.threads = threads < -1 ? -1 : threads; }

// Reports the queue's actual worker count, not the requested value.
int board_threads() { return board_queue_workers(); }

void board_finish()
{
    if (board.open)
        board_queue_finish();
}

void board_finish_rows(int first, int last)
{
    // Does nothing while closed, when there is no queue to wait on.
    if (!board.open)
        return;
    // The caller's last row is inclusive and the queue takes an exclusive end. For example, rows
    // 10 to 20 wait on [10, 21). A range that clamps to empty, such as two negative rows, waits on
    // nothing.
    first = first < 0 ? 0 : first;
    last = last >= BOARD_HEIGHT ? BOARD_HEIGHT - 1 : last;
    if (first <= last)
        board_queue_finish_rows(first, last + 1);
}

int board_select_spans(int highest)
{
    // board.pipe keeps a copy of the span routine, so it must be rebuilt.
    pipe_stale = true;
    // highest is a ceiling: the best routine at or below it that the processor supports is chosen,
    // and the level actually chosen is returned.
    if (highest >= BOARD_SPANS_AVX512 && board_avx512_available()) {
        board.span = board_span_avx512;
        return BOARD_SPANS_AVX512;
    }
    if (highest >= BOARD_SPANS_AVX2 && board_avx2_available()) {
        board.span = board_span_avx2;
        return BOARD_SPANS_AVX2;
    }
    board.span = board_span_portable;
    return BOARD_SPANS_PORTABLE;
}

bool board_dump_png(const char *path)
{
    if (!board.open)
        return false;
    // Waits until no queued command is still running before the front buffer is read.
    board_queue_finish();
    std::vector<uint32_t> pixels((size_t)BOARD_WIDTH * BOARD_HEIGHT);
    const uint32_t *front = board.colour[board.back ^ 1].data();
    // The gamma table is applied on the way out, so the file matches what the window shows. The
    // rows are packed to BOARD_WIDTH for the writer.
    for (int y = 0; y < BOARD_HEIGHT; y++)
        host_gamma_row(board.gamma_table, front + (size_t)y * BOARD_STRIDE_PIXELS,
                       pixels.data() + (size_t)y * BOARD_WIDTH, BOARD_WIDTH);
    return png_write_xrgb(path, pixels.data(), BOARD_WIDTH, BOARD_HEIGHT, BOARD_WIDTH);
}

// ---- Opening and closing ----

FxBool grSstQueryBoards(GrHwConfiguration *hw)
{
    // A missing board still reports success, just with zero boards.
    hw->num_sst = board.missing ? 0 : 1;
    return FXTRUE;
}

void grGlideInit() {}

FxBool grSstQueryHardware(GrHwConfiguration *hw)
{
    // Zeroed first, so a missing board leaves every field 0.
    std::memset(hw, 0, sizeof *hw);
    if (board.missing)
        return FXFALSE;
    hw->num_sst = 1;
    // Two 32-bit colour buffers plus one 16-bit aux buffer, all at the padded stride.
    hw->sst[0].frame_buffer_bytes = 2u * BOARD_STRIDE_PIXELS * BOARD_HEIGHT * 4 +
                                    BOARD_STRIDE_PIXELS * BOARD_HEIGHT * 2;
    hw->sst[0].texture_bytes =
        board.texture_memory_size ? board.texture_memory_size : default_texture_memory;
    hw->sst[0].tmu_count = 1;
    return FXTRUE;
}

void grSstSelect(int which) { BOARD_ASSERT(which == 0); }

FxBool grSstWinOpen(intptr_t window, GrScreenResolution_t resolution, GrScreenRefresh_t refresh,
                    GrColorFormat_t format, GrOriginLocation_t origin, int colour_buffers,
                    int aux_buffers)
{
    (void)window;
    // Only one mode is accepted: 640x480 at 60 Hz, RGBA, upper-left origin, double-buffered, with
    // one aux buffer.
    BOARD_ASSERT(resolution == GR_RESOLUTION_640x480);
    BOARD_ASSERT(refresh == GR_REFRESH_60Hz);
    BOARD_ASSERT(format == GR_COLORFORMAT_RGBA);
    BOARD_ASSERT(origin == GR_ORIGIN_UPPER_LEFT);
    BOARD_ASSERT(colour_buffers == 2 && aux_buffers == 1);
    // A missing board fails before the open check, so the call can be repeated harmlessly.
    if (board.missing)
        return FXFALSE;
    BOARD_ASSERT(!board.open);
    size_t pixels = (size_t)BOARD_STRIDE_PIXELS * BOARD_HEIGHT;
    // All buffers start at zero.
    board.colour[0].assign(pixels, 0);
    board.colour[1].assign(pixels, 0);
    board.aux.assign(pixels, 0);
    board.back = 0;
    board.write_locks = board.read_locks = 0;
    uint32_t size = board.texture_memory_size ? board.texture_memory_size : default_texture_memory;
    // Downloads from a previous session are discarded. The decoded cache is cleared to match.
    board.texture_memory.assign((size_t)size + texture_memory_slack, 0);
    board.decoded.clear();
    // A routine chosen earlier with board_select_spans is kept; otherwise the best available one
    // is chosen.
    if (board.span == nullptr)
        board_select_spans(BOARD_SPANS_AVX512);
    // The settings are reset before the queue starts, so no worker ever sees the previous
    // session's settings.
    state_defaults();
    board.open = true;
    // Opened last, once the buffers exist. thread_count reads board.threads or the environment
    // now.
    board_queue_open(thread_count());
    return FXTRUE;
}

void board_set_picture_level(float level)
{
    // Clamped to [0, 1]. An unchanged level returns early, skipping both the rebuild and the
    // repaint.
    level = level < 0.0f ? 0.0f : level > 1.0f ? 1.0f : level;
    if (level == board.picture_level)
        return;
    board.picture_level = level;
    gamma_build();
    if (board.open) {
        // The window is repainted at once so the new level shows without waiting for a swap; the
        // repaint is done only after the queue drains.
        board_queue_finish();
        present_front();
    }
}

void grGammaCorrectionValue(float gamma)
{
    // gamma_build divides by gamma, so it must be positive. Unlike the picture level, the new
    // table is first seen at the next presentation.
    BOARD_ASSERT(gamma > 0.0f);
    board.gamma = gamma;
    gamma_build();
}

void grGlideShutdown()
{
    if (!board.open)
        return;
    // The workers are stopped before the buffers they write are freed below.
    board_queue_close();
    if (host_get_output() == HOST_SOURCE_BOARD)
        host_set_output(HOST_SOURCE_DISPLAY);
    board.open = false;
    // Swapping with an empty vector releases the memory, which clear() would keep.
    for (auto &buffer : board.colour)
        std::vector<uint32_t>().swap(buffer);
    std::vector<uint16_t>().swap(board.aux);
    std::vector<uint16_t>().swap(board.readback);
    std::vector<uint8_t>().swap(board.texture_memory);
    board.decoded.clear();
}

// ---- Buffers ----

void grBufferClear(GrColor_t colour, GrAlpha_t alpha, FxU16 depth)
{
    board_require_open();
    auto *c = reinterpret_cast<clear_command *>(board_queue_begin(sizeof(clear_command), clear_rows, false));
    c->aux = board.aux.data();
    // The colour's top three bytes become the low 24 bits under the alpha. For example, colour
    // 0x336699FF with alpha 0x80 gives 0x80336699.
    c->word = (uint32_t)alpha << 24 | (colour >> 8);
    c->depth = depth;
    // Covers every band, so the clear is ordered before any later drawing in every row.
    board_queue_submit(&c->head, 0, BOARD_HEIGHT);
}

void grBufferSwap(int swap_interval)
{
    (void)swap_interval;
    board_require_open();
    // Both locks must be released, because the flip below changes which buffer a held pointer
    // would refer to.
    BOARD_ASSERT(board.write_locks == 0 && board.read_locks == 0);
    // The workers copy the finished frame to the window, each band once
    // drawn, rather than the caller copying it all after the finish.
    uint32_t *room = board_threads() > 0 && host_get_output() == HOST_SOURCE_BOARD
                         ? host_present_stage(HOST_SOURCE_BOARD, BOARD_WIDTH, BOARD_HEIGHT)
                         : nullptr;
    // With no workers, or when the board is not shown, the buffers are flipped first and then
    // present_front copies the new front on the caller's thread.
    if (room != nullptr) {
        auto *c = reinterpret_cast<present_command *>(board_queue_begin(sizeof(present_command), present_rows, false));
        c->room = room;
        board_queue_submit(&c->head, 0, BOARD_HEIGHT);
    }
    // Waits for both the drawing and any band copies before the flip.
    board_queue_finish();
    // The finished back buffer becomes the front, and the old front is drawn over next.
    board.back ^= 1;
    if (room != nullptr)
        host_present_commit(HOST_SOURCE_BOARD, board.gamma_table);
    else
        present_front();
}

FxBool grSstControl(FxU32 code)
{
    BOARD_ASSERT(code == GR_CONTROL_ACTIVATE || code == GR_CONTROL_DEACTIVATE);
    // Any drawing still queued lands before the window switches source.
    if (board.open)
        board_queue_finish();
    if (code == GR_CONTROL_ACTIVATE) {
        host_set_output(HOST_SOURCE_BOARD);
        // Shows the current front buffer at once instead of waiting for the next swap.
        present_front();
    } else {
        host_set_output(HOST_SOURCE_DISPLAY);
    }
    return FXTRUE;
}

// ---- Linear frame buffer ----

namespace {

// Hands out the back buffer for writing.
void write_lock(GrLfbInfo_t *info)
{
    info->size = (int)sizeof *info;
    info->origin = GR_ORIGIN_UPPER_LEFT;
    // A counter, not a flag: nested write locks are allowed, and each must be matched by a
    // grLfbUnlock.
    board.write_locks++;
    // The back buffer, so writes go to the frame still being built.
    info->lfbPtr = board.colour[board.back].data();
    info->strideInBytes = BOARD_STRIDE_PIXELS * 4;
    info->writeMode = GR_LFBWRITEMODE_888;
}

} // namespace

// Never waits for the queue, so drawing still queued for a row may land after the caller's writes
// unless board_finish_rows was called for those rows first. It returns false while the board is
// closed.
FxBool board_lfb_lock_rows(GrLfbInfo_t *info)
{
    if (!board.open)
        return FXFALSE;
    BOARD_ASSERT(info != nullptr);
    write_lock(info);
    return FXTRUE;
}

FxBool grLfbLock(GrLock_t type, GrBuffer_t buffer, GrLfbWriteMode_t write_mode,
                 GrOriginLocation_t origin, FxBool pixel_pipeline, GrLfbInfo_t *info)
{
    if (!board.open)
        return FXFALSE;
    BOARD_ASSERT(pixel_pipeline == FXFALSE);
    BOARD_ASSERT(info != nullptr);
    // Whoever writes or reads through the lock sees all drawing so far.
    // A write lock taken inside another one does not wait: the frame loop
    // holds the back buffer across a frame's 3D view and 2D work, and the
    // writers inside it wait for the rows they write (board_finish_rows),
    // so the 3D drawing of other rows goes on meanwhile.
    if (type != GR_LFB_WRITE_ONLY || board.write_locks == 0)
        board_queue_finish();
    if (type == GR_LFB_WRITE_ONLY) {
        BOARD_ASSERT(buffer == GR_BUFFER_BACKBUFFER);
        BOARD_ASSERT(write_mode == GR_LFBWRITEMODE_888);
        BOARD_ASSERT(origin == GR_ORIGIN_UPPER_LEFT);
        write_lock(info);
        return FXTRUE;
    }
    // Reading returns a 16-bit copy of the front buffer, not the buffer itself.
    info->size = (int)sizeof *info;
    info->origin = GR_ORIGIN_UPPER_LEFT;
    BOARD_ASSERT(type == GR_LFB_READ_ONLY);
    BOARD_ASSERT(buffer == GR_BUFFER_FRONTBUFFER);
    BOARD_ASSERT(write_mode == GR_LFBWRITEMODE_ANY || write_mode == GR_LFBWRITEMODE_565);
    BOARD_ASSERT(origin == GR_ORIGIN_ANY || origin == GR_ORIGIN_UPPER_LEFT);
    board.read_locks++;
    // Rebuilt in full on every read lock, at the padded stride, so the copy reflects the front
    // buffer at lock time.
    board.readback.assign((size_t)BOARD_STRIDE_PIXELS * BOARD_HEIGHT, 0);
    const uint32_t *front = board.colour[board.back ^ 1].data();
    for (int y = 0; y < BOARD_HEIGHT; y++)
        for (int x = 0; x < BOARD_WIDTH; x++) {
            // The colour words are laid out with alpha in the top byte, then red, green and blue.
            uint32_t p = front[(size_t)y * BOARD_STRIDE_PIXELS + x];
            // This keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha. For
            // example, 0x00FF8040 becomes 0xF800 | 0x0400 | 0x0008 = 0xFC08.
            board.readback[(size_t)y * BOARD_STRIDE_PIXELS + x] =
                (uint16_t)((p >> 8 & 0xF800) | (p >> 5 & 0x07E0) | (p >> 3 & 0x001F));
        }
    info->lfbPtr = board.readback.data();
    info->strideInBytes = BOARD_STRIDE_PIXELS * 2;
    info->writeMode = GR_LFBWRITEMODE_565;
    return FXTRUE;
}

FxBool grLfbUnlock(GrLock_t type, GrBuffer_t buffer)
{
    board_require_open();
    // Unlocking only adjusts the counters: nothing is copied back or queued.
    if (type == GR_LFB_WRITE_ONLY) {
        BOARD_ASSERT(buffer == GR_BUFFER_BACKBUFFER);
        BOARD_ASSERT(board.write_locks > 0);
        board.write_locks--;
    } else {
        BOARD_ASSERT(type == GR_LFB_READ_ONLY && buffer == GR_BUFFER_FRONTBUFFER);
        BOARD_ASSERT(board.read_locks > 0);
        board.read_locks--;
    }
    return FXTRUE;
}

// ---- Pictures written in order with the drawing ----

namespace {

// An 8-bit picture through a table of colour words; its rows follow.
struct picture_command {
    // Placed first, as in clear_command. The picture's width * height index bytes follow the
    // struct in the same queue allocation, packed row after row.
    board_command head;
    int x, y, width, height;
    bool transparent;
    // A full copy of the caller's colour table, so the caller may change its own table once the
    // command is queued.
    uint32_t words[256];
};

void picture_rows(const board_command &command, int y0, int y1)
{
    const picture_command &c = reinterpret_cast<const picture_command &>(command);
    const uint8_t *pixels = reinterpret_cast<const uint8_t *>(&c + 1);
    // The picture's rows are intersected with the band. For example, a picture at y 100 with
    // height 50 in band [120, 160) draws rows 120 to 149.
    int first = c.y > y0 ? c.y : y0;
    int end = c.y + c.height < y1 ? c.y + c.height : y1;
    for (int y = first; y < end; y++) {
        const uint8_t *src = pixels + (size_t)(y - c.y) * c.width;
        uint32_t *row = command.target + (size_t)y * BOARD_STRIDE_PIXELS + c.x;
        if (c.transparent) {
            // In transparent pictures, index 0 leaves the pixel below untouched.
            for (int i = 0; i < c.width; i++)
                if (src[i] != 0)
                    row[i] = c.words[src[i]];
        } else {
            for (int i = 0; i < c.width; i++)
                row[i] = c.words[src[i]];
        }
    }
}

} // namespace

bool board_queue_picture(const uint8_t *dest, int stride_bytes, int x, int y, int width, int height,
                         const uint8_t *source, int source_stride, const uint32_t *words, bool transparent)
{
    // Only queues while workers exist, a write lock is held, and the target is exactly the back
    // buffer at its stride. A false return means nothing was queued.
    if (!board.open || board_queue_workers() == 0 || board.write_locks == 0 ||
        dest != reinterpret_cast<const uint8_t *>(board_back_base()) || stride_bytes != BOARD_STRIDE_PIXELS * 4)
        return false;
    // The bounds are written as subtractions, so x + width and y + height are never formed.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || width > BOARD_STRIDE_PIXELS - x || height > BOARD_HEIGHT - y ||
        source_stride < width)
        return false;
    size_t bytes = sizeof(picture_command) + (size_t)width * (size_t)height;
    // The command plus its pixels must fit within a single queue allocation.
    if (bytes > board_queue_largest())
        return false;
    auto *c = reinterpret_cast<picture_command *>(board_queue_begin(bytes, picture_rows, false));
    c->x = x;
    c->y = y;
    c->width = width;
    c->height = height;
    c->transparent = transparent;
    std::memcpy(c->words, words, sizeof c->words);
    uint8_t *pixels = reinterpret_cast<uint8_t *>(c + 1);
    // The rows are repacked to exactly width bytes, dropping any padding in the source stride.
    for (int r = 0; r < height; r++)
        std::memcpy(pixels + (size_t)r * width, source + (size_t)r * source_stride, (size_t)width);
    // The picture is submitted for only its own rows, so it lands after earlier drawing in those
    // rows and before later drawing.
    board_queue_submit(&c->head, y, y + height);
    return true;
}

// ---- Pixel pipeline settings ----

namespace {

// The pipeline source a combine unit's local input names.
int combine_local_source(GrCombineLocal_t local)
{
    BOARD_ASSERT(local == GR_COMBINE_LOCAL_ITERATED || local == GR_COMBINE_LOCAL_CONSTANT);
    return local == GR_COMBINE_LOCAL_ITERATED ? SRC_ITERATED : SRC_CONSTANT;
}

// The pipeline source a combine unit's other input names.
int combine_other_source(GrCombineOther_t other)
{
    BOARD_ASSERT(other == GR_COMBINE_OTHER_ITERATED || other == GR_COMBINE_OTHER_TEXTURE ||
                 other == GR_COMBINE_OTHER_CONSTANT);
    return other == GR_COMBINE_OTHER_ITERATED  ? SRC_ITERATED
           : other == GR_COMBINE_OTHER_TEXTURE ? SRC_TEXTURE
                                               : SRC_CONSTANT;
}

} // namespace

void grColorCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert)
{
    BOARD_ASSERT(invert == FXFALSE);
    int local_src = combine_local_source(local);
    int other_src = combine_other_source(other);
    int src, mod = MOD_NONE;
    // Only three functions are accepted. For example, SCALE_OTHER with factor LOCAL, local
    // ITERATED and other TEXTURE records a texture source with an iterated modifier: the texture
    // scaled by the iterated colour.
    if (function == GR_COMBINE_FUNCTION_ZERO) {
        src = SRC_ZERO;
    } else if (function == GR_COMBINE_FUNCTION_LOCAL) {
        src = local_src;
    } else {
        BOARD_ASSERT(function == GR_COMBINE_FUNCTION_SCALE_OTHER);
        BOARD_ASSERT(factor == GR_COMBINE_FACTOR_ZERO || factor == GR_COMBINE_FACTOR_ONE ||
                     factor == GR_COMBINE_FACTOR_LOCAL);
        // A factor of ZERO makes the result zero whatever the other input is; ONE passes the other
        // input through unmodified.
        src = factor == GR_COMBINE_FACTOR_ZERO ? SRC_ZERO : other_src;
        if (factor == GR_COMBINE_FACTOR_LOCAL)
            mod = local_src == SRC_ITERATED ? MOD_ITERATED : MOD_CONSTANT;
    }
    board.colour_src = src;
    board.colour_mod = mod;
    pipe_stale = true;
}

void grAlphaCombine(GrCombineFunction_t function, GrCombineFactor_t factor, GrCombineLocal_t local,
                    GrCombineOther_t other, FxBool invert)
{
    BOARD_ASSERT(invert == FXFALSE);
    int local_src = combine_local_source(local);
    int other_src = combine_other_source(other);
    int src, mod = MOD_NONE;
    if (function == GR_COMBINE_FUNCTION_ZERO) {
        src = SRC_ZERO;
    } else if (function == GR_COMBINE_FUNCTION_LOCAL || function == GR_COMBINE_FUNCTION_LOCAL_ALPHA) {
        src = local_src;
    } else if (function == GR_COMBINE_FUNCTION_SCALE_OTHER) {
        BOARD_ASSERT(factor == GR_COMBINE_FACTOR_ZERO || factor == GR_COMBINE_FACTOR_ONE);
        src = factor == GR_COMBINE_FACTOR_ZERO ? SRC_ZERO : other_src;
    } else {
        // Recorded as the other input with the local input as the modifier; how that pair combines
        // is decided where the pipeline is drawn.
        BOARD_ASSERT(function == GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL);
        BOARD_ASSERT(factor == GR_COMBINE_FACTOR_ONE);
        src = other_src;
        mod = local_src == SRC_ITERATED ? MOD_ITERATED : MOD_CONSTANT;
    }
    board.alpha_src = src;
    board.alpha_mod = mod;
    pipe_stale = true;
}

void grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_source, GrAlphaBlendFnc_t rgb_dest,
                          GrAlphaBlendFnc_t alpha_source, GrAlphaBlendFnc_t alpha_dest)
{
    // Only two modes exist: plain replace, and source-alpha-over.
    bool opaque = rgb_source == GR_BLEND_ONE && rgb_dest == GR_BLEND_ZERO;
    bool blended = rgb_source == GR_BLEND_SRC_ALPHA && rgb_dest == GR_BLEND_ONE_MINUS_SRC_ALPHA;
    BOARD_ASSERT(opaque || blended);
    BOARD_ASSERT(alpha_dest == GR_BLEND_ZERO);
    BOARD_ASSERT(alpha_source == GR_BLEND_ONE || alpha_source == GR_BLEND_ZERO);
    board.blend = blended;
    // Records whether the alpha written to the buffer is forced to zero.
    board.dest_alpha_zero = alpha_source == GR_BLEND_ZERO;
    pipe_stale = true;
}

void grConstantColorValue(GrColor_t colour)
{
    board.constant = colour;
    pipe_stale = true;
}

void grAlphaTestFunction(GrCmpFnc_t function)
{
    BOARD_ASSERT(function == GR_CMP_GREATER);
    // Only the greater-than comparison is supported, and this call turns the test on.
    board.alpha_test = true;
    pipe_stale = true;
}

void grAlphaTestReferenceValue(GrAlpha_t reference)
{
    board.alpha_ref = reference;
    pipe_stale = true;
}

// ---- Textures ----

FxU32 grTexMinAddress(GrChipID_t tmu)
{
    require_tmu(tmu);
    board_require_open();
    // Texture memory is addressed from 0.
    return 0;
}

FxU32 grTexMaxAddress(GrChipID_t tmu)
{
    require_tmu(tmu);
    board_require_open();
    // The slack is excluded. With the 2 MB default this returns 2097152.
    return (FxU32)(board.texture_memory.size() - texture_memory_slack);
}

FxU32 grTexTextureMemRequired(FxU32 even_odd, const GrTexInfo *info)
{
    BOARD_ASSERT(even_odd == GR_MIPMAPLEVELMASK_BOTH);
    return texture_bytes(info);
}

void grTexDownloadMipMap(GrChipID_t tmu, FxU32 start, FxU32 even_odd, const GrTexInfo *info)
{
    require_tmu(tmu);
    board_require_open();
    BOARD_ASSERT(even_odd == GR_MIPMAPLEVELMASK_BOTH);
    uint32_t bytes = texture_bytes(info);
    // Summed in 64 bits so a large start cannot wrap past the bound check.
    uint64_t end = (uint64_t)start + bytes;
    BOARD_ASSERT(end <= board.texture_memory.size() - texture_memory_slack);
    BOARD_ASSERT(info->data != nullptr);
    board_queue_finish(); // queued drawing reads the texels it was given
    std::memcpy(board.texture_memory.data() + start, info->data, bytes);
    // Any download invalidates every decoded texture, even those at other addresses.
    board.memory_generation++;
    pipe_stale = true;
}

void grTexSource(GrChipID_t tmu, FxU32 start, FxU32 even_odd, const GrTexInfo *info)
{
    require_tmu(tmu);
    board_require_open();
    BOARD_ASSERT(even_odd == GR_MIPMAPLEVELMASK_BOTH);
    uint32_t bytes = texture_bytes(info);
    BOARD_ASSERT((uint64_t)start + bytes <= board.texture_memory.size() - texture_memory_slack);
    // Only single-level textures may be sourced, so only the largest level's shape is recorded.
    BOARD_ASSERT(info->smallLod == info->largeLod); // one level: no mipmap selection
    int w, h;
    texture_shape(info, info->largeLod, w, h);
    board.tex_set = true;
    board.tex_start = start;
    // For example, a 16 by 64 texture records 4 and 6. No wait is needed here, because drawing
    // sees the change only after the pipeline is rebuilt.
    board.tex_log2_width = log2_of(w);
    board.tex_log2_height = log2_of(h);
    board.tex_bytes = info->format == GR_TEXFMT_AP_88 ? 2 : 1;
    pipe_stale = true;
}

void grTexDownloadTable(GrChipID_t tmu, GrTexTable_t type, const void *table)
{
    grTexDownloadTablePartial(tmu, type, table, 0, 255);
}

void grTexDownloadTablePartial(GrChipID_t tmu, GrTexTable_t type, const void *table, int first,
                               int last)
{
    require_tmu(tmu);
    BOARD_ASSERT(type == GR_TEXTABLE_PALETTE);
    BOARD_ASSERT(0 <= first && first <= last && last <= 255);
    const uint32_t *words = (const uint32_t *)table;
    bool changed = false;
    // Compares against the stored form, whose top byte is always 0xFF, and stops at the first
    // difference. Entries are read at their own indices, so table must hold at least last + 1
    // words.
    for (int i = first; i <= last && !changed; i++)
        changed = board.palette[i] != (0xFF000000 | (words[i] & 0x00FFFFFF));
    // An identical palette keeps the generation, so the decoded textures and the pipeline stay
    // valid.
    if (!changed)
        return;
    // The palette may be loaded while the board is closed, when there is no queue to drain.
    if (board.open)
        board_queue_finish(); // queued drawing reads the palette it was given
    for (int i = first; i <= last; i++)
        board.palette[i] = 0xFF000000 | (words[i] & 0x00FFFFFF);
    board.palette_generation++;
    pipe_stale = true;
}

void grTexFilterMode(GrChipID_t tmu, GrTextureFilterMode_t minify, GrTextureFilterMode_t magnify)
{
    require_tmu(tmu);
    // Filter and mipmap settings are checked but not stored.
    BOARD_ASSERT(minify == GR_TEXTUREFILTER_BILINEAR && magnify == GR_TEXTUREFILTER_BILINEAR);
}

void grTexClampMode(GrChipID_t tmu, GrTextureClampMode_t s_mode, GrTextureClampMode_t t_mode)
{
    require_tmu(tmu);
    BOARD_ASSERT(s_mode == GR_TEXTURECLAMP_WRAP || s_mode == GR_TEXTURECLAMP_CLAMP);
    BOARD_ASSERT(t_mode == GR_TEXTURECLAMP_WRAP || t_mode == GR_TEXTURECLAMP_CLAMP);
    board.wrap_s = s_mode == GR_TEXTURECLAMP_WRAP;
    board.wrap_t = t_mode == GR_TEXTURECLAMP_WRAP;
    pipe_stale = true;
}

void grTexMipMapMode(GrChipID_t tmu, GrMipMapMode_t mode, FxBool lod_blend)
{
    require_tmu(tmu);
    BOARD_ASSERT(mode == GR_MIPMAP_NEAREST && lod_blend == FXFALSE);
}

void grTexCombine(GrChipID_t tmu, GrCombineFunction_t rgb_function, GrCombineFactor_t rgb_factor,
                  GrCombineFunction_t alpha_function, GrCombineFactor_t alpha_factor,
                  FxBool rgb_invert, FxBool alpha_invert)
{
    require_tmu(tmu);
    // The texture unit passes its own texel colour and alpha on.
    BOARD_ASSERT(rgb_function == GR_COMBINE_FUNCTION_LOCAL && rgb_factor == GR_COMBINE_FACTOR_ZERO);
    BOARD_ASSERT(alpha_function == GR_COMBINE_FUNCTION_LOCAL &&
                 alpha_factor == GR_COMBINE_FACTOR_ZERO);
    BOARD_ASSERT(rgb_invert == FXFALSE && alpha_invert == FXFALSE);
}

// ---- Fog ----

void guFogGenerateExp2(GrFog_t *table, float density)
{
    for (int i = 0; i < GR_FOG_TABLE_SIZE; i++) {
        // Four steps per doubling of distance: i = 9 gives (1 + 1/4) * 2^2 = 5. With density 0.1
        // that is d = 0.5, and 255 * (1 - e^-0.25) + 0.5 = 56.9 stores 56.
        double w = std::ldexp(1.0 + (i % 4) / 4.0, i / 4);
        double d = density * w;
        double f = 255.0 * (1.0 - std::exp(-d * d)) + 0.5;
        table[i] = (GrFog_t)(f > 255.0 ? 255.0 : f);
    }
}

void grFogTable(const GrFog_t *table)
{
    // An identical table returns without waiting for the queue.
    if (std::memcmp(board.fog_table, table, sizeof board.fog_table) == 0)
        return;
    if (board.open)
        board_queue_finish(); // queued drawing reads the table it was given
    std::memcpy(board.fog_table, table, sizeof board.fog_table);
    fog_pairs_build();
    pipe_stale = true;
}

void grFogColorValue(GrColor_t colour)
{
    board.fog_colour = colour;
    pipe_stale = true;
}

void grFogMode(GrFogMode_t mode)
{
    BOARD_ASSERT(mode == GR_FOG_WITH_TABLE);
    board.fog = true;
    pipe_stale = true;
}

// ---- The pipeline description ----

void board_build_pipe()
{
    board_require_open();
    // The previous description is kept until a setter marks it stale.
    if (!pipe_stale)
        return;
    board_pipe &p = board.pipe;
    // Copied here, so a change from board_select_spans reaches drawing only through this rebuild.
    p.span = board.span;
    p.colour_src = board.colour_src;
    p.colour_mod = board.colour_mod;
    p.alpha_src = board.alpha_src;
    p.alpha_mod = board.alpha_mod;
    // Texturing is needed when either the colour or the alpha takes the texture as its source; the
    // iterated flags likewise include the modifiers.
    p.textured = p.colour_src == SRC_TEXTURE || p.alpha_src == SRC_TEXTURE;
    p.iterated_colour = p.colour_src == SRC_ITERATED || p.colour_mod == MOD_ITERATED;
    p.iterated_alpha = p.alpha_src == SRC_ITERATED || p.alpha_mod == MOD_ITERATED;
    p.alpha_test = board.alpha_test;
    p.alpha_ref = board.alpha_ref;
    p.fog = board.fog;
    p.blend = board.blend;
    p.dest_alpha_zero = board.dest_alpha_zero;
    // The constant colour has red in the top byte and alpha in the low byte. For example,
    // 0x336699FF gives r 0x33, g 0x66, b 0x99 and a 0xFF.
    p.const_r = (int)(board.constant >> 24);
    p.const_g = (int)(board.constant >> 16 & 255);
    p.const_b = (int)(board.constant >> 8 & 255);
    p.const_a = (int)(board.constant & 255);
    // The fog colour's low byte is not used.
    p.fog_r = (int)(board.fog_colour >> 24);
    p.fog_g = (int)(board.fog_colour >> 16 & 255);
    p.fog_b = (int)(board.fog_colour >> 8 & 255);
    p.fog_pair = board.fog_pairs;
    if (p.textured) {
        // A textured pipeline needs a grTexSource since the board opened.
        BOARD_ASSERT(board.tex_set);
        p.tex = board.texture_memory.data() + board.tex_start;
        p.log2_width = board.tex_log2_width;
        p.log2_height = board.tex_log2_height;
        p.texel_bytes = board.tex_bytes;
        p.wrap_s = board.wrap_s;
        p.wrap_t = board.wrap_t;
        // The scale is the size of the longer side: 16 by 64 gives log2 6 and a scale of 64.0.
        int large = board.tex_log2_width > board.tex_log2_height ? board.tex_log2_width
                                                                 : board.tex_log2_height;
        p.tex_scale = (float)(1 << large); // (texels / 256 per unit) x 256
        // Decoding may wait for the queue when the cached copy is out of date.
        const board_decoded_texture &d = decoded_texture();
        p.decoded = d.texels.data();
        // The stride matches the decoded rows' extra column.
        p.decoded_stride = (1 << d.log2_width) + 1;
    }
    p.palette = board.palette;
    // The serial counts rebuilds, so a different value means a different description.
    board.pipe_serial++;
    pipe_stale = false;
}
