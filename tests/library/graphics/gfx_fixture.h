// Shared set-up of the graphics tests: the display requests installed, the
// display device created, and a mode set.
#pragma once
#include <cstdint>

#include "library/graphics/ddraw.h"
#include "library/graphics/screen.h"
#include "library/system/window.h"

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
