// Scroll bars. A horizontal bar works as the vertical one along x; its
// events carry the position in the x field as well.
#include "library/ui/uscroll.h"

#include "library/ui/clip.h"
#include "library/ui/repaint.h"
#include "library/ui/uclose.h"
#include "library/ui/uimouse.h"

namespace {

// Idle, or a press outside the thumb waiting for release, or a thumb drag.
enum : int32_t { SCROLL_IDLE, SCROLL_PAGE, SCROLL_DRAG };

// The shared interaction state: the mode, the page direction and the
// pointer's offsets from the bar's x1 (y1) and the thumb's top.
int32_t scroll_mode;
// −1 for a press before the thumb, +1 for one after it.
int32_t scroll_page;
int32_t scroll_offset_across, scroll_offset_along;

// The kind alone chooses the axis; every other helper maps x and y through it.
bool horizontal(const ui_object *o) { return o->kind == UI_HSCROLL; }
int32_t along_start(const ui_object *o) { return horizontal(o) ? o->x1 : o->y1; }
int32_t along_end(const ui_object *o) { return horizontal(o) ? o->x2 : o->y2; }
int32_t across_start(const ui_object *o) { return horizontal(o) ? o->y1 : o->x1; }
int32_t along(const ui_object *o, const input_event *e) { return horizontal(o) ? e->x : e->y; }
int32_t across(const ui_object *o, const input_event *e) { return horizontal(o) ? e->y : e->x; }

// A range with its maximum below its minimum (a bar linked to an empty
// list) has nothing to scroll.
bool scroll_empty(const ui_object *o) { return o->data.words[1] < o->data.words[0]; }

void scroll_set_position(ui_object *o, int32_t position)
{
    // Word 2 is set from the position, and word 3 is passed back unchanged; word 3 sets the thumb
    // length and the page step.
    object_set_attrs(o, {TAG_SCROLL, position, o->data.words[3], TAG_END});
}

void scroll_press(ui_object *o, const input_event *e)
{
    if (scroll_empty(o))
        return;
    int32_t top, end;
    scroll_thumb(o, &top, &end);
    const int32_t p = along(o, e);
    ui_captured = o;
    // A press off the thumb only records the direction; paging happens on release, and only over
    // the bar.
    if (p < top || p > end) {
        scroll_mode = SCROLL_PAGE;
        scroll_page = p < top ? -1 : 1;
        return;
    }
    scroll_mode = SCROLL_DRAG;
    // The pointer's offsets inside the bar and the thumb are kept, so the release can put it back
    // at the same spot on the thumb.
    scroll_offset_across = across(o, e) - across_start(o);
    scroll_offset_along = p - top;
    const int32_t minimum = o->data.words[0], maximum = o->data.words[1];
    // Hidden and confined to the range on the along axis, so the pointer's coordinate during the
    // drag is the position itself.
    ui_pointer_hide();
    if (horizontal(o))
        ui_pointer_confine(minimum, 0, maximum, 0);
    else
        ui_pointer_confine(0, minimum, 0, maximum);
    // The relative pointer starts at (0, 0): this puts it at the position.
    if (horizontal(o))
        ui_pointer_set_position(o->data.words[2], 0);
    else
        ui_pointer_set_position(0, o->data.words[2]);
    // State 1 draws the thumb sunken while it is dragged.
    object_set_attrs(o, {TAG_STATE, 1, TAG_END});
}

void scroll_release(ui_object *o, const input_event *e)
{
    if (scroll_mode == SCROLL_DRAG) {
        // One last EV_SCROLL with the final position, then the pointer reappears at the thumb's
        // new place.
        object_send(o, EV_SCROLL, 0, o->data.words[2], 0);
        ui_pointer_unconfine();
        int32_t top, end;
        scroll_thumb(o, &top, &end);
        if (horizontal(o))
            ui_pointer_set_position(top + scroll_offset_along, o->y1 + scroll_offset_across);
        else
            ui_pointer_set_position(o->x1 + scroll_offset_across, top + scroll_offset_along);
        ui_pointer_show();
    } else if (scroll_mode == SCROLL_PAGE && object_at_point(e->x, e->y) == o) {
        int32_t *w = o->data.words;
        // Example: words {0, 99, 50, 10} page forward to 60; from 95 the result would be 105 and
        // is clamped to 99.
        int32_t position = w[2] + scroll_page * w[3];
        if (position < w[0])
            position = w[0];
        if (position > w[1])
            position = w[1];
        scroll_set_position(o, position);
        // EV_SELECT carries the direction as its code and the new position in x.
        object_send(o, EV_SELECT, scroll_page, position, 0);
        object_invalidate(o, 0);
    }
    // Every release ends the interaction, whatever the mode.
    scroll_mode = SCROLL_IDLE;
    ui_captured = nullptr;
    object_set_attrs(o, {TAG_STATE, 0, TAG_END});
}

} // namespace

void scroll_thumb(const ui_object *o, int32_t *top, int32_t *end)
{
    const int32_t start = along_start(o), stop = along_end(o);
    // The track leaves 2 pixels at each end.
    const int64_t track = stop - start - 4;
    const int32_t *w = o->data.words;
    // An empty range fills the whole track with the thumb.
    if (w[1] < w[0]) {
        *top = start + 2;
        *end = stop - 2;
        return;
    }
    const int64_t range = (int64_t)w[1] - w[0] + 1;
    // Example: start 0, stop 100 gives track 96; words {0, 99, 50, 10} give range 100, t = 2 + 48
    // = 50, and length 9, which is raised to 12, so e = 62.
    int64_t t = start + 2 + ((int64_t)w[2] - w[0]) * track / range;
    int64_t length = (int64_t)w[3] * track / range;
    if (length < 12)
        length = 12;
    int64_t e = t + length;
    // A thumb running past the track stops at stop − 2; when that leaves less than 12 pixels, it
    // is moved back to keep 12.
    if (e > stop - 2) {
        e = stop - 2;
        if (e - t < 12)
            t = stop - 14;
    }
    *top = (int32_t)t;
    *end = (int32_t)e;
}

void scroll_event(ui_object *o, input_event *event)
{
    if (event->type == EV_MOUSE_CLICK && event->code == 1) {
        scroll_press(o, event);
    } else if (event->type == EV_MOUSE_MOVE && ui_captured == o && scroll_mode == SCROLL_DRAG) {
        // Under confinement, the pointer coordinate is already the position.
        scroll_set_position(o, along(o, event));
        object_send(o, EV_SCROLL, 0, o->data.words[2], 0);
        object_invalidate(o, 0);
    } else if (event->type == EV_MOUSE_CLICK && event->code == 0 && ui_captured == o) {
        scroll_release(o, event);
    }
}

void scroll_draw(ui_object *o)
{
    if (!(o->flags & OBJ_NO_BACKGROUND)) {
        if (object_dimmed_by_drag(o))
            clip_dim(o->x1, o->y1, o->x2, o->y2);
        else
            clip_fill(o->x1, o->y1, o->x2, o->y2, 0xF9F9F9F9u);
    }
    // The bar's bevel is drawn, and then the thumb over it.
    bevel_raised(o->x1, o->y1, o->x2, o->y2);
    int32_t top, end;
    scroll_thumb(o, &top, &end);
    int32_t x1 = o->x1 + 2, y1 = top, x2 = o->x2 - 2, y2 = end;
    if (horizontal(o)) {
        x1 = top;
        y1 = o->y1 + 2;
        x2 = end;
        y2 = o->y2 - 2;
    }
    if (o->state)
        bevel_sunken(x1, y1, x2, y2);
    else
        bevel_raised(x1, y1, x2, y2);
    if (horizontal(o)) {
        // Nine tick marks at tenths of the track. Example: a bar 104 wide gives s = 10 and marks
        // from x1 + 12 to x1 + 92.
        const int32_t s = (o->x2 - o->x1 - 4) / 10, mid = (o->y1 + o->y2) / 2;
        for (int32_t k = 1; k <= 9; k++) {
            clip_point(o->x1 + 2 + k * s, mid, UI_COLOUR_BRIGHT);
            clip_point(o->x1 + 2 + k * s, mid + 1, UI_COLOUR_BRIGHT);
        }
    }
}
