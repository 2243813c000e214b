// Variable-size memory with the caller's source path and line.
//
// Requests are served from 20 static block pools (4 to 65,536 bytes, about
// 3.4 MB) whose occupancy is a bitmap per pool; larger requests and overflow
// go to the general heap; when both fail the registered low-memory handlers
// are asked to free memory and the request is tried again; when everything
// fails the heap is written to "memory.log" and the failure is fatal.
// Blocks come back zero-filled.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    MEMORY_POOL_COUNT = 20,
    QUICK_CHUNK_SIZE = 65536,
    MEMORY_DUMP_SIZE = 50000
};

// One block pool; the table ends with a record whose base is null.
struct block_pool {
    uint8_t *base;       // block_size x count bytes of static storage
    uint8_t *bitmap;     // count / 8 bytes; bit 7 of byte i is block 8i; set = in use
    uint32_t block_size;
    uint32_t count;
    uint32_t used;
};
extern block_pool memory_pools[MEMORY_POOL_COUNT + 1];

// A block of at least size bytes (a request of 0 takes a 4-byte block).
// Failure is fatal "Out of Memory : Malloc %d (%s:%d)" after "memory.log"
// is written; while the exit list runs it returns null instead.
void *memory_alloc(uint32_t size, const char *path, int line);

// Returns a pool block to its pool, any other block to the general heap;
// null is ignored. Path and line are not used.
void memory_free(void *block, const char *path, int line);
void memory_free_plain(void *block);

// Like memory_alloc without the heap dump; fatal
// "Out of Quick Memory : Malloc %d (%s:%d)".
void *memory_alloc_quick(uint32_t size, const char *path, int line);

// A low-memory handler takes the requested size and returns non-zero when
// it freed something. Handlers are asked newest first.
using low_memory_handler = int32_t (*)(uint32_t size);
void mem_add_low_memory_handler(low_memory_handler callback);

// The plain general heap (blocks are tracked so that the dump can list
// them); null when the heap cannot serve the request.
void *heap_malloc(uint32_t size);
void heap_free(void *block);

// Bytes the general heap may hold at once; 0 means no limit. Lets a test or
// a low-memory trial run the heap dry.
extern uint64_t memory_heap_limit;
// Bytes the general heap holds now (blocks in use).
extern uint64_t memory_heap_used;

// Bump allocation from 65,536-byte chunks of the general heap; never freed.
void *quick_memory_take(uint32_t size);

// Checks the general heap (fatal "Heap is damaged" or "Bad node in heap")
// and assembles the pool report "Buddies <used> <used> ...".
void heap_check();
// The last pool report assembled by heap_check.
const char *memory_pool_report();

// Writes the heap to "memory.log": "Memory Dump\n", one "Used <address>
// <size>\n" line per heap block, then "End Memory Dump".
void memory_dump();

// A cooperative thread routine that checks the heap once a minute, at a
// low priority, forever. Nothing starts it; it is there for hunting a heap
// fault.
void heap_check_thread();
// Test processes only: no low-memory handler, no quick chunk and no heap
// limit. Pool and heap blocks stay with their holders.
void memory_reset();

// Empty; the input-block clear and the movie player's file callbacks call it.
void memory_clear_stub(void *address, uint32_t size);

// (value AND 0xffff0000) + ((value AND 0xfff0) << 12), OR the low four bits.
uint32_t far_pointer_from_linear(uint32_t value);
