// Variable-size memory with the caller's source path and line.
#pragma once
#include <cstdint>

// A block of at least size bytes; running out of memory is fatal.
void *memory_alloc(uint32_t size, const char *path, int line);

// Returns a block taken from memory_alloc; null is ignored.
void memory_free(void *block, const char *path, int line);
