// Steppers.
#include "library/ui/uspin.h"

#include "library/graphics/text.h"
#include "library/system/timer.h"
#include "library/ui/clip.h"
#include "library/ui/repaint.h"
#include "library/ui/umenu.h"

namespace {

enum : int32_t { SPIN_NONE, SPIN_UP, SPIN_DOWN };

// The shared interaction state: the zone under the pointer, when the next
// repeat is due, and whether the value changed during the press.
int32_t spin_zone;
// The tick at which the next repeat step is due. A press sets it SPIN_FIRST_REPEAT ticks ahead,
// and each repeat sets it SPIN_REPEAT ticks ahead.
int32_t spin_repeat_time;
// Set by spin_step only when the clamped value really moved, so a release sends EV_STOP only after
// a press that changed something.
int32_t spin_changed;

// A closed stepper (state 0) and any point outside it have no zone. With SPIN_ZONE 9, y1 100 and
// y2 140, rows 100..108 are the up zone, rows 132..140 the down zone, and the rows between are
// none.
int32_t spin_zone_at(const ui_object *o, int32_t x, int32_t y)
{
    if (!o->state || x < o->x1 || x > o->x2 || y < o->y1 || y > o->y2)
        return SPIN_NONE;
    if (y <= o->y1 + SPIN_ZONE - 1)
        return SPIN_UP;
    if (y >= o->y2 - SPIN_ZONE + 1)
        return SPIN_DOWN;
    return SPIN_NONE;
}

// The value limited to minimum..maximum: the minimum when below it, else at
// most the maximum.
int32_t spin_limit(const ui_object *o, int64_t value)
{
    if (value < o->data.words[2])
        return o->data.words[2];
    if (value > o->data.words[3])
        return o->data.words[3];
    return (int32_t)value;
}

// Adds direction times the step (kind word 0) in 64 bits, so the sum cannot overflow before
// clamping: value 45, step 10 and maximum 50 give 55, then 50. EV_SELECT is sent even when
// clamping left the value as it was; a null value pointer does nothing.
void spin_step(ui_object *o, int32_t direction)
{
    int32_t *value = o->data.spin_value;
    if (value == nullptr)
        return;
    int32_t before = *value;
    *value = spin_limit(o, (int64_t)*value + (int64_t)direction * o->data.words[0]);
    if (*value != before)
        spin_changed = 1;
    if (o->parent != nullptr)
        object_invalidate(o->parent, 0);
    object_send(o, EV_SELECT, *value, 0, 0);
}

// object_move takes positions relative to the parent, hence the parent's corner is subtracted. The
// top moves up by `by` and the height gains 2 * by, so 9 adds 9 rows above and 9 below; a negative
// value undoes it.
void spin_grow(ui_object *o, int32_t by)
{
    int32_t base_x = o->parent != nullptr ? o->parent->x1 : 0, base_y = o->parent != nullptr ? o->parent->y1 : 0;
    int32_t width = o->x2 - o->x1, height = o->y2 - o->y1;
    object_move(o, o->x1 - base_x, o->y1 - base_y - by);
    object_resize(o, width, height + 2 * by);
}

// Closing the siblings first leaves at most one open stepper under a parent.
void spin_open(ui_object *o)
{
    spin_close_siblings(o);
    spin_grow(o, SPIN_ZONE);
    object_set_attrs(o, {TAG_STATE, 1, TAG_END});
}

// Swaps the shown digit for the chosen one (event code 0..9): value 345, step 10, shown digit 4
// and choice 7 give 345 - 40 + 70 = 375, then clamped. Both EV_SELECT and EV_STOP go out, so a
// menu choice ends the edit at once.
void spin_popup_choice(ui_object *menu, input_event *event)
{
    ui_object *o = popup_menu_opener(menu);
    if (o == nullptr || event->type != EV_SELECT || o->data.spin_value == nullptr)
        return;
    int32_t *value = o->data.spin_value;
    int64_t v = (int64_t)*value - (int64_t)o->data.words[0] * spin_digit(o) + (int64_t)o->data.words[0] * event->code;
    *value = spin_limit(o, v);
    if (o->parent != nullptr)
        object_invalidate(o->parent, 0);
    object_send(o, EV_SELECT, *value, 0, 0);
    object_send(o, EV_STOP, *value, 0, 0);
    object_invalidate(o, 0);
}

void spin_popup(ui_object *o, int32_t x, int32_t y)
{
    static const char *const digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    spin_close_siblings(o);
    // Ten items of three entries each, then the callback pair and the end tag: 33 entries. Each
    // item's code is its digit, which spin_popup_choice reads as event->code.
    intptr_t tags[10 * 3 + 3];
    int32_t n = 0;
    for (int32_t d = 0; d < 10; d++) {
        tags[n++] = TAG_MENU_ITEM;
        tags[n++] = d;
        tags[n++] = ui_tag_ptr(digits[d]);
    }
    tags[n++] = TAG_CALLBACK;
    tags[n++] = ui_tag_ptr(spin_popup_choice);
    tags[n] = TAG_END;
    popup_menu(o, x, y, tags);
}

} // namespace

int32_t spin_digit(const ui_object *o)
{
    // A stepper drawn before its value and step are set shows 0.
    if (o->data.spin_value == nullptr || o->data.words[0] == 0)
        return 0;
    // Division truncates toward zero, so a negative value gives a negative remainder that is moved
    // up by 10: value -25 with step 10 gives -2 % 10 = -2, shown as 8.
    int32_t digit = (int32_t)(((int64_t)*o->data.spin_value / o->data.words[0]) % 10);
    return digit < 0 ? digit + 10 : digit;
}

// Walks every child of the parent, o included, and shrinks each open UI_SPIN back by SPIN_ZONE
// before clearing its state, reversing spin_open. An object without a parent is left as it is.
void spin_close_siblings(ui_object *o)
{
    if (o->parent == nullptr)
        return;
    for (ui_object *s = o->parent->first_child; s != nullptr; s = s->next)
        if (s->kind == UI_SPIN && s->state) {
            spin_grow(s, -SPIN_ZONE);
            object_set_attrs(s, {TAG_STATE, 0, TAG_END});
        }
}

void spin_event(ui_object *o, input_event *event)
{
    // A press captures the stepper and arms the first repeat. On a closed stepper it only opens
    // it; on an open one it steps at once when it lands in a zone.
    if (event->type == EV_MOUSE_CLICK && event->code == 1) {
        ui_captured = o;
        spin_repeat_time = ticks_now() + SPIN_FIRST_REPEAT;
        spin_changed = 0;
        if (o->state) {
            spin_zone = spin_zone_at(o, event->x, event->y);
            if (spin_zone == SPIN_UP)
                spin_step(o, 1);
            else if (spin_zone == SPIN_DOWN)
                spin_step(o, -1);
        } else {
            spin_zone = SPIN_NONE;
            spin_open(o);
        }
    } else if (event->type == EV_MOUSE_MOVE && ui_captured == o) {
        // Following the pointer lets a held press change direction, or pause when it leaves both
        // zones, without a release.
        spin_zone = spin_zone_at(o, event->x, event->y);
    } else if (event->type == EV_TIMER && ui_captured == o) {
        // The due time is compared by difference; each due timer event steps once and re-arms
        // SPIN_REPEAT ticks later.
        if (ticks_now() - spin_repeat_time >= 0) {
            spin_repeat_time = ticks_now() + SPIN_REPEAT;
            if (spin_zone == SPIN_UP)
                spin_step(o, 1);
            else if (spin_zone == SPIN_DOWN)
                spin_step(o, -1);
        }
    } else if (event->type == EV_MOUSE_CLICK && event->code == 0 && ui_captured == o) {
        ui_captured = nullptr;
        if (spin_changed && o->data.spin_value != nullptr)
            object_send(o, EV_STOP, *o->data.spin_value, 0, 0);
        // The middle rows count as no zone too, so releasing on the digit or outside closes this
        // stepper and every open sibling.
        if (spin_zone_at(o, event->x, event->y) == SPIN_NONE)
            spin_close_siblings(o);
        spin_zone = SPIN_NONE;
    } else if (event->type == EV_MOUSE_CLICK && event->code == 2) {
        spin_popup(o, event->x, event->y);
    }
    if (o->check == UI_CHECK_WORD)
        object_invalidate(o, 0);
}

void spin_draw(ui_object *o)
{
    if (o->parent != nullptr && (o->parent->flags & OBJ_DRAGGING))
        clip_dim(o->x1, o->y1, o->x2, o->y2);
    else
        clip_fill(o->x1, o->y1, o->x2, o->y2, o->colour);
    int32_t digit_y = o->y1 + 3;
    if (o->state) {
        bevel_sunken(o->x1, o->y1, o->x2, o->y2);
        const bool captured = ui_captured == o;
        // A zone is drawn pressed only while this stepper holds the capture and the pointer is in
        // that zone.
        if (captured && spin_zone == SPIN_UP)
            bevel_sunken(o->x1, o->y1, o->x2, o->y1 + SPIN_ZONE - 1);
        else
            bevel_raised(o->x1, o->y1, o->x2, o->y1 + SPIN_ZONE - 1);
        if (captured && spin_zone == SPIN_DOWN)
            bevel_sunken(o->x1, o->y2 - SPIN_ZONE + 1, o->x2, o->y2);
        else
            bevel_raised(o->x1, o->y2 - SPIN_ZONE + 1, o->x2, o->y2);
        // Opening moved y1 up by SPIN_ZONE, so y1 + 12 on an open stepper is the same screen row
        // as y1 + 3 on a closed one, and the digit does not jump.
        digit_y = o->y1 + 12;
    } else {
        bevel_raised(o->x1, o->y1, o->x2, o->y2);
    }
    font_select(&font_large);
    text_colour = UI_COLOUR_BRIGHT;
    text_cursor.x = o->x1 + 3;
    text_cursor.y = digit_y;
    font_draw_char('0' + spin_digit(o));
}
