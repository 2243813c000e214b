// The demonstration screen: a movable window with a text from a section of
// "uidata\uidemo.txt" and its scroll bar, a push button that lights a lamp,
// a toggle with its pop-up menu, a stepper and a close box.
#include "tools/uidemo/demo_screen.h"

#include "library/graphics/palette.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/ui/object.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"

namespace {

// Set by demo_screen_build and recoloured by demo_button_pressed, so the button's callback relies
// on the screen having been built first.
ui_object *demo_lamp;
ui_object *demo_status;
// Both steppers point at this one value, so "Tens" and "Units" change the same number, which
// starts at 47.
int32_t demo_number = 47;

// Repeats an 8-bit palette index in all four bytes, as the colour tags take it: DEMO_RED (9) gives
// 0x09090909.
constexpr uint32_t pattern(int32_t colour) { return (uint32_t)colour * 0x01010101u; }

void demo_button_pressed(ui_object *, input_event *event)
{
    // Only a select event lights the lamp; the shown code never turns it back to red.
    if (event->type != EV_SELECT)
        return;
    object_set_attrs(demo_lamp, {TAG_COLOUR, pattern(DEMO_GREEN), TAG_END});
    object_set_attrs(demo_status, {TAG_TEXT, ui_tag_ptr("Button pressed"), TAG_END});
}

void demo_colours()
{
    static const uint8_t colours[][3] = {{0, 0, 0}, {24, 40, 80}};
    // Sets palette entries 0 and 1; entry 1 is DEMO_BACKGROUND.
    palette_set_entries(colours[0], 0, 2, 0);
    static const uint8_t lamps[][3] = {{230, 30, 30}, {40, 220, 60}};
    // Sets two entries from DEMO_RED, so the green lands on DEMO_RED + 1, which must stay equal to
    // DEMO_GREEN.
    palette_set_entries(lamps[0], DEMO_RED, 2, 1);
}

} // namespace

ui_object *demo_screen_build()
{
    demo_colours();
    // Bounds are inclusive corners: a 640 x 480 display gives 0, 0, 639, 479.
    const int32_t w = display_size.width, h = display_size.height;
    ui_object *root = object_create(UI_BOX, nullptr, "Root",
                                    {TAG_BOUNDS, 0, 0, w - 1, h - 1, TAG_COLOUR, pattern(DEMO_BACKGROUND), TAG_END});
    ui_object *screen = object_create(UI_BOX, root, "Demo Screen", {TAG_FILL_PARENT, TAG_NO_BACKGROUND, 1, TAG_END});
    // The window's children are placed relative to its corner (60, 30). The display-pixel
    // constants therefore have 60 and 30 taken off: the button's 80, 380 becomes 20, 350.
    ui_object *window = object_create(UI_WINDOW, screen, "Demo Window",
                                      {TAG_BOUNDS, 60, 30, 579, 449, TAG_POPUP, 1, TAG_CLOSE_BOX, TAG_END});
    object_create(UI_TEXT, window, "Title",
                  {TAG_POSITION, 30, 6, TAG_FONT, ui_tag_ptr(&font_large), TAG_TEXT,
                   ui_tag_ptr("Z44 UI toolkit"), TAG_LAYOUT, TAG_PICKABLE, 0, TAG_END});
    ui_object *text = object_create(UI_TEXT, window, "Welcome",
                                    {TAG_BOUNDS, 20, 30, 479, 300, TAG_FONT, ui_tag_ptr(&font_large), TAG_WRAP, 1,
                                     TAG_INSET, 1, TAG_TEXT_FILE_INDEX, ui_tag_ptr("uidata\\uidemo.txt"),
                                     ui_tag_ptr("#WELCOME"), TAG_END});
    ui_object *bar = object_create(UI_VSCROLL, window, "Scroll", {TAG_BOUNDS, 485, 30, 500, 300, TAG_END});
    // The scroll bar must exist before the text can be linked to it.
    object_set_attrs(text, {TAG_LINK_SCROLL, ui_tag_ptr(bar), TAG_END});
    object_create(UI_PUSH_BUTTON, window, "Button",
                  {TAG_BOUNDS, DEMO_BUTTON_X1 - 60, DEMO_BUTTON_Y1 - 30, DEMO_BUTTON_X2 - 60, DEMO_BUTTON_Y2 - 30,
                   TAG_FONT, ui_tag_ptr(&font_large), TAG_TEXT, ui_tag_ptr("Press me"), TAG_POPUP, 1, TAG_CALLBACK,
                   ui_tag_ptr(demo_button_pressed), TAG_END});
    demo_lamp = object_create(UI_BOX, window, "Lamp",
                              {TAG_BOUNDS, DEMO_LAMP_X1 - 60, DEMO_LAMP_Y1 - 30, DEMO_LAMP_X2 - 60,
                               DEMO_LAMP_Y2 - 30, TAG_COLOUR, pattern(DEMO_RED), TAG_END});
    demo_status = object_create(UI_TEXT, window, "Status",
                                {TAG_BOUNDS, 230, 360, 400, 372, TAG_FONT, ui_tag_ptr(&font_large), TAG_PICKABLE, 0,
                                 TAG_END});
    object_create(UI_TOGGLE, window, "Toggle",
                  {TAG_BOUNDS, 20, 315, 139, 340, TAG_FONT, ui_tag_ptr(&font_large), TAG_TEXT, ui_tag_ptr("Sound"),
                   TAG_POPUP, 1, TAG_END});
    // Steps by 10 within 0..99; "Units" below steps the same value by 1.
    object_create(UI_SPIN, window, "Tens",
                  {TAG_BOUNDS, 160, 320, 171, 335, TAG_SPIN_STEP, 10, TAG_SPIN_MAX, 99, TAG_SPIN_MIN, 0,
                   TAG_SPIN_VALUE, ui_tag_ptr(&demo_number), TAG_END});
    object_create(UI_SPIN, window, "Units",
                  {TAG_BOUNDS, 174, 320, 185, 335, TAG_SPIN_STEP, 1, TAG_SPIN_MAX, 99, TAG_SPIN_MIN, 0,
                   TAG_SPIN_VALUE, ui_tag_ptr(&demo_number), TAG_END});
    // The screen is shown from its box, while the root holding the background is what the caller
    // gets.
    screen_stack_goto_locked(screen);
    return root;
}
