// Accessors of UI objects. Values called relative are relative to the
// parent's x1, y1 (absolute for the root).
#pragma once
#include <cstdint>

#include "library/ui/object.h"

int32_t object_x_in_parent(const ui_object *object);
int32_t object_y_in_parent(const ui_object *object);
int32_t object_rel_x(const ui_object *object, int32_t x);
int32_t object_rel_y(const ui_object *object, int32_t y);
int32_t object_left(const ui_object *object);
int32_t object_top(const ui_object *object);
int32_t object_right(const ui_object *object);
int32_t object_bottom(const ui_object *object);
int32_t object_width(const ui_object *object);
int32_t object_height(const ui_object *object);

ui_object *object_parent(const ui_object *object);
const char *object_get_text(const ui_object *object);
const font_record *object_get_font(const ui_object *object);
int32_t object_get_first_line(const ui_object *object);
int32_t object_get_kind_word4(const ui_object *object);
int32_t object_get_state(const ui_object *object);
uint32_t object_get_colour(const ui_object *object);
int32_t object_get_value(const ui_object *object);
uint32_t object_get_thread(const ui_object *object);
pointer_shape *object_get_pointer(const ui_object *object);
void *object_get_picture(const ui_object *object);
int32_t object_get_select_size(const ui_object *object);
int32_t object_get_palette_code(const ui_object *object);
int32_t object_get_extra(const ui_object *object);
void object_set_extra(ui_object *object, int32_t extra);

int32_t object_visible_flag(const ui_object *object);
int32_t object_is_pickable(const ui_object *object);
int32_t object_is_in_front(const ui_object *object);
int32_t object_is_at_back(const ui_object *object);
int32_t object_is_movable(const ui_object *object);
int32_t object_has_select_lines(const ui_object *object);
int32_t object_no_background(const ui_object *object);
int32_t object_has_popup(const ui_object *object);
int32_t object_has_kind_handler(const ui_object *object);
int32_t object_has_wrap(const ui_object *object);
int32_t object_has_arrow(const ui_object *object);
int32_t object_has_inset(const ui_object *object);

// The shown field, after rebuilding the hit list when it is stale.
int32_t object_is_visible(ui_object *object);
// The line's bit in the selection bitmap; 0 beyond the bitmap.
int32_t object_line_selected(const ui_object *object, int32_t line);
// Whether the event mask has bit n.
int32_t object_wants_event(const ui_object *object, int32_t n);
// The greatest height among the children (0 without children).
int32_t object_children_height(const ui_object *object);
