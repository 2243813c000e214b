// Many tests here open the display, set a mode, take screens or change the
// palettes, which the program does once: every test ends with the graphics
// as a new process finds them, so the next one, in any order, starts afresh.
#include "library/graphics/screen.h"
#include "support/after_each_test.h"

namespace {
const bool graphics_reset_after_each_test = after_each_test<gfx_reset>();
} // namespace
