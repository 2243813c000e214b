// Minimal heap-only memory; the block pools, low-memory handlers and
// "memory.log" replace this.
#include "library/system/memory.h"

#include <cstdlib>

#include "library/debug/fatal.h"

void *memory_alloc(uint32_t size, const char *path, int line)
{
    void *block = calloc(1, size ? size : 1);
    if (block == nullptr)
        fatal_error("Out of Memory : Malloc %d (%s:%d)", "\\library\\system\\memory", 0, (int)size, path, line);
    return block;
}

void memory_free(void *block, const char *, int)
{
    free(block);
}
