/*
 * Starts and drives the UI toolkit for tests. ui_test_start_threads brings up the display, input,
 * threads and a root holding one screen box. ui_test_settle waits for the other threads until
 * input and repaint are drained. Press and release each post a move and then a click, then settle.
 * Callbacks log events into ui_test_events, and ui_test_clear, run after each test, stops the
 * threads and resets the toolkit, system, prefs and log.
 */
#include "ui_fixture.h"

#include <gtest/gtest.h>

std::vector<std::string> ui_test_events;

void ui_test_record(ui_object *object, input_event *event)
{
    // An object "Button" with type 2, code 1 at (5,7) gives "Button:2:1:5:7".
    ui_test_events.push_back(std::string(object->name) + ":" + std::to_string(event->type) + ":" +
                             std::to_string(event->code) + ":" + std::to_string(event->x) + ":" +
                             std::to_string(event->y));
}

#include "../graphics/gfx_fixture.h"
#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/graphics/text.h"
#include "library/os/file.h"
#include "library/system/input.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "library/ui/repaint.h"
#include "library/ui/uimanage.h"
#include "support/after_each_test.h"
#include "support/system_reset.h"

namespace {
// Every test here ends with the toolkit as a new process finds it: no
// threads, no objects, an empty repaint queue and no recorded events.
void ui_test_clear()
{
    system_test_stop_threads();
    ui_reset();
    system_test_clear();
    prefs_reset();
    ui_test_events.clear();
}

// Registers ui_test_clear during static initialisation; the bool only gives the call somewhere to
// run.
const bool ui_test_cleared_after_each_test = after_each_test<ui_test_clear>();
} // namespace

ui_object *ui_test_start_threads()
{
    debug_init();
    cd_find_drive("z44.rop");
    timer_use_virtual_clock();
    app_active = 1;
    input_init();
    gfx_test_start(VMODE_640X480);
    font_select(&font_small);
    thread_init();
    ui_init();
    // Bounds are inclusive, so 640x480 gives 0..639 by 0..479.
    ui_object *root = object_create(UI_BOX, nullptr, "Root",
                                    {TAG_BOUNDS, 0, 0, display_size.width - 1, display_size.height - 1,
                                     TAG_COLOUR, 0x10101010, TAG_END});
    ui_object *screen = object_create(UI_BOX, root, "Screen", {TAG_FILL_PARENT, TAG_COLOUR, 0x10101010, TAG_END});
    ui_test_settle();
    return screen;
}

void ui_test_settle()
{
    // Capped at 1000 idle waits, after which the test fails instead of hanging.
    for (int i = 0; i < 1000; i++) {
        thread_idle_flag = 0;
        thread_wait_idle();
        if (input_block.event_count == 0 && repaint_state.outstanding == 0 && repaint_state.redisplay == 0)
            return;
    }
    ADD_FAILURE() << "the UI threads did not settle";
}

void ui_test_post(int32_t type, int32_t code, int32_t x, int32_t y)
{
    input_event event = {type, code, x, y, 0};
    event_post(&event);
}

uint8_t ui_test_back_pixel(int32_t x, int32_t y)
{
    // Rows are BACK_SCREEN_WIDTH bytes apart; x and y must lie inside the back screen.
    return repaint_state.back_screen->pixels[(size_t)y * BACK_SCREEN_WIDTH + x];
}

void ui_test_press(int32_t button, int32_t x, int32_t y)
{
    ui_test_post(EV_MOUSE_MOVE, 0, x, y);
    ui_test_post(EV_MOUSE_CLICK, button, x, y);
    ui_test_settle();
}

void ui_test_release(int32_t x, int32_t y)
{
    ui_test_post(EV_MOUSE_MOVE, 0, x, y);
    // A click with code 0 is the release.
    ui_test_post(EV_MOUSE_CLICK, 0, x, y);
    ui_test_settle();
}
