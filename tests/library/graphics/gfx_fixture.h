// Shared set-up of the graphics tests: the display requests installed, the
// display device created, a mode set, a blank screen, and the visible
// surface read back.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/system/window.h"
#include "platform/display/surface.h"

inline void gfx_test_open_display()
{
    ddraw_install_requests();
    intptr_t created[1] = {0};
    window_request(REQ_DISPLAY_CREATE, reinterpret_cast<intptr_t>(created));
}

// Opens the display and sets a mode; false when the mode is refused.
inline bool gfx_test_start(int32_t mode)
{
    gfx_test_open_display();
    return gfx_init(0, mode) != 0;
}

// A screen of the given size filled with 0, selected, clip full.
inline screen_record *blank_screen(int32_t w, int32_t h)
{
    screen_record *s = screen_create(w, h);
    std::fill(s->pixels, s->pixels + w * h, 0);
    screen_select(s);
    return s;
}

// The visible surface's pixels, row after row without the pitch's padding.
inline std::vector<uint8_t> visible_bytes()
{
    uint8_t *pixels;
    int32_t pitch;
    EXPECT_EQ(surface_lock(SURFACE_VISIBLE, &pixels, &pitch), SURFACE_OK);
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < surface_height(); y++)
        out.insert(out.end(), pixels + y * pitch, pixels + y * pitch + surface_width());
    surface_unlock(SURFACE_VISIBLE, false);
    return out;
}
