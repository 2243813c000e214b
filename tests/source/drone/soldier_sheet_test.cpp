// The soldier poses on a contact sheet: one rifleman for each of the 74
// animations, posed by the renderer's object hook as a flight draws him
// (looping animations half way through, once-only ones at the pose they
// hold), each in a cell of a 10 x 8 sheet on the 8-bit screen, compared
// with golden/soldier-poses.png beside this file (see golden/README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "library/3dvisual/golden_fixture.h"
#include "library/3dvisual/sample_palette.h"
#include "library/3dvisual/scene.h"
#include "library/graphics/draw_fixture.h"
#include "library/maths/matrix.h"
#include "library/maths/random.h"
#include "source/drone/human_p.h"
#include "soldier_fixture.h"

namespace {

constexpr int32_t CELL_W = 64, CELL_H = 60, COLUMNS = 10, ROWS = 8;
constexpr int32_t SHEET_W = CELL_W * COLUMNS, SHEET_H = CELL_H * ROWS;
constexpr int32_t FOOT = 256;
constexpr int32_t RIFLEMAN = 917; // carries his weapon shown
constexpr uint8_t SENTINEL_COLOUR = 3;

// The camera on a figure standing at the origin of its cell's world: from
// the front right, a little above, far enough that a soldier lying at full
// length stays in the picture.
camera3d camera_on(const obj_position &at)
{
    const double distance = 7.0 * FOOT;
    const double azimuth = 0.6, elevation = 0.3;
    const double d[3] = {std::sin(azimuth) * std::cos(elevation), std::cos(azimuth) * std::cos(elevation),
                         std::sin(elevation)};
    int32_t look[3] = {(int32_t)(-d[0] * 0x7fffffff), (int32_t)(-d[1] * 0x7fffffff), (int32_t)(-d[2] * 0x7fffffff)};
    camera3d c{};
    const double centre[3] = {(double)at.x, (double)at.z, at.altitude + 3.0 * FOOT};
    c.x = (int32_t)(centre[0] + d[0] * distance);
    c.z = (int32_t)(centre[1] + d[1] * distance);
    c.altitude = (int32_t)(centre[2] + d[2] * distance);
    matrix_from_direction(look, &c.matrix);
    return c;
}

// The rifleman in the animation's pose drawn into its cell.
void draw_pose(drone *d, int32_t anim, int32_t cell_x, int32_t cell_y)
{
    const human_anim &a = human_anims[anim];
    d->soldier->anim = anim;
    d->soldier->clock = a.mode == HUMAN_ANIM_ONCE ? a.duration : a.duration / 2;
    d->soldier->flags |= HUMAN_STEPPED;
    view3d_picture_settings = view3d_default_settings;
    view3d_picture_settings.object_level = 0;
    view_settings light = view3d_default_settings;
    light.sun_azimuth = (int32_t)0x20000000;
    light.sun_elevation = (int32_t)0xE0000000;
    random_srand(1);
    view3d_set_viewport(cell_x, cell_y, CELL_W, CELL_H);
    const camera3d camera = camera_on(d->position);
    world3d_render_object(&camera, &d->object, &light);
}

struct sheet {
    std::vector<uint32_t> pixels = std::vector<uint32_t>((size_t)SHEET_W * SHEET_H, 0);
    bool outside_untouched = true;
    int32_t empty_cells = 0;
    int32_t unposed = 0; // figures the hook left unposed
};

sheet pose_sheet(drone *d)
{
    sheet out;
    for (int32_t anim = 0; anim < HUMAN_ANIM_COUNT; anim++) {
        const int32_t cx = anim % COLUMNS * CELL_W, cy = anim / COLUMNS * CELL_H;
        sentinel_screen screen(SHEET_W, SHEET_H, SENTINEL_COLOUR);
        draw_pose(d, anim, cx, cy);
        if ((d->soldier->flags & HUMAN_STEPPED) != 0)
            out.unposed++;
        if (!screen.border_intact())
            out.outside_untouched = false;
        const uint8_t clear = screen.at(cx, cy);
        bool drawn = false;
        for (int32_t y = 0; y < SHEET_H; y++)
            for (int32_t x = 0; x < SHEET_W; x++) {
                const uint8_t c = screen.at(x, y);
                const bool inside = x >= cx && x < cx + CELL_W && y >= cy && y < cy + CELL_H;
                if (inside) {
                    out.pixels[(size_t)y * SHEET_W + x] = (uint32_t)palette_working[c][0] << 16 |
                                                          (uint32_t)palette_working[c][1] << 8 | palette_working[c][2];
                    drawn = drawn || c != clear;
                } else if (c != SENTINEL_COLOUR) {
                    out.outside_untouched = false;
                }
            }
        if (!drawn)
            out.empty_cells++;
    }
    return out;
}

class SoldierSheet : public Soldiers {
protected:
    void SetUp() override
    {
        Soldiers::SetUp();
        test_enter_temp_dir();
        saved_hook = world3d_object_hook;
        world3d_set_object_hook(human_draw_hook);
    }
    void TearDown() override
    {
        world3d_set_object_hook(saved_hook);
        Soldiers::TearDown();
    }
    world3d_object_hook_routine saved_hook = nullptr;
};

} // namespace

TEST_F(SoldierSheet, EveryPoseAsTheRendererDrawsIt)
{
    sample_palette();
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 0);
    drone *d = soldier(t, RIFLEMAN);
    d->position = {0x8000000, 0x8000000, 0x40000, {}};
    matrix_identity(&d->position.matrix);
    const sheet first = pose_sheet(d);
    const sheet again = pose_sheet(d);
    EXPECT_TRUE(first.outside_untouched) << "drawn outside a cell's viewport";
    EXPECT_EQ(first.unposed, 0) << "the hook left figures unposed";
    EXPECT_EQ(first.empty_cells, 0);
    EXPECT_EQ(first.pixels, again.pixels) << "a second drawing differs";
    golden_expect("tests/source/drone", "soldier-poses", first.pixels, SHEET_W, SHEET_H, 0.002);
}
