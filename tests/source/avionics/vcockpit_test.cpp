// The panning cockpit: the pan keys and their limits, the look control with
// and without tracking, and the panel layout at every pan (nothing leaves
// the 640 x 480 screen or the cockpit picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "avionics_fixture.h"
#include "library/3dvisual/3dbuild.h"
#include "library/graphics/draw_fixture.h"
#include "library/graphics/palette.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/fxgloop.h"
#include "source/initgame.h"
#include "source/weapons/targets.h"

namespace {

// Every test starts from avionics_test_start in cockpit view with a fixed 0.05 frame step, so the
// rate and frame-count checks below are repeatable.
class PanningCockpit : public testing::Test {
protected:
    void SetUp() override
    {
        avionics_test_start();
        view_mode = VIEW_COCKPIT;
        frame_dt = 0.05;
    }
};

using key_fn = int32_t (*)(int32_t, key_handler *);

// Calls a key handler the same way for every key, with 0 and no handler record, so the handlers
// run on the shared vcockpit state alone.
void press(key_fn key) { key(0, nullptr); }
} // namespace

TEST_F(PanningCockpit, PanKeys)
{
    // Each case gives a starting pan, the keys to press in order and the pan expected afterwards.
    struct {
        const char *what;
        int32_t x0, y0;
        std::vector<key_fn> keys;
        int32_t x, y;
    } cases[] = {
        {"1 four times stops at -900", 0, 0, {vcockpit_key_pan_left, vcockpit_key_pan_left, vcockpit_key_pan_left,
                                              vcockpit_key_pan_left}, -900, 0},
        {"4 four times stops at 900", 0, 0, {vcockpit_key_pan_right, vcockpit_key_pan_right, vcockpit_key_pan_right,
                                             vcockpit_key_pan_right}, 900, 0},
        {"up from level", 0, 0, {vcockpit_key_look_up}, 0, -167},
        {"up twice", 0, 0, {vcockpit_key_look_up, vcockpit_key_look_up}, 0, -640},
        {"up from looking down", 0, 100, {vcockpit_key_look_up}, 0, 0},
        {"down from level", 0, 0, {vcockpit_key_look_down}, 0, 100},
        {"down from far up", 0, -640, {vcockpit_key_look_down}, 0, -167},
        {"down from up", 0, -167, {vcockpit_key_look_down}, 0, 0},
        {"down at 300 columns", 300, 0, {vcockpit_key_look_down}, 300, 65},
        {"down at 600 columns", 600, 0, {vcockpit_key_look_down}, 600, 61},
        {"panning aside lowers the limit", 0, 100, {vcockpit_key_pan_right, vcockpit_key_pan_right}, 600, 61},
        {"centre", 600, -640, {vcockpit_key_centre}, 0, 0},
    };
    // The pan is set straight into vcockpit before each case, so no case depends on where the
    // previous one left the window.
    for (const auto &c : cases) {
        vcockpit.pan_x = c.x0;
        vcockpit.pan_y = c.y0;
        for (key_fn k : c.keys)
            press(k);
        EXPECT_EQ(vcockpit.pan_x, c.x) << c.what;
        EXPECT_EQ(vcockpit.pan_y, c.y) << c.what;
        // After any key, layout_x must equal pan_x, so the panel layout follows the key.
        EXPECT_EQ(vcockpit.layout_x, c.x) << c.what << ": the panels follow";
    }
}

// Outside the cockpit, the pan, look, tracking and centre keys must leave the state alone, while
// the lights key must still toggle.
TEST_F(PanningCockpit, PanKeysWorkOnlyInTheCockpitButLightsEverywhere)
{
    // With darkness at its highest, the expected light level with the lights on differs from the
    // level with them off.
    game_view_settings.darkness = 0x7fffffff;
    for (int32_t mode : {VIEW_CHASE, VIEW_FREE, VIEW_CRASH}) {
        view_mode = mode;
        vcockpit.pan_x = 0;
        vcockpit.pan_y = 0;
        for (key_fn k : {vcockpit_key_pan_left, vcockpit_key_pan_right, vcockpit_key_look_up, vcockpit_key_look_down,
                         vcockpit_key_tracking})
            press(k);
        // A nonzero pan_x makes a centre press visible, because it would otherwise reset pan_x to
        // 0.
        vcockpit.pan_x = 7;
        press(vcockpit_key_centre);
        EXPECT_EQ(vcockpit.pan_x, 7) << mode;
        EXPECT_EQ(vcockpit.pan_y, 0) << mode;
        EXPECT_EQ(vcockpit.tracking, 0) << mode;
        vcockpit.lights_on = 0;
        press(vcockpit_key_lights);
        EXPECT_EQ(vcockpit.lights_on, 1) << mode;
        EXPECT_EQ(vcockpit.light_level, 0x1fffffff) << mode << ": lit marks are never darker than this";
        press(vcockpit_key_lights);
        EXPECT_EQ(vcockpit.lights_on, 0) << mode;
        EXPECT_EQ(vcockpit.light_level, 0x7fffffff) << mode;
    }
}

// The hat is held right for 50 frames: the rate stays at or below 200 each frame, and the pan
// still reaches its 900 limit.
TEST_F(PanningCockpit, HeldLookTurnsTheWindowAtBoundedRates)
{
    camera3d camera;
    control_hat_fake.right = 400;
    for (int frame = 0; frame < 50; frame++) {
        vcockpit_camera(&test_aircraft, &camera);
        EXPECT_LE(vcockpit.rate_x, 200);
    }
    EXPECT_EQ(vcockpit.pan_x, 900);
    // The opposite direction drops the rate first.
    control_hat_fake = {400, 0, 0, 0};
    vcockpit_camera(&test_aircraft, &camera);
    // One frame after the hat reverses, the rate is -100 rather than a full reversal, and one
    // frame after release it is back to 0.
    EXPECT_EQ(vcockpit.rate_x, -100);
    control_hat_fake = {};
    vcockpit_camera(&test_aircraft, &camera);
    EXPECT_EQ(vcockpit.rate_x, 0);
}

// The tracked object and a large held hat push on the pan together, yet the rate and both pan
// limits must hold on every one of the 500 frames.
TEST_F(PanningCockpit, HeldLookWhileTrackingStaysBounded)
{
    // An object ahead and to the right, tracked, while the hat is held down
    // for a long time: the rates are held to 200 all the same.
    obj_position at = test_aircraft;
    at.x += 200000;
    at.z += 600000;
    obj_instance object{};
    object.position = &at;
    vcockpit.tracking = 1;
    vcockpit.tracked = &object;
    control_hat_fake.up = 100000;
    camera3d camera;
    for (int frame = 0; frame < 500; frame++) {
        vcockpit_camera(&test_aircraft, &camera);
        // ASSERT stops the loop at the first frame that breaks a bound, and the frame number shows
        // which one it was.
        ASSERT_GE(vcockpit.rate_y, -200) << frame;
        ASSERT_LE(vcockpit.pan_x, 900);
        ASSERT_GE(vcockpit.pan_y, -640);
    }
}

// The object is offset by 300000 in x and 400000 in z, so tracking turns the window right of
// centre within 40 frames.
TEST_F(PanningCockpit, ALostObjectSendsTheWindowBackToTheCentre)
{
    obj_position at = test_aircraft;
    at.x += 300000;
    at.z += 400000;
    obj_instance object{};
    object.position = &at;
    vcockpit.tracking = 1;
    vcockpit.tracked = &object;
    camera3d camera;
    for (int frame = 0; frame < 40; frame++)
        vcockpit_camera(&test_aircraft, &camera);
    EXPECT_GT(vcockpit.pan_x, 100) << "the window turned towards the object";
    // Setting the destroyed bit makes the next camera call start returning to the centre, and 100
    // further frames are enough to reach 0,0 and clear returning.
    object.state |= TARGET_BIT_DESTROYED;
    vcockpit_camera(&test_aircraft, &camera);
    EXPECT_EQ(vcockpit.returning, 1);
    for (int frame = 0; frame < 100; frame++)
        vcockpit_camera(&test_aircraft, &camera);
    EXPECT_EQ(vcockpit.pan_x, 0);
    EXPECT_EQ(vcockpit.pan_y, 0);
    EXPECT_EQ(vcockpit.returning, 0);
    // A forgotten object is tracked no more.
    vcockpit.tracked = &object;
    view_forget_object(&object);
    EXPECT_EQ(vcockpit.tracked, nullptr);
}

TEST_F(PanningCockpit, PanelsStayOnTheScreenAndThePictureAtEveryPan)
{
    // A fixed panel set makes the layout check independent of whatever panels the game loads.
    const vcockpit_panel panels[VCOCKPIT_PANELS] = {
        {485, 0, 309, 226, 1, 1, 2},   {0, 442, 290, 154, 1, 1, 1},   {290, 226, 195, 370, 1, 1, 1},
        {990, 443, 290, 154, 1, 1, 0}, {794, 226, 196, 370, 1, 1, 0}, {485, 226, 309, 370, 0, 1, 2},
        {1280, 100, 1280, 620, 1, 0, 2}};
    std::copy(std::begin(panels), std::end(panels), vcockpit.panels);
    int64_t covered = 0;
    // The sweep covers the whole pan range, x from -900 to 900 in steps of 3 and y from -640 to
    // 100 in steps of 7.
    for (int32_t x = -900; x <= 900; x += 3)
        for (int32_t y = -640; y <= 100; y += 7) {
            vcockpit.pan_x = x;
            vcockpit.pan_y = y;
            vcockpit_layout_panels();
            for (int32_t n = 0; n < vcockpit.visible_count; n++) {
                const vcockpit_panel &p = vcockpit.visible[n];
                // Panels that the layout marks as not drawn may lie anywhere, so only drawn panels
                // are checked.
                if (!p.drawn)
                    continue;
                // Screen position is the cockpit position less the pan, with a further 320 off x;
                // for example, p.x 485 at pan_x 0 gives sx 165.
                const int32_t sx = p.x - x - 320, sy = p.y - y;
                ASSERT_GE(sx, 0) << x << "," << y << " panel " << n;
                ASSERT_GE(sy, 0) << x << "," << y;
                ASSERT_LE(sx + p.width, 640) << x << "," << y;
                ASSERT_LE(sy + p.height, 480) << x << "," << y;
                ASSERT_GE(p.x, 0);
                ASSERT_LE(p.x + p.width, VCOCKPIT_WIDTH) << x << "," << y;
                ASSERT_LE(p.y + p.height, VCOCKPIT_HEIGHT) << x << "," << y;
                // The covered area proves that some panel was drawn at all, since an empty layout
                // would pass every check in the loop.
                covered += (int64_t)p.width * p.height;
            }
        }
    EXPECT_GT(covered, 0);
}

TEST_F(PanningCockpit, TheCockpitDrawsAtEveryPanWithinTheBoard)
{
    sentinel_screen screen(640, 480);
    open_board board;
    vcockpit_init();
    ASSERT_NE(vcockpit_screen, nullptr);
    // The pan grid covers both x limits and the y values -640, 100, 61 and -117, and each draw
    // must finish at every pan.
    for (int32_t x = -900; x <= 900; x += 150)
        for (int32_t y : {-640, -300, -117, 0, 61, 100}) {
            vcockpit.pan_x = x;
            vcockpit.pan_y = y;
            vcockpit_draw();
        }
    // Straight ahead the instrument panel's middle is opaque panel art.
    vcockpit.pan_x = 0;
    vcockpit.pan_y = 0;
    // After the clear, a pixel still 0 shows that nothing was drawn there during this draw.
    grBufferClear(0, 0, 0xffff);
    vcockpit_draw();
    EXPECT_NE(open_board::pixel(320, 400), 0u);
    EXPECT_EQ(open_board::pixel(320, 100), 0u) << "the HUD glass lets the world show";
    // Shutdown must release the cockpit picture and set vcockpit_screen back to null.
    vcockpit_shutdown();
    EXPECT_EQ(vcockpit_screen, nullptr);
}
