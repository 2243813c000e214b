// Whole fixed-size files of the 3D world (terrain, sky gradients, fog
// colours, glass table): a file of any other size is refused with the fatal
// report "Cannot read : Load File <name> <buffer> <length> (<path>:<line>)".
#pragma once
#include <cstdint>

// Loads the file (found as the file layer finds files: working folder, then
// the CD) into buffer; it must hold exactly length bytes. A missing file is
// fatal in the file layer.
void world3d_load_fixed(const char *name, void *buffer, int32_t length, const char *path, int line);
