// Attribute tag lists: each tag changes one thing of an object and takes
// its arguments from the words after it.
#include <cstring>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/ui/clip.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "library/ui/uimouse.h"
#include "library/ui/umenu.h"
#include "library/ui/upicture.h"
#include "library/ui/utext.h"

namespace {
const char SETATTR_PATH[] = "\\library\\ui\\setattr";

// Queues the visible bounds when the object is shown ("repaint" of a tag).
void object_repaint(ui_object *o)
{
    // Unlike object_invalidate, this does not rebuild the hit list and queues only when the object
    // is shown now.
    if (o->shown)
        repaint_add_area(o->visible_x1, o->visible_y1, o->visible_x2, o->visible_y2, 0);
}

// Only bit 0 of b counts: 1 or 3 sets the bit, and 0 or 2 clears it.
void object_set_flag(ui_object *o, uint32_t bit, intptr_t b)
{
    if (b & 1)
        o->flags |= bit;
    else
        o->flags &= ~bit;
}

// The parent's bounds, or the display for the root.
void parent_bounds(const ui_object *o, int32_t *x1, int32_t *y1, int32_t *x2, int32_t *y2)
{
    if (o->parent != nullptr) {
        *x1 = o->parent->x1;
        *y1 = o->parent->y1;
        *x2 = o->parent->x2;
        *y2 = o->parent->y2;
    } else {
        *x1 = display_size.clip.x1;
        *y1 = display_size.clip.y1;
        *x2 = display_size.clip.x2;
        *y2 = display_size.clip.y2;
    }
}

// The size is the corner difference: (10,10,50,30) moves to (10,10) and resizes to 40 by 20.
void object_set_bounds(ui_object *o, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    object_move(o, x1, y1);
    object_resize(o, x2 - x1, y2 - y1);
}

// The bounds are cut in place, with no repaint. For example, a parent spanning x 0..100 turns an
// object's x2 of 120 into 100. Marking the hit list stale makes the next rebuild pick up the new
// bounds.
void object_cut_to_parent(ui_object *o)
{
    int32_t px1, py1, px2, py2;
    parent_bounds(o, &px1, &py1, &px2, &py2);
    if (o->x1 < px1)
        o->x1 = px1;
    if (o->y1 < py1)
        o->y1 = py1;
    if (o->x2 > px2)
        o->x2 = px2;
    if (o->y2 > py2)
        o->y2 = py2;
    ui_hit_list_stale = 1;
}

// The object is placed at (inset, inset) and sized to the parent's span less the inset on both
// sides: a parent 200 wide with inset 1 gives width 198.
void object_fill_parent(ui_object *o, int32_t inset)
{
    int32_t px1, py1, px2, py2;
    parent_bounds(o, &px1, &py1, &px2, &py2);
    object_move(o, inset, inset);
    object_resize(o, px2 - px1 - 2 * inset, py2 - py1 - 2 * inset);
}

// The least shift that brings the left and top edges (or else the right and
// bottom edges) inside the parent.
void object_keep_inside(ui_object *o)
{
    // The move is passed as an offset from the parent's corner, which is why px1 and py1 are
    // subtracted. For example, parent x 0..100 and object 90..130 give dx = -30 and an offset of
    // 60. When an object is wider than its parent, the left-edge test wins and its left edge is
    // kept.
    int32_t px1, py1, px2, py2;
    parent_bounds(o, &px1, &py1, &px2, &py2);
    int32_t dx = 0, dy = 0;
    if (o->x1 < px1)
        dx = px1 - o->x1;
    else if (o->x2 > px2)
        dx = px2 - o->x2;
    if (o->y1 < py1)
        dy = py1 - o->y1;
    else if (o->y2 > py2)
        dy = py2 - o->y2;
    if (dx != 0 || dy != 0)
        object_move(o, o->x1 + dx - px1, o->y1 + dy - py1);
}

void object_set_scroll(ui_object *o, int32_t position, int32_t amount)
{
    // words[0] and words[1] are the range and words[2] and words[3] the position and amount. The
    // position is clamped into the range, so range 0..10 and position 15 store 10. The object is
    // queued only when something changed.
    int32_t *w = o->data.words;
    if (position < w[0])
        position = w[0];
    if (position > w[1])
        position = w[1];
    if (w[2] != position || w[3] != amount) {
        w[2] = position;
        w[3] = amount;
        object_invalidate(o, 0);
    }
}

void object_link_scroll(ui_object *o, ui_object *bar)
{
    if (bar == nullptr)
        return;
    // Text is laid out first so that line_count is current. The range is 0..line_count-1 and the
    // amount is how many lines fit: 200 pixels high with a font 9 high gives lines of 10 pixels
    // and an amount of 20.
    if (o->kind == UI_TEXT) {
        object_layout_text(o);
        const font_record *font = o->data.font != nullptr ? o->data.font : &font_current;
        int32_t line_height = font->height + 1;
        object_set_attrs(bar, {TAG_RANGE, 0, o->data.line_count - 1, TAG_END});
        object_set_attrs(bar, {TAG_SCROLL, o->data.first_line, (o->y2 - o->y1) / line_height, TAG_END});
    } else if (o->kind == UI_PICTURE) {
        object_set_attrs(bar, {TAG_SCROLL, o->data.picture_first_row, 13, TAG_END});
    }
}

// Setting the same state again neither queues a redraw nor sends EV_ON, and EV_ON carries the new
// state.
void object_set_state(ui_object *o, int32_t state)
{
    if (o->state == state)
        return;
    o->state = state;
    object_invalidate(o, 0);
    object_send(o, EV_ON, state, 0, 0);
}

void object_select_bitmap(ui_object *o, intptr_t b)
{
    // The old bitmap is freed on every call and OBJ_SELECT_LINES is set either way. An odd b gives
    // a zeroed 8-byte bitmap with select 8, and an even b gives no bitmap with select 0.
    memory_free(o->data.select_bits, SETATTR_PATH, __LINE__);
    o->data.select_bits = nullptr;
    o->flags |= OBJ_SELECT_LINES;
    if (b & 1) {
        o->data.select_bits = static_cast<uint8_t *>(memory_alloc(8, SETATTR_PATH, __LINE__));
        std::memset(o->data.select_bits, 0, 8);
        o->data.select = 8;
    } else {
        o->data.select = 0;
    }
}

// A stepper's value: the minimum when below it, else at most the maximum.
void spin_clamp_value(ui_object *o)
{
    // words[2] is the minimum and words[3] the maximum: with 0..10, a value of 12 becomes 10. If
    // the minimum exceeds the maximum, the minimum test comes first and wins.
    int32_t *value = o->data.spin_value;
    if (value == nullptr)
        return;
    if (*value < o->data.words[2])
        *value = o->data.words[2];
    else if (*value > o->data.words[3])
        *value = o->data.words[3];
}

void invalidate_parent(ui_object *o)
{
    if (o->parent != nullptr)
        object_invalidate(o->parent, 0);
}

// Event 3 gives the bit 8. A number outside 0..31 gives 0, so TAG_EVENT_ONLY then clears the whole
// mask and TAG_EVENT_ADD and TAG_EVENT_REMOVE change nothing.
uint32_t event_bit(intptr_t n) { return n >= 0 && n < 32 ? 1u << n : 0; }

} // namespace

void object_set_no_bevel(ui_object *object) { object->flags |= OBJ_NO_BEVEL; }
void object_set_dim_on_drag(ui_object *object) { object->flags |= OBJ_DIM_ON_DRAG; }

void object_set_attrs(ui_object *o, const intptr_t *tags)
{
    // Each tag is followed by its argument words, and t is advanced past exactly that many, so a
    // tag with no arguments leaves t on the next tag. Tags take effect in list order, so a later
    // tag sees what an earlier one changed, and TAG_END stops the walk.
    const intptr_t *t = tags;
    for (;;) {
        intptr_t tag = *t++;
        switch (tag) {
        case TAG_END:
            return;
        case TAG_BOUNDS:
            object_set_bounds(o, (int32_t)t[0], (int32_t)t[1], (int32_t)t[2], (int32_t)t[3]);
            t += 4;
            break;
        case TAG_BOUNDS_CUT:
            object_set_bounds(o, (int32_t)t[0], (int32_t)t[1], (int32_t)t[2], (int32_t)t[3]);
            object_cut_to_parent(o);
            t += 4;
            break;
        case TAG_POSITION:
            object_move(o, (int32_t)t[0], (int32_t)t[1]);
            t += 2;
            break;
        case TAG_CENTRE:
            // Example: an object 40 wide centred at x 100 moves to x 80.
            object_move(o, (int32_t)t[0] - (o->x2 - o->x1) / 2, (int32_t)t[1] - (o->y2 - o->y1) / 2);
            t += 2;
            break;
        case TAG_SIZE:
            object_resize(o, (int32_t)t[0], (int32_t)t[1]);
            t += 2;
            break;
        case TAG_FILL_PARENT_INSET:
            object_fill_parent(o, 1);
            break;
        case TAG_FILL_PARENT:
            object_fill_parent(o, 0);
            break;
        case TAG_LAYOUT:
            object_layout(o);
            break;
        case TAG_KEEP_INSIDE:
            object_keep_inside(o);
            break;
        case TAG_RANGE:
            // The range and the other compared fields below queue a redraw only when the value
            // actually changes.
            if (o->data.words[0] != (int32_t)t[0] || o->data.words[1] != (int32_t)t[1]) {
                o->data.words[0] = (int32_t)t[0];
                o->data.words[1] = (int32_t)t[1];
                object_repaint(o);
            }
            t += 2;
            break;
        case TAG_SCROLL:
            object_set_scroll(o, (int32_t)t[0], (int32_t)t[1]);
            t += 2;
            break;
        case TAG_LINK_SCROLL:
            object_link_scroll(o, reinterpret_cast<ui_object *>(t[0]));
            t += 1;
            break;
        case TAG_STATE:
            object_set_state(o, (int32_t)t[0]);
            t += 1;
            break;
        case TAG_COLOUR:
            if (o->colour != (uint32_t)t[0]) {
                o->colour = (uint32_t)t[0];
                object_repaint(o);
            }
            t += 1;
            break;
        case TAG_VALUE:
            if (o->value != (int32_t)t[0]) {
                o->value = (int32_t)t[0];
                object_invalidate(o, 0);
            }
            t += 1;
            break;
        case TAG_TO_TOP:
            object_to_top(o);
            break;
        case TAG_PICKABLE:
            object_set_flag(o, OBJ_PICKABLE, t[0]);
            t += 1;
            break;
        case TAG_IN_FRONT:
            object_set_flag(o, OBJ_IN_FRONT, t[0]);
            // In front and at back exclude each other: setting one clears the other, and the
            // object is raised or lowered to match.
            o->flags &= ~OBJ_AT_BACK;
            if (t[0] & 1)
                object_to_top(o);
            else
                object_to_back(o);
            t += 1;
            break;
        case TAG_AT_BACK:
            object_set_flag(o, OBJ_AT_BACK, t[0]);
            if (t[0] & 1) {
                o->flags &= ~OBJ_IN_FRONT;
                object_to_back(o);
            } else {
                object_to_top(o);
            }
            t += 1;
            break;
        case TAG_VISIBLE:
            object_set_visible(o, (int32_t)t[0]);
            t += 1;
            break;
        case TAG_MOVABLE:
            object_set_flag(o, OBJ_MOVABLE, t[0]);
            t += 1;
            break;
        case TAG_SELECT_LINES:
            object_set_flag(o, OBJ_SELECT_LINES, t[0]);
            t += 1;
            break;
        case TAG_SELECT_BITMAP:
            object_select_bitmap(o, t[0]);
            t += 1;
            break;
        case TAG_NO_BACKGROUND: {
            uint32_t before = o->flags;
            object_set_flag(o, OBJ_NO_BACKGROUND, t[0]);
            if (before != o->flags)
                object_repaint(o);
            t += 1;
            break;
        }
        case TAG_PALETTE_CODE:
            o->palette_code = (int32_t)t[0];
            t += 1;
            break;
        case TAG_ARROW:
            object_set_flag(o, OBJ_ARROW, t[0]);
            t += 1;
            break;
        case TAG_INSET:
            object_set_flag(o, OBJ_INSET, t[0]);
            t += 1;
            break;
        case TAG_POPUP:
            object_set_flag(o, OBJ_POPUP, t[0]);
            t += 1;
            break;
        case TAG_KIND_HANDLER:
            object_set_flag(o, OBJ_KIND_HANDLER, t[0]);
            t += 1;
            break;
        case TAG_THREAD:
            o->thread_id = (uint32_t)t[0];
            t += 1;
            break;
        case TAG_WAKE:
        // Both wake tags take no argument, and they do nothing for an object with thread_id 0.
        case TAG_WAKE_ALSO:
            if (o->thread_id != 0)
                thread_boost_high(o->thread_id);
            break;
        case TAG_CALLBACK:
            o->callback = reinterpret_cast<ui_callback>(t[0]);
            t += 1;
            break;
        case TAG_EVENT_ONLY:
            o->event_mask = event_bit(t[0]);
            t += 1;
            break;
        case TAG_EVENT_ADD:
            o->event_mask |= event_bit(t[0]);
            t += 1;
            break;
        case TAG_EVENT_REMOVE:
            o->event_mask &= ~event_bit(t[0]);
            t += 1;
            break;
        case TAG_CALLBACK_DRAW:
            object_set_flag(o, OBJ_CALLBACK_DRAW, t[0]);
            t += 1;
            break;
        case TAG_POINTER:
            o->pointer = reinterpret_cast<pointer_shape *>(t[0]);
            // When the pointer is over this object, its shape changes at once.
            if (ui_pointed == o)
                ui_pointer_set_shape(o->pointer);
            t += 1;
            break;
        case TAG_PICTURE:
        case TAG_PICTURE_ALSO:
            o->picture = reinterpret_cast<void *>(t[0]);
            object_invalidate(o, 0);
            t += 1;
            break;
        case TAG_FONT:
            o->data.font = reinterpret_cast<const font_record *>(t[0]);
            object_invalidate(o, 0);
            t += 1;
            break;
        case TAG_TEXT:
            object_set_text(o, reinterpret_cast<const char *>(t[0]));
            t += 1;
            break;
        case TAG_TEXT_APPEND:
            object_append_text(o, reinterpret_cast<const char *>(t[0]));
            t += 1;
            break;
        case TAG_TEXT_FILE:
            object_set_text_from_file(o, reinterpret_cast<const char *>(t[0]));
            t += 1;
            break;
        case TAG_TEXT_FILE_INDEX:
            object_set_text_from_file_index(o, reinterpret_cast<const char *>(t[0]),
                                            reinterpret_cast<const char *>(t[1]));
            t += 2;
            break;
        case TAG_FIRST_LINE:
            // A new first line lays the text out again before the object is queued.
            if (o->data.first_line != (int32_t)t[0]) {
                o->data.first_line = (int32_t)t[0];
                object_layout_text(o);
                object_invalidate(o, 0);
            }
            t += 1;
            break;
        case TAG_SELECT:
            if (o->data.select != (int32_t)t[0]) {
                o->data.select = (int32_t)t[0];
                object_repaint(o);
            }
            t += 1;
            break;
        case TAG_WRAP:
            object_set_flag(o, OBJ_WRAP, t[0]);
            // Changing wrap makes the line layout stale and scrolls back to the first line.
            o->flags &= ~OBJ_LINES_VALID;
            o->data.first_line = 0;
            object_invalidate(o, 0);
            t += 1;
            break;
        case TAG_TEXT_COLOUR:
            o->data.text_colour = (uint32_t)t[0];
            object_invalidate(o, 0);
            t += 1;
            break;
        case TAG_LINE_SELECTED:
            object_set_line_selected(o, (int32_t)t[0], (int32_t)t[1]);
            t += 2;
            break;
        case TAG_SHADOW:
            if (o->data.shadow != (int32_t)t[0]) {
                o->data.shadow = (int32_t)t[0];
                object_invalidate(o, 0);
            }
            t += 1;
            break;
        case TAG_MENU_LINE:
            menu_add_line(o);
            break;
        case TAG_MENU_ITEM:
            menu_add_item(o, (int32_t)t[0], reinterpret_cast<const char *>(t[1]));
            t += 2;
            break;
        case TAG_CLOSE_BOX:
            object_add_close_box(o);
            break;
        case TAG_RESIZE_BOX:
            object_add_resize_box(o);
            break;
        case TAG_SPIN_STEP:
            o->data.words[0] = (int32_t)t[0];
            t += 1;
            break;
        case TAG_SPIN_VALUE:
            o->data.spin_value = reinterpret_cast<int32_t *>(t[0]);
            invalidate_parent(o);
            t += 1;
            break;
        case TAG_SPIN_MIN:
            o->data.words[2] = (int32_t)t[0];
            spin_clamp_value(o);
            invalidate_parent(o);
            t += 1;
            break;
        case TAG_SPIN_MAX:
            o->data.words[3] = (int32_t)t[0];
            spin_clamp_value(o);
            invalidate_parent(o);
            t += 1;
            break;
        case TAG_PICTURE_FILE:
            picture_set_file(o, reinterpret_cast<const char *>(t[0]));
            t += 1;
            break;
        case TAG_PICTURE_WINDOW:
            // Only bit 0 of the argument is kept.
            o->data.picture_window = (int32_t)(t[0] & 1);
            t += 1;
            break;
        case TAG_PICTURE_FIRST_ROW:
            o->data.picture_first_row = (int32_t)t[0];
            t += 1;
            break;
        case TAG_PICTURE_ROWS:
            o->data.picture_rows = (int32_t)t[0];
            t += 1;
            break;
        case TAG_NO_BEVEL:
            object_set_no_bevel(o);
            break;
        case TAG_DIM_ON_DRAG:
            object_set_dim_on_drag(o);
            break;
        default:
            // Tag 61, any tag above 66 and a negative tag.
            fatal_error("Set Attr Invalid", SETATTR_PATH, __LINE__);
            return;
        }
    }
}
