/*
 * Fakes the display's palette requests: the write handler copies count RGB triplets into entries
 * from first and logs the range; the read handler copies them back. display_recorder_install must
 * run before palette calls reach the window.
 */
#include "display_recorder.h"

#include <cstring>

#include "library/system/window.h"

display_recorder_state display_recorder;

namespace {
intptr_t recorder_write(intptr_t lparam)
{
    auto *b = reinterpret_cast<intptr_t *>(lparam);
    const auto *rgb = reinterpret_cast<const uint8_t *>(b[0]);
    // Each block holds the triplet pointer, then the first entry, then the count.
    int32_t first = (int32_t)b[1], count = (int32_t)b[2];
    for (int32_t i = 0; i < count; i++)
        std::memcpy(display_recorder.entries[first + i], rgb + i * 3, 3);
    display_recorder.writes.push_back({first, count});
    return 0;
}

intptr_t recorder_read(intptr_t lparam)
{
    auto *b = reinterpret_cast<intptr_t *>(lparam);
    auto *rgb = reinterpret_cast<uint8_t *>(b[0]);
    std::memcpy(rgb, display_recorder.entries[b[1]], (size_t)b[2] * 3);
    return 0;
}
} // namespace

void display_recorder_install()
{
    window_set_request_handler(REQ_PALETTE_SET_RGB8, recorder_write);
    window_set_request_handler(REQ_PALETTE_READ, recorder_read);
}
