#include "library/3dvisual/worldfile.h"

#include <cstdint>

#include "library/debug/fatal.h"
#include "library/os/file.h"

void world3d_load_fixed(const char *name, void *buffer, int32_t length, const char *path, int line)
{
    if (!file_exists(name) || file_size_by_name(name) == length) {
        // A missing file is reported by the loader; a short read below.
        if (file_load(name, buffer, length, path, line))
            return;
    }
    // The address is shown as the 32-bit word the report has room for.
    fatal_error("Cannot read : Load File %s %08x %d (%s:%d)", path, line, name,
                (uint32_t)reinterpret_cast<uintptr_t>(buffer), length, path, line);
}
