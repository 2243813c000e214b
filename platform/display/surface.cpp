/*
 * Emulates an 8-bit palettised display whose state lives in the one `display` record, guarded by
 * the recursive `display_lock_mutex`. `surface_open` registers the refresh callback, and
 * `surface_set_mode` then allocates two pitch-aligned byte surfaces. Drawing threads pair
 * `surface_lock` with `surface_unlock` and keep the mutex held in between. An unlock of the
 * visible surface, a flip or a palette write calls `surface_show`, which expands the visible
 * surface through `palette_words` into `frame` and passes it to `host_present`. Calls need that
 * order: open, set a mode, then lock and unlock.
 */
#include "platform/display/surface.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/host/present.h"
#include "platform/image/png_write.h"

namespace {

// The starting mode list, which `surface_reset` restores through the member initialiser below; the
// depth-16 entry can be listed, but `surface_set_mode` accepts only depth 8.
const surface_mode_info default_modes[] = {
    {320, 240, 8}, {640, 480, 8}, {800, 600, 8}, {320, 200, 8}, {640, 480, 16},
};

// `display_state{}` value-initialises every field except `modes`, so a reset leaves the device
// closed, width 0, a black palette and a vblank period of 0.
struct display_state {
    bool open;
    std::vector<surface_mode_info> modes{std::begin(default_modes), std::end(default_modes)};
    // `width` is 0 whenever no mode is set; `pitch` is `width` rounded up to 64 bytes, and each
    // surface holds `pitch * height` bytes.
    int32_t width, height, pitch;
    bool page_flip;
    std::vector<uint8_t> surfaces[2]; // [visible], [1 - visible] is the back buffer
    int visible;
    uint8_t palette[256][3];
    // Kept in step with `palette` by `surface_set_palette`, so converting a pixel costs one table
    // lookup.
    uint32_t palette_words[256]; // the palette as 0x00RRGGBB words
    int32_t vblank_period_us;
    // Packed with a stride of `width` words and rebuilt by every `surface_convert`.
    std::vector<uint32_t> frame;
};

// Serves the window thread and the pointer routines of the drawing threads.
std::recursive_mutex display_lock_mutex;
// Every function below reads or writes it only with `display_lock_mutex` held, either directly or
// through a caller that holds it.
display_state display;

// `surface_close` and `surface_reset` zero `width`, so this stays false until `surface_set_mode`
// succeeds again.
bool surface_ready() { return display.open && display.width > 0; }

int surface_index(int surface)
{
    // Without page flipping, `SURFACE_BACK` maps to the visible surface, so drawing there shows on
    // screen; with flipping and `visible` 1, the back surface is index 0.
    return (surface == SURFACE_BACK && display.page_flip) ? 1 - display.visible : display.visible;
}

void surface_convert()
{
    const std::vector<uint8_t> &src = display.surfaces[display.visible];
    display.frame.resize((size_t)display.width * (size_t)display.height);
    for (int32_t y = 0; y < display.height; y++) {
        // Only the first `width` bytes of each pitch row are read. For width 800 the pitch is 832,
        // so 32 padding bytes per row are skipped.
        const uint8_t *row = src.data() + (size_t)y * display.pitch;
        uint32_t *out = display.frame.data() + (size_t)y * display.width;
        for (int32_t x = 0; x < display.width; x++)
            out[x] = display.palette_words[row[x]];
    }
}

void surface_show()
{
    // Caller holds the lock. When the host reports this source as skipped, even the conversion is
    // avoided.
    if (!surface_ready() || host_present_skip(HOST_SOURCE_DISPLAY))
        return;
    surface_convert();
    host_present(HOST_SOURCE_DISPLAY, display.frame.data(), display.width, display.height, display.width);
}

// The display selected again after frames it skipped.
void surface_refresh()
{
    // Takes the lock itself, unlike `surface_show`, so the host can call it with nothing held.
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    surface_show();
}

} // namespace

bool surface_open()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    // Opening cannot fail; the refresh callback is registered before the device is marked open.
    host_set_refresh(HOST_SOURCE_DISPLAY, surface_refresh);
    display.open = true;
    return true;
}

void surface_close()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    display.open = false;
    // Keeps the palette and the mode list; only the surfaces and the mode go.
    display.width = display.height = display.pitch = 0;
    display.surfaces[0].clear();
    display.surfaces[1].clear();
}

// The plain readers take the lock too: the window thread changes what they
// read while the drawing threads ask.
bool surface_device_open()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    return display.open;
}

int surface_mode_count()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    return (int)display.modes.size();
}

surface_mode_info surface_mode_at(int index)
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    // An index outside the list yields an all-zero mode rather than failing.
    if (index < 0 || index >= (int)display.modes.size())
        return {0, 0, 0};
    return display.modes[index];
}

void surface_set_mode_list(const surface_mode_info *modes, int count)
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    // Replaces the whole list; surfaces of a mode already set are kept.
    display.modes.assign(modes, modes + count);
}

void surface_reset()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    display = display_state{};
}

bool surface_set_mode(int32_t width, int32_t height, int32_t depth, bool page_flip)
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    if (!display.open || depth != 8)
        return false;
    bool offered = false;
    for (const surface_mode_info &m : display.modes)
        offered |= m.width == width && m.height == height && m.depth == depth;
    if (!offered)
        return false;
    display.width = width;
    display.height = height;
    // Example: 800 gives (800 + 63) & ~63 = 832; 320 stays 320.
    display.pitch = (width + 63) & ~63; // surfaces may be wider than the mode
    display.page_flip = page_flip;
    display.visible = 0;
    for (auto &s : display.surfaces)
        s.assign((size_t)display.pitch * (size_t)height, 0);
    // The cleared surface appears at once through the current palette.
    surface_show();
    return true;
}

bool surface_exists()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    return surface_ready();
}

int32_t surface_width()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    return display.width;
}

int32_t surface_height()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    return display.height;
}

int32_t surface_pitch()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    return display.pitch;
}

// On success the mutex stays held until `surface_unlock`, so other threads wait; each successful
// lock needs exactly one unlock. On failure it is released, and the caller must not unlock.
// Because the mutex is recursive, the same thread may nest locks.
int surface_lock(int surface, uint8_t **pixels, int32_t *pitch)
{
    display_lock_mutex.lock();
    if (!surface_ready()) {
        display_lock_mutex.unlock();
        return SURFACE_ERR_INVALID_OBJECT;
    }
    *pixels = display.surfaces[surface_index(surface)].data();
    *pitch = display.pitch;
    return SURFACE_OK;
}

void surface_unlock(int surface, bool changed)
{
    // Drawing on the back buffer stays hidden until `surface_flip`.
    if (changed && surface_index(surface) == display.visible)
        surface_show();
    display_lock_mutex.unlock();
}

bool surface_lost() { return false; }
bool surface_restore() { return true; }

void surface_flip()
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    if (!surface_ready() || !display.page_flip)
        return;
    // The surfaces swap without a copy, so the new back buffer still holds the frame shown before.
    display.visible = 1 - display.visible;
    surface_show();
}

// A flip completes synchronously inside `surface_flip`.
bool surface_flip_done() { return true; }

void surface_set_palette(int first, int count, const uint8_t *rgb)
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    for (int i = 0; i < count; i++)
        if (first + i >= 0 && first + i < 256) {
            uint8_t *entry = display.palette[first + i];
            for (int c = 0; c < 3; c++)
                entry[c] = rgb[i * 3 + c];
            // Example: (255, 128, 0) becomes 0x00FF8000.
            display.palette_words[first + i] = (uint32_t)entry[0] << 16 | (uint32_t)entry[1] << 8 | entry[2];
        }
    surface_show();
}

void surface_get_palette(int first, int count, uint8_t *rgb)
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    for (int i = 0; i < count; i++)
        if (first + i >= 0 && first + i < 256)
            for (int c = 0; c < 3; c++)
                rgb[i * 3 + c] = display.palette[first + i][c];
}

void surface_wait_vblank()
{
    int32_t period;
    {
        std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
        period = display.vblank_period_us;
    }
    // The period is read under the lock, but the sleep happens without it so drawing threads are
    // not blocked.
    if (period <= 0)
        return;
    using namespace std::chrono;
    auto now = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    // Sleeps until the next multiple of the period on the steady clock. Example: period 14285 with
    // now % period = 5000 gives a 9285 µs sleep; exactly on a multiple, it sleeps a full period.
    std::this_thread::sleep_for(microseconds(period - now % period));
}

void surface_set_vblank_period(int32_t microseconds)
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    display.vblank_period_us = microseconds;
}

void surface_visible_xrgb(std::vector<uint32_t> &pixels, int32_t &width, int32_t &height)
{
    std::lock_guard<std::recursive_mutex> hold(display_lock_mutex);
    width = height = 0;
    pixels.clear();
    if (!surface_ready())
        return;
    // Converts afresh because `frame` may be stale while presentation is skipped.
    surface_convert();
    pixels = display.frame;
    width = display.width;
    height = display.height;
}

bool surface_dump_png(const char *path)
{
    std::vector<uint32_t> pixels;
    int32_t width, height;
    // Copies under the lock, so the file is written without holding it.
    surface_visible_xrgb(pixels, width, height);
    if (pixels.empty())
        return false;
    return png_write_xrgb(path, pixels.data(), width, height, width);
}
