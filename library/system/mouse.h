// The mouse pointer. The program draws its own pointer on the 8-bit display
// (the system cursor is hidden): one of nine shapes cut from
// "uidata\mouse.lbm", or the animated wait pointer, drawn over a save-under.
// Each shape brings two colours, loaded into palette entries 253 and 254
// when it is shown. Mouse messages become EV_MOUSE_MOVE and EV_MOUSE_CLICK
// events in the input ring. While confined, the pointer reports a position
// relative to where the confinement began, held inside a rectangle.
#pragma once
#include <cstdint>

#include "library/graphics/screen.h"

struct pointer_shape {
    int32_t width, height;
    int32_t hot_x, hot_y;  // the hot spot inside the image
    uint8_t *palette;      // null, or the RGB of colours 253 and 254
    uint8_t *pixels;       // width x height: 0 transparent, 253 and 254 the shape's colours
};

// The nine shapes in the order they are made and cut from the picture (the
// picture's own drawings: arrow, move, close, resize, zoom, waypoint,
// rotate, text, 3D).
enum : int32_t {
    POINTER_ARROW,
    POINTER_MOVE,
    POINTER_CLOSE,
    POINTER_RESIZE,
    POINTER_ZOOM,
    POINTER_WAYPOINT,
    POINTER_ROTATE,
    POINTER_TEXT,
    POINTER_3D,
    POINTER_SHAPE_COUNT
};
extern pointer_shape *pointer_shapes[POINTER_SHAPE_COUNT];
extern pointer_shape *pointer_wait_shape;
// The wait shape's pixels as a 32x32 drawing screen.
extern screen_record *pointer_wait_screen;
// The angle of the wait pointer's hand (binary angle), a 1/32 turn further
// after each drawing.
extern uint32_t pointer_wait_angle;

// The shape shown, and the one the UI shows where an object has none.
extern pointer_shape *pointer_current;
extern pointer_shape *pointer_default_shape;

// Where the pointer is drawn (the latest move pointer_update applied). The
// UI reads these as the pointer position.
extern int32_t mouse_x, mouse_y;
inline int32_t &pointer_x = mouse_x;
inline int32_t &pointer_y = mouse_y;

// The pointer is drawn while the show count is above 0; pointer_drawn is 1
// while its image and save-under are on the display.
extern int32_t pointer_show_count;
extern int32_t pointer_drawn;
// Non-zero while the display is locked for presenting (the UI repaint):
// pointer drawing leaves the display alone then.
inline int32_t &pointer_suspend = gfx_context.display_lock_count;
// 1 during mouse start-up and the start-up loading: shape changes do not
// load palette entries.
extern int32_t pointer_busy;

// The last raw position the move handler saw.
extern int32_t last_mouse_x, last_mouse_y;
// Confinement: the rectangle (16-bit words) and the origin the relative
// position is measured from.
extern int32_t confined;
extern int16_t confine_x1, confine_y1, confine_x2, confine_y2;
extern int32_t confine_origin_x, confine_origin_y;
// The pointer position of the joystick pointer (the program's own while the
// joystick drives the pointer).
extern int32_t joystick_pointer_x, joystick_pointer_y;

// Library start-up: the shapes, the "Wait Pointer" thread, the shapes from
// "uidata\mouse.lbm" when it is there, the arrow at (160, 120), the exit
// callback, the system cursor hidden (request 0). Installs the window
// procedure's mouse handlers and requests 0, 2, 3 and 22.
void mouse_init();
// Installs the handlers of requests 0, 2, 3 and 22 (mouse_init does).
void mouse_install_requests();
// Exit callback: frees the arrow and the wait shape.
void mouse_exit();
// Test processes only (with the exit list run): every shape freed, the
// pointer hidden at 0, 0, unconfined, and the display's and file module's
// hooks gone.
void mouse_reset();

pointer_shape *pointer_shape_new(int32_t width, int32_t height, int32_t hot_x, int32_t hot_y);
// Shows a shape (loading its colours unless busy); null is ignored.
void pointer_set_shape(pointer_shape *shape);
pointer_shape *pointer_get_shape();
// Gives the current shape a palette (6 bytes, kept by reference) and loads it.
void pointer_set_palette(uint8_t *palette);
void pointer_set_hotspot(pointer_shape *shape, int32_t x, int32_t y);
// Reads a raw image into the current shape's pixels (at most its size);
// errors are fatal.
void pointer_load_raw(const char *file_name);
// Cuts a shape from the top edge of a 640-wide picture at column x: colours 0
// and 1 transparent, the first other colour met 253, the second 254 (their
// RGB into a new palette of the shape), any further colour transparent.
void pointer_shape_from_picture(pointer_shape *shape, const uint8_t *picture, int32_t picture_width,
                                const uint8_t *picture_palette, int32_t x);

// The show count up or down, the pointer drawn again to match.
void pointer_show();
void pointer_hide();
// Applies a pending move: the pointer is drawn at the new position.
void pointer_update();
// Moves the pointer (while confined: the relative position moves by x, y).
void pointer_set_position(int32_t x, int32_t y);
// Confines the pointer to a rectangle; the display clip window frees it.
void pointer_confine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void pointer_unconfine();
void pointer_busy_clear();
void mouse_noop();
// Keep pointer parameters that nothing reads; no callers.
void mouse_set_param_pair(int32_t a, int32_t b);
void mouse_set_param_first(int32_t a);
void mouse_set_param_second(int32_t a);

// The window procedure's handling of WM_MOUSEMOVE and of the button
// messages (window thread; the joystick pointer step calls them too): the
// position in lparam (x low 16 bits, y high 16), the buttons in wparam.
void mouse_on_move(uint32_t wparam, uint32_t lparam);
void mouse_on_button(uint32_t wparam, uint32_t lparam);
// The position a mouse message stands for.
void pointer_read_position(uint32_t lparam, int32_t *x, int32_t *y);

// The wait pointer's drawing: the face, the hand at the current angle; the
// angle then moves on. The "Wait Pointer" thread calls it every 12 ticks
// while the wait shape is shown.
void pointer_wait_draw();
