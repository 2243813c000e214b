// The players' links to files, clock, input and display.
//
// Until the file layer, the input ring and the 8-bit display are linked in,
// these stand in for them: names are found case-insensitively with '\' as
// the folder separator in the working directory and under $Z44_CD; the
// input has no events; pictures are converted through a palette kept here
// and handed to the window's presenter.
#include "library/animplay/animio.h"

#include "library/system/timer.h"
#include "platform/host/present.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

// ---- Files ----------------------------------------------------------------

namespace {

bool same_name(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = (char)(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = (char)(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Finds name (components split at '\' or '/') below root, matching each
// component without regard to case. Refuses empty, "." and ".." components
// so that a name cannot leave the root.
std::string resolve_below(const fs::path &root, const char *name)
{
    if (name == nullptr || *name == 0)
        return {};
    fs::path at = root;
    std::string rest = name;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = rest.size();
        std::string part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return {};
        std::error_code ec;
        fs::path exact = at / part;
        if (fs::exists(exact, ec)) {
            at = exact;
        } else {
            bool found = false;
            for (fs::directory_iterator it(at, ec), stop; !ec && it != stop; it.increment(ec)) {
                if (same_name(it->path().filename().string(), part)) {
                    at = it->path();
                    found = true;
                    break;
                }
            }
            if (!found)
                return {};
        }
        start = end + 1;
    }
    std::error_code ec;
    return fs::is_regular_file(at, ec) ? at.string() : std::string();
}

} // namespace

std::string anim_plain_path(const char *name)
{
    return resolve_below(fs::path("."), name);
}

std::string anim_cd_path(const char *name)
{
    const char *root = std::getenv("Z44_CD");
    if (root == nullptr || *root == 0)
        return {};
    return resolve_below(fs::path(root), name);
}

int32_t anim_file_exists(const char *name)
{
    return !anim_plain_path(name).empty() || !anim_cd_path(name).empty();
}

FILE *anim_file_open(const char *name)
{
    std::string path = anim_plain_path(name);
    if (path.empty())
        path = anim_cd_path(name);
    if (path.empty())
        return nullptr;
    return std::fopen(path.c_str(), "rb");
}

// ---- Clock ----------------------------------------------------------------

int32_t (*anim_clock_hook)();

int32_t anim_ticks()
{
    return anim_clock_hook ? anim_clock_hook() : ticks_now();
}

// ---- Input ----------------------------------------------------------------

int32_t anim_take_stop_event()
{
    return 0;
}

// ---- Display --------------------------------------------------------------

namespace {

uint32_t palette_xrgb[256];
int32_t display_width = 640;
int32_t display_height = 480;
std::vector<uint8_t> last_pixels;
int32_t last_width, last_height;
bool last_fit;

void present_last()
{
    if (last_pixels.empty())
        return;
    if (last_fit) {
        int32_t scale = 1;
        while (last_width * (scale + 1) <= 640 && last_height * (scale + 1) <= 480)
            scale++;
        std::vector<uint32_t> frame(640 * 480, 0);
        int32_t w = last_width * scale < 640 ? last_width * scale : 640;
        int32_t h = last_height * scale < 480 ? last_height * scale : 480;
        int32_t x0 = (640 - w) / 2, y0 = (480 - h) / 2;
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                frame[(size_t)(y0 + y) * 640 + x0 + x] =
                    palette_xrgb[last_pixels[(size_t)(y / scale) * last_width + x / scale]];
        host_present(HOST_SOURCE_DISPLAY, frame.data(), 640, 480, 640);
        return;
    }
    std::vector<uint32_t> frame((size_t)display_width * display_height, 0);
    for (int32_t y = 0; y < display_height && y < last_height; y++)
        for (int32_t x = 0; x < display_width && x < last_width; x++)
            frame[(size_t)y * display_width + x] = palette_xrgb[last_pixels[(size_t)y * last_width + x]];
    host_present(HOST_SOURCE_DISPLAY, frame.data(), display_width, display_height, display_width);
}

} // namespace

void anim_display_movie_begin() {}

int32_t anim_display_movie_end()
{
    return anim_display_set_mode(1);
}

int32_t anim_display_set_mode(int32_t mode)
{
    static const int32_t sizes[5][2] = {{320, 240}, {640, 480}, {800, 600}, {0, 0}, {320, 200}};
    if (mode < 0 || mode > 4 || sizes[mode][0] == 0)
        return 0;
    display_width = sizes[mode][0];
    display_height = sizes[mode][1];
    return 1;
}

void anim_display_show(const uint8_t *pixels, int32_t width, int32_t height, int32_t pitch, bool fit_640x480)
{
    if (width <= 0 || height <= 0)
        return;
    last_pixels.resize((size_t)width * height);
    for (int32_t y = 0; y < height; y++)
        std::memcpy(&last_pixels[(size_t)y * width], pixels + (size_t)y * pitch, (size_t)width);
    last_width = width;
    last_height = height;
    last_fit = fit_640x480;
    present_last();
}

void anim_palette_set_rgb8(const uint8_t *rgb, int32_t first, int32_t count)
{
    for (int32_t i = 0; i < count && first + i < 256; i++)
        if (first + i >= 0)
            palette_xrgb[first + i] = (uint32_t)rgb[3 * i] << 16 | (uint32_t)rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    present_last();
}

void anim_palette_set_rgb6(const uint8_t *rgb, int32_t first, int32_t count)
{
    for (int32_t i = 0; i < count && first + i < 256; i++)
        if (first + i >= 0)
            palette_xrgb[first + i] = (uint32_t)(rgb[3 * i] & 63) << 18 | (uint32_t)(rgb[3 * i + 1] & 63) << 10 |
                                      (uint32_t)(rgb[3 * i + 2] & 63) << 2;
    present_last();
}
