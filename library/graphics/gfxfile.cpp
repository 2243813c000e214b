// Until the file layer serves these, names are looked up in the working
// folder and then under the CD root named by Z44_CD, with backslashes taken
// as folder separators.
#include "library/graphics/gfxfile.h"

#include <cstdlib>
#include <string>

#include "library/debug/fatal.h"
#include "library/system/memory.h"

namespace {
const char FILE_PATH[] = "\\library\\os\\file";

// The name, with backslashes turned to slashes, is tried in the working folder first. Only when
// that open fails, and Z44_CD is set and not empty, is the same relative name tried under that
// root, joined by a slash; that result is returned whether or not it opened.
std::FILE *gfx_file_open(const char *name, const char *mode)
{
    std::string local = name;
    for (char &c : local)
        if (c == '\\')
            c = '/';
    if (std::FILE *f = std::fopen(local.c_str(), mode))
        return f;
    const char *cd = std::getenv("Z44_CD");
    if (cd == nullptr || *cd == 0)
        return nullptr;
    return std::fopen((std::string(cd) + "/" + local).c_str(), mode);
}

// The length is measured by seeking to the end and reading the position, then rewinding so the
// next read starts at byte 0. A failed seek, an empty file, a failed ftell (-1) or a length not
// below 0x7fffffff all give 0.
uint32_t gfx_file_length(std::FILE *f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return 0;
    long length = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return length > 0 && length < 0x7fffffffL ? (uint32_t)length : 0;
}
} // namespace

int32_t gfx_file_exists(const char *name)
{
    std::FILE *f = gfx_file_open(name, "rb");
    if (f == nullptr)
        return 0;
    std::fclose(f);
    return 1;
}

uint8_t *gfx_file_load_variable(const char *name, uint32_t *length, const char *path, int line)
{
    std::FILE *f = gfx_file_open(name, "rb");
    if (f == nullptr) {
        fatal_error("Cannot open : Load Variable Length File %s", FILE_PATH, 754, name);
        *length = 0;
        return nullptr;
    }
    uint32_t size = gfx_file_length(f);
    auto *block = static_cast<uint8_t *>(memory_alloc(size, path, line));
    // A zero length skips the read, so an empty file returns the block memory_alloc gave for 0
    // bytes, with a length of 0, rather than null.
    if (size > 0 && std::fread(block, 1, size, f) != size) {
        std::fclose(f);
        memory_free(block, path, line);
        *length = 0;
        return nullptr;
    }
    std::fclose(f);
    *length = size;
    return block;
}

int32_t gfx_file_load(const char *name, void *buffer, uint32_t length, const char *, int)
{
    std::FILE *f = gfx_file_open(name, "rb");
    if (f == nullptr) {
        fatal_error("Cannot open : Load File %s", FILE_PATH, 647, name);
        return 0;
    }
    // A length of 0 reads nothing and counts as success.
    size_t got = length ? std::fread(buffer, 1, length, f) : 0;
    std::fclose(f);
    return got == length ? 1 : 0;
}

std::FILE *gfx_file_open_text(const char *name) { return gfx_file_open(name, "r"); }
