// The kinds' handler table.
#include "library/ui/ukind.h"

#include "library/ui/ubutton.h"
#include "library/ui/uclose.h"
#include "library/ui/umenu.h"
#include "library/ui/upicture.h"
#include "library/ui/uresize.h"
#include "library/ui/uscroll.h"
#include "library/ui/uspin.h"
#include "library/ui/utext.h"
#include "library/ui/uwindow.h"

// Indexed by kind, so the rows must stay in the order of the kind values; each row holds the
// layout, event and draw handlers, and null means that kind has no such handler. button_draw
// serves three kinds and the scroll handlers serve two.
const ui_kind_handlers ui_kind_table[UI_KIND_COUNT] = {
    {nullptr, nullptr, box_draw},                                // UI_BOX
    {nullptr, nullptr, frame_draw},                              // UI_FRAME
    {nullptr, window_event, window_draw},                        // UI_WINDOW
    {nullptr, toggle_event, button_draw},                        // UI_TOGGLE
    {nullptr, close_box_event, close_box_draw},                  // UI_CLOSE_BOX
    {nullptr, nullptr, panel_draw},                              // UI_PANEL
    {menu_layout, menu_event, menu_draw},                        // UI_MENU
    {menu_line_layout, nullptr, menu_line_draw},                 // UI_MENU_LINE
    {menu_item_layout, nullptr, menu_item_draw},                 // UI_MENU_ITEM
    {nullptr, push_button_event, button_draw},                   // UI_PUSH_BUTTON
    {nullptr, picture_button_event, button_draw},                // UI_PICTURE_BUTTON
    {nullptr, resize_box_event, resize_box_draw},                // UI_RESIZE_BOX
    {text_size_layout, nullptr, text_draw},                      // UI_TEXT
    {nullptr, scroll_event, scroll_draw},                        // UI_VSCROLL
    {nullptr, scroll_event, scroll_draw},                        // UI_HSCROLL
    {nullptr, spin_event, spin_draw},                            // UI_SPIN
    {nullptr, picture_event, picture_draw},                      // UI_PICTURE
    {nullptr, bitmap_button_event, bitmap_button_draw},          // UI_BITMAP_BUTTON
};

const ui_kind_handlers *ui_kind_of(const ui_object *object)
{
    // A null object or a kind below 0 or at UI_KIND_COUNT and above gives null, so callers must
    // check the result before using a handler.
    if (object == nullptr || object->kind < 0 || object->kind >= UI_KIND_COUNT)
        return nullptr;
    return &ui_kind_table[object->kind];
}
