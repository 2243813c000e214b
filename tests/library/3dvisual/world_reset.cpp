// Tests here load worlds and shapes, fill the terrain, the mobile grid and
// the palettes and take screens, which the program does for a flight and
// keeps: every test ends with the 3D world and the graphics as a new process
// finds them, so the next one, in any order, starts afresh.
#include "library/3dvisual/scene.h"
#include "library/graphics/screen.h"
#include "support/after_each_test.h"

namespace {
void world_test_clear()
{
    world3d_reset();
    gfx_reset();
}

const bool world_cleared_after_each_test = after_each_test<world_test_clear>();
} // namespace
