// The toolkit's calls into the mouse pointer. Until the pointer module
// joins the library, these keep the little pointer state the toolkit needs
// themselves (position, shape, show count) and draw nothing.
#include "library/ui/uimouse.h"

#include "library/system/input.h"

namespace {
struct ui_pointer_state_record {
    pointer_shape *current;
    pointer_shape *default_shape;
    int32_t show_count;
    int32_t confined;
    int32_t confine[4];
};
ui_pointer_state_record ui_pointer_state = {nullptr, nullptr, 1, 0, {0, 0, 0, 0}};
} // namespace

int32_t ui_pointer_x() { return 0; }
int32_t ui_pointer_y() { return 0; }
pointer_shape *ui_pointer_shape(int32_t) { return nullptr; }
pointer_shape *ui_pointer_get_shape() { return ui_pointer_state.current; }

void ui_pointer_set_shape(pointer_shape *shape)
{
    ui_pointer_state.current = shape != nullptr ? shape : ui_pointer_state.default_shape;
}

void ui_pointer_set_default(pointer_shape *shape) { ui_pointer_state.default_shape = shape; }
void ui_pointer_update() {}
void ui_pointer_set_position(int32_t, int32_t) {}

void ui_pointer_confine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    ui_pointer_state.confined = 1;
    ui_pointer_state.confine[0] = x1;
    ui_pointer_state.confine[1] = y1;
    ui_pointer_state.confine[2] = x2;
    ui_pointer_state.confine[3] = y2;
}

void ui_pointer_unconfine() { ui_pointer_state.confined = 0; }
void ui_pointer_show() { ui_pointer_state.show_count++; }
void ui_pointer_hide() { ui_pointer_state.show_count--; }

int32_t ui_pointer_off()
{
    std::lock_guard<std::mutex> hold(input_lock);
    int32_t count = ui_pointer_state.show_count;
    ui_pointer_state.show_count = 0;
    return count;
}

void ui_pointer_on(int32_t count)
{
    std::lock_guard<std::mutex> hold(input_lock);
    ui_pointer_state.show_count = count;
}
