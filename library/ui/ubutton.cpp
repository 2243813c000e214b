// Toggles, push buttons and picture buttons.
#include "library/ui/ubutton.h"

#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/system/thread.h"
#include "library/ui/clip.h"
#include "library/ui/uclose.h"
#include "library/ui/umenu.h"
#include "library/ui/upicture.h"
#include "library/ui/utext.h"

namespace {

// The state a pressed toggle or group button had before the press.
int32_t button_saved_state;

// The release counts as over the button only when object_at_point returns this very object at the
// event's position; any other object, or none, counts as a release elsewhere.
bool released_over(ui_object *o, const input_event *event)
{
    return object_at_point(event->x, event->y) == o;
}

// The state is changed through object_set_attrs with a one-tag list ended by TAG_END, not by
// writing o->state directly.
void set_state(ui_object *o, int32_t state) { object_set_attrs(o, {TAG_STATE, state, TAG_END}); }

// After a change the handler lets the repaint show it.
void button_show_change() { thread_yield(); }

// EV_DISPLAY of a button with a picture file: read when shown, free the
// picture screen when hidden.
void button_display(ui_object *o, const input_event *event)
{
    // A button without a picture file has nothing to read or free, so EV_DISPLAY does nothing for
    // it.
    if (o->data.file_name == nullptr)
        return;
    // Code 1 reads the picture only while no body is loaded, so showing the button again does not
    // read the file a second time; code 0 frees it; any other code is ignored.
    if (event->code == 1) {
        if (o->data.body == nullptr)
            picture_read(o);
    } else if (event->code == 0) {
        object_free_picture(o);
    }
}

// What every button handler does first: EV_DISPLAY reads or frees the
// picture. True when the event is a mouse click, the only other event a
// button answers.
bool button_answers_click(ui_object *o, input_event *event)
{
    // EV_DISPLAY is handled here and never reported as a click, so the caller returns straight
    // after it.
    if (event->type == EV_DISPLAY) {
        button_display(o, event);
        return false;
    }
    return event->type == EV_MOUSE_CLICK;
}

// A press on a toggle or picture button: the button takes the mouse,
// remembers its state for a release elsewhere and shows itself pressed.
void button_press_saving_state(ui_object *o)
{
    // Capturing sends the release to this button even when the pointer has left it, because
    // ui_route_event gives mouse events to ui_captured before the pointed object.
    ui_captured = o;
    // One saved state serves all toggles and picture buttons; this works because ui_captured holds
    // a single object, so only one press is in progress at a time.
    button_saved_state = o->state;
    set_state(o, 1);
    button_show_change();
}

void toggle_popup_choice(ui_object *menu, input_event *event)
{
    // The button is found as the menu's opener; a missing opener or any event other than EV_SELECT
    // is ignored.
    ui_object *o = popup_menu_opener(menu);
    if (o == nullptr || event->type != EV_SELECT)
        return;
    // The item's code becomes the state, 1 for "On" and 0 for "Off", so the choice sets the toggle
    // rather than flipping it, and EV_SELECT carries that state with position 0, 0.
    set_state(o, event->code);
    object_send(o, EV_SELECT, event->code, 0, 0);
}

void push_button_popup_choice(ui_object *menu, input_event *event)
{
    ui_object *o = popup_menu_opener(menu);
    if (o == nullptr || event->type != EV_SELECT)
        return;
    // The button shows pressed for one yield so the repaint can draw it, then returns to 0 before
    // EV_SELECT is sent with code 0, the code a real click sends.
    set_state(o, 1);
    thread_yield();
    set_state(o, 0);
    object_send(o, EV_SELECT, 0, 0, 0);
}

void picture_button_popup_choice(ui_object *menu, input_event *event)
{
    ui_object *o = popup_menu_opener(menu);
    if (o == nullptr || event->type != EV_SELECT)
        return;
    // Selects the button in its group and sends code 1, exactly as a release over the button does.
    group_button_select(o);
    object_send(o, EV_SELECT, 1, 0, 0);
}

// The label centred in the object; the shadowed label is drawn from the
// top-left corner by the text renderer instead.
void button_label(ui_object *o, int32_t y_offset)
{
    // Without text nothing is drawn; without a font of its own the label uses the font already
    // selected.
    if (o->data.text == nullptr)
        return;
    if (o->data.font != nullptr)
        font_select(o->data.font);
    // Only the low byte of text_colour is used as the colour.
    text_colour = (int32_t)(o->data.text_colour & 0xff);
    // Example: x1 10, x2 90 and a text 40 wide give x = 50 - 20 = 30; the y_offset is -2 for
    // picture-file buttons and +1 for plain ones.
    text_cursor.x = (o->x1 + o->x2) / 2 - font_string_width(o->data.text) / 2;
    text_cursor.y = (o->y1 + o->y2) / 2 - font_height() / 2 + y_offset;
    font_draw_string(o->data.text);
}

// The double arrow sign of push buttons with flag bit 16.
void button_arrow(const ui_object *o)
{
    // Both triangles are centred on column x2-9: one pointing up over rows y1+3 to y1+6, one
    // pointing down over rows y1+9 to y1+12, each row one pixel wider per side toward the middle.
    const int32_t c = (int32_t)(o->data.text_colour & 0xff), x2 = o->x2, y1 = o->y1;
    clip_point(x2 - 9, y1 + 3, c);
    clip_point(x2 - 9, y1 + 12, c);
    clip_hline(x2 - 10, x2 - 8, y1 + 4, c);
    clip_hline(x2 - 11, x2 - 7, y1 + 5, c);
    clip_hline(x2 - 12, x2 - 6, y1 + 6, c);
    clip_hline(x2 - 12, x2 - 6, y1 + 9, c);
    clip_hline(x2 - 11, x2 - 7, y1 + 10, c);
    clip_hline(x2 - 10, x2 - 8, y1 + 11, c);
}

void button_draw_picture(ui_object *o)
{
    // The picture is drawn only while the state is nonzero, at its own size from the top-left
    // corner, and is skipped when picture_ready gives no screen.
    if (o->state) {
        screen_record *s = picture_ready(o);
        if (s != nullptr)
            clip_blit(o->x1, o->y1, o->x1 + s->width - 1, o->y1 + s->height - 1, s->pixels, s->row_extra);
    }
    // A shadowed label is drawn by text_draw; otherwise the label is centred 2 pixels higher.
    if (o->data.shadow)
        text_draw(o);
    else
        button_label(o, -2);
}

void button_draw_plain(ui_object *o)
{
    const bool picture_button = o->kind == UI_PICTURE_BUTTON;
    // Each draw overwrites a push button's colour from its state, so any colour set on it is
    // replaced.
    if (o->kind == UI_PUSH_BUTTON)
        o->colour = o->state ? 0xF7F7F7F7u : 0xF9F9F9F9u;
    if (!(o->flags & OBJ_NO_BACKGROUND)) {
        // Picture buttons fill with the full 32-bit colour, or dim their area while the parent is
        // dragged; other kinds repeat the low byte into all four bytes, e.g. 0x12 gives
        // 0x12121212.
        if (picture_button && object_dimmed_by_drag(o))
            clip_dim(o->x1, o->y1, o->x2, o->y2);
        else if (picture_button)
            clip_fill(o->x1, o->y1, o->x2, o->y2, o->colour);
        else
            clip_fill(o->x1, o->y1, o->x2, o->y2, (o->colour & 0xff) * 0x01010101u);
    }
    // A picture button gets its bevel even with OBJ_NO_BEVEL set; a nonzero state draws it sunken.
    if (picture_button || !(o->flags & OBJ_NO_BEVEL)) {
        if (o->state)
            bevel_sunken(o->x1, o->y1, o->x2, o->y2);
        else
            bevel_raised(o->x1, o->y1, o->x2, o->y2);
    }
    button_label(o, 1);
}

} // namespace

void group_button_select(ui_object *button)
{
    // The button's own state is set first, so a button without a parent is still selected;
    // siblings of other kinds keep their states.
    set_state(button, 1);
    if (button->parent == nullptr)
        return;
    for (ui_object *s = button->parent->first_child; s != nullptr; s = s->next)
        if (s != button && s->kind == UI_PICTURE_BUTTON)
            set_state(s, 0);
}

void toggle_event(ui_object *o, input_event *event)
{
    if (!button_answers_click(o, event))
        return;
    // Code 1 is a press, 0 a release and 2 opens the popup when OBJ_POPUP is set; a release counts
    // only while this toggle holds the capture.
    if (event->code == 1) {
        button_press_saving_state(o);
    } else if (event->code == 0 && ui_captured == o) {
        ui_captured = nullptr;
        if (released_over(o, event)) {
            // The flip is made from the state before the press, not from the pressed state shown:
            // saved 0 gives 1, any nonzero value gives 0.
            int32_t state = button_saved_state ? 0 : 1;
            set_state(o, state);
            object_send(o, EV_SELECT, state, event->x, event->y);
        } else {
            // A release elsewhere brings back the state from before the press and sends no
            // EV_SELECT.
            set_state(o, button_saved_state);
        }
        button_show_change();
    } else if (event->code == 2 && (o->flags & OBJ_POPUP)) {
        popup_menu(o, event->x, event->y,
                   {TAG_MENU_ITEM, 1, ui_tag_ptr("On"), TAG_MENU_ITEM, 0, ui_tag_ptr("Off"), TAG_CALLBACK,
                    ui_tag_ptr(toggle_popup_choice), TAG_END});
    }
}

void push_button_event(ui_object *o, input_event *event)
{
    if (!button_answers_click(o, event))
        return;
    if (event->code == 1) {
        // Push buttons save no state, because they always go back to 0.
        ui_captured = o;
        set_state(o, 1);
        button_show_change();
    } else if (event->code == 0 && ui_captured == o) {
        ui_captured = nullptr;
        // The state returns to 0 wherever the release happens; EV_SELECT is sent only for a
        // release over the button.
        set_state(o, 0);
        if (released_over(o, event))
            object_send(o, EV_SELECT, 0, event->x, event->y);
        button_show_change();
    } else if (event->code == 2 && (o->flags & OBJ_POPUP)) {
        popup_menu(o, event->x, event->y,
                   {TAG_MENU_ITEM, 1, ui_tag_ptr("Push Button"), TAG_CALLBACK, ui_tag_ptr(push_button_popup_choice),
                    TAG_END});
    }
}

void picture_button_event(ui_object *o, input_event *event)
{
    if (!button_answers_click(o, event))
        return;
    if (event->code == 1) {
        button_press_saving_state(o);
    } else if (event->code == 0 && ui_captured == o) {
        ui_captured = nullptr;
        // Over the button, the group selection moves to it; elsewhere the saved state returns.
        if (released_over(o, event)) {
            group_button_select(o);
            object_send(o, EV_SELECT, 1, event->x, event->y);
        } else {
            set_state(o, button_saved_state);
        }
        button_show_change();
    } else if (event->code == 2 && (o->flags & OBJ_POPUP)) {
        popup_menu(o, event->x, event->y,
                   {TAG_MENU_ITEM, 1, ui_tag_ptr("Push"), TAG_CALLBACK, ui_tag_ptr(picture_button_popup_choice),
                    TAG_END});
    }
}

// The file name chooses the path; the arrow is drawn last, on top, for push buttons with OBJ_ARROW
// on either path.
void button_draw(ui_object *o)
{
    if (o->data.file_name != nullptr)
        button_draw_picture(o);
    else
        button_draw_plain(o);
    if (o->kind == UI_PUSH_BUTTON && (o->flags & OBJ_ARROW))
        button_arrow(o);
}

