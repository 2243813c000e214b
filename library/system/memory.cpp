// Memory pools and the general heap.
//
// The pools are searched in table order, smallest block first; a full pool
// passes the request on to the next, larger one. Only cooperative threads
// are meant to allocate, but the pools and the heap list are still kept
// under a lock so that a stray call from the window thread cannot tear
// them; the lock is never held across a low-memory handler or a fatal
// error (the exit list frees memory while a fatal error ends the process).
#include "library/system/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/thread.h"

namespace {

// Module path handed to fatal_error, file_save and memory_free_plain, so every error and the dump
// name this module.
const char *const MEMORY_PATH = "\\library\\system\\memory";

// Each pool gets 16-byte aligned block storage and a bitmap with one bit per block. Every count
// below is a multiple of 8, so count / 8 bitmap bytes cover each block exactly once.
#define MEMORY_POOL_STORAGE(n, size, count)                     \
    alignas(16) uint8_t pool##n##_blocks[(size) * (count)];     \
    uint8_t pool##n##_bitmap[(count) / 8];

// Sizes must rise and must match the memory_pools table. pool_alloc takes the first pool whose
// block is large enough, so this order is what makes it pick the smallest fit.
MEMORY_POOL_STORAGE(0, 4, 256)
MEMORY_POOL_STORAGE(1, 8, 256)
MEMORY_POOL_STORAGE(2, 16, 256)
MEMORY_POOL_STORAGE(3, 32, 256)
MEMORY_POOL_STORAGE(4, 64, 256)
MEMORY_POOL_STORAGE(5, 128, 1024)
MEMORY_POOL_STORAGE(6, 256, 512)
MEMORY_POOL_STORAGE(7, 512, 256)
MEMORY_POOL_STORAGE(8, 1024, 128)
MEMORY_POOL_STORAGE(9, 2048, 64)
MEMORY_POOL_STORAGE(10, 3072, 32)
MEMORY_POOL_STORAGE(11, 4096, 32)
MEMORY_POOL_STORAGE(12, 6144, 16)
MEMORY_POOL_STORAGE(13, 8192, 16)
MEMORY_POOL_STORAGE(14, 12288, 16)
MEMORY_POOL_STORAGE(15, 16384, 16)
MEMORY_POOL_STORAGE(16, 24576, 16)
MEMORY_POOL_STORAGE(17, 32768, 16)
MEMORY_POOL_STORAGE(18, 49152, 8)
MEMORY_POOL_STORAGE(19, 65536, 8)

} // namespace

// Each record starts with used at 0. The closing record's null base is what ends every pool walk.
#define MEMORY_POOL(n, size, count) {pool##n##_blocks, pool##n##_bitmap, (size), (count), 0}

block_pool memory_pools[MEMORY_POOL_COUNT + 1] = {
    MEMORY_POOL(0, 4, 256),      MEMORY_POOL(1, 8, 256),      MEMORY_POOL(2, 16, 256),
    MEMORY_POOL(3, 32, 256),     MEMORY_POOL(4, 64, 256),     MEMORY_POOL(5, 128, 1024),
    MEMORY_POOL(6, 256, 512),    MEMORY_POOL(7, 512, 256),    MEMORY_POOL(8, 1024, 128),
    MEMORY_POOL(9, 2048, 64),    MEMORY_POOL(10, 3072, 32),   MEMORY_POOL(11, 4096, 32),
    MEMORY_POOL(12, 6144, 16),   MEMORY_POOL(13, 8192, 16),   MEMORY_POOL(14, 12288, 16),
    MEMORY_POOL(15, 16384, 16),  MEMORY_POOL(16, 24576, 16),  MEMORY_POOL(17, 32768, 16),
    MEMORY_POOL(18, 49152, 8),   MEMORY_POOL(19, 65536, 8),   {nullptr, nullptr, 0, 0, 0},
};

uint64_t memory_heap_limit;
uint64_t memory_heap_used;

namespace {

// Guards the pool bitmaps and used counts, the heap list, memory_heap_used and the report text.
// std::mutex is not recursive, so no code here calls another locking function while holding it.
std::mutex memory_mutex;

// Every general-heap block carries this node in front of it, so that the
// heap can be checked and dumped in allocation order.
const uint64_t HEAP_NODE_MAGIC = 0x5a34344845415021ull;
// size is the caller's byte count and is what memory_heap_used adds up. prev and next chain blocks
// in allocation order from heap_first to heap_last.
struct heap_node {
    uint64_t magic;
    uint64_t size;
    heap_node *prev;
    heap_node *next;
};
// heap_malloc hands out the address just past the node, so the node's size decides the alignment
// the caller gets.
static_assert(sizeof(heap_node) % 16 == 0, "heap blocks keep 16-byte alignment");
heap_node *heap_first;
heap_node *heap_last;

struct low_memory_node {
    low_memory_handler callback;
    low_memory_node *next;
};
// New nodes are pushed at the front, so a walk from here asks the newest handler first.
low_memory_node *low_memory_handlers;

// Bump pointer into the current quick chunk; quick_left bytes of that chunk remain after it.
uint8_t *quick_chunk;
uint32_t quick_left;

char memory_dump_text[MEMORY_DUMP_SIZE];
// Room for "Buddies " plus about 16 characters for each pool's count.
char memory_report_text[16 * (MEMORY_POOL_COUNT + 1)];

// First fit. A pool that is too small or full is skipped, then the first bitmap byte that is not
// 0xFF is found and its first clear bit is taken, scanning from bit 7. Example: a byte of 0xE0
// gives bit 3, the byte becomes 0xF0 and block 8i+3 is returned. Returns null when every pool that
// fits is full.
void *pool_alloc(uint32_t size)
{
    // A zero-size request takes a 4-byte block, so each caller still gets a distinct address.
    if (size == 0)
        size = 4;
    std::lock_guard lock(memory_mutex);
    for (block_pool *pool = memory_pools; pool->base != nullptr; pool++) {
        if (pool->block_size < size || pool->used == pool->count)
            continue;
        for (uint32_t i = 0; i < pool->count / 8; i++) {
            uint8_t bits = pool->bitmap[i];
            if (bits == 0xFF)
                continue;
            uint32_t bit = 0;
            while (bits & (0x80u >> bit))
                bit++;
            pool->bitmap[i] = (uint8_t)(bits | (0x80u >> bit));
            pool->used += 1;
            return pool->base + (size_t)(8 * i + bit) * pool->block_size;
        }
    }
    return nullptr;
}

enum pool_free_result { POOL_FREE_NOT_POOL, POOL_FREE_DONE, POOL_FREE_NOT_BLOCK_START, POOL_FREE_ALREADY_FREE };

// Finds the pool by address range alone. A pointer inside a pool that is not at a block start, or
// whose bit is already clear, gets its own result so memory_free can raise a distinct fatal error.
pool_free_result pool_free(void *block)
{
    auto *address = static_cast<uint8_t *>(block);
    std::lock_guard lock(memory_mutex);
    for (block_pool *pool = memory_pools; pool->base != nullptr; pool++) {
        size_t bytes = (size_t)pool->block_size * pool->count;
        if (address < pool->base || address >= pool->base + bytes)
            continue;
        size_t offset = (size_t)(address - pool->base);
        if (offset % pool->block_size != 0)
            return POOL_FREE_NOT_BLOCK_START;
        size_t index = offset / pool->block_size;
        uint8_t mask = (uint8_t)(0x80u >> (index % 8));
        if ((pool->bitmap[index / 8] & mask) == 0)
            return POOL_FREE_ALREADY_FREE;
        pool->bitmap[index / 8] &= (uint8_t)~mask;
        pool->used -= 1;
        return POOL_FREE_DONE;
    }
    return POOL_FREE_NOT_POOL;
}

// Asks handlers, newest first, until one reports freeing something. The heap is checked before and
// after each call, so a handler that damages the heap is caught at once. No lock is held here,
// because handlers free memory themselves.
int32_t low_memory_try(uint32_t size)
{
    for (low_memory_node *node = low_memory_handlers; node != nullptr; node = node->next) {
        heap_check();
        if (node->callback(size) != 0) {
            heap_check();
            return 1;
        }
    }
    return 0;
}

// Tries the pools, then the heap, then the low-memory handlers; each handler success restarts the
// loop. It ends only with a block or when no handler frees anything. Pool blocks are zeroed
// because a freed block keeps its old bytes, and only size bytes are cleared. Heap blocks already
// come zeroed from calloc.
void *memory_alloc_common(uint32_t size, bool dump_on_failure, const char *message, int raise_line,
                          const char *path, int line)
{
    for (;;) {
        void *block = pool_alloc(size);
        if (block != nullptr) {
            memset(block, 0, size);
            return block;
        }
        block = heap_malloc(size);
        if (block != nullptr)
            return block;
        if (!low_memory_try(size))
            break;
    }
    // The dump runs before the fatal error, so memory.log shows the heap as it was at the failure.
    if (dump_on_failure)
        memory_dump();
    fatal_error(message, MEMORY_PATH, raise_line, (int)size, path, line);
    return nullptr;
}

} // namespace

void *memory_alloc(uint32_t size, const char *path, int line)
{
    return memory_alloc_common(size, true, "Out of Memory : Malloc %d (%s:%d)", 190, path, line);
}

void *memory_alloc_quick(uint32_t size, const char *path, int line)
{
    return memory_alloc_common(size, false, "Out of Quick Memory : Malloc %d (%s:%d)", 341, path, line);
}

// pool_free decides by address. Anything outside every pool is passed to heap_free, whose node
// check catches a pointer that is not a heap block either.
void memory_free(void *block, const char *, int)
{
    if (block == nullptr)
        return;
    switch (pool_free(block)) {
    case POOL_FREE_DONE:
        return;
    case POOL_FREE_NOT_POOL:
        heap_free(block);
        return;
    case POOL_FREE_NOT_BLOCK_START:
        fatal_error("Freeing Buddy Memory", MEMORY_PATH, 923);
        return;
    case POOL_FREE_ALREADY_FREE:
        fatal_error("Freeing Free Buddy Memory", MEMORY_PATH, 925);
        return;
    }
}

void memory_free_plain(void *block)
{
    memory_free(block, MEMORY_PATH, 0);
}

void mem_add_low_memory_handler(low_memory_handler callback)
{
    // The node comes from heap_malloc, not memory_alloc, so registering can never enter the
    // low-memory path or raise a fatal error. If it fails, the handler is simply not registered.
    auto *node = static_cast<low_memory_node *>(heap_malloc(sizeof(low_memory_node)));
    if (node == nullptr)
        return;
    node->callback = callback;
    node->next = low_memory_handlers;
    low_memory_handlers = node;
}

void *heap_malloc(uint32_t size)
{
    std::lock_guard lock(memory_mutex);
    // Example: with a limit of 1000 and 900 in use, a 200-byte request returns null.
    if (memory_heap_limit != 0 && memory_heap_used + size > memory_heap_limit)
        return nullptr;
    // calloc zeroes the node and the block together; the node is then appended at the list's tail.
    auto *node = static_cast<heap_node *>(calloc(1, sizeof(heap_node) + size));
    if (node == nullptr)
        return nullptr;
    node->magic = HEAP_NODE_MAGIC;
    node->size = size;
    node->prev = heap_last;
    node->next = nullptr;
    if (heap_last != nullptr)
        heap_last->next = node;
    else
        heap_first = node;
    heap_last = node;
    memory_heap_used += size;
    return node + 1;
}

void heap_free(void *block)
{
    if (block == nullptr)
        return;
    // The node sits one heap_node in front of the block. A pool pointer or a foreign pointer fails
    // the mark check and reaches the fatal error.
    heap_node *node = static_cast<heap_node *>(block) - 1;
    {
        std::lock_guard lock(memory_mutex);
        if (node->magic == HEAP_NODE_MAGIC) {
            if (node->prev != nullptr)
                node->prev->next = node->next;
            else
                heap_first = node->next;
            if (node->next != nullptr)
                node->next->prev = node->prev;
            else
                heap_last = node->prev;
            memory_heap_used -= node->size;
            // The mark is cleared before release, so the node no longer passes the check.
            node->magic = 0;
            free(node);
            return;
        }
    }
    // Raised only after the lock's scope has closed.
    fatal_error("Bad node in heap", MEMORY_PATH, 518);
}

void *quick_memory_take(uint32_t size)
{
    // A request larger than a chunk gets a block of its own.
    if (size > QUICK_CHUNK_SIZE)
        return heap_malloc(size);
    // A chunk too small for the request is abandoned with its leftover. Example: 100 bytes left
    // and a 200-byte request takes a new chunk, returns its start and leaves 65336.
    if (size > quick_left || quick_chunk == nullptr) {
        auto *chunk = static_cast<uint8_t *>(heap_malloc(QUICK_CHUNK_SIZE));
        if (chunk == nullptr)
            return nullptr;
        quick_chunk = chunk;
        quick_left = QUICK_CHUNK_SIZE;
    }
    void *result = quick_chunk;
    quick_chunk += size;
    quick_left -= size;
    return result;
}

void memory_reset()
{
    // Handler nodes are freed before the lock is taken, because heap_free takes the lock itself.
    while (low_memory_handlers != nullptr) {
        low_memory_node *node = low_memory_handlers;
        low_memory_handlers = node->next;
        heap_free(node);
    }
    std::lock_guard lock(memory_mutex);
    // A chunk's blocks may still be held: the chunk is left to them.
    quick_chunk = nullptr;
    quick_left = 0;
    memory_heap_limit = 0;
}

// The walk checks each node's mark and back link and sums the sizes. Afterwards the last node must
// be heap_last and the sum must equal memory_heap_used. Fatal errors are raised only after the
// lock is released.
void heap_check()
{
    bool damaged = false;
    bool bad_node = false;
    {
        std::lock_guard lock(memory_mutex);
        uint64_t total = 0;
        heap_node *prev = nullptr;
        for (heap_node *node = heap_first; node != nullptr; node = node->next) {
            if (node->magic != HEAP_NODE_MAGIC) {
                bad_node = true;
                break;
            }
            if (node->prev != prev) {
                damaged = true;
                break;
            }
            total += node->size;
            prev = node;
        }
        if (!bad_node && !damaged && (prev != heap_last || total != memory_heap_used))
            damaged = true;

        char *out = memory_report_text;
        size_t left = sizeof memory_report_text;
        int n = snprintf(out, left, "Buddies ");
        // Stops once snprintf fails or fills the buffer, so a long report is cut short rather than
        // overrunning.
        for (block_pool *pool = memory_pools; pool->base != nullptr && n > 0 && (size_t)n < left; pool++) {
            out += n;
            left -= (size_t)n;
            n = snprintf(out, left, "%d ", (int)pool->used);
        }
    }
    if (damaged)
        fatal_error("Heap is damaged", MEMORY_PATH, 514);
    if (bad_node)
        fatal_error("Bad node in heap", MEMORY_PATH, 518);
}

const char *memory_pool_report()
{
    return memory_report_text;
}

void memory_dump()
{
    static const char end_text[] = "End Memory Dump";
    size_t used;
    {
        std::lock_guard lock(memory_mutex);
        // The limit keeps room for the end text with its terminator, so it always fits; a heap
        // line that would pass the limit ends the listing early.
        const size_t limit = sizeof memory_dump_text - sizeof end_text;
        used = (size_t)snprintf(memory_dump_text, sizeof memory_dump_text, "Memory Dump\n");
        for (heap_node *node = heap_first; node != nullptr; node = node->next) {
            char line[64];
            int n = snprintf(line, sizeof line, "Used %08llx %d\n",
                             (unsigned long long)(uintptr_t)(node + 1), (int)node->size);
            if (n <= 0 || used + (size_t)n > limit)
                break;
            memcpy(memory_dump_text + used, line, (size_t)n);
            used += (size_t)n;
        }
        memcpy(memory_dump_text + used, end_text, sizeof end_text);
        // used leaves out the terminator, so the file holds only the text.
        used += sizeof end_text - 1;
    }
    file_save("memory.log", memory_dump_text, (int32_t)used, MEMORY_PATH, __LINE__);
}

void heap_check_thread()
{
    thread_set_period(10000);
    thread_set_no_graphics();
    for (;;) {
        thread_sleep(12000);
        heap_check();
    }
}

void memory_clear_stub(void *, uint32_t)
{
}

uint32_t far_pointer_from_linear(uint32_t value)
{
    // Example: 0x00012345 keeps 0x00010000, adds 0x2340 << 12 = 0x02340000, then ORs in 5, giving
    // 0x02350005.
    return ((value & 0xffff0000u) + ((value & 0xfff0u) << 12)) | (value & 0xfu);
}
