// The mouse pointer: events into the ring, confinement, the shapes from the
// sample picture, the pointer on the display, palettes, the requests, and
// the wait pointer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "event_fixture.h"
#include "library/debug/fatal.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "library/system/input.h"
#include "library/system/memory.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "platform/display/surface.h"
#include "platform/host/host.h"
#include "support/tempdir.h"

#include "../graphics/gfx_fixture.h"

namespace {

// Packs a position the way mouse messages carry it, for mouse_on_move and mouse_on_button.
uint32_t at(int32_t x, int32_t y) { return (uint32_t)host_mouse_position(x, y); }

// ASSERT_TRUE in a void helper returns only from the helper, so a failed start is reported while
// the test goes on.
void open_display(int32_t mode) { ASSERT_TRUE(gfx_test_start(mode)); }

// No current screen, the thread system on the virtual clock, the display
// when asked for, then the mouse.
void mouse_start(bool display)
{
    // The steps run in this order so that the mouse starts with no screen selected, on the virtual
    // clock that the tests advance by hand, and with the thread system and, when asked, a 640x480
    // display already open.
    screen_select(nullptr);
    timer_use_virtual_clock();
    app_active = 1;
    thread_init();
    if (display)
        open_display(VMODE_640X480);
    mouse_init();
}

struct event_want {
    int32_t type, code, x, y;
};

// Compares the type, code and position of each event taken from the ring, in order; event times
// are not checked.
void expect_events(const std::vector<event_want> &want)
{
    std::vector<input_event> got = take_all_events();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].type, want[i].type) << "event " << i;
        EXPECT_EQ(got[i].code, want[i].code) << "event " << i;
        EXPECT_EQ(got[i].x, want[i].x) << "event " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "event " << i;
    }
}

// ---- events ----

TEST(MouseEvents, MovesAndClicksWithTheirButtonsAndTime)
{
    mouse_start(false);
    take_all_events();
    // Six ticks make the 10 ms count 3, the time the first event carries.
    timer_virtual_advance_ticks(6);   // the 10 ms count is 3
    mouse_on_move(0, at(10, 20));
    input_timer_tick(4);
    // Consecutive moves merge: the pending move takes the newest position and buttons but keeps
    // the time 3 recorded for the first.
    mouse_on_move(HOST_MK_LBUTTON, at(30, 40));   // merged into the first: newest position and buttons
    mouse_on_button(HOST_MK_LBUTTON, at(30, 40));
    // Button codes are bit masks: left is 1, right 2, both 3. The click posted before this move
    // keeps it from merging with the first move.
    mouse_on_move(HOST_MK_LBUTTON | HOST_MK_RBUTTON, at(35, 45));
    mouse_on_button(HOST_MK_RBUTTON, at(36, 46));
    mouse_on_button(0, at(36, 46));
    std::vector<input_event> got = take_all_events();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].time, 3);
    const event_want want[] = {
        {EV_MOUSE_MOVE, 1, 30, 40}, {EV_MOUSE_CLICK, 1, 30, 40}, {EV_MOUSE_MOVE, 3, 35, 45},
        {EV_MOUSE_CLICK, 2, 36, 46}, {EV_MOUSE_CLICK, 0, 36, 46},
    };
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].type, want[i].type) << i;
        EXPECT_EQ(got[i].code, want[i].code) << i;
        EXPECT_EQ(got[i].x, want[i].x) << i;
        EXPECT_EQ(got[i].y, want[i].y) << i;
    }
    // The last raw position is the newest move, (35, 45); the clicks at (36, 46) do not change it.
    EXPECT_EQ(last_mouse_x, 35);
    EXPECT_EQ(last_mouse_y, 45);
}

TEST(MouseEvents, TheWindowProcedureHandsMouseMessagesOn)
{
    mouse_start(false);
    take_all_events();
    window_proc(HOST_WM_MOUSEMOVE, 0, host_mouse_position(7, 8));
    window_proc(HOST_WM_LBUTTONDOWN, HOST_MK_LBUTTON, host_mouse_position(7, 8));
    window_proc(HOST_WM_LBUTTONDBLCLK, HOST_MK_LBUTTON, host_mouse_position(7, 8));   // not an event
    window_proc(HOST_WM_LBUTTONUP, 0, host_mouse_position(7, 8));
    expect_events({{EV_MOUSE_MOVE, 0, 7, 8}, {EV_MOUSE_CLICK, 1, 7, 8}, {EV_MOUSE_CLICK, 0, 7, 8}});
}

// ---- confinement ----

TEST(MouseConfine, RelativePointerInsideTheRectangle)
{
    mouse_start(false);
    display_set_size(640, 480);
    display_set_clip(0, 0, 639, 479);
    mouse_on_move(0, at(320, 240));
    take_all_events();
    // The display clip covers the whole 640x480 screen, so this smaller rectangle switches the
    // pointer to relative mode: reported positions move by raw deltas and stay inside the
    // rectangle.
    pointer_confine(100, 150, 200, 250);
    EXPECT_EQ(confined, 1);
    struct step {
        bool click;
        int32_t x, y;     // raw
        int32_t rx, ry;   // reported
    };
    // From the corner (100, 150), a move of 10 and 20 gives (110, 170). Raw x 0 is clamped to 100,
    // and because the origin absorbs the overshoot, the next raw 5 already gives 105.
    const step steps[] = {
        {false, 320, 240, 100, 150}, // the first move: the rectangle's top-left corner
        {false, 330, 260, 110, 170}, // then relative
        {false, 0, 260, 100, 170},   // far left: held at the side...
        {false, 5, 262, 105, 172},   // ...and back right at once
        {true, 639, 262, 200, 172},  // a click is held too
        {false, 638, 262, 199, 172}, // the click moved the origin by its overshoot too
        {false, 638, 479, 199, 250},
        {false, 638, 478, 199, 249},
    };
    for (const step &s : steps) {
        if (s.click)
            mouse_on_button(HOST_MK_LBUTTON, at(s.x, s.y));
        else
            mouse_on_move(0, at(s.x, s.y));
        std::vector<input_event> got = take_all_events();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, s.click ? EV_MOUSE_CLICK : EV_MOUSE_MOVE);
        EXPECT_EQ(got[0].x, s.rx) << s.x << "," << s.y;
        EXPECT_EQ(got[0].y, s.ry) << s.x << "," << s.y;
    }
    // A click changes neither the raw position nor the pending move.
    mouse_on_move(0, at(50, 60));
    // The click at (70, 80) changes neither last_mouse_x nor the pending move, which
    // pointer_update then applies to mouse_x and mouse_y as raw values even while confined.
    mouse_on_button(HOST_MK_LBUTTON, at(70, 80));
    EXPECT_EQ(last_mouse_x, 50);
    pointer_update();
    EXPECT_EQ(mouse_x, 50);
    EXPECT_EQ(mouse_y, 60);
    take_all_events();
    // While confined, setting the position moves the relative pointer.
    mouse_on_move(0, at(60, 300));
    expect_events({{EV_MOUSE_MOVE, 0, 110, 250}});
    // The same raw move as before is now reported 5 to the left of and 20 above (110, 250), at
    // (105, 230).
    pointer_set_position(-5, -20);
    mouse_on_move(0, at(60, 300));
    expect_events({{EV_MOUSE_MOVE, 0, 105, 230}});
    // The display clip window frees the pointer.
    pointer_unconfine();
    EXPECT_EQ(confined, 0);
    mouse_on_move(0, at(600, 470));
    expect_events({{EV_MOUSE_MOVE, 0, 600, 470}});
}

TEST(MouseConfine, TheDisplayClipWindowLeavesThePointerAbsolute)
{
    mouse_start(false);
    display_set_size(640, 480);
    display_set_clip(0, 0, 639, 479);
    mouse_on_move(0, at(320, 240));
    // Confining to exactly the display clip window leaves confined at 0; any smaller rectangle,
    // here one row shorter, sets it.
    pointer_confine(0, 0, 639, 479);
    EXPECT_EQ(confined, 0);
    pointer_confine(0, 0, 639, 478);   // one row less: confined
    EXPECT_EQ(confined, 1);
    // Confining again to the full clip window clears confined, so the next move is reported
    // absolute.
    pointer_confine(0, 0, 639, 479);
    take_all_events();
    mouse_on_move(0, at(5, 6));
    expect_events({{EV_MOUSE_MOVE, 0, 5, 6}});
}

// ---- shapes ----

TEST(MouseShapes, CutFromAPictureByTheirFirstTwoColours)
{
    // A 640-wide picture whose top-left 4x3 cell holds 0, 1 and three colours.
    std::vector<uint8_t> picture(640 * 3, 0);
    // Colours 0 and 1 are both transparent. In row order the first other colour met, 7, becomes
    // 253, the second, 9, becomes 254, and a third, 11, becomes 0.
    const uint8_t cell[3][4] = {{0, 1, 7, 7}, {9, 7, 11, 1}, {9, 9, 0, 11}};
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++)
            picture[y * 640 + 100 + x] = cell[y][x];
    uint8_t palette[768] = {};
    for (int c = 0; c < 3; c++) {
        palette[7 * 3 + c] = (uint8_t)(10 + c);
        palette[9 * 3 + c] = (uint8_t)(20 + c);
        palette[11 * 3 + c] = (uint8_t)(30 + c);
    }
    // A new shape has no palette until one is cut from a picture.
    pointer_shape *shape = pointer_shape_new(4, 3, 1, 1);
    EXPECT_EQ(shape->palette, nullptr);
    // Reads the cell starting at x 100 of the 640-wide rows.
    pointer_shape_from_picture(shape, picture.data(), 640, palette, 100);
    const uint8_t want[12] = {0, 0, 253, 253, 254, 253, 0, 0, 254, 254, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(shape->pixels, shape->pixels + 12), std::vector<uint8_t>(want, want + 12));
    ASSERT_NE(shape->palette, nullptr);
    // The shape palette holds the RGB of the two colours met, 7 then 9, six bytes in all.
    const uint8_t rgb[6] = {10, 11, 12, 20, 21, 22};
    EXPECT_EQ(std::memcmp(shape->palette, rgb, 6), 0);
    // The shape, its pixels and its palette are separate memory_alloc blocks, and each is freed
    // here.
    memory_free(shape->palette, "test", 0);
    memory_free(shape->pixels, "test", 0);
    memory_free(shape, "test", 0);
}

TEST(MouseShapes, LoadedFromTheSamplePicture)
{
    cd_find_drive("z44.rop");
    mouse_start(false);
    uint8_t *picture = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_EQ(picture_load("uidata\\mouse.lbm", &picture, &w, &h, 0, nullptr), 1);
    struct size {
        int32_t w, h, hot_x, hot_y, x0;
    };
    for (int32_t i = 0; i < POINTER_SHAPE_COUNT; i++) {
        const pointer_shape *shape = pointer_shapes[i];
        // The shapes sit side by side in the sample picture: the arrow at x 0 with its hot spot at
        // the corner, the 18x12 3D shape at x 256, and each other shape 32 wide at 32 times its
        // index with the hot spot at (15, 15).
        size want = i == POINTER_ARROW ? size{32, 32, 0, 0, 0}
                    : i == POINTER_3D  ? size{18, 12, 7, 4, 256}
                                       : size{32, 32, 15, 15, 32 * i};
        EXPECT_EQ(shape->width, want.w);
        EXPECT_EQ(shape->height, want.h);
        EXPECT_EQ(shape->hot_x, want.hot_x);
        EXPECT_EQ(shape->hot_y, want.hot_y);
        // The sample draws each shape's outline in colour 2, met first, and
        // its body in colour 3: black and white.
        int32_t outline = 0, body = 0;
        for (int32_t y = 0; y < shape->height; y++)
            for (int32_t x = 0; x < shape->width; x++) {
                uint8_t p = picture[y * 640 + want.x0 + x];
                uint8_t expected = p == 2 ? 253 : p == 3 ? 254 : 0;
                ASSERT_EQ(shape->pixels[y * shape->width + x], expected) << "shape " << i << " at " << x << "," << y;
                outline += expected == 253;
                body += expected == 254;
            }
        EXPECT_GT(outline, 0) << i;
        EXPECT_GT(body, 0) << i;
        const uint8_t black_white[6] = {0, 0, 0, 255, 255, 255};
        ASSERT_NE(shape->palette, nullptr);
        EXPECT_EQ(std::memcmp(shape->palette, black_white, 6), 0) << i;
    }
    memory_free(picture, "test", 0);
    // After mouse_init the arrow is current, the pointer is not busy, and the wait shape has its
    // own grey palette.
    EXPECT_EQ(pointer_current, pointer_shapes[POINTER_ARROW]);
    EXPECT_EQ(pointer_busy, 0);
    const uint8_t wait_grey[6] = {0x56, 0x56, 0x56, 0xE0, 0xE0, 0xE0};
    EXPECT_EQ(std::memcmp(pointer_wait_shape->palette, wait_grey, 6), 0);
    // The wait screen shares the wait shape's pixel buffer, so drawing the hand changes both.
    EXPECT_EQ(pointer_wait_screen->pixels, pointer_wait_shape->pixels);
    EXPECT_EQ(pointer_wait_screen->width, 32);
}

TEST(MouseShapes, WithoutThePictureTheShapesHaveImagesOfTheirOwn)
{
    test_enter_temp_dir();   // no CD root: the picture is nowhere
    ASSERT_FALSE(file_exists("uidata\\mouse.lbm"));
    mouse_start(false);
    for (int32_t i = 0; i < POINTER_SHAPE_COUNT; i++) {
        const pointer_shape *shape = pointer_shapes[i];
        ASSERT_NE(shape, nullptr);
        int32_t drawn = 0;
        for (int32_t p = 0; p < shape->width * shape->height; p++)
            drawn += shape->pixels[p] != 0;
        EXPECT_GT(drawn, 0) << i;
        ASSERT_NE(shape->palette, nullptr);
        // The hot spot is on the image.
        int32_t hot = shape->pixels[shape->hot_y * shape->width + shape->hot_x];
        // The fallback images put the hot spot on a drawn pixel: colour 253 for the arrow, 254 for
        // the others.
        EXPECT_TRUE(i == POINTER_ARROW ? hot == 253 : hot == 254) << i;
    }
    // Moves are still applied when the picture is missing.
    mouse_on_move(0, at(1, 2));
    pointer_update();
    EXPECT_EQ(mouse_x, 1);
}

TEST(MouseShapes, RawImageFillsAtMostTheShape)
{
    test_enter_temp_dir();
    mouse_start(false);
    std::vector<uint8_t> raw(1024);
    // Byte i holds i times 5, so a copy from a wrong offset shows up.
    for (int i = 0; i < 1024; i++)
        raw[i] = (uint8_t)(i * 5);
    ASSERT_EQ(file_save("shape.raw", raw.data(), 1024, "test", 1), 1);
    // The current shape is the 32x32 arrow, so all 1024 bytes are taken.
    pointer_load_raw("shape.raw");
    EXPECT_EQ(std::memcmp(pointer_current->pixels, raw.data(), 1024), 0);
    // The 18x12 shape takes its 216 bytes (the sanitizer catches more).
    pointer_set_shape(pointer_shapes[POINTER_3D]);
    pointer_load_raw("shape.raw");
    // Only 18 times 12, that is 216 bytes, go into the 3D shape.
    EXPECT_EQ(std::memcmp(pointer_shapes[POINTER_3D]->pixels, raw.data(), 216), 0);
}

TEST(MouseShapesDeathTest, RawImageErrorsAreFatal)
{
    // The threadsafe style re-runs the test program for each child process, which suits a program
    // whose thread system is running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test_enter_temp_dir();
    // A missing file and a file shorter than the shape each end the program with their own fatal
    // message.
    EXPECT_EXIT(
        {
            debug_init();
            mouse_start(false);
            pointer_load_raw("missing.raw");
        },
        testing::ExitedWithCode(10), "FATAL \\*\\*\\* Cannot Open file missing\\.raw \\(\\\\library\\\\system\\\\mouse:[0-9]+\\)");
    EXPECT_EXIT(
        {
            debug_init();
            mouse_start(false);
            file_save("short.raw", "abc", 3, "test", 1);
            pointer_load_raw("short.raw");
        },
        testing::ExitedWithCode(10), "FATAL \\*\\*\\* Read failed on file short\\.raw \\(\\\\library\\\\system\\\\mouse:[0-9]+\\)");
}

// ---- the pointer on the display ----

class MouseDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        // The display is opened, and a 640x480 screen is filled with x times 7 plus y times 13, so
        // every pixel the pointer covers or restores can be told apart.
        mouse_start(true);
        shown = screen_create(640, 480);
        for (int32_t y = 0; y < 480; y++)
            for (int32_t x = 0; x < 640; x++)
                shown->pixels[y * 640 + x] = (uint8_t)(x * 7 + y * 13);
        screen_select(shown);
        screen_flip();
        // Snapshot of what the display shows before any pointer is drawn.
        before = visible_bytes();
    }

    void TearDown() override
    {
        screen_select(nullptr);
        screen_free(shown);
    }

    // The bytes with the current shape drawn at (x, y) over what was shown.
    std::vector<uint8_t> with_pointer_at(int32_t x, int32_t y)
    {
        // Places the current shape's non-zero pixels with its hot spot at (x, y), clipped to the
        // screen; the model covers all but the shape's last row and column.
        std::vector<uint8_t> out = before;
        const pointer_shape *shape = pointer_current;
        for (int32_t r = 0; r < shape->height - 1; r++)
            for (int32_t c = 0; c < shape->width - 1; c++) {
                int32_t px = x - shape->hot_x + c, py = y - shape->hot_y + r;
                uint8_t p = shape->pixels[r * shape->width + c];
                if (p != 0 && px >= 0 && py >= 0 && px < 640 && py < 480)
                    out[py * 640 + px] = p;
            }
        return out;
    }

    screen_record *shown = nullptr;
    std::vector<uint8_t> before;
};

TEST_F(MouseDisplay, DrawnWhereItMovesAndRestoredWhenHidden)
{
    mouse_on_move(0, at(100, 80));
    pointer_update();
    // While the show count is 0 nothing is drawn, though the position is updated.
    EXPECT_EQ(visible_bytes(), before);   // the show count is 0
    pointer_show();
    EXPECT_EQ(pointer_drawn, 1);
    EXPECT_EQ(visible_bytes(), with_pointer_at(100, 80));
    mouse_on_move(0, at(630, 470));
    EXPECT_EQ(visible_bytes(), with_pointer_at(100, 80));   // until the move is applied
    pointer_update();
    EXPECT_EQ(visible_bytes(), with_pointer_at(630, 470));
    // Changing the shape redraws it at once at the same position, now offset by the new hot spot.
    pointer_set_shape(pointer_shapes[POINTER_MOVE]);   // hot spot 15, 15
    EXPECT_EQ(visible_bytes(), with_pointer_at(630, 470));
    pointer_hide();
    EXPECT_EQ(pointer_drawn, 0);
    EXPECT_EQ(visible_bytes(), before);
}

TEST_F(MouseDisplay, ShowAndHideNest)
{
    mouse_on_move(0, at(200, 200));
    pointer_update();
    pointer_show();
    pointer_show();
    pointer_hide();
    // Two shows and one hide leave the count at 1, so the pointer stays drawn until the second
    // hide.
    EXPECT_EQ(pointer_show_count, 1);
    EXPECT_EQ(visible_bytes(), with_pointer_at(200, 200));
    pointer_hide();
    EXPECT_EQ(visible_bytes(), before);
}

TEST_F(MouseDisplay, SuspendedWhileTheDisplayIsLocked)
{
    pointer_show();
    mouse_on_move(0, at(300, 300));
    // While suspended, pointer_update does not apply the pending move.
    pointer_suspend = 1;
    pointer_update();   // the move waits
    EXPECT_NE(mouse_x, 300);
    // A shape set while suspended is the one drawn once the pointer resumes.
    pointer_set_shape(pointer_shapes[POINTER_CLOSE]);
    pointer_suspend = 0;
    pointer_update();
    EXPECT_EQ(mouse_x, 300);
    EXPECT_EQ(visible_bytes(), with_pointer_at(300, 300));
}

TEST_F(MouseDisplay, ShapeColoursLoadUnlessBusy)
{
    // Entries 253 and 254 are the two colours that shapes draw with.
    const uint8_t entries_before[6] = {palette_shadow[253][0], palette_shadow[253][1], palette_shadow[253][2],
                                       palette_shadow[254][0], palette_shadow[254][1], palette_shadow[254][2]};
    static uint8_t red_green[6] = {200, 0, 0, 0, 200, 0};
    pointer_shapes[POINTER_ZOOM]->palette = red_green;
    // While busy, neither setting a shape nor showing the pointer loads its colours into the
    // palette.
    pointer_busy = 1;
    pointer_set_shape(pointer_shapes[POINTER_ZOOM]);
    EXPECT_EQ(std::memcmp(palette_shadow[253], entries_before, 6), 0);
    pointer_show();   // still busy
    EXPECT_EQ(std::memcmp(palette_shadow[253], entries_before, 6), 0);
    // Once busy is cleared, show loads the current shape's colours.
    pointer_busy_clear();
    pointer_show();
    EXPECT_EQ(std::memcmp(palette_shadow[253], red_green, 6), 0);
    // When not busy, setting a shape loads its palette at once.
    pointer_set_shape(pointer_wait_shape);
    const uint8_t wait_grey[6] = {0x56, 0x56, 0x56, 0xE0, 0xE0, 0xE0};
    EXPECT_EQ(std::memcmp(palette_shadow[253], wait_grey, 6), 0);
    static uint8_t blue[6] = {0, 0, 90, 0, 0, 200};
    // pointer_set_palette stores the given pointer in the current shape and loads it into the
    // palette.
    pointer_set_palette(blue);
    EXPECT_EQ(pointer_wait_shape->palette, blue);
    EXPECT_EQ(std::memcmp(palette_shadow[253], blue, 6), 0);
    pointer_set_shape(nullptr);   // ignored
    EXPECT_EQ(pointer_get_shape(), pointer_wait_shape);
}

TEST_F(MouseDisplay, HotSpotChangeRedrawsTheCurrentShape)
{
    mouse_on_move(0, at(50, 50));
    pointer_update();
    pointer_show();
    // Moving the hot spot of the current shape redraws it at once and leaves the show count
    // unchanged.
    pointer_set_hotspot(pointer_current, 10, 10);
    EXPECT_EQ(visible_bytes(), with_pointer_at(50, 50));
    EXPECT_EQ(pointer_show_count, 1);
}

// ---- requests ----

TEST(MouseRequests, HideCursorLowersTheCountBelowZero)
{
    mouse_start(false);   // mouse_init itself sends request 0
    // mouse_init already hid the host cursor once, so showing it gives 0 and then 1.
    EXPECT_EQ(host_cursor_show(true), 0);
    EXPECT_EQ(host_cursor_show(true), 1);
    // The hide request lowers the count until it is below zero, here from 1 to -1, so one more
    // hide gives -2.
    window_request(REQ_HIDE_CURSOR, 0);
    EXPECT_EQ(host_cursor_show(false), -2);
    window_request(REQ_SET_CURSOR_SHAPE, 5);   // served, nothing to see without a window
}

// Requests 2 and 3 on a headless host: the cursor's new position comes back
// as a mouse message, and through the window procedure as an event; a mode
// change centres the pointer.
TEST(MouseRequests, PositionAndClipComeBackAsMoves)
{
    timer_use_virtual_clock();
    app_active = 1;
    thread_init();
    ASSERT_TRUE(host_open_headless_script(""));
    host_set_window_proc(window_proc);
    mouse_init();   // moves the pointer to (160, 120)
    open_display(VMODE_800X600);   // to the middle: (400, 300)
    const int32_t clip[4] = {0, 0, 100, 50};
    // The clip is passed by address as four ints; a zero argument removes it.
    EXPECT_EQ(window_request(REQ_CLIP_CURSOR, reinterpret_cast<intptr_t>(clip)), 1);
    // The position is held at (99, 49), one less than the clip's right and bottom values.
    pointer_set_position(500, 500);   // held in the clip: (99, 49)
    EXPECT_EQ(window_request(REQ_CLIP_CURSOR, 0), 1);
    host_post_quit(0);
    host_message message;
    // Pumps the host's queued messages through the window procedure up to the posted quit, turning
    // each cursor message into a mouse event.
    while (host_get_message(&message))
        window_proc(message.message, message.wparam, message.lparam);
    expect_events({{EV_MOUSE_MOVE, 0, 99, 49}});   // three moves merged into the newest
    pointer_update();
    EXPECT_EQ(mouse_x, 99);
    host_close();
}

TEST(MouseRequests, ModeChangeCentresThePointer)
{
    timer_use_virtual_clock();
    app_active = 1;
    thread_init();
    ASSERT_TRUE(host_open_headless_script(""));
    host_set_window_proc(window_proc);
    mouse_init();
    open_display(VMODE_800X600);
    host_post_quit(0);
    host_message message;
    while (host_get_message(&message))
        window_proc(message.message, message.wparam, message.lparam);
    // The moves from mouse_init and from the mode change merge, leaving only the centre of
    // 800x600.
    expect_events({{EV_MOUSE_MOVE, 0, 400, 300}});
    host_close();
}

// ---- the wait pointer ----

TEST(MouseWait, FaceAndHand)
{
    test_enter_temp_dir();
    // The hand's end point comes from the trig tables, so they are set up first.
    trig_init();
    mouse_start(false);
    struct hand_case {
        uint32_t angle;
        int32_t end_x, end_y;
    };
    // Angles are fractions of a full turn of 2 to the 32. 0 points right to (21, 15), a quarter
    // turn points down to (15, 21), and a half turn points left to (9, 15).
    const hand_case cases[] = {
        {0, 21, 15}, {0x40000000u, 15, 21}, {0x80000000u, 9, 15}, {0xC0000000u, 15, 9},
        {0x20000000u, 19, 19},   // 6 x 0.7071 = 4.24: 4
    };
    for (const hand_case &c : cases) {
        pointer_wait_angle = c.angle;
        // Filling with 77 shows which pixels the drawing clears.
        std::memset(pointer_wait_shape->pixels, 77, 32 * 32);
        pointer_wait_draw();
        // Each drawing advances the angle by 0x08000000, a 1/32 turn.
        EXPECT_EQ(pointer_wait_angle, c.angle + 0x08000000u);
        const uint8_t *p = pointer_wait_shape->pixels;
        EXPECT_EQ(p[0], 0);                      // cleared
        EXPECT_EQ(p[15 * 32 + 15], 253);         // the hand starts at the centre...
        EXPECT_EQ(p[c.end_y * 32 + c.end_x], 253) << c.angle;   // ...and ends 6 away
        EXPECT_EQ(p[7 * 32 + 15], 253);          // the outline, radius 8
        EXPECT_EQ(p[23 * 32 + 15], 253);
        EXPECT_EQ(p[15 * 32 + 7], 253);
        EXPECT_EQ(p[6 * 32 + 15], 0);            // nothing beyond it
        int32_t face = 0, ink = 0;
        for (int i = 0; i < 32 * 32; i++) {
            face += p[i] == 254;
            ink += p[i] == 253;
        }
        EXPECT_GT(face, 150) << c.angle;   // a disc of radius 8, less its outline and hand
        EXPECT_GT(ink, 40) << c.angle;
    }
    EXPECT_EQ(screen_current(), nullptr);   // the caller's drawing target is kept
}

// One sample of the angle per virtual tick, filled in by the watcher thread.
uint32_t turn_angles[400];
// Set by the watcher when it finishes; the test thread waits on it.
std::atomic<int32_t> turn_done;

// The watcher yields every tick but runs seldom enough (a long period) that
// the wait pointer's thread is chosen as soon as its sleep is over.
void turn_watcher()
{
    thread_set_period(1000);
    // Samples before advancing, so turn_angles[t] is the angle at tick t.
    for (int32_t t = 0; t < 400; t++) {
        turn_angles[t] = pointer_wait_angle;
        timer_virtual_advance_ticks(1);
        thread_yield();
    }
    turn_done = 1;
}

TEST(MouseWait, TheHandTurnsOnceEvery384TicksWhileShown)
{
    mouse_start(false);
    pointer_set_shape(pointer_wait_shape);
    thread_create("Watcher", turn_watcher, 0, 0);
    thread_wait_flag(&turn_done);
    thread_wait_flag(nullptr);
    // One drawing every 12 ticks, a 1/32 turn each.
    for (int32_t t = 12; t + 384 < 400; t++) {
        // Twelve ticks per drawing and 32 drawings per turn make 384 ticks for a full turn; 192
        // ticks are 16 drawings, half a turn, 0x80000000. Sampling starts at tick 12, past the
        // start-up.
        EXPECT_EQ(turn_angles[t + 384], turn_angles[t]) << t;
        EXPECT_EQ(turn_angles[t + 12] - turn_angles[t], 0x08000000u) << t;
        EXPECT_EQ(turn_angles[t + 192] - turn_angles[t], 0x80000000u) << t;
    }
    // Not shown: the hand stands still.
    pointer_set_shape(pointer_shapes[POINTER_ARROW]);
    uint32_t still = pointer_wait_angle;
    // The flag is reset before a second watcher runs for another 400 ticks.
    turn_done = 0;
    thread_create("Watcher", turn_watcher, 0, 0);
    thread_wait_flag(&turn_done);
    thread_wait_flag(nullptr);
    EXPECT_EQ(pointer_wait_angle, still);
}

TEST(MouseExit, FreesTheArrowAndTheWaitShape)
{
    mouse_start(false);
    // The default shape is set so that mouse_exit clearing it can be checked.
    pointer_default_shape = pointer_shapes[POINTER_ARROW];
    // mouse_exit clears the current, default and wait shape pointers.
    mouse_exit();
    EXPECT_EQ(pointer_current, nullptr);
    EXPECT_EQ(pointer_default_shape, nullptr);
    EXPECT_EQ(pointer_wait_shape, nullptr);
    pointer_show();   // nothing to draw, nothing fails
    pointer_wait_draw();
}

} // namespace
