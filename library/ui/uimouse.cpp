// The toolkit's calls into the mouse pointer module.
#include "library/ui/uimouse.h"

#include "library/graphics/ddraw.h"
#include "library/system/input.h"
#include "library/system/mouse.h"

int32_t ui_pointer_x() { return mouse_x; }
int32_t ui_pointer_y() { return mouse_y; }

pointer_shape *ui_pointer_shape(int32_t index)
{
    // An index outside 0 to POINTER_SHAPE_COUNT-1, e.g. -1, gives null.
    return index >= 0 && index < POINTER_SHAPE_COUNT ? pointer_shapes[index] : nullptr;
}

pointer_shape *ui_pointer_get_shape() { return pointer_get_shape(); }

void ui_pointer_set_shape(pointer_shape *shape)
{
    // Null falls back to the default shape, and to the arrow when no default is set.
    if (shape == nullptr)
        shape = pointer_default_shape != nullptr ? pointer_default_shape : pointer_shapes[POINTER_ARROW];
    pointer_set_shape(shape);
}

void ui_pointer_set_default(pointer_shape *shape) { pointer_default_shape = shape; }
pointer_shape *ui_pointer_get_default() { return pointer_default_shape; }
void ui_pointer_update() { pointer_update(); }
void ui_pointer_set_position(int32_t x, int32_t y) { pointer_set_position(x, y); }
void ui_pointer_confine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { pointer_confine(x1, y1, x2, y2); }
void ui_pointer_unconfine() { pointer_unconfine(); }
void ui_pointer_show() { pointer_show(); }
void ui_pointer_hide() { pointer_hide(); }

int32_t ui_pointer_off()
{
    std::lock_guard<std::mutex> hold(input_lock);
    // The background is restored only when the pointer is drawn, and the drawn flag is cleared so
    // that it is not restored twice.
    if (pointer_drawn) {
        pointer_restore_under(1);
        pointer_drawn = 0;
    }
    // The show count stays 0 until ui_pointer_on gives back the returned count.
    int32_t count = pointer_show_count;
    pointer_show_count = 0;
    return count;
}

void ui_pointer_on(int32_t count)
{
    std::lock_guard<std::mutex> hold(input_lock);
    pointer_show_count = count;
    // A count of 0 or less restores the count but leaves the pointer off the surface.
    if (count > 0) {
        pointer_save_under(1);
        pointer_draw(1);
        pointer_drawn = 1;
    }
}
