#include "platform/host/present.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/host/backend.h"
#include "platform/host/runhash.h"
#include "platform/image/png_write.h"

namespace {
struct present_frame {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    bool gamma = false;   // the pixels are shown through the table
    uint8_t table[256]{};
};

// Never destroyed: cooperative threads may still present while the process
// exits.
struct present_shared {
    std::atomic<int> source{HOST_SOURCE_DISPLAY};
    std::mutex lock;
    present_frame frames[2];
    // Under the lock: a source's latest frame was skipped (host_present_skip).
    bool stale[2] = {};
    // A frame being filled (host_present_stage), touched only by the thread
    // that stages it and those it lets fill it; kept apart from the shown
    // frames, with which it changes places when committed.
    present_frame staged[2];
    std::atomic<void (*)()> refresh[2] = {};
};

present_shared &present()
{
    static present_shared *shared = new present_shared;
    return *shared;
}

bool present_source_valid(int source)
{
    return source == HOST_SOURCE_DISPLAY || source == HOST_SOURCE_BOARD;
}

// A frame of some pixels, at most 4096 x 4096.
bool present_size_valid(int width, int height)
{
    return width > 0 && height > 0 && width <= 4096 && height <= 4096;
}

// The run hash takes a frame as it is shown: through its table, if any.
void present_hash_frame(int source, const uint32_t *xrgb, int width, int height, int stride_pixels,
                        const uint8_t *table)
{
    if (!run_hash_enabled())
        return;
    if (table == nullptr) {
        run_hash_add_frame(source, xrgb, width, height, stride_pixels);
        return;
    }
    std::vector<uint32_t> shown((size_t)width * (size_t)height);
    for (int y = 0; y < height; y++)
        host_gamma_row(table, xrgb + (size_t)y * stride_pixels, shown.data() + (size_t)y * width, (size_t)width);
    run_hash_add_frame(source, shown.data(), width, height, width);
}
} // namespace

void host_set_output(int source)
{
    if (!present_source_valid(source))
        return;
    bool stale;
    {
        // Under the lock, so that a frame skipped meanwhile is either seen
        // here as out of date or not skipped at all.
        std::lock_guard<std::mutex> hold(present().lock);
        if (present().source.exchange(source) == source)
            return;
        stale = present().stale[source];
        present().stale[source] = false;
    }
    void (*refresh)() = present().refresh[source].load();
    if (stale && refresh != nullptr)
        refresh();
    host_frame_changed();
}

void host_set_refresh(int source, void (*refresh)())
{
    if (present_source_valid(source))
        present().refresh[source].store(refresh);
}

bool host_present_skip(int source)
{
    if (!present_source_valid(source) || run_hash_enabled() || present().refresh[source].load() == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(present().lock);
    if (present().source.load() == source)
        return false;
    present().stale[source] = true;
    return true;
}

int host_get_output() { return present().source; }

void host_present(int source, const uint32_t *xrgb, int width, int height, int stride_pixels)
{
    host_present_gamma(source, xrgb, width, height, stride_pixels, nullptr);
}

void host_present_gamma(int source, const uint32_t *xrgb, int width, int height, int stride_pixels,
                        const uint8_t *table)
{
    if (!present_source_valid(source) || xrgb == nullptr || !present_size_valid(width, height) ||
        stride_pixels < width)
        return;
    present_hash_frame(source, xrgb, width, height, stride_pixels, table);
    {
        std::lock_guard<std::mutex> hold(present().lock);
        present_frame &frame = present().frames[source];
        present().stale[source] = false;
        frame.pixels.resize((size_t)width * (size_t)height);
        for (int y = 0; y < height; y++)
            std::memcpy(frame.pixels.data() + (size_t)y * width, xrgb + (size_t)y * stride_pixels,
                        (size_t)width * sizeof(uint32_t));
        frame.width = width;
        frame.height = height;
        frame.gamma = table != nullptr;
        if (table != nullptr)
            std::memcpy(frame.table, table, sizeof frame.table);
    }
    if (source == present().source)
        host_frame_changed();
}

uint32_t *host_present_stage(int source, int width, int height)
{
    if (!present_source_valid(source) || !present_size_valid(width, height))
        return nullptr;
    present_frame &staged = present().staged[source];
    staged.pixels.resize((size_t)width * (size_t)height);
    staged.width = width;
    staged.height = height;
    return staged.pixels.data();
}

void host_present_commit(int source, const uint8_t *table)
{
    if (!present_source_valid(source))
        return;
    present_frame &staged = present().staged[source];
    if (staged.width == 0) // nothing staged since the last commit
        return;
    present_hash_frame(source, staged.pixels.data(), staged.width, staged.height, staged.width, table);
    staged.gamma = table != nullptr;
    if (table != nullptr)
        std::memcpy(staged.table, table, sizeof staged.table);
    {
        std::lock_guard<std::mutex> hold(present().lock);
        present().stale[source] = false;
        std::swap(present().frames[source], staged);
    }
    // The room handed out next time is the frame shown before (its pixels
    // are overwritten whole).
    staged.width = staged.height = 0;
    if (source == present().source)
        host_frame_changed();
}

void host_present_clear()
{
    {
        std::lock_guard<std::mutex> hold(present().lock);
        for (present_frame &frame : present().frames)
            frame = present_frame{};
        for (present_frame &frame : present().staged)
            frame = present_frame{};
        for (bool &stale : present().stale)
            stale = false;
    }
    host_set_output(HOST_SOURCE_DISPLAY);
}

bool host_latest_frame(std::vector<uint32_t> &pixels, int &width, int &height)
{
    std::lock_guard<std::mutex> hold(present().lock);
    const present_frame &frame = present().frames[present().source];
    if (frame.pixels.empty())
        return false;
    if (frame.gamma) {
        pixels.resize(frame.pixels.size());
        host_gamma_row(frame.table, frame.pixels.data(), pixels.data(), pixels.size());
    } else {
        pixels = frame.pixels;
    }
    width = frame.width;
    height = frame.height;
    return true;
}

bool host_latest_frame_png(const char *path)
{
    std::vector<uint32_t> pixels;
    int width, height;
    if (!host_latest_frame(pixels, width, height))
        return false;
    return png_write_xrgb(path, pixels.data(), width, height, width);
}
