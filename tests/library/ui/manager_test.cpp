// A small screen driven through the real object manager with a scripted
// pointer, then repainted into the back screen.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "library/graphics/view.h"
#include "library/system/input.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"
#include "library/ui/clip.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "library/ui/uimanage.h"
#include "library/ui/umenu.h"
#include "ui_fixture.h"

namespace {

// The selects and stops the callbacks saw (the rest is noise here).
std::vector<std::string> selects()
{
    std::vector<std::string> out;
    for (const std::string &e : ui_test_events) {
        // Each logged event reads "name:type:…", so the text between the first and second colon is
        // the event type. It is compared with the decimal form of EV_SELECT and EV_STOP.
        auto first = e.find(':');
        std::string type = e.substr(first + 1, e.find(':', first + 1) - first - 1);
        if (type == std::to_string(EV_SELECT) || type == std::to_string(EV_STOP))
            out.push_back(e);
    }
    // Clearing the shared log means each call returns only what happened since the previous call,
    // so a test can check one step at a time.
    ui_test_events.clear();
    return out;
}

// Looks only at the menu's direct children and returns the first menu item carrying that value, or
// nullptr when there is none; callers assert on the nullptr case before using the item.
ui_object *item_with_value(ui_object *menu, int32_t value)
{
    for (ui_object *c = menu->first_child; c != nullptr; c = c->next)
        if (c->kind == UI_MENU_ITEM && c->value == value)
            return c;
    return nullptr;
}



TEST(UiManager, PushButtonReleasedInsideAndOutside)
{
    ui_object *root = ui_test_start_threads();
    ui_object *button = object_create(UI_PUSH_BUTTON, root, "Button",
                                      {TAG_BOUNDS, 100, 100, 199, 129, TAG_TEXT, ui_tag_ptr("Press"), TAG_CALLBACK,
                                       ui_tag_ptr(ui_test_record), TAG_END});
    // Settles once after creating the button and before any scripted pointer input.
    ui_test_settle();
    // A button-1 press at (150, 110) lies inside the bounds 100..199 × 100..129, so the button
    // goes down and takes the pointer capture.
    ui_test_press(1, 150, 110);
    EXPECT_EQ(button->state, 1);
    EXPECT_EQ(ui_captured, button);
    // Releasing at (160, 120), still inside the bounds, yields one kept event whose last two
    // fields are the release point; the capture ends.
    ui_test_release(160, 120);
    EXPECT_EQ(button->state, 0);
    EXPECT_EQ(ui_captured, nullptr);
    EXPECT_EQ(selects(), (std::vector<std::string>{"Button:13:0:160:120"}));

    // The second press goes down the same way, but the release at (300, 300) lies outside the
    // bounds. The button comes back up and neither a select nor a stop is logged.
    ui_test_press(1, 150, 110);
    ui_test_release(300, 300);
    EXPECT_EQ(button->state, 0);
    EXPECT_EQ(selects(), std::vector<std::string>{});
}

TEST(UiManager, StepperStepsAndTakesAPopUpDigit)
{
    ui_object *root = ui_test_start_threads();
    int32_t value = 47;
    // The stepper's own bounds are 300..311 × 200..215, and it edits the local value through the
    // pointer it is given.
    ui_object *spin = object_create(UI_SPIN, root, "Spin",
                                    {TAG_BOUNDS, 300, 200, 311, 215, TAG_SPIN_STEP, 10, TAG_SPIN_MAX, 99,
                                     TAG_SPIN_MIN, 0, TAG_SPIN_VALUE, ui_tag_ptr(&value), TAG_CALLBACK,
                                     ui_tag_ptr(ui_test_record), TAG_END});
    ui_test_settle();
    // A press opens it: 9 pixels taller above and below; a release in the
    // middle closes it again, one in a zone leaves it open.
    ui_test_press(1, 305, 207);
    EXPECT_EQ(spin->state, 1);
    ui_test_release(305, 207);
    EXPECT_EQ(spin->state, 0);
    // Closing restores the original top edge of 200.
    EXPECT_EQ(spin->y1, 200);
    ui_test_press(1, 305, 207);
    // Opened again, the extent is 200 − 9 = 191 to 215 + 9 = 224. A release at y 193 falls in the
    // upper zone, above the original top, so the stepper stays open.
    ui_test_release(305, 193);
    EXPECT_EQ(spin->state, 1);
    // Opening and zone releases alone leave the value untouched; only a press in a zone steps it.
    EXPECT_EQ(value, 47);
    EXPECT_EQ(spin->y1, 191);
    EXPECT_EQ(spin->y2, 224);
    // A press in the up zone steps up; the release reports the change.
    ui_test_press(1, 305, 193);
    ui_test_release(305, 193);
    // One step of 10 takes 47 to 57.
    EXPECT_EQ(value, 57);
    // The release logs two kept events, and both carry the new value 57.
    EXPECT_EQ(selects(), (std::vector<std::string>{"Spin:13:57:0:0", "Spin:15:57:0:0"}));

    // The pop-up replaces the digit: 57 - 50 + 20 = 27.
    ui_test_press(2, 305, 207);
    EXPECT_EQ(spin->state, 0); // the right press closed it
    // After a button-2 press the pop-up menu is the object holding the capture.
    ui_object *menu = ui_captured;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->kind, UI_MENU);
    ui_object *two = item_with_value(menu, 2);
    ASSERT_NE(two, nullptr);
    // The item's centre is the midpoint of its bounds, so the move and release below land inside
    // that item.
    int32_t x = (two->x1 + two->x2) / 2, y = (two->y1 + two->y2) / 2;
    // A move with button 2 held highlights the item under the pointer before the release chooses
    // it.
    ui_test_post(EV_MOUSE_MOVE, 2, x, y);
    ui_test_settle();
    EXPECT_EQ(two->state, 1);
    ui_test_release(x, y);
    EXPECT_EQ(value, 27);
    EXPECT_EQ(selects(), (std::vector<std::string>{"Spin:13:27:0:0", "Spin:15:27:0:0"}));
    // A zero check word marks a record that is no longer a live object. Here that shows the menu
    // was destroyed once the choice was made.
    EXPECT_EQ(menu->check, 0); // destroyed after the choice
    EXPECT_EQ(ui_captured, nullptr);
}

TEST(UiManager, PopUpChoiceAndAMenuReleasedOutsideEveryItem)
{
    ui_object *root = ui_test_start_threads();
    // TAG_POPUP 1 makes a button-2 press on the toggle open a menu of its states.
    ui_object *toggle = object_create(UI_TOGGLE, root, "Toggle",
                                      {TAG_BOUNDS, 50, 50, 149, 69, TAG_TEXT, ui_tag_ptr("Sound"), TAG_POPUP, 1,
                                       TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    ui_test_settle();
    ui_test_press(2, 100, 60);
    ui_object *menu = ui_captured;
    ASSERT_NE(menu, nullptr);
    ui_object *on = item_with_value(menu, 1);
    ASSERT_NE(on, nullptr);
    // Releasing at the centre of the item with value 1 sets the toggle's state to 1 and logs a
    // single select.
    ui_test_release((on->x1 + on->x2) / 2, (on->y1 + on->y2) / 2);
    EXPECT_EQ(toggle->state, 1);
    EXPECT_EQ(selects(), (std::vector<std::string>{"Toggle:13:1:0:0"}));
    EXPECT_EQ(menu->check, 0);

    // Released outside every item: nothing chosen, the menu is destroyed.
    ui_test_press(2, 100, 60);
    menu = ui_captured;
    ASSERT_NE(menu, nullptr);
    // The point (600, 400) lies outside the toggle and every menu item. The release chooses
    // nothing and leaves the toggle's state at 1, but the menu is still destroyed and the capture
    // freed.
    ui_test_release(600, 400);
    EXPECT_EQ(selects(), std::vector<std::string>{});
    EXPECT_EQ(menu->check, 0);
    EXPECT_EQ(toggle->state, 1);
    EXPECT_EQ(ui_captured, nullptr);
}

TEST(UiManager, RepaintDrawsTheBevelsInTheUiColours)
{
    ui_object *root = ui_test_start_threads();
    ui_object *button = object_create(UI_PUSH_BUTTON, root, "Button", {TAG_BOUNDS, 100, 100, 199, 129, TAG_END});
    ui_test_settle();
    // Released: face 249, lit top and left, shadowed bottom and right.
    EXPECT_EQ(ui_test_back_pixel(150, 115), UI_COLOUR_FACE);
    EXPECT_EQ(ui_test_back_pixel(150, 100), UI_COLOUR_LIT);
    EXPECT_EQ(ui_test_back_pixel(100, 115), UI_COLOUR_LIT);
    EXPECT_EQ(ui_test_back_pixel(150, 129), UI_COLOUR_SHADOW);
    EXPECT_EQ(ui_test_back_pixel(199, 115), UI_COLOUR_SHADOW);
    // The four corners take their own colours: bright at top-left, the corner colour at
    // bottom-left and top-right, and darkest at bottom-right.
    EXPECT_EQ(ui_test_back_pixel(100, 100), UI_COLOUR_BRIGHT);
    EXPECT_EQ(ui_test_back_pixel(100, 129), UI_COLOUR_CORNER);
    EXPECT_EQ(ui_test_back_pixel(199, 100), UI_COLOUR_CORNER);
    EXPECT_EQ(ui_test_back_pixel(199, 129), UI_COLOUR_DARKEST);
    EXPECT_EQ(ui_test_back_pixel(99, 99), 0x10); // the root around it
    // Pressed: sunken, face 247.
    ui_test_press(1, 150, 115);
    // Pressing swaps the bevel. Top and left take the shadow colour, right takes the lit colour,
    // and the bright and darkest corners trade places.
    EXPECT_EQ(ui_test_back_pixel(150, 115), UI_COLOUR_SHADOW);
    EXPECT_EQ(ui_test_back_pixel(150, 100), UI_COLOUR_SHADOW);
    EXPECT_EQ(ui_test_back_pixel(199, 115), UI_COLOUR_LIT);
    EXPECT_EQ(ui_test_back_pixel(100, 100), UI_COLOUR_DARKEST);
    EXPECT_EQ(ui_test_back_pixel(199, 129), UI_COLOUR_BRIGHT);
    // Releasing brings the raised face back.
    ui_test_release(150, 115);
    EXPECT_EQ(ui_test_back_pixel(150, 115), UI_COLOUR_FACE);
    (void)button;
}

TEST(UiManager, TextCursorFlashesAfterTheText)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *text = object_create(UI_TEXT, screen, "Field",
                                    {TAG_BOUNDS, 100, 100, 300, 120, TAG_TEXT, ui_tag_ptr("abc"), TAG_INSET, 1,
                                     TAG_END});
    ui_test_settle();
    // Makes the field the cursor's target; the cursor position is worked out from the field's text
    // at once.
    text_cursor_set(text);
    // The small font: 3 characters of 4 pixels, then 4 pixels after the text.
    EXPECT_EQ(ui_text_cursor.x, 100 + 12 + 4);
    // A second settle lets the cursor be drawn into the back screen.
    ui_test_settle();
    EXPECT_EQ(ui_text_cursor.drawn, 1);
    // The bar is drawn one pixel right of the cursor's x.
    const int32_t bar_x = ui_text_cursor.x + 1;
    // The bar covers rows 103 to 111 in colour 251 and stops before row 112, starting three rows
    // below the field's top of 100.
    EXPECT_EQ(ui_test_back_pixel(bar_x, 103), 251);
    EXPECT_EQ(ui_test_back_pixel(bar_x, 111), 251);
    EXPECT_NE(ui_test_back_pixel(bar_x, 112), 251);
    // 50 ticks later it is off.
    timer_virtual_advance_ticks(50);
    ui_test_settle();
    EXPECT_EQ(ui_text_cursor.drawn, 0);
    EXPECT_NE(ui_test_back_pixel(bar_x, 103), 251);
    // With no target the cursor is never drawn again, even after another 50 ticks.
    text_cursor_set(nullptr);
    timer_virtual_advance_ticks(50);
    ui_test_settle();
    EXPECT_EQ(ui_text_cursor.drawn, 0);
}

TEST(UiManager, ComingBackToTheApplicationRepaintsTheDisplay)
{
    ui_object *screen = ui_test_start_threads();
    ui_test_settle();
    // Overwrites the first 20 rows of the back screen, which include (10, 10), with 0x77 without
    // telling the toolkit, so only a full repaint can restore them.
    std::memset(repaint_state.back_screen->pixels, 0x77, BACK_SCREEN_WIDTH * 20);
    ASSERT_NE(window_repaint_all_handler.load(), nullptr);
    // Calls the registered repaint-all handler directly.
    window_repaint_all_handler.load()();
    // A timer event is posted and the threads settled; by then the pixel must be back to the
    // root's fill of 0x10.
    ui_test_post(EV_TIMER, 0, 0, 0);
    ui_test_settle();
    EXPECT_EQ(ui_test_back_pixel(10, 10), 0x10);
    (void)screen;
}

// Two drawing threads of the toolkit, each with a 2D view of its own, yield
// to each other mid-drawing: each finds its own view again.
std::atomic<int32_t> view_threads_done;
// Counts every round in which a thread found a centre other than the one it had just set.
std::atomic<int32_t> view_mismatches;

// Sets this thread's view, then for 20 rounds sets a new centre, yields to the other thread and
// checks that the centre it reads back is still its own.
void view_thread(int32_t centre)
{
    view2d_set(0, 0, 320, 240, -1000, -1000, 1000, 1000);
    for (int32_t i = 0; i < 20; i++) {
        view2d_set_centre(centre + i, -centre);
        thread_yield();
        if (view2d_state.centre_x != centre + i || view2d_state.centre_y != -centre)
            view_mismatches++;
    }
    // Once done, the thread counts itself and then sleeps forever instead of returning.
    view_threads_done++;
    for (;;)
        thread_sleep(1000);
}

TEST(UiManager, EachDrawingThreadKeepsItsOwn2DView)
{
    ui_test_start_threads();
    view_threads_done = 0;
    view_mismatches = 0;
    // The two centres are far apart, so a view crossing from one thread to the other would show up
    // as a mismatch.
    thread_create("View A", [] { view_thread(0x4000000); }, 0, 0);
    thread_create("View B", [] { view_thread(0x100); }, 0, 0);
    // At most 10000 yields, so a stuck thread makes the test fail rather than hang.
    for (int32_t i = 0; i < 10000 && view_threads_done.load() < 2; i++)
        thread_yield();
    EXPECT_EQ(view_threads_done.load(), 2);
    EXPECT_EQ(view_mismatches.load(), 0);
}

} // namespace
