// The scene's entry points end to end with the whole renderer; the frame's
// order and choices are tested against recording stand-ins in
// tests/library/3dframe.
#include <gtest/gtest.h>

#include "library/3dvisual/3dpal.h"
#include "library/3dvisual/fx3dobbf.h"
#include "library/3dvisual/scene.h"
#include "view3d_fixture.h"

namespace {
int frames_hooked;
void hook() { frames_hooked++; }
} // namespace

TEST(Scene, LoadTickFramesAndFreeRunWithWhatExists)
{
    view3d_test_tables();
    sentinel_screen screen(160, 120, 7);
    view3d_set_viewport(10, 10, 140, 100);
    world3d_setup setup{};
    world3d_load(&setup);
    world3d_set_frame_hook(hook);
    world3d_tick_effects(0x2000000);
    const camera3d camera = test_camera(0x123456, 0x654321, 100000, 0x10000000, 0, 0);
    world3d_render(&camera);
    EXPECT_EQ(frames_hooked, 1);
    world3d_render_basic(&camera);
    EXPECT_EQ(frames_hooked, 1);
    world3d_render_with_settings(&camera, &view3d_default_settings);
    // The sensor picture's clear (colour 2) lies under the sky: a level
    // camera sees the top of the sky in the viewport's upper corner.
    EXPECT_EQ(screen.at(10, 10), pal3d_remap[156]);
    EXPECT_TRUE(screen.border_intact());
    world3d_free();
    EXPECT_EQ(world3d_frame_hook, nullptr);
    // The ground under the camera (flat: no world loaded) lists its
    // triangles.
    EXPECT_GT(depthlist_counts.used, 0);
}
