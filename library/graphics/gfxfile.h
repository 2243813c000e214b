// The file reads of the graphics modules, kept in one place: whole-file loads
// and the existence test, with the file layer's names and failures.
#pragma once
#include <cstdint>
#include <cstdio>

// 1 when the file is in the working folder or on the CD.
int32_t gfx_file_exists(const char *name);

// Loads the whole file into a new block (memory_alloc) and stores its length;
// null with a length of 0 on a short read. A missing file is fatal.
uint8_t *gfx_file_load_variable(const char *name, uint32_t *length, const char *path, int line);

// Loads the first length bytes of the file into a buffer: 1, or 0 on a short
// read. A missing file is fatal.
int32_t gfx_file_load(const char *name, void *buffer, uint32_t length, const char *path, int line);

// Opens a text file for reading, or null.
std::FILE *gfx_file_open_text(const char *name);
