// Resize boxes.
#include "library/ui/uresize.h"

#include "library/ui/repaint.h"
#include "library/ui/uclose.h"
#include "library/ui/uimouse.h"
#include "library/ui/umenu.h"

namespace {

// The shared interaction state of resize boxes: the offset from the pointer
// to the box's lower right corner, and the pointer shape found at the press.
int32_t resize_offset_x, resize_offset_y;
pointer_shape *resize_saved_shape;

// The parent's new size for a pointer position, at least 64 x 64; the
// offset moves with a pointer below that, so that moving back responds at once.
void resize_new_size(const ui_object *o, int32_t x, int32_t y, int32_t *width, int32_t *height)
{
    const ui_object *p = o->parent;
    *width = x + resize_offset_x - p->x1;
    *height = y + resize_offset_y - p->y1;
    if (*width < RESIZE_MINIMUM) {
        resize_offset_x += RESIZE_MINIMUM - *width;
        *width = RESIZE_MINIMUM;
    }
    if (*height < RESIZE_MINIMUM) {
        resize_offset_y += RESIZE_MINIMUM - *height;
        *height = RESIZE_MINIMUM;
    }
}

void resize_popup_choice(ui_object *, input_event *) {}

} // namespace

void resize_box_event(ui_object *o, input_event *event)
{
    ui_object *p = o->parent;
    if (p == nullptr)
        return;
    if (event->type == EV_MOUSE_CLICK && event->code == 1) {
        ui_captured = o;
        object_set_attrs(o, {TAG_STATE, 1, TAG_END});
        resize_offset_x = o->x2 - event->x;
        resize_offset_y = o->y2 - event->y;
        resize_saved_shape = ui_pointer_get_shape();
        ui_pointer_set_shape(ui_pointer_shape(UI_SHAPE_RESIZE));
    } else if (event->type == EV_MOUSE_MOVE && ui_captured == o) {
        int32_t w, h;
        resize_new_size(o, event->x, event->y, &w, &h);
        if (repaint_state.continuous_move)
            object_set_attrs(p, {TAG_SIZE, w, h, TAG_END});
        else
            rubber_band_draw(p->x1, p->y1, p->x1 + w, p->y1 + h);
    } else if (event->type == EV_MOUSE_CLICK && event->code == 0 && ui_captured == o) {
        ui_captured = nullptr;
        rubber_band_erase();
        int32_t w, h;
        resize_new_size(o, event->x, event->y, &w, &h);
        object_set_attrs(p, {TAG_SIZE, w, h, TAG_END});
        object_send(p, EV_SIZE, 0, w, h);
        object_set_attrs(o, {TAG_STATE, 0, TAG_END});
        ui_pointer_set_shape(resize_saved_shape);
    } else if (event->type == EV_MOUSE_CLICK && event->code == 2 && (o->flags & OBJ_POPUP)) {
        popup_menu(o, event->x, event->y,
                   {TAG_MENU_ITEM, 1, ui_tag_ptr("Resize"), TAG_CALLBACK, ui_tag_ptr(resize_popup_choice), TAG_END});
    }
}

void resize_box_draw(ui_object *o)
{
    if (o->state)
        stock_image_draw(o->x1, o->y1, STOCK_RESIZE_ON, nullptr);
    else if (!object_dimmed_by_drag(o))
        stock_image_draw(o->x1, o->y1, STOCK_RESIZE_OFF, nullptr);
}
