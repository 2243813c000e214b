// The kinds' event and draw handlers through the object manager.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/system/input.h"
#include "library/ui/clip.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "library/ui/ubutton.h"
#include "library/ui/umenu.h"
#include "library/ui/upicture.h"
#include "library/ui/uscroll.h"
#include "library/ui/uspin.h"
#include "ui_fixture.h"

namespace {

// Posts a pointer move and then settles, so the handlers have run before the caller checks
// anything.
void move(int32_t x, int32_t y)
{
    ui_test_post(EV_MOUSE_MOVE, 1, x, y);
    ui_test_settle();
}

// Picks an item from the open menu, which must be the captured object, by releasing over the
// centre of the item with that value. It fails the test if there is no such item.
void choose(int32_t value)
{
    ui_object *menu = ui_captured;
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->kind, UI_MENU);
    for (ui_object *c = menu->first_child; c != nullptr; c = c->next)
        if (c->kind == UI_MENU_ITEM && c->value == value) {
            ui_test_release((c->x1 + c->x2) / 2, (c->y1 + c->y2) / 2);
            return;
        }
    ADD_FAILURE() << "no item " << value;
}

// Lists the menu's children in order, with separators shown as "-".
std::vector<std::string> menu_texts(const ui_object *menu)
{
    std::vector<std::string> out;
    for (const ui_object *c = menu->first_child; c != nullptr; c = c->next)
        out.push_back(c->kind == UI_MENU_LINE ? "-" : c->data.text);
    return out;
}

// The last EV_SELECT a callback saw.
std::string last_select()
{
    // Searches from the newest record. Records look like "name:type:state:x:y", so the type is
    // found as ":13:", for example.
    for (auto e = ui_test_events.rbegin(); e != ui_test_events.rend(); ++e)
        if (e->find(":" + std::to_string(EV_SELECT) + ":") != std::string::npos)
            return *e;
    return "";
}

// Counts the records that contain ":type:" anywhere.
int32_t types_seen(int32_t type)
{
    int32_t n = 0;
    for (const std::string &e : ui_test_events)
        if (e.find(":" + std::to_string(type) + ":") != std::string::npos)
            n++;
    return n;
}

} // namespace

// The press at (110, 105) grips the window 10, 5 from its corner. The move to (160, 125) puts x1
// at 150 and y1 at 120. The release at (170, 135) gives x1 160, y1 130, y2 130 + 99 = 229.
TEST(UiKinds, WindowFollowsThePointerAndLandsOnRelease)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *w = object_create(UI_WINDOW, screen, "W", {TAG_BOUNDS, 100, 100, 299, 199, TAG_END});
    ui_test_settle();
    EXPECT_EQ(repaint_state.continuous_move, 1);
    ui_test_press(1, 110, 105);
    EXPECT_NE(w->flags & OBJ_DRAGGING, 0u);
    EXPECT_EQ(ui_captured, w);
    move(160, 125);
    EXPECT_EQ(w->x1, 150);
    EXPECT_EQ(w->y1, 120);
    ui_test_release(170, 135);
    EXPECT_EQ(w->x1, 160);
    EXPECT_EQ(w->y2, 229);
    EXPECT_EQ(w->flags & OBJ_DRAGGING, 0u);
    EXPECT_EQ(ui_captured, nullptr);

    // Without continuous move a rubber band shows the would-be place.
    continuous_move_toggle();
    ui_test_press(1, 170, 135);
    move(270, 235);
    EXPECT_EQ(w->x1, 160);
    EXPECT_EQ(rubber_band_on(), 1);
    int32_t band[4];
    rubber_band_get(band);
    EXPECT_EQ(band[0], 260);
    EXPECT_EQ(band[3], 329);
    ui_test_release(270, 235);
    EXPECT_EQ(rubber_band_on(), 0);
    EXPECT_EQ(w->x1, 260);
}

// Button 2 opens the pop-up list. Item 2 sends A behind B, so B becomes the first child, which is
// the top one. Adding a close box appends a separator and "Close" (value 3), and choosing it hides
// A.
TEST(UiKinds, WindowPopUpListsCloseOnlyWithACloseBox)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *a = object_create(UI_WINDOW, screen, "A", {TAG_BOUNDS, 100, 100, 299, 199, TAG_POPUP, 1, TAG_END});
    ui_object *b = object_create(UI_WINDOW, screen, "B", {TAG_BOUNDS, 350, 100, 450, 199, TAG_END});
    ui_test_settle();
    ui_test_press(2, 150, 150);
    EXPECT_EQ(menu_texts(ui_captured), (std::vector<std::string>{"To Top", "To Back"}));
    choose(2);
    EXPECT_EQ(screen->first_child, b);
    object_set_attrs(a, {TAG_CLOSE_BOX, TAG_END});
    ui_test_settle();
    ui_test_press(2, 150, 150);
    EXPECT_EQ(menu_texts(ui_captured), (std::vector<std::string>{"To Top", "To Back", "-", "Close"}));
    choose(3);
    EXPECT_EQ(a->flags & OBJ_VISIBLE, 0u);
}

// The close box is 16 pixels wide at the window's left corner. Pressing it sets state 1. Releasing
// elsewhere clears the state and keeps the window. Releasing over the box hides the window.
TEST(UiKinds, CloseBoxHidesItsParentOnlyWhenReleasedOverIt)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *w = object_create(UI_WINDOW, screen, "W", {TAG_BOUNDS, 100, 100, 299, 199, TAG_CLOSE_BOX, TAG_END});
    ui_test_settle();
    ui_object *box = w->first_child;
    ASSERT_EQ(box->kind, UI_CLOSE_BOX);
    EXPECT_EQ(box->x1, 100);
    EXPECT_EQ(box->x2, 115);
    ui_test_press(1, 105, 105);
    EXPECT_EQ(box->state, 1);
    ui_test_release(250, 150);
    EXPECT_EQ(box->state, 0);
    EXPECT_NE(w->flags & OBJ_VISIBLE, 0u);
    ui_test_press(1, 105, 105);
    ui_test_release(106, 106);
    EXPECT_EQ(w->flags & OBJ_VISIBLE, 0u);
}

// The box sits 15 pixels inside the right edge (299 - 15 = 284) and moves with it. A 30 pixel drag
// takes x2 to 329. Dragging far inward stops both the width and the height at 64.
TEST(UiKinds, ResizeBoxDraggedInwardStopsTheParentAt64)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *w = object_create(UI_WINDOW, screen, "W",
                                 {TAG_BOUNDS, 100, 100, 299, 199, TAG_RESIZE_BOX, TAG_CALLBACK,
                                  ui_tag_ptr(ui_test_record), TAG_END});
    ui_test_settle();
    ui_object *box = w->first_child;
    ASSERT_EQ(box->kind, UI_RESIZE_BOX);
    EXPECT_EQ(box->x1, 284);
    ui_test_press(1, 290, 190);
    move(320, 230);
    EXPECT_EQ(w->x2, 329);
    EXPECT_EQ(box->x1, 314); // the box stays in the corner
    move(110, 110);
    EXPECT_EQ(w->x2 - w->x1, 64);
    EXPECT_EQ(w->y2 - w->y1, 64);
    ui_test_events.clear();
    ui_test_release(100, 100);
    EXPECT_EQ(w->x2 - w->x1, 64);
    EXPECT_EQ(box->state, 0);
    EXPECT_GE(types_seen(EV_SIZE), 1);
}

// Range 0..99, position 0, 10 visible. A click below the thumb pages by the visible amount, so the
// position becomes 10.
TEST(UiKinds, ScrollBarPagesAndAnEmptyListScrollsNothing)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *bar = object_create(UI_VSCROLL, screen, "Bar",
                                   {TAG_BOUNDS, 500, 100, 515, 299, TAG_RANGE, 0, 99, TAG_SCROLL, 0, 10,
                                    TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    ui_test_settle();
    int32_t top, end;
    scroll_thumb(bar, &top, &end);
    EXPECT_EQ(top, 102);
    EXPECT_EQ(end, 102 + 19);
    ui_test_press(1, 507, 250);
    ui_test_release(507, 250);
    EXPECT_EQ(bar->data.words[2], 10);
    EXPECT_EQ(last_select(), "Bar:13:1:10:0");
    // A visible amount of 0 still shows a thumb of 12 pixels.
    object_set_attrs(bar, {TAG_SCROLL, 99, 0, TAG_END});
    scroll_thumb(bar, &top, &end);
    EXPECT_EQ(end, 297);
    EXPECT_EQ(top, 297 - 12);

    // Linked to an empty list: the range is 0 .. -1.
    ui_object *list = object_create(UI_TEXT, screen, "List", {TAG_BOUNDS, 300, 100, 480, 299, TAG_END});
    ui_object *empty = object_create(UI_VSCROLL, screen, "Empty", {TAG_BOUNDS, 482, 100, 497, 299, TAG_END});
    object_set_attrs(list, {TAG_LINK_SCROLL, ui_tag_ptr(empty), TAG_END});
    EXPECT_EQ(empty->data.words[1], -1);
    ui_test_settle(); // drawn without a fault
    scroll_thumb(empty, &top, &end);
    EXPECT_EQ(top, 102);
    EXPECT_EQ(end, 297);
    ui_test_press(1, 490, 250);
    ui_test_release(490, 250);
    EXPECT_EQ(ui_captured, nullptr);
}

// With no value pointer or no step, the digit is 0. -47 / 10 truncates to -4, and a non-negative
// remainder of -4 by 10 gives 6.
TEST(UiKinds, StepperWithoutValueOrStepDrawsADigitZero)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *spin = object_create(UI_SPIN, screen, "Spin", {TAG_BOUNDS, 300, 200, 311, 215, TAG_END});
    ui_test_settle();
    EXPECT_EQ(spin_digit(spin), 0);
    int32_t value = -47;
    object_set_attrs(spin, {TAG_SPIN_VALUE, ui_tag_ptr(&value), TAG_END});
    EXPECT_EQ(spin_digit(spin), 0); // no step yet
    object_set_attrs(spin, {TAG_SPIN_STEP, 10, TAG_END});
    EXPECT_EQ(spin_digit(spin), 6); // (-4) mod 10
    ui_test_settle();
    EXPECT_EQ(ui_test_back_pixel(300, 200), UI_COLOUR_BRIGHT);
}

// A starts selected. A full click on B moves the selection to B and reports state 1 with the
// release point. A press on A released outside its bounds changes nothing. The toggle flips on
// each full click.
TEST(UiKinds, PictureButtonsOfAGroupAndToggles)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *a = object_create(UI_PICTURE_BUTTON, screen, "A", {TAG_BOUNDS, 10, 10, 59, 29, TAG_END});
    ui_object *b = object_create(UI_PICTURE_BUTTON, screen, "B",
                                 {TAG_BOUNDS, 70, 10, 119, 29, TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    ui_object *t = object_create(UI_TOGGLE, screen, "T",
                                 {TAG_BOUNDS, 10, 50, 59, 69, TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    group_button_select(a);
    ui_test_settle();
    ui_test_press(1, 80, 20);
    ui_test_release(81, 21);
    EXPECT_EQ(a->state, 0);
    EXPECT_EQ(b->state, 1);
    EXPECT_EQ(last_select(), "B:13:1:81:21");
    ui_test_press(1, 20, 20);
    ui_test_release(300, 300);
    EXPECT_EQ(a->state, 0);
    EXPECT_EQ(b->state, 1);
    ui_test_press(1, 20, 60);
    ui_test_release(20, 60);
    EXPECT_EQ(t->state, 1);
    EXPECT_EQ(last_select(), "T:13:1:20:60");
    ui_test_press(1, 20, 60);
    ui_test_release(20, 60);
    EXPECT_EQ(t->state, 0);
    EXPECT_EQ(last_select(), "T:13:0:20:60");
}

TEST(UiKinds, PictureFromAFileAndItsPaletteCodes)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *p = object_create(UI_PICTURE, screen, "P",
                                 {TAG_BOUNDS, 0, 0, 99, 49, TAG_PICTURE_FILE, ui_tag_ptr("uidata\\testcard.lbm"),
                                  TAG_PALETTE_CODE, 4, TAG_END});
    // Cleared so that any entry the picture code does not install reads 0.
    std::memset(palette_shadow, 0, sizeof palette_shadow);
    ui_test_settle();
    ASSERT_NE(p->picture, nullptr);
    EXPECT_EQ(p->data.picture_width, 640);
    // The test card's top rows: a white border, then grey checks.
    EXPECT_EQ(ui_test_back_pixel(5, 0), 15);
    EXPECT_NE(ui_test_back_pixel(5, 5), 0x10);
    // Code 4 installs nothing; code 1 entries 168..245 from byte 504.
    EXPECT_EQ(palette_shadow[200][0], 0);
    // Code 1 copies only entries 168..245, so entry 167 stays 0 while 200 and 245 match the
    // picture's palette.
    object_set_attrs(p, {TAG_PALETTE_CODE, 1, TAG_END});
    picture_install_palette(p);
    EXPECT_EQ(palette_shadow[167][0], 0);
    EXPECT_EQ(palette_shadow[200][0], p->data.palette[200 * 3]);
    EXPECT_EQ(palette_shadow[245][2], p->data.palette[245 * 3 + 2]);
    // Hidden pictures lose their copies in the release walk.
    object_set_attrs(p, {TAG_VISIBLE, 0, TAG_END});
    ui_test_settle();
    EXPECT_EQ(p->data.body, nullptr);
    EXPECT_EQ(p->picture, nullptr);
}

TEST(UiDelivery, NoRaiseUnder99999AndDestroyAfterTheDelivery)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *a = object_create(UI_BOX, screen, "A", {TAG_BOUNDS, 10, 10, 59, 59, TAG_END});
    ui_object *b = object_create(UI_BOX, screen, "B", {TAG_BOUNDS, 100, 10, 159, 59, TAG_END});
    // With this value on the screen a click does not raise A. Once it is set back to 0, the same
    // click makes A the first child.
    object_set_attrs(screen, {TAG_VALUE, UI_NO_RAISE_VALUE, TAG_END});
    ui_test_settle();
    ui_test_press(1, 20, 20);
    ui_test_release(20, 20);
    EXPECT_EQ(screen->first_child, b);
    object_set_attrs(screen, {TAG_VALUE, 0, TAG_END});
    ui_test_press(1, 20, 20);
    ui_test_release(20, 20);
    EXPECT_EQ(screen->first_child, a);
    // A callback that sets the destroy bit: destroyed once the delivery ends.
    static ui_object *seen;
    // The unary plus turns the captureless lambda into a plain function pointer, which is why seen
    // must be static rather than captured.
    object_set_attrs(b, {TAG_CALLBACK, ui_tag_ptr(+[](ui_object *o, input_event *e) {
                             if (e->type == EV_MOUSE_CLICK) {
                                 seen = o;
                                 o->flags |= OBJ_DESTROY_PENDING;
                             }
                         }),
                         TAG_END});
    // The callback runs during the press. B is only destroyed after that delivery returns, which
    // clears its check word and the pointed object.
    ui_test_press(1, 120, 20);
    EXPECT_EQ(seen, b);
    EXPECT_EQ(b->check, 0);
    EXPECT_EQ(ui_pointed, nullptr);
}

TEST(UiDelivery, CapturedObjectKeepsThePointedOneAndEnterLeaveFollowThePointer)
{
    ui_object *screen = ui_test_start_threads();
    ui_object *a = object_create(UI_BOX, screen, "A",
                                 {TAG_BOUNDS, 10, 10, 59, 59, TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    ui_object *b = object_create(UI_BOX, screen, "B",
                                 {TAG_BOUNDS, 100, 10, 159, 59, TAG_CALLBACK, ui_tag_ptr(ui_test_record), TAG_END});
    ui_test_settle();
    move(20, 20);
    EXPECT_EQ(ui_pointed, a);
    ui_test_events.clear();
    // Crossing from A to B records A's event first, then B's, both with the new position.
    move(120, 20);
    EXPECT_EQ(ui_pointed, b);
    EXPECT_EQ(ui_test_events[0], "A:11:0:120:20");
    EXPECT_EQ(ui_test_events[1], "B:12:0:120:20");
    // Capturing A by hand: the pointed object still follows the pointer to B, but no enter or
    // leave events are sent, and the move goes to A.
    ui_captured = a;
    ui_test_events.clear();
    move(20, 20);
    EXPECT_EQ(ui_pointed, b);
    EXPECT_EQ(types_seen(EV_LEAVE) + types_seen(EV_ENTER), 0);
    // Every pointer event goes to the captured object.
    EXPECT_EQ(ui_test_events.back(), "A:2:1:20:20");
    // Released here so the capture does not outlive the test.
    ui_captured = nullptr;
}
