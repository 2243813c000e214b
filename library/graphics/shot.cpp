// Screen shots of the 3D board's front buffer.
#include "library/graphics/shot.h"

#include <cstdio>
#include <vector>

#include "library/os/file.h"
#include "platform/board/glide.h"

namespace {
const char SHOT_PATH[] = "\\library\\graphics\\shot";
constexpr int32_t SHOT_WIDTH = 640, SHOT_HEIGHT = 480;

// The first free name; false when all of shot0000 .. shot0999 exist.
bool shot_free_name(char *name, size_t size)
{
    for (int32_t n = 0; n < SCREEN_SHOT_LIMIT; n++) {
        std::snprintf(name, size, "shot%04d.raw", (int)n);
        FILE *f = std::fopen(name, "rb");
        if (f == nullptr)
            return true;
        std::fclose(f);
    }
    return false;
}

void shot_write(const char *name, const GrLfbInfo_t &info)
{
    const uint32_t stride = info.strideInBytes & ~1u;
    const uint8_t *base = static_cast<const uint8_t *>(info.lfbPtr);
    std::vector<uint8_t> picture((size_t)SHOT_WIDTH * SHOT_HEIGHT * 3);
    uint8_t *row = picture.data();
    for (int32_t y = 0; y < SHOT_HEIGHT; y++, row += SHOT_WIDTH * 3) {
        const uint16_t *p = reinterpret_cast<const uint16_t *>(base + (size_t)y * stride);
        for (int32_t x = 0; x < SHOT_WIDTH; x++) {
            row[x * 3] = (uint8_t)((p[x] >> 8) & 0xF8);
            row[x * 3 + 1] = (uint8_t)((p[x] >> 3) & 0xFC);
            row[x * 3 + 2] = (uint8_t)((p[x] << 3) & 0xF8);
        }
    }
    file_save(name, picture.data(), (int32_t)picture.size(), SHOT_PATH, __LINE__);
}

} // namespace

void screen_shot()
{
    GrLfbInfo_t info{};
    info.size = (int)sizeof info;
    if (!grLfbLock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER, GR_LFBWRITEMODE_ANY, GR_ORIGIN_ANY, FXFALSE, &info))
        return;
    char name[32];
    if (shot_free_name(name, sizeof name))
        shot_write(name, info);
    else
        std::fprintf(stderr, "Too many Screen Shots: no shot taken\n");
    grLfbUnlock(GR_LFB_READ_ONLY, GR_BUFFER_FRONTBUFFER);
}
