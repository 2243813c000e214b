/*
 * Thin accessors over ui_object fields, so that callers can read and change objects without
 * touching the structure. Position accessors subtract the parent's x1 or y1, and a parentless
 * object counts as being at 0, 0; flag accessors turn a bit into 0 or 1; the rest return one field
 * as it is. object_is_visible differs from the others: it may rebuild the hit list first, because
 * the shown field is only current after that rebuild. The remaining helpers decode a selection
 * bitmap, test the event mask, and scan the children.
 */
#include "library/ui/uoaccess.h"

namespace {
// A missing parent counts as origin 0, which makes the relative accessors absolute for the root.
int32_t parent_x(const ui_object *o) { return o->parent != nullptr ? o->parent->x1 : 0; }
int32_t parent_y(const ui_object *o) { return o->parent != nullptr ? o->parent->y1 : 0; }
// Normalises any set bit to 1, so callers can compare results with 1.
int32_t flag(const ui_object *o, uint32_t bit) { return (o->flags & bit) ? 1 : 0; }
} // namespace

int32_t object_x_in_parent(const ui_object *o) { return o->x1 - parent_x(o); }
int32_t object_y_in_parent(const ui_object *o) { return o->y1 - parent_y(o); }
// Turns an absolute coordinate into one relative to the object itself; x equal to x1 gives 0.
int32_t object_rel_x(const ui_object *o, int32_t x) { return x - o->x1; }
int32_t object_rel_y(const ui_object *o, int32_t y) { return y - o->y1; }
int32_t object_left(const ui_object *o) { return o->x1 - parent_x(o); }
int32_t object_top(const ui_object *o) { return o->y1 - parent_y(o); }
int32_t object_right(const ui_object *o) { return o->x2 - parent_x(o); }
int32_t object_bottom(const ui_object *o) { return o->y2 - parent_y(o); }
// The difference of the corners, with no +1: an object from x1 10 to x2 19 reports 9.
int32_t object_width(const ui_object *o) { return o->x2 - o->x1; }
int32_t object_height(const ui_object *o) { return o->y2 - o->y1; }

ui_object *object_parent(const ui_object *o) { return o->parent; }
const char *object_get_text(const ui_object *o) { return o->data.text; }
const font_record *object_get_font(const ui_object *o) { return o->data.font; }
int32_t object_get_first_line(const ui_object *o) { return o->data.first_line; }
// The fourth kind word, index 3.
int32_t object_get_kind_word4(const ui_object *o) { return o->data.words[3]; }
int32_t object_get_state(const ui_object *o) { return o->state; }
uint32_t object_get_colour(const ui_object *o) { return o->colour; }
int32_t object_get_value(const ui_object *o) { return o->value; }
uint32_t object_get_thread(const ui_object *o) { return o->thread_id; }
pointer_shape *object_get_pointer(const ui_object *o) { return o->pointer; }
void *object_get_picture(const ui_object *o) { return o->picture; }
int32_t object_get_select_size(const ui_object *o) { return o->data.select; }
int32_t object_get_palette_code(const ui_object *o) { return o->palette_code; }
int32_t object_get_extra(const ui_object *o) { return o->extra; }
void object_set_extra(ui_object *o, int32_t extra) { o->extra = extra; }

int32_t object_visible_flag(const ui_object *o) { return flag(o, OBJ_VISIBLE); }
int32_t object_is_pickable(const ui_object *o) { return flag(o, OBJ_PICKABLE); }
int32_t object_is_in_front(const ui_object *o) { return flag(o, OBJ_IN_FRONT); }
int32_t object_is_at_back(const ui_object *o) { return flag(o, OBJ_AT_BACK); }
int32_t object_is_movable(const ui_object *o) { return flag(o, OBJ_MOVABLE); }
int32_t object_has_select_lines(const ui_object *o) { return flag(o, OBJ_SELECT_LINES); }
int32_t object_no_background(const ui_object *o) { return flag(o, OBJ_NO_BACKGROUND); }
int32_t object_has_popup(const ui_object *o) { return flag(o, OBJ_POPUP); }
int32_t object_has_kind_handler(const ui_object *o) { return flag(o, OBJ_KIND_HANDLER); }
int32_t object_has_wrap(const ui_object *o) { return flag(o, OBJ_WRAP); }
int32_t object_has_arrow(const ui_object *o) { return flag(o, OBJ_ARROW); }
int32_t object_has_inset(const ui_object *o) { return flag(o, OBJ_INSET); }

int32_t object_is_visible(ui_object *o)
{
    // The shown field is computed when the hit list is built, so a stale list would give an
    // outdated answer.
    object_build_hit_list_if_stale();
    return o->shown;
}

int32_t object_line_selected(const ui_object *o, int32_t line)
{
    // The select field counts bytes of the bitmap, 8 lines each. Negative lines, lines past the
    // last byte and a missing bitmap all read as unselected.
    if (o->data.select_bits == nullptr || line < 0 || line / 8 >= o->data.select)
        return 0;
    return (o->data.select_bits[line / 8] >> (7 - line % 8)) & 1;
}

int32_t object_wants_event(const ui_object *o, int32_t n)
{
    // Bits outside 0..31 read as 0, which also keeps the shift within the width of the mask.
    return n >= 0 && n < 32 && (o->event_mask & (1u << n)) ? 1 : 0;
}

int32_t object_children_height(const ui_object *o)
{
    // Only height is compared; widths and positions are ignored.
    int32_t most = 0;
    for (const ui_object *c = o->first_child; c != nullptr; c = c->next)
        if (c->y2 - c->y1 > most)
            most = c->y2 - c->y1;
    return most;
}
