#include "platform/host/present.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<int> output_source{HOST_SOURCE_DISPLAY};
std::mutex frame_lock;
std::vector<uint32_t> frame_pixels;
int frame_width, frame_height;
} // namespace

void host_set_output(int source) { output_source = source; }
int host_get_output() { return output_source; }

void host_present(int source, const uint32_t *xrgb, int width, int height, int stride_pixels)
{
    if (source != output_source || width <= 0 || height <= 0)
        return;
    std::lock_guard<std::mutex> hold(frame_lock);
    frame_pixels.resize((size_t)width * (size_t)height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            frame_pixels[(size_t)y * width + x] = xrgb[(size_t)y * stride_pixels + x];
    frame_width = width;
    frame_height = height;
}

bool host_latest_frame(std::vector<uint32_t> &pixels, int &width, int &height)
{
    std::lock_guard<std::mutex> hold(frame_lock);
    if (frame_pixels.empty())
        return false;
    pixels = frame_pixels;
    width = frame_width;
    height = frame_height;
    return true;
}
