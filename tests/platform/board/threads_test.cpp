// The board's drawing threads: the same pixels with any number of workers,
// and every call that reads or hands out the buffers sees all drawing
// before it.
#include "board_fixture.h"

#include "platform/board/board_internal.h"
#include "platform/host/present.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>

namespace {

uint32_t seed;
uint32_t next() { return seed = seed * 1103515245u + 12345u; }
int below(int n) { return (int)((next() >> 8) % (uint32_t)n); }
float uniform(float lo, float hi) { return lo + (hi - lo) * (float)(next() >> 8 & 0xFFFF) / 65535.0f; }

// FNV-1a over 32-bit words.
uint64_t hash_words(const uint32_t *p, size_t n, size_t stride = 0, size_t rows = 1)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t r = 0; r < rows; r++)
        for (size_t i = 0; i < n; i++) {
            h ^= p[r * stride + i];
            h *= 1099511628211ull;
        }
    return h;
}

// The visible pixels of a lock of the back buffer (write, 32-bit) or the
// front buffer (read, 16-bit), row by row.
std::vector<uint32_t> locked_pixels(GrLock_t type)
{
    bool write = type == GR_LFB_WRITE_ONLY;
    GrBuffer_t buffer = write ? GR_BUFFER_BACKBUFFER : GR_BUFFER_FRONTBUFFER;
    GrLfbInfo_t info;
    std::vector<uint32_t> out;
    EXPECT_TRUE(grLfbLock(type, buffer, write ? GR_LFBWRITEMODE_888 : GR_LFBWRITEMODE_ANY,
                          write ? GR_ORIGIN_UPPER_LEFT : GR_ORIGIN_ANY, FXFALSE, &info));
    for (int y = 0; y < BOARD_HEIGHT; y++)
        for (int x = 0; x < BOARD_WIDTH; x++)
            out.push_back(write ? ((const uint32_t *)info.lfbPtr)[y * BOARD_STRIDE_PIXELS + x]
                                : ((const uint16_t *)info.lfbPtr)[y * BOARD_STRIDE_PIXELS + x]);
    grLfbUnlock(type, buffer);
    return out;
}

void open_with(int workers)
{
    board_set_threads(workers);
    BoardTest::open_board();
    board_set_threads(-1);
    ASSERT_EQ(board_threads(), workers);
}

GrVertex random_vertex(float cx, float cy, float spread)
{
    float oow = 1.0f / uniform(1.0f, 60000.0f);
    return biased(vertex(cx + uniform(-spread, spread), cy + uniform(-spread, spread), uniform(-20, 280),
                         uniform(-20, 280), uniform(-20, 280), uniform(-20, 280), oow, uniform(-400, 400),
                         uniform(-400, 400)));
}

uint8_t p8[64 * 64];
uint16_t ap88[32 * 32];

void download_textures()
{
    for (uint8_t &t : p8)
        t = (uint8_t)next();
    for (uint16_t &t : ap88)
        t = (uint16_t)next();
    GrTexInfo a{GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, p8};
    GrTexInfo b{GR_LOD_32, GR_LOD_32, GR_ASPECT_1x1, GR_TEXFMT_AP_88, ap88};
    grTexDownloadMipMap(GR_TMU0, 0, GR_MIPMAPLEVELMASK_BOTH, &a);
    grTexDownloadMipMap(GR_TMU0, 8192, GR_MIPMAPLEVELMASK_BOTH, &b);
}

void download_palette(int first, int last)
{
    uint32_t palette[256];
    for (uint32_t &p : palette)
        p = next();
    grTexDownloadTablePartial(GR_TMU0, GR_TEXTABLE_PALETTE, palette, first, last);
}

void random_state()
{
    static const int colour_forms[][4] = {
        {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT},
        {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT},
        {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_LOCAL, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_TEXTURE},
        {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE},
    };
    static const int alpha_forms[][4] = {
        {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_CONSTANT},
        {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_CONSTANT},
        {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE},
        {GR_COMBINE_FUNCTION_SCALE_OTHER_MINUS_LOCAL, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
         GR_COMBINE_OTHER_TEXTURE},
    };
    const int *c = colour_forms[below(4)];
    const int *a = alpha_forms[below(4)];
    grColorCombine(c[0], c[1], c[2], c[3], FXFALSE);
    grAlphaCombine(a[0], a[1], a[2], a[3], FXFALSE);
    bool blend = below(2) == 0;
    grAlphaBlendFunction(blend ? GR_BLEND_SRC_ALPHA : GR_BLEND_ONE, blend ? GR_BLEND_ONE_MINUS_SRC_ALPHA : GR_BLEND_ZERO,
                         below(2) ? GR_BLEND_ONE : GR_BLEND_ZERO, GR_BLEND_ZERO);
    grConstantColorValue(next());
    grAlphaTestReferenceValue((GrAlpha_t)below(3) * 60);
    grTexClampMode(GR_TMU0, below(2) ? GR_TEXTURECLAMP_WRAP : GR_TEXTURECLAMP_CLAMP,
                   below(2) ? GR_TEXTURECLAMP_WRAP : GR_TEXTURECLAMP_CLAMP);
    // The last reads the first one's texels as a wider texture.
    const struct {
        uint32_t start;
        GrTexInfo info;
    } sources[] = {{0, {GR_LOD_64, GR_LOD_64, GR_ASPECT_1x1, GR_TEXFMT_P_8, p8}},
                   {8192, {GR_LOD_32, GR_LOD_32, GR_ASPECT_1x1, GR_TEXFMT_AP_88, ap88}},
                   {0, {GR_LOD_64, GR_LOD_64, GR_ASPECT_2x1, GR_TEXFMT_P_8, p8}}};
    const auto &source = sources[below(3)];
    grTexSource(GR_TMU0, source.start, GR_MIPMAPLEVELMASK_BOTH, &source.info);
}

// What a scene shows along the way: hashes of every lock's pixels and of
// every presented frame, then the last back and front buffers.
struct observed {
    std::vector<uint64_t> hashes;
    std::vector<uint32_t> back, front;
};

void take_write_lock(observed &seen, bool write)
{
    GrLfbInfo_t info;
    ASSERT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT,
                          FXFALSE, &info));
    uint32_t *p = (uint32_t *)info.lfbPtr;
    // Inside the frame's lock the lock does not wait: a writer waits for
    // what it reads and writes, here the whole buffer.
    board_finish_rows(0, BOARD_HEIGHT - 1);
    seen.hashes.push_back(hash_words(p, BOARD_WIDTH, BOARD_STRIDE_PIXELS, BOARD_HEIGHT));
    if (write) // as the 2D drawers do: a short line of one colour
        for (int i = 0, x = below(600), y = below(480), c = (int)next(); i < 40; i++)
            p[y * BOARD_STRIDE_PIXELS + x + i] = (uint32_t)c & 0x00FFFFFF;
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
}

// An 8-bit picture written through a table of colour words over what is
// drawn, as the panning cockpit's panels are: queued with the drawing when
// the board takes it, else written here after the rows' drawing, as the
// frame-buffer writers do.
void write_picture()
{
    int width = 1 + below(300), height = 1 + below(200);
    int x = below(BOARD_WIDTH - width + 1), y = below(BOARD_HEIGHT - height + 1);
    bool transparent = below(2) == 0;
    int extra = below(3);
    std::vector<uint8_t> source((size_t)(width + extra) * height);
    for (uint8_t &b : source)
        b = below(4) == 0 ? 0 : (uint8_t)next();
    uint32_t words[256];
    for (uint32_t &w : words)
        w = next() & 0x00FFFFFF;
    GrLfbInfo_t info;
    ASSERT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT,
                          FXFALSE, &info));
    uint8_t *base = (uint8_t *)info.lfbPtr;
    if (!board_queue_picture(base, (int)info.strideInBytes, x, y, width, height, source.data(), width + extra,
                             words, transparent)) {
        EXPECT_EQ(board_threads(), 0) << "a picture inside the buffer is queued with workers running";
        board_finish_rows(y, y + height - 1);
        for (int r = 0; r < height; r++)
            for (int i = 0; i < width; i++) {
                uint8_t b = source[(size_t)r * (width + extra) + i];
                if (b != 0 || !transparent)
                    ((uint32_t *)(base + (size_t)(y + r) * info.strideInBytes))[x + i] = words[b];
            }
    }
    // The caller's copy may change at once: the board keeps its own.
    std::memset(source.data(), 0x5A, source.size());
    std::memset(words, 0x5A, sizeof words);
    grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
}

// A random scene of drawing, state changes, downloads, locks and swaps.
observed draw_scene(uint32_t scene_seed, int workers)
{
    observed seen;
    open_with(workers);
    seed = scene_seed;
    download_textures();
    download_palette(0, 255);
    GrFog_t fog[GR_FOG_TABLE_SIZE];
    guFogGenerateExp2(fog, 0.00005f);
    grFogTable(fog);
    grFogColorValue(next());
    grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    grGammaCorrectionValue(0.8f);
    grSstControl(GR_CONTROL_ACTIVATE);
    grBufferClear(next(), 0, 0xFFFF);
    random_state();
    bool outer_lock = false;
    for (int step = 0; step < 700; step++) {
        int what = below(104);
        if (what >= 100) {
            write_picture();
        } else if (what < 45) {
            float cx = uniform(-40, 680), cy = uniform(-40, 520), spread = below(4) ? 20 : 300;
            GrVertex v[3] = {random_vertex(cx, cy, spread), random_vertex(cx, cy, spread),
                             random_vertex(cx, cy, spread)};
            grDrawTriangle(&v[0], &v[1], &v[2]);
        } else if (what < 52) {
            float cx = uniform(0, 640), cy = uniform(0, 480);
            GrVertex v[5];
            for (int k = 0; k < 5; k++) {
                float angle = (float)k * 1.2566f;
                v[k] = random_vertex(cx + 120 * std::cos(angle), cy + 120 * std::sin(angle), 5);
            }
            grDrawPolygonVertexList(5, v);
        } else if (what < 58) {
            GrVertex a = random_vertex(320, 240, 400), b = random_vertex(320, 240, 400);
            grDrawLine(&a, &b);
        } else if (what < 64) {
            GrVertex a = random_vertex(320, 240, 330);
            grDrawPoint(&a);
        } else if (what < 80) {
            random_state();
            if (below(4) == 0)
                grFogMode(GR_FOG_WITH_TABLE); // stays on once set
            if (below(8) == 0)
                grAlphaTestFunction(GR_CMP_GREATER);
        } else if (what < 84) {
            int first = below(256), last = first + below(256 - first);
            download_palette(first, last);
        } else if (what < 86) {
            download_textures();
        } else if (what < 87) {
            guFogGenerateExp2(fog, uniform(0.00001f, 0.0002f));
            grFogTable(fog);
        } else if (what < 92) {
            take_write_lock(seen, true);
        } else if (what < 94) {
            // The frame loop's form: drawing while a lock is held, and a
            // nested lock for each 2D drawer.
            GrLfbInfo_t info;
            if (!outer_lock)
                grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT, FXFALSE,
                          &info);
            else
                grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
            outer_lock = !outer_lock;
        } else if (what < 95) {
            grBufferClear(next(), (GrAlpha_t)next(), 0xFFFF);
        } else if (what < 97 && !outer_lock) {
            grBufferSwap(1);
            std::vector<uint32_t> shown;
            int w = 0, h = 0;
            EXPECT_TRUE(host_latest_frame(shown, w, h));
            seen.hashes.push_back(hash_words(shown.data(), shown.size()));
        } else if (!outer_lock) {
            std::vector<uint32_t> front = locked_pixels(GR_LFB_READ_ONLY);
            seen.hashes.push_back(hash_words(front.data(), front.size()));
        }
    }
    if (outer_lock)
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
    seen.back = BoardTest::frame();
    grBufferSwap(1);
    seen.front = BoardTest::frame(); // the old front, now the back
    grSstControl(GR_CONTROL_DEACTIVATE);
    grGlideShutdown();
    return seen;
}

} // namespace

class BoardThreads : public ::testing::TestWithParam<uint32_t> {};

// Drawn on the caller's thread or by 1, 3 or 7 workers, a scene gives the
// same pixels at every lock, swap and read-back.
TEST_P(BoardThreads, RandomScenesGiveTheSameBytesWithAnyWorkerCount)
{
    observed alone = draw_scene(GetParam(), 0);
    ASSERT_GT(alone.hashes.size(), 10u);
    for (int workers : {1, 3, 7}) {
        observed threaded = draw_scene(GetParam(), workers);
        ASSERT_EQ(threaded.hashes.size(), alone.hashes.size()) << workers << " workers";
        for (size_t i = 0; i < alone.hashes.size(); i++)
            EXPECT_EQ(threaded.hashes[i], alone.hashes[i]) << workers << " workers, observation " << i;
        EXPECT_TRUE(threaded.back == alone.back) << workers << " workers";
        EXPECT_TRUE(threaded.front == alone.front) << workers << " workers";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BoardThreads, ::testing::Values(11u, 2024u, 777777u));

namespace {

// Blended triangles of constant colours all over the screen: a pixel shows
// every triangle that covers it, so one missing changes it.
void burst(uint32_t burst_seed, int count)
{
    seed = burst_seed;
    grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                   GR_COMBINE_OTHER_CONSTANT, FXFALSE);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
    for (int i = 0; i < count; i++) {
        grConstantColorValue(next() | 0x60);
        float cx = uniform(0, 640), cy = uniform(0, 480);
        GrVertex v[3] = {biased(vertex(cx - 200, cy - 150)), biased(vertex(cx + 220, cy - 30)),
                         biased(vertex(cx - 10, cy + 190))};
        grDrawTriangle(&v[0], &v[1], &v[2]);
    }
}

// The back buffer of a burst drawn on the caller's thread.
std::vector<uint32_t> burst_alone(uint32_t burst_seed, int count)
{
    open_with(0);
    grBufferClear(0, 0, 0);
    burst(burst_seed, count);
    std::vector<uint32_t> out = BoardTest::frame();
    grGlideShutdown();
    return out;
}

} // namespace

// A write lock taken right after a burst of triangles holds all of them; so
// does the front buffer's read lock after the swap, and the presented frame.
TEST(BoardThreadsLocks, LocksAndSwapSeeEveryTriangleOfABurst)
{
    const std::vector<uint32_t> expected = burst_alone(5, 3000);
    open_with(7);
    grGammaCorrectionValue(1.0f);
    grSstControl(GR_CONTROL_ACTIVATE);
    grBufferClear(0, 0, 0);
    burst(5, 3000);
    std::vector<uint32_t> back = locked_pixels(GR_LFB_WRITE_ONLY);
    for (uint32_t &p : back)
        p &= 0x00FFFFFF;
    EXPECT_TRUE(back == expected);

    // The swap right after another burst presents the whole of it.
    grBufferClear(0, 0, 0);
    burst(5, 3000);
    grBufferSwap(1);
    std::vector<uint32_t> shown;
    int w, h;
    ASSERT_TRUE(host_latest_frame(shown, w, h));
    EXPECT_TRUE(shown == expected);

    std::vector<uint32_t> expected_565;
    for (uint32_t e : expected)
        expected_565.push_back((e >> 8 & 0xF800) | (e >> 5 & 0x07E0) | (e >> 3 & 0x001F));
    EXPECT_TRUE(locked_pixels(GR_LFB_READ_ONLY) == expected_565);
    grSstControl(GR_CONTROL_DEACTIVATE);
    grGlideShutdown();
}

// A 2D drawer's nested lock inside the frame's lock does not wait; the
// drawer waits for the rows it writes, writes over the triangles queued
// before it there, and triangles drawn after it cover its write.
TEST(BoardThreadsLocks, NestedLockOrdersTwoDimensionalWritesBetweenTriangles)
{
    const int first_row = 100, last_row = 199; // the rows the drawer writes
    for (int workers : {0, 7}) {
        open_with(workers);
        grBufferClear(0, 0, 0);
        GrLfbInfo_t outer, inner;
        ASSERT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT,
                              FXFALSE, &outer));
        burst(9, 400);
        ASSERT_TRUE(grLfbLock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER, GR_LFBWRITEMODE_888, GR_ORIGIN_UPPER_LEFT,
                              FXFALSE, &inner));
        uint32_t *p = (uint32_t *)inner.lfbPtr;
        board_finish_rows(first_row, last_row);
        for (int y = first_row; y <= last_row; y += 7)
            for (int x = 0; x < BOARD_WIDTH; x++)
                p[y * BOARD_STRIDE_PIXELS + x] ^= 0x00FFFFFF; // reads what the triangles left
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        burst(10, 400);
        grLfbUnlock(GR_LFB_WRITE_ONLY, GR_BUFFER_BACKBUFFER);
        static std::vector<uint32_t> alone;
        if (workers == 0)
            alone = BoardTest::frame();
        else
            EXPECT_TRUE(BoardTest::frame() == alone);
        grGlideShutdown();
    }
}

// Long queues drawn by 3 workers as on the caller's thread: more commands in
// one band than its list holds, and a command stream that goes round its
// blocks (small ones here) while the workers are far behind.
TEST(BoardThreadsLocks, LongQueuesWrapAndGoRound)
{
    const struct {
        const char *name;
        size_t block_bytes;
        void (*draw)();
    } cases[] = {
        {"one band", 0,
         [] {
             for (int i = 0; i < 300000; i++) {
                 grConstantColorValue(next() | 0x40);
                 GrVertex v = vertex((float)(i % 97), (float)(i % 13)); // all in the first band
                 grDrawPoint(&v);
             }
         }},
        {"round the stream", 4096,
         [] {
             for (int i = 0; i < 20000; i++) {
                 grConstantColorValue(next() | 0x40);
                 float x = uniform(0, 600), y = uniform(0, 470);
                 GrVertex v[3] = {vertex(x, y), vertex(x + 40, y + 3), vertex(x + 5, y + 9)};
                 grDrawTriangle(&v[0], &v[1], &v[2]);
             }
         }},
    };
    for (const auto &c : cases) {
        std::vector<uint32_t> frames[2];
        for (int run = 0; run < 2; run++) {
            board_queue_set_block_bytes(c.block_bytes);
            open_with(run == 0 ? 0 : 3);
            grBufferClear(0, 0, 0);
            grColorCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                           GR_COMBINE_OTHER_CONSTANT, FXFALSE);
            grAlphaCombine(GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, GR_COMBINE_LOCAL_CONSTANT,
                           GR_COMBINE_OTHER_CONSTANT, FXFALSE);
            grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO);
            seed = 3;
            c.draw();
            frames[run] = BoardTest::frame();
            grGlideShutdown();
        }
        board_queue_set_block_bytes(0);
        EXPECT_TRUE(frames[0] == frames[1]) << c.name;
    }
}

// The processors the calling thread may run on.
int usable_processors()
{
    cpu_set_t set;
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    return CPU_COUNT(&set);
}

// The worker count: as set, else $Z44_BOARD_THREADS when it is a number,
// else one fewer than the processors it may run on (at least one).
TEST(BoardThreadsCount, SetByCallOrEnvironment)
{
    int processors = usable_processors();
    int fallback = processors - 1 < 1 ? 1 : processors - 1;
    const struct {
        const char *env;
        int expected;
    } cases[] = {{"0", 0}, {"3", 3}, {"12", 12}, {"100000", 64}, {"two", fallback},
                 {"-2", fallback}, {"", fallback}, {"4x", fallback}, {nullptr, fallback}};
    for (const auto &c : cases) {
        if (c.env != nullptr)
            setenv("Z44_BOARD_THREADS", c.env, 1);
        else
            unsetenv("Z44_BOARD_THREADS");
        BoardTest::open_board();
        EXPECT_EQ(board_threads(), c.expected) << (c.env ? c.env : "(unset)");
        grGlideShutdown();
    }
    // Pinned to two processors (taskset -c 0,1), or one: one worker.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE && allowed.size() < 2; cpu++)
        if (CPU_ISSET(cpu, &all))
            allowed.push_back(cpu);
    for (size_t keep = 1; keep <= allowed.size(); keep++) {
        cpu_set_t few;
        CPU_ZERO(&few);
        for (size_t i = 0; i < keep; i++)
            CPU_SET(allowed[i], &few);
        ASSERT_EQ(sched_setaffinity(0, sizeof few, &few), 0);
        BoardTest::open_board();
        EXPECT_EQ(board_threads(), 1) << keep << " processors";
        grGlideShutdown();
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    setenv("Z44_BOARD_THREADS", "5", 1);
    open_with(2); // the call wins
    grGlideShutdown();
    unsetenv("Z44_BOARD_THREADS");
    EXPECT_EQ(board_threads(), 0); // closed
}
