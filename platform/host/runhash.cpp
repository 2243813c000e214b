/*
 * Keeps one process-wide hash behind a mutex and folds items into it a 64-bit word at a time. Each
 * public add builds a run_hash_item, feeds its bytes through item_byte or item_u32, which pass
 * each completed little-endian word to run_hash_word, and closes it with item_end. The enabled
 * flag is read without the lock, so adds cost one atomic load while hashing is off.
 * run_hash_enable resets the hash, frame count and finished mark, and run_hash_finish closes the
 * run once with the tick count.
 */
#include "platform/host/runhash.h"

#include <atomic>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr uint64_t RUN_HASH_START = 0xCBF29CE484222325ull;
constexpr uint64_t RUN_HASH_PRIME = 0x100000001B3ull;
// Shift of the fold step in run_hash_word, which mixes high bits back into low ones after each
// multiply.
constexpr int RUN_HASH_FOLD = 29;

// An item being added: whole words go in at once, the bytes of a word not
// yet complete wait in pending.
struct run_hash_item {
    uint64_t pending = 0;
    uint64_t length = 0;
};

// Never destroyed: a thread may still present while the process exits.
struct run_hash_state {
    std::mutex lock;
    // Atomic so that run_hash_enabled can be read without taking the lock.
    std::atomic<bool> enabled{false};
    // Set by the first run_hash_finish after an enable, so that the summary is added and printed
    // only once.
    bool finished = false;
    uint64_t hash = RUN_HASH_START;
    uint32_t frames = 0;
};

run_hash_state &state()
{
    // Allocated once and never deleted, so no destructor runs at exit; the local static is
    // initialised once even if threads race to the first call.
    static run_hash_state *shared = new run_hash_state;
    return *shared;
}

// Callers hold the lock: the hash is read and written here without it.
void run_hash_word(uint64_t word)
{
    uint64_t h = (state().hash ^ word) * RUN_HASH_PRIME;
    state().hash = h ^ (h >> RUN_HASH_FOLD);
}

void item_byte(run_hash_item &item, uint8_t byte)
{
    // The byte lands at its place in the little-endian word: the third byte of an item (length 2)
    // fills bits 16 to 23.
    item.pending |= (uint64_t)byte << (8 * (item.length % 8));
    item.length++;
    if (item.length % 8 == 0) {
        run_hash_word(item.pending);
        item.pending = 0;
    }
}

void item_bytes(run_hash_item &item, const uint8_t *bytes, size_t count)
{
    for (size_t i = 0; i < count; i++)
        item_byte(item, bytes[i]);
}

void item_u32(run_hash_item &item, uint32_t value)
{
    // Only a value starting on a four-byte boundary fits one half of the word; otherwise it goes
    // byte by byte, which builds the same word.
    if (item.length % 4 != 0) {
        for (int i = 0; i < 4; i++)
            item_byte(item, (uint8_t)(value >> (8 * i)));
        return;
    }
    // Four bytes at once: the low or the high half of the word.
    item.pending |= (uint64_t)value << (8 * (item.length % 8));
    item.length += 4;
    if (item.length % 8 == 0) {
        run_hash_word(item.pending);
        item.pending = 0;
    }
}

void item_end(run_hash_item &item)
{
    // The pending word already holds zeros above its bytes, which is the zero padding; an item of
    // a multiple of 8 bytes adds no extra word here.
    if (item.length % 8 != 0)
        run_hash_word(item.pending);
    // The length word makes an empty item (just the word 0) differ from an item of zero bytes.
    run_hash_word(item.length);
}

} // namespace

void run_hash_enable()
{
    std::lock_guard<std::mutex> hold(state().lock);
    state().hash = RUN_HASH_START;
    state().frames = 0;
    state().finished = false;
    state().enabled.store(true, std::memory_order_relaxed);
}

bool run_hash_enabled() { return state().enabled.load(std::memory_order_relaxed); }

void run_hash_add(const void *bytes, size_t count)
{
    if (!run_hash_enabled())
        return;
    std::lock_guard<std::mutex> hold(state().lock);
    // Each call is one item, closed with its own length.
    run_hash_item item;
    item_bytes(item, static_cast<const uint8_t *>(bytes), count);
    item_end(item);
}

void run_hash_add_word(uint32_t word)
{
    // Bytes are spelled out so the item is the same on a machine of either byte order.
    uint8_t bytes[4] = {(uint8_t)word, (uint8_t)(word >> 8), (uint8_t)(word >> 16), (uint8_t)(word >> 24)};
    run_hash_add(bytes, sizeof bytes);
}

void run_hash_add_frame(int source, const uint32_t *xrgb, int width, int height, int stride_pixels)
{
    if (!run_hash_enabled())
        return;
    std::lock_guard<std::mutex> hold(state().lock);
    run_hash_item item;
    // Every field is four bytes, so the aligned path of item_u32 is always taken. A 2 x 1 frame is
    // 20 bytes: two full words, a half word, then the length 20.
    item_u32(item, (uint32_t)source);
    item_u32(item, (uint32_t)width);
    item_u32(item, (uint32_t)height);
    for (int y = 0; y < height; y++) {
        // size_t arithmetic, so y x stride cannot overflow int.
        const uint32_t *row = xrgb + (size_t)y * (size_t)stride_pixels;
        for (int x = 0; x < width; x++)
            item_u32(item, row[x] & 0x00FFFFFFu);
    }
    item_end(item);
    // Only frames are counted, not other items.
    state().frames++;
}

uint64_t run_hash_value()
{
    std::lock_guard<std::mutex> hold(state().lock);
    return state().hash;
}

uint32_t run_hash_frames()
{
    std::lock_guard<std::mutex> hold(state().lock);
    return state().frames;
}

void run_hash_say(const char *format, ...)
{
    if (!run_hash_enabled())
        return;
    std::va_list values;
    va_start(values, format);
    std::vprintf(format, values);
    va_end(values);
    std::printf("\n");
    std::fflush(stdout);
}

void run_hash_finish(int32_t ticks)
{
    if (!run_hash_enabled())
        return;
    std::lock_guard<std::mutex> hold(state().lock);
    // A second finish neither hashes nor prints.
    if (state().finished)
        return;
    state().finished = true;
    run_hash_item item;
    item_u32(item, (uint32_t)ticks);
    item_end(item);
    // The hash is printed after the ticks went in, so the printed value includes them.
    std::printf("run hash %016" PRIx64 " frames %" PRIu32 " ticks %" PRId32 "\n", state().hash, state().frames, ticks);
    std::fflush(stdout);
}
