// The board's drawing queue: commands in a stream of memory blocks, listed
// per band of rows, drawn by worker threads (and by the caller while it
// waits). See board_internal.h for the ordering that keeps the pixels the
// same with any number of workers.
#include "platform/board/board_internal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <pthread.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BOARD_PAUSE() _mm_pause()
#else
#define BOARD_PAUSE() std::this_thread::yield()
#endif

namespace {

const size_t stream_block_bytes = 1u << 20; // one block of the command stream (unless set)
const size_t stream_blocks = 16;            // blocks, used in turn
const uint32_t band_list_size = 8192;       // commands listed per band (a power of two)
const int publish_every = 16;               // commands queued between wake-ups of the workers
const int recent_pipes = 4;                 // pipeline copies looked at before making another
// An idle worker keeps looking for work this long before it sleeps.
const std::chrono::microseconds worker_spin_time(200);
// Sleeping workers are woken once this many rows of drawing (a command
// counted once for each row it spans) are queued since they were last woken
// or the queue last ran dry: waking seven threads costs more than drawing a
// menu's few rectangles, so a frame too small to share is drawn by the
// caller while it waits at the finish.
const int share_rows = BOARD_HEIGHT;
// A band whose holder has drawn nothing for this long while the caller
// waits for it has lost its processor: the machine is busier than the
// workers, and half of them rest for a while (pixels do not depend on who
// draws). One more works again after a stretch of full finishes without
// such a stall: calm_finishes at first, twice as long after each stall (up
// to calm_finishes_most), half as long after each worker back at work.
const std::chrono::microseconds stall_time(500);
const int calm_finishes = 32;
const int calm_finishes_most = 4096;

static_assert((band_list_size & (band_list_size - 1)) == 0, "band lists wrap by mask");

// A band's list of commands: the caller writes entries and publishes their
// count; the thread that holds the band draws them and counts them consumed.
// The counts only grow (wrapping), entry i at i mod band_list_size.
struct alignas(64) band {
    std::atomic<uint32_t> published{0};
    std::atomic<uint32_t> consumed{0};
    std::atomic<bool> held{false};
    std::unique_ptr<const board_command *[]> list;
};

// The caller's own counts of a band, apart from the words the drawing
// threads write.
struct band_writer {
    uint32_t written = 0;
    uint32_t consumed = 0; // as last read: the room left is at least this
};

// The worker threads and what wakes them. Never destroyed: the threads may
// outlive the board's other state at the end of the process.
struct workers {
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> generation{0}; // bumped when work is published
    std::atomic<int> sleepers{0};
    // Workers of this index and above rest (a stalled band was seen).
    std::atomic<int> active{0};
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable rest; // where the resting workers wait
};

struct queue_state {
    band bands[BOARD_BANDS];
    band_writer writers[BOARD_BANDS];
    uint64_t dirty = 0; // bands with written > published
    int unpublished = 0;
    bool queued = false; // commands submitted since the last finish
    int rows_unshared = 0; // rows of drawing queued since the workers were woken (share_rows)

    // The stream is used block after block, round again after the last.
    // Written into lines the drawing threads read a moment ago, the caller
    // would wait for every line; the round gives them time to forget them.
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    size_t block_bytes = stream_block_bytes, next_block_bytes = 0;
    size_t block = 0, used = 0; // the block being filled and its bytes taken
    // Each band's written count when the caller left a block: its commands
    // in the block are drawn once the band has consumed that many.
    uint32_t block_marks[stream_blocks][BOARD_BANDS] = {};

    const board_pipe *snapshot = nullptr; // the pipeline copy of the current settings
    uint32_t snapshot_serial = 0;
    // The latest copies in the stream, taken again when the settings return
    // to one of them.
    const board_pipe *recent[recent_pipes] = {};
    int recent_next = 0;

    // Room for a command when drawing on the caller's thread.
    alignas(16) uint8_t scratch[256];

    workers *crew = nullptr;
    int worker_count = 0;
    int stalls = 0; // stalled bands seen since the last full finish
    int calm = 0;   // full finishes in a row without one
    int calm_needed = calm_finishes; // before one more worker works again
    bool exit_hook = false;
};

static_assert(BOARD_BANDS <= 64, "the dirty bands fit one word");

queue_state queue;

// Draws what is published of band b; false when another thread holds it or
// it has nothing to draw.
bool draw_band(int b)
{
    band &d = queue.bands[b];
    if (d.published.load(std::memory_order_acquire) == d.consumed.load(std::memory_order_relaxed) ||
        d.held.load(std::memory_order_relaxed) || d.held.exchange(true, std::memory_order_acquire))
        return false;
    int y0 = b * BOARD_BAND_ROWS;
    int y1 = y0 + BOARD_BAND_ROWS < BOARD_HEIGHT ? y0 + BOARD_BAND_ROWS : BOARD_HEIGHT;
    bool drew = false;
    for (;;) {
        uint32_t end = d.published.load(std::memory_order_acquire);
        uint32_t i = d.consumed.load(std::memory_order_relaxed);
        if (i == end)
            break;
        for (; i != end; i++) {
            const board_command *c = d.list[i & (band_list_size - 1)];
            c->draw(*c, y0, y1);
        }
        d.consumed.store(end, std::memory_order_release);
        drew = true;
    }
    d.held.store(false, std::memory_order_release);
    return drew;
}

// A pause while waiting for another thread; every so often the processor
// is offered to others instead, so that on a busy machine a worker that
// holds a band but lost its processor gets it back sooner than by spinning.
void wait_a_moment(int &spins)
{
    if ((++spins & 15) != 0)
        BOARD_PAUSE();
    else
        std::this_thread::yield();
}

// Watches the band the caller waits for while another thread holds it: a
// holder that draws nothing for stall_time counts one stall.
struct stall_watch {
    int band = -1;
    uint32_t consumed = 0;
    std::chrono::steady_clock::time_point since;
    bool counted = false;
};

void watch_band(stall_watch &watch, int b, int spins)
{
    if ((spins & 15) != 0)
        return;
    uint32_t consumed = queue.bands[b].consumed.load(std::memory_order_relaxed);
    auto now = std::chrono::steady_clock::now();
    if (watch.band != b || watch.consumed != consumed) {
        watch.band = b;
        watch.consumed = consumed;
        watch.since = now;
        watch.counted = false;
    } else if (!watch.counted && now - watch.since > stall_time) {
        watch.counted = true;
        queue.stalls++;
    }
}

// After a full finish: half the working workers rest when a band stalled,
// one more works after a calm stretch.
void adapt_workers()
{
    workers *crew = queue.crew;
    int active = crew->active.load(std::memory_order_relaxed);
    if (queue.stalls > 0) {
        crew->active.store(active / 2, std::memory_order_relaxed);
        queue.calm = 0;
        queue.calm_needed = queue.calm_needed * 2 < calm_finishes_most ? queue.calm_needed * 2 : calm_finishes_most;
    } else if (active < queue.worker_count && ++queue.calm >= queue.calm_needed) {
        queue.calm = 0;
        queue.calm_needed = queue.calm_needed / 2 > calm_finishes ? queue.calm_needed / 2 : calm_finishes;
        std::lock_guard<std::mutex> hold(crew->lock);
        crew->active.store(active + 1);
        crew->rest.notify_all();
    }
    queue.stalls = 0;
}

// Draws some band that has work, looking from band first on.
bool draw_some_band(int first)
{
    for (int k = 0; k < BOARD_BANDS; k++) {
        int b = first + k < BOARD_BANDS ? first + k : first + k - BOARD_BANDS;
        if (draw_band(b))
            return true;
    }
    return false;
}

void worker_main(workers *crew, int index, int count)
{
    // Each worker starts looking at a band of its own.
    int first = index * BOARD_BANDS / count;
    while (!crew->stop.load(std::memory_order_acquire)) {
        if (index >= crew->active.load(std::memory_order_relaxed)) {
            std::unique_lock<std::mutex> hold(crew->lock);
            while (index >= crew->active.load() && !crew->stop.load())
                crew->rest.wait(hold);
            continue;
        }
        // The generation is read before looking: work published after the
        // look bumps it, so the worker does not sleep through it.
        uint64_t seen = crew->generation.load();
        if (draw_some_band(first))
            continue;
        auto until = std::chrono::steady_clock::now() + worker_spin_time;
        int spins = 0;
        while (crew->generation.load(std::memory_order_relaxed) == seen &&
               !crew->stop.load(std::memory_order_relaxed)) {
            wait_a_moment(spins);
            if ((spins & 63) == 0 && std::chrono::steady_clock::now() > until)
                break;
        }
        if (crew->generation.load() != seen)
            continue;
        std::unique_lock<std::mutex> hold(crew->lock);
        crew->sleepers++;
        while (crew->generation.load() == seen && !crew->stop.load())
            crew->wake.wait(hold);
        crew->sleepers--;
    }
}

// Makes every written band entry visible to the workers and wakes them.
void publish()
{
    queue.unpublished = 0;
    if (queue.dirty == 0)
        return;
    for (uint64_t bits = queue.dirty; bits != 0; bits &= bits - 1) {
        int b = __builtin_ctzll(bits);
        queue.bands[b].published.store(queue.writers[b].written, std::memory_order_release);
    }
    queue.dirty = 0;
    workers *crew = queue.crew;
    // Workers still looking see the generation move and draw; sleeping
    // ones are woken only for enough drawing to share.
    crew->generation.fetch_add(1);
    if (queue.rows_unshared < share_rows)
        return;
    queue.rows_unshared = 0;
    if (crew->sleepers.load() > 0) {
        // Taken and let go: a worker about to sleep either sees the new
        // generation or is already waiting. The wake-up comes after, so the
        // woken do not queue for a lock the caller still holds.
        { std::lock_guard<std::mutex> hold(crew->lock); }
        crew->wake.notify_all();
    }
}

// Forgets the pipeline copies (their block is about to be reused).
void forget_pipes()
{
    queue.snapshot = nullptr;
    for (const board_pipe *&p : queue.recent)
        p = nullptr;
}

// Waits, drawing meanwhile, until every band has drawn the given counts.
void wait_for_marks(const uint32_t *marks)
{
    bool published = false;
    int spins = 0;
    stall_watch watch;
    for (int b = 0; b < BOARD_BANDS;) {
        if ((int32_t)(queue.bands[b].consumed.load(std::memory_order_acquire) - marks[b]) >= 0) {
            b++;
            continue;
        }
        if (!published) {
            queue.rows_unshared = share_rows; // a whole block of commands is worth sharing
            publish();
            published = true;
        }
        if (!draw_some_band(b)) {
            wait_a_moment(spins);
            watch_band(watch, b, spins);
        }
    }
}

// Makes sure the current block has the given room, moving to the next
// block (once its commands are drawn) when it has not.
void stream_reserve(size_t bytes)
{
    BOARD_ASSERT(bytes <= queue.block_bytes);
    if (!queue.blocks.empty() && queue.used + bytes <= queue.block_bytes)
        return;
    if (!queue.blocks.empty()) {
        for (int b = 0; b < BOARD_BANDS; b++)
            queue.block_marks[queue.block][b] = queue.writers[b].written;
        queue.block = (queue.block + 1) % stream_blocks;
    }
    queue.used = 0;
    forget_pipes();
    if (queue.block == queue.blocks.size())
        queue.blocks.emplace_back(new uint8_t[queue.block_bytes]);
    else
        wait_for_marks(queue.block_marks[queue.block]);
}

void *stream_take(size_t bytes)
{
    bytes = (bytes + 15) & ~(size_t)15;
    void *at = queue.blocks[queue.block].get() + queue.used;
    queue.used += bytes;
    return at;
}

// The stream's copy of the current pipeline settings.
const board_pipe *pipe_snapshot()
{
    for (const board_pipe *p : queue.recent)
        if (p != nullptr && std::memcmp(p, &board.pipe, sizeof(board_pipe)) == 0)
            return p;
    void *at = stream_take(sizeof(board_pipe));
    std::memcpy(at, &board.pipe, sizeof(board_pipe)); // padding too, for the comparison
    const board_pipe *p = static_cast<const board_pipe *>(at);
    queue.recent[queue.recent_next] = p;
    queue.recent_next = (queue.recent_next + 1) % recent_pipes;
    return p;
}

// Stops the workers (their current band is drawn to its end first).
void stop_workers()
{
    workers *crew = queue.crew;
    if (crew == nullptr || crew->threads.empty())
        return;
    {
        std::lock_guard<std::mutex> hold(crew->lock);
        crew->stop.store(true);
        crew->wake.notify_all();
        crew->rest.notify_all();
    }
    for (std::thread &t : crew->threads)
        t.join();
    crew->threads.clear();
    crew->stop.store(false);
    queue.worker_count = 0;
}

// At the end of the process the workers stop before the buffers they draw
// into are freed.
void stop_at_exit() { stop_workers(); }

// A child process has only the thread that forked: it draws on that thread
// from then on, taking over any queued work.
void child_after_fork()
{
    if (queue.crew == nullptr)
        return;
    queue.crew = new workers; // the parent's threads and locks are not the child's
    queue.worker_count = 0;
    for (band &d : queue.bands)
        d.held.store(false);
}

} // namespace

void board_queue_open(int count)
{
    if (queue.crew == nullptr) {
        queue.crew = new workers;
        pthread_atfork(nullptr, nullptr, child_after_fork);
    }
    for (band &d : queue.bands)
        if (!d.list)
            d.list.reset(new const board_command *[band_list_size]);
    forget_pipes();
    size_t bytes = queue.next_block_bytes ? queue.next_block_bytes : stream_block_bytes;
    if (bytes != queue.block_bytes) {
        queue.blocks.clear();
        queue.block_bytes = bytes;
        queue.block = queue.used = 0;
    }
    if (count <= 0)
        return;
    if (!queue.exit_hook) {
        std::atexit(stop_at_exit);
        queue.exit_hook = true;
    }
    workers *crew = queue.crew;
    crew->threads.reserve((size_t)count);
    crew->active.store(count);
    queue.stalls = queue.calm = 0;
    queue.calm_needed = calm_finishes;
    for (int i = 0; i < count; i++)
        crew->threads.emplace_back(worker_main, crew, i, count);
    queue.worker_count = count;
}

void board_queue_close()
{
    board_queue_finish();
    stop_workers();
}

int board_queue_workers() { return queue.worker_count; }

void board_queue_set_block_bytes(size_t bytes) { queue.next_block_bytes = bytes; }

bool board_queue_idle() { return !queue.queued; }

// Room a command needs in a block beside it: a pipeline copy and rounding.
const size_t command_extra = sizeof(board_pipe) + 32;

size_t board_queue_largest() { return queue.block_bytes - command_extra; }

board_command *board_queue_begin(size_t bytes, board_command_fn draw, bool shaded)
{
    if (shaded)
        board_build_pipe();
    board_command *c;
    if (queue.worker_count == 0) {
        if (queue.queued)
            board_queue_finish(); // work left by the threads of a parent process
        BOARD_ASSERT(bytes <= sizeof queue.scratch);
        c = reinterpret_cast<board_command *>(queue.scratch);
        c->pipe = shaded ? &board.pipe : nullptr;
    } else {
        stream_reserve(bytes + command_extra);
        if (shaded && (queue.snapshot == nullptr || queue.snapshot_serial != board.pipe_serial)) {
            queue.snapshot = pipe_snapshot();
            queue.snapshot_serial = board.pipe_serial;
        }
        c = static_cast<board_command *>(stream_take(bytes));
        c->pipe = shaded ? queue.snapshot : nullptr;
    }
    c->draw = draw;
    c->target = board_back_base();
    return c;
}

void board_queue_submit(board_command *command, int first, int end)
{
    if (queue.worker_count == 0) {
        command->draw(*command, first, end);
        return;
    }
    queue.queued = true;
    int last_band = (end - 1) / BOARD_BAND_ROWS;
    for (int b = first / BOARD_BAND_ROWS; b <= last_band; b++) {
        band &d = queue.bands[b];
        band_writer &w = queue.writers[b];
        if (w.written - w.consumed == band_list_size) {
            w.consumed = d.consumed.load(std::memory_order_acquire);
            if (w.written - w.consumed == band_list_size) {
                // The band's list is full: help until it has room.
                queue.rows_unshared = share_rows;
                publish();
                int spins = 0;
                stall_watch watch;
                while (w.written - (w.consumed = d.consumed.load(std::memory_order_acquire)) == band_list_size)
                    if (!draw_some_band(b)) {
                        wait_a_moment(spins);
                        watch_band(watch, b, spins);
                    }
            }
        }
        d.list[w.written & (band_list_size - 1)] = command;
        w.written++;
        queue.dirty |= (uint64_t)1 << b;
    }
    queue.rows_unshared += end - first;
    // A share's worth goes out at once: the frame's clear, queued before
    // the simulation runs, is drawn meanwhile rather than at the first lock.
    if (++queue.unpublished >= publish_every || queue.rows_unshared >= share_rows)
        publish();
}

namespace {

// Waits until bands first..last-1 have drawn all that is written to them.
// The caller draws too while it waits: any band when it waits for all of
// them, else only the bands it waits for, so that it is back soon.
void wait_for_bands(int first, int last)
{
    publish();
    bool all = first == 0 && last == BOARD_BANDS;
    int spins = 0;
    stall_watch watch;
    for (int b = first; b < last;) {
        if (queue.bands[b].consumed.load(std::memory_order_acquire) == queue.writers[b].written) {
            b++;
            continue;
        }
        if (!(all ? draw_some_band(b) : draw_band(b))) {
            wait_a_moment(spins);
            watch_band(watch, b, spins);
        }
    }
}

} // namespace

void board_queue_finish()
{
    if (!queue.queued)
        return;
    wait_for_bands(0, BOARD_BANDS);
    queue.queued = false;
    queue.rows_unshared = 0;
    adapt_workers();
}

void board_queue_finish_rows(int first, int end)
{
    BOARD_ASSERT(0 <= first && first < end && end <= BOARD_HEIGHT);
    if (!queue.queued)
        return;
    wait_for_bands(first / BOARD_BAND_ROWS, (end - 1) / BOARD_BAND_ROWS + 1);
}
