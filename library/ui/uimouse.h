// The mouse pointer as the toolkit uses it. Every call of the toolkit into
// the pointer module goes through these few functions, so that the pointer
// module stays free to name its own state.
#pragma once
#include <cstdint>

struct pointer_shape;

// The shapes cut from "uidata\mouse.lbm", in creation order.
enum : int32_t {
    UI_SHAPE_ARROW = 0,
    UI_SHAPE_MOVE = 1,   // a window being dragged
    UI_SHAPE_CLOSE = 2,  // a close box pressed
    UI_SHAPE_RESIZE = 3, // a resize box pressed
};

// The pointer's position on the display.
int32_t ui_pointer_x();
int32_t ui_pointer_y();
// One of the nine shapes, or null when the pointer has none.
pointer_shape *ui_pointer_shape(int32_t index);
// The shape shown now.
pointer_shape *ui_pointer_get_shape();
// Shows a shape; null shows the default shape.
void ui_pointer_set_shape(pointer_shape *shape);
// Makes the default shape the one shown while no object names its own.
void ui_pointer_set_default(pointer_shape *shape);
pointer_shape *ui_pointer_get_default();
// Applies a pending pointer move.
void ui_pointer_update();
// Moves the pointer (while confined: the relative pointer).
void ui_pointer_set_position(int32_t x, int32_t y);
void ui_pointer_confine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void ui_pointer_unconfine();
void ui_pointer_show();
void ui_pointer_hide();
// Around drawing on the display surface itself: inside the input ring's
// critical section, takes the pointer off the surface when it is drawn and
// sets its show count to 0; returns the count it had.
int32_t ui_pointer_off();
// Gives the count back and draws the pointer again when it is above 0.
void ui_pointer_on(int32_t count);
