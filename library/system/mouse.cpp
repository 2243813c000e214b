// The mouse pointer. The window thread turns mouse messages into input
// events and a pending move; the cooperative threads apply the pending move
// (pointer_update) and do all the drawing of the pointer. The input ring's
// lock guards what the two sides share: the pending move, the raw position
// and the confinement.
#include "library/system/mouse.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "library/debug/fatal.h"
#include "library/debug/monitor.h"
#include "library/graphics/circle.h"
#include "library/graphics/ddraw.h"
#include "library/graphics/linerast.h"
#include "library/graphics/loadgfx.h"
#include "library/graphics/palette.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/input.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/system/timer.h"
#include "library/system/window.h"

// One shape per pointer kind, created in mouse_init with built-in images that mouse_load_picture
// may overwrite.
pointer_shape *pointer_shapes[POINTER_SHAPE_COUNT];
pointer_shape *pointer_wait_shape;
// A screen wrapped around the wait shape's own pixels, so the drawing routines paint straight into
// the shape.
screen_record *pointer_wait_screen;
// Advanced by each pointer_wait_draw to turn the hand.
uint32_t pointer_wait_angle;
pointer_shape *pointer_current;
pointer_shape *pointer_default_shape;
int32_t mouse_x, mouse_y;
// The pointer is put on screen only while this is positive; pointer_show and pointer_hide change
// it by one.
int32_t pointer_show_count;
// Non-zero while slot 1 holds the saved background and the pointer image is on the display.
int32_t pointer_drawn;
// While non-zero, pointer_load_palette leaves the palette alone; mouse_init holds it during setup.
int32_t pointer_busy;
// Latest raw position from the window thread, before confinement; pointer_confine takes it as the
// new origin.
int32_t last_mouse_x, last_mouse_y;
int32_t confined;
// The confinement rectangle in relative coordinates, truncated to 16 bits.
int16_t confine_x1, confine_y1, confine_x2, confine_y2;
// The raw position that maps to relative (0, 0) while confined.
int32_t confine_origin_x, confine_origin_y;
int32_t joystick_pointer_x, joystick_pointer_y;

namespace {

const char MOUSE_PATH[] = "\\library\\system\\mouse";
const char MOUSE_PICTURE[] = "uidata\\mouse.lbm";
constexpr int32_t MOUSE_PICTURE_WIDTH = 640, MOUSE_PICTURE_HEIGHT = 480;

// The pending move: written by the move handler, applied by pointer_update.
std::atomic<int32_t> pending_move;
// Raw, unconfined position of the latest move, copied by pointer_update.
int16_t pending_x, pending_y;

// Default colours 253 and 254 of the wait pointer.
uint8_t wait_palette[6] = {0x56, 0x56, 0x56, 0xE0, 0xE0, 0xE0};

// Pointer parameters that nothing reads.
int32_t mouse_params[4];

// ---- Drawing the pointer on the display (slot 1) ----

void pointer_take_off()
{
    // Restores only while drawn, so a second take-off cannot paint a stale background.
    if (pointer_drawn) {
        pointer_restore_under(1);
        pointer_drawn = 0;
    }
}

void pointer_put_on()
{
    // The background is saved before drawing so that pointer_take_off can put it back.
    if (pointer_show_count > 0) {
        pointer_save_under(1);
        pointer_draw(1);
        pointer_drawn = 1;
    }
}

void pointer_redraw()
{
    // Removing before putting on keeps the old pointer image out of the newly saved background.
    pointer_take_off();
    pointer_put_on();
}

void pointer_load_palette(const pointer_shape *shape)
{
    // Loads palette entries 253 and 254 from the shape's six bytes.
    if (shape != nullptr && shape->palette != nullptr && pointer_busy == 0)
        palette_set_entries(shape->palette, 253, 2, 1);
}

// What the display's pointer routines draw: the current shape at the
// pointer position.
bool mouse_pointer_source(ddraw_pointer_image *out)
{
    // Returns false when there is no shape or no pixels, leaving the display without an image.
    const pointer_shape *shape = pointer_current;
    if (shape == nullptr || shape->pixels == nullptr)
        return false;
    *out = ddraw_pointer_image{shape->width, shape->height, shape->hot_x, shape->hot_y, shape->pixels,
                               pointer_x, pointer_y};
    return true;
}

// ---- Images of the shapes when the picture is missing ----

// A black outline (253) around a white body (254).
uint8_t builtin_palette[6] = {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF};

void builtin_outline(pointer_shape *shape, const uint8_t *body)
{
    // A body pixel becomes 254; a pixel outside the body with a body pixel among its eight
    // neighbours becomes 253; everything else stays 0. The result is a one-pixel ring around the
    // body.
    const int32_t w = shape->width, h = shape->height;
    auto inside = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < w && y < h && body[y * w + x]; };
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            uint8_t c = 0;
            if (inside(x, y))
                c = 254;
            else
                for (int32_t dy = -1; dy <= 1; dy++)
                    for (int32_t dx = -1; dx <= 1; dx++)
                        if (inside(x + dx, y + dy))
                            c = 253;
            shape->pixels[y * w + x] = c;
        }
    shape->palette = builtin_palette;
}

// The arrow: a wedge from the tip at (1, 1); the others: a cross on the hot
// spot.
void builtin_images()
{
    // Sized for a 32x32 shape and indexed by each shape's own width, so a smaller shape uses only
    // the front of it.
    uint8_t body[32 * 32];
    for (int32_t i = 0; i < POINTER_SHAPE_COUNT; i++) {
        pointer_shape *shape = pointer_shapes[i];
        std::memset(body, 0, sizeof body);
        for (int32_t y = 0; y < shape->height; y++)
            for (int32_t x = 0; x < shape->width; x++) {
                bool set;
                // Arrow row y (1 to 16) covers x from 1 to 1 + (y - 1) * 2 / 3; for example, row
                // 16 spans x 1 to 11.
                if (i == POINTER_ARROW)
                    set = y >= 1 && y <= 16 && x >= 1 && x - 1 <= (y - 1) * 2 / 3;
                else
                    set = (x == shape->hot_x && y >= shape->hot_y - 4 && y <= shape->hot_y + 4) ||
                          (y == shape->hot_y && x >= shape->hot_x - 4 && x <= shape->hot_x + 4);
                body[y * shape->width + x] = set ? 1 : 0;
            }
        builtin_outline(shape, body);
    }
}

// A 1.31 value times 6, rounded to the nearest pixel (halves up).
int32_t wait_hand_offset(int32_t fraction)
{
    // Example: 0.5 (0x40000000) gives 3. -1.0 gives -6, because the shift floors.
    return (int32_t)((6 * (int64_t)fraction + (INT64_C(1) << 30)) >> 31);
}

void pointer_wait_thread()
{
    thread_set_period(100);
    for (;;) {
        // Draws only while the wait shape is current; the redraw is skipped while pointer_suspend
        // is set.
        if (pointer_wait_shape != nullptr && pointer_current == pointer_wait_shape) {
            pointer_wait_draw();
            if (!pointer_suspend)
                pointer_redraw();
        }
        thread_sleep(12);
    }
}

// ---- Position and confinement (under the ring's lock) ----

// One axis of the confinement: the relative value pushed into low..high,
// the origin moved by the overshoot.
int32_t pointer_confine_axis(int32_t value, int32_t &origin, int32_t low, int32_t high)
{
    // Example: origin 100, range 0 to 319 and value 450 give a relative 350; the origin moves to
    // 131 and 319 is returned. Moving back to 440 then gives 309 at once.
    int32_t relative = value - origin;
    if (relative < low) {
        origin += relative - low;
        relative = low;
    }
    if (relative > high) {
        origin += relative - high;
        relative = high;
    }
    return relative;
}

// The relative position while confined, pushed into the rectangle; the
// origin follows an overshoot so that moving back responds at once.
void pointer_confine_clamp(int32_t *x, int32_t *y)
{
    if (!confined)
        return;
    *x = pointer_confine_axis(*x, confine_origin_x, confine_x1, confine_x2);
    *y = pointer_confine_axis(*y, confine_origin_y, confine_y1, confine_y2);
}

int32_t mouse_button_state(uint32_t wparam)
{
    // Left gives 1, right gives 2, both give 3.
    return ((wparam & HOST_MK_LBUTTON) ? 1 : 0) + ((wparam & HOST_MK_RBUTTON) ? 2 : 0);
}

void mouse_post(int32_t type, uint32_t wparam, int32_t x, int32_t y)
{
    // Both callers hold input_lock; the event is stamped with timer_count.
    input_event event = {type, mouse_button_state(wparam), x, y, timer_count.load()};
    event_post_locked(&event);
}

// Drops the first argument to fit the window's button handler signature.
void mouse_button_message(uint32_t, uint32_t wparam, uint32_t lparam) { mouse_on_button(wparam, lparam); }

// ---- Requests served on the window thread ----

intptr_t mouse_request_hide_cursor(intptr_t)
{
    window_hide_cursor();
    return 0;
}

// lparam: null, or the address of four int32_t words left, top, right,
// bottom (the right column and bottom row outside).
intptr_t mouse_request_clip_cursor(intptr_t lparam)
{
    // Passes the four words, or null, straight to the host clip.
    return host_cursor_clip(reinterpret_cast<const int32_t *>(lparam));
}

intptr_t mouse_request_cursor_position(intptr_t lparam)
{
    const intptr_t *block = reinterpret_cast<const intptr_t *>(lparam);
    if (block != nullptr)
        host_cursor_set_position((int32_t)block[0], (int32_t)block[1]);
    return 0;
}

intptr_t mouse_request_cursor_shape(intptr_t lparam)
{
    window_select_cursor(lparam);
    return 0;
}

// Cuts the shapes from the picture; false when it cannot be read.
bool mouse_load_picture()
{
    // memory_alloc raises a fatal error on failure, so there is no null check. The buffer is freed
    // whether or not the load succeeds.
    uint8_t *picture = static_cast<uint8_t *>(
        memory_alloc(MOUSE_PICTURE_WIDTH * MOUSE_PICTURE_HEIGHT, MOUSE_PATH, __LINE__));
    uint8_t palette[768] = {};
    bool loaded = picture_load_into(MOUSE_PICTURE, picture, MOUSE_PICTURE_WIDTH, MOUSE_PICTURE_HEIGHT, 0,
                                    palette) != 0;
    if (loaded) {
        // Shape i comes from the 32-pixel column at x = i * 32 (for example, shape 3 from x 96);
        // POINTER_3D comes from x 256.
        for (int32_t i = 0; i < POINTER_SHAPE_COUNT - 1; i++)
            pointer_shape_from_picture(pointer_shapes[i], picture, MOUSE_PICTURE_WIDTH, palette, i * 32);
        pointer_shape_from_picture(pointer_shapes[POINTER_3D], picture, MOUSE_PICTURE_WIDTH, palette, 256);
    }
    memory_free(picture, MOUSE_PATH, __LINE__);
    return loaded;
}

void pointer_shape_free(pointer_shape *shape)
{
    if (shape == nullptr)
        return;
    // These references are cleared first so nothing draws the freed shape.
    if (pointer_current == shape)
        pointer_current = nullptr;
    if (pointer_default_shape == shape)
        pointer_default_shape = nullptr;
    memory_free(shape->pixels, MOUSE_PATH, __LINE__);
    memory_free(shape, MOUSE_PATH, __LINE__);
}

} // namespace

void mouse_install_requests()
{
    window_set_request_handler(REQ_HIDE_CURSOR, mouse_request_hide_cursor);
    window_set_request_handler(REQ_CLIP_CURSOR, mouse_request_clip_cursor);
    window_set_request_handler(REQ_SET_CURSOR_POS, mouse_request_cursor_position);
    window_set_request_handler(REQ_SET_CURSOR_SHAPE, mouse_request_cursor_shape);
}

void mouse_init()
{
    mouse_install_requests();
    ddraw_pointer_source = mouse_pointer_source;
    file_pointer_update = pointer_update;
    window_mouse_move_handler = mouse_on_move;
    window_mouse_button_handler = mouse_button_message;

    // Stops palette loads while shapes are switched during setup; it is cleared near the end.
    pointer_busy = 1;
    monitor_watch("Mouse Pointer", 0, &pointer_current);
    monitor_watch("Mouse On Count", 0, &pointer_show_count);
    for (int i = 0; i < 2; i++) {
        monitor_watch("Mouse X", 0, &mouse_x);
        monitor_watch("Mouse Y", 0, &mouse_y);
    }

    // Every shape must exist before builtin_images runs, because it walks all of them.
    pointer_shapes[POINTER_ARROW] = pointer_shape_new(32, 32, 0, 0);
    for (int32_t i = POINTER_MOVE; i <= POINTER_TEXT; i++)
        pointer_shapes[i] = pointer_shape_new(32, 32, 15, 15);
    pointer_shapes[POINTER_3D] = pointer_shape_new(18, 12, 7, 4);
    builtin_images();
    pointer_set_shape(pointer_shapes[POINTER_ARROW]);
    // The wait shape is made current for a moment because pointer_set_palette works only on the
    // current shape; this attaches wait_palette to it.
    pointer_wait_shape = pointer_shape_new(32, 32, 15, 15);
    pointer_set_shape(pointer_wait_shape);
    pointer_set_palette(wait_palette);
    // Wrapped before the wait thread starts, so the thread always has a target to draw into.
    pointer_wait_screen = screen_wrap(32, 32, 0, pointer_wait_shape->pixels);

    thread_create("Wait Pointer", pointer_wait_thread, 0, 0);

    // Picture images replace the built-in ones only when the file exists and reads.
    if (file_exists(MOUSE_PICTURE))
        mouse_load_picture();

    // The arrow becomes current, confinement is reset to the display clip, and the pointer starts
    // at (160, 120).
    pointer_set_shape(pointer_shapes[POINTER_ARROW]);
    pointer_unconfine();
    pointer_set_position(160, 120);

    exit_register(mouse_exit);
    pointer_busy = 0;
    // The system cursor is hidden because these routines draw the pointer themselves.
    window_request(REQ_HIDE_CURSOR, 0);
}

void mouse_exit()
{
    pointer_shape_free(pointer_shapes[POINTER_ARROW]);
    pointer_shapes[POINTER_ARROW] = nullptr;
    // The wait screen is freed before the shape whose pixels it wraps.
    if (pointer_wait_screen != nullptr)
        screen_free(pointer_wait_screen);
    pointer_wait_screen = nullptr;
    pointer_shape_free(pointer_wait_shape);
    pointer_wait_shape = nullptr;
}

void mouse_reset()
{
    mouse_exit();
    // The arrow is already null after mouse_exit, and pointer_shape_free ignores null.
    for (pointer_shape *&shape : pointer_shapes) {
        pointer_shape_free(shape);
        shape = nullptr;
    }
    ddraw_pointer_source = nullptr;
    file_pointer_update = nullptr;
    pointer_wait_angle = 0;
    mouse_x = mouse_y = last_mouse_x = last_mouse_y = 0;
    pointer_show_count = pointer_drawn = pointer_busy = 0;
    confined = 0;
    confine_x1 = confine_y1 = confine_x2 = confine_y2 = 0;
    confine_origin_x = confine_origin_y = 0;
    joystick_pointer_x = joystick_pointer_y = 0;
    pending_move.store(0);
    pending_x = pending_y = 0;
    for (int32_t &param : mouse_params)
        param = 0;
}

pointer_shape *pointer_shape_new(int32_t width, int32_t height, int32_t hot_x, int32_t hot_y)
{
    // memory_alloc zero-fills, so the width x height pixels start at colour 0.
    pointer_shape *shape = static_cast<pointer_shape *>(memory_alloc(sizeof(pointer_shape), MOUSE_PATH, __LINE__));
    shape->width = width;
    shape->height = height;
    shape->hot_x = hot_x;
    shape->hot_y = hot_y;
    shape->palette = nullptr;
    shape->pixels = static_cast<uint8_t *>(memory_alloc((uint32_t)(width * height), MOUSE_PATH, __LINE__));
    return shape;
}

void pointer_set_shape(pointer_shape *shape)
{
    // A null shape or the current shape is ignored, so there is no needless redraw.
    if (shape == nullptr || shape == pointer_current)
        return;
    // The old image is taken off while pointer_current still names the old shape.
    if (!pointer_suspend)
        pointer_take_off();
    pointer_current = shape;
    pointer_load_palette(shape);
    if (!pointer_suspend)
        pointer_put_on();
}

pointer_shape *pointer_get_shape() { return pointer_current; }

void pointer_set_palette(uint8_t *palette)
{
    if (pointer_current == nullptr)
        return;
    // The pointer is stored, not copied, so the buffer must stay valid while the shape uses it.
    pointer_current->palette = palette;
    pointer_load_palette(pointer_current);
}

void pointer_set_hotspot(pointer_shape *shape, int32_t x, int32_t y)
{
    if (shape == nullptr)
        return;
    // The hide and show pair leaves the show count unchanged and redraws the pointer at the new
    // hot spot.
    bool shown = shape == pointer_current;
    if (shown)
        pointer_hide();
    shape->hot_x = x;
    shape->hot_y = y;
    if (shown)
        pointer_show();
}

void pointer_load_raw(const char *file_name)
{
    pointer_shape *shape = pointer_current;
    if (shape == nullptr)
        return;
    // A raw image fills a 32x32 shape; a smaller shape takes only its size.
    int32_t length = shape->width * shape->height < 1024 ? shape->width * shape->height : 1024;
    file_record *file = file_open(file_name, FILE_ACCESS_READ, FILE_OPEN, MOUSE_PATH, __LINE__);
    file_set_errors_fatal(file);
    file_read(file, shape->pixels, length, MOUSE_PATH, __LINE__);
    file_close(file);
}

void pointer_shape_from_picture(pointer_shape *shape, const uint8_t *picture, int32_t picture_width,
                                const uint8_t *picture_palette, int32_t x0)
{
    int32_t first = -1, second = -1;
    for (int32_t y = 0; y < shape->height; y++)
        for (int32_t x = 0; x < shape->width; x++) {
            int32_t c = picture[y * picture_width + x0 + x];
            uint8_t out = 0;
            // Colours 0 and 1 give 0. The first colour above 1 met in row order becomes 253, the
            // second distinct one 254, and any other colour 0.
            if (c > 1) {
                if (first < 0)
                    first = c;
                else if (second < 0 && c != first)
                    second = c;
                out = c == first ? 253 : c == second ? 254 : 0;
            }
            shape->pixels[y * shape->width + x] = out;
        }
    // The six bytes come zero-filled, so a colour not found leaves its triple at zero.
    uint8_t *palette = static_cast<uint8_t *>(memory_alloc(6, MOUSE_PATH, __LINE__));
    if (first >= 0)
        std::memcpy(palette, picture_palette + first * 3, 3);
    if (second >= 0)
        std::memcpy(palette + 3, picture_palette + second * 3, 3);
    shape->palette = palette;
}

void pointer_show()
{
    // Counting first lets the redraw put the pointer on when the count reaches 1.
    pointer_show_count++;
    if (!pointer_suspend)
        pointer_redraw();
    pointer_load_palette(pointer_current);
}

void pointer_hide()
{
    pointer_show_count--;
    if (!pointer_suspend)
        pointer_redraw();
}

void pointer_update()
{
    // This check without the lock skips locking on frames with no move; acquire pairs with the
    // release in mouse_on_move.
    if (pending_move.load(std::memory_order_acquire) == 0)
        return;
    std::lock_guard<std::mutex> hold(input_lock);
    // While suspended, the flag stays set, so a later call applies the move.
    if (pointer_suspend)
        return;
    pointer_x = pending_x;
    pointer_y = pending_y;
    pointer_redraw();
    // Cleared under the lock, so the window thread cannot store a new position between the copy
    // and the clear.
    pending_move = 0;
}

void pointer_set_position(int32_t x, int32_t y)
{
    {
        std::lock_guard<std::mutex> hold(input_lock);
        // While confined, the system cursor is not moved; lowering the origin by x and y raises
        // the reported relative position by that amount.
        if (confined) {
            confine_origin_x -= x;
            confine_origin_y -= y;
            return;
        }
    }
    // For the joystick pointer, these stored values are what pointer_read_position reports.
    if (joystick_pointer) {
        joystick_pointer_x = x;
        joystick_pointer_y = y;
    }
    intptr_t block[2] = {x, y};
    window_request(REQ_SET_CURSOR_POS, reinterpret_cast<intptr_t>(block));
}

void pointer_confine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    std::lock_guard<std::mutex> hold(input_lock);
    confine_x1 = (int16_t)x1;
    confine_y1 = (int16_t)y1;
    confine_x2 = (int16_t)x2;
    confine_y2 = (int16_t)y2;
    const clip_rect &clip = display_size.clip;
    // A rectangle equal to the display clip turns confinement off.
    if (x1 == clip.x1 && y1 == clip.y1 && x2 == clip.x2 && y2 == clip.y2) {
        confined = 0;
        return;
    }
    confined = 1;
    // With the origin at the last raw position, the relative position starts at (0, 0) and is
    // clamped on the next event.
    confine_origin_x = last_mouse_x;
    confine_origin_y = last_mouse_y;
}

void pointer_unconfine()
{
    // Copied before pointer_confine takes the lock.
    const clip_rect clip = display_size.clip;
    pointer_confine(clip.x1, clip.y1, clip.x2, clip.y2);
}

void pointer_busy_clear() { pointer_busy = 0; }

void mouse_noop() {}

void mouse_set_param_pair(int32_t a, int32_t b)
{
    mouse_params[0] = a;
    mouse_params[1] = b;
}
void mouse_set_param_first(int32_t a) { mouse_params[2] = a; }
void mouse_set_param_second(int32_t a) { mouse_params[3] = a; }

void pointer_read_position(uint32_t lparam, int32_t *x, int32_t *y)
{
    if (joystick_pointer) {
        *x = joystick_pointer_x;
        *y = joystick_pointer_y;
        return;
    }
    // The message carries the position on the picture (the window's
    // client area), where the window system's cursor position would need
    // the window's border and caption taken off in the windowed build.
    *x = (int16_t)(lparam & 0xFFFF);
    *y = (int16_t)(lparam >> 16);
}

void mouse_on_move(uint32_t wparam, uint32_t lparam)
{
    int32_t x, y;
    pointer_read_position(lparam, &x, &y);
    std::lock_guard<std::mutex> hold(input_lock);
    last_mouse_x = x;
    last_mouse_y = y;
    // The pending position stays raw, so the pointer is drawn unconfined while the event carries
    // the clamped relative position.
    pending_x = (int16_t)x;
    pending_y = (int16_t)y;
    pending_move.store(1, std::memory_order_release);
    pointer_confine_clamp(&x, &y);
    mouse_post(EV_MOUSE_MOVE, wparam, x, y);
}

void mouse_on_button(uint32_t wparam, uint32_t lparam)
{
    int32_t x, y;
    pointer_read_position(lparam, &x, &y);
    std::lock_guard<std::mutex> hold(input_lock);
    // Clicks leave the pending move and the last raw position untouched.
    pointer_confine_clamp(&x, &y);
    mouse_post(EV_MOUSE_CLICK, wparam, x, y);
}

void pointer_wait_draw()
{
    if (pointer_wait_shape == nullptr || pointer_wait_screen == nullptr)
        return;
    // The selected screen and its clip are saved so the caller's drawing target comes back
    // unchanged.
    screen_record *previous = screen_current();
    int32_t previous_clip[4];
    screen_clip_save(previous_clip);
    screen_select(pointer_wait_screen);
    std::memset(pointer_wait_shape->pixels, 0, 32 * 32);
    // Fills a radius-8 disc at (15, 15) with colour 254 in every byte, outlines it in 253, then
    // draws the hand from the centre.
    draw_disc(0xFEFEFEFEu, 8, 15, 15);
    circle_draw(253, 8, 15, 15);
    int32_t dx = wait_hand_offset(trig_cosine(pointer_wait_angle));
    int32_t dy = wait_hand_offset(trig_sine(pointer_wait_angle));
    line_draw(253, 15, 15, 15 + dx, 15 + dy);
    // The angle wraps around as a uint32_t.
    pointer_wait_angle += 0x08000000u;
    screen_select(previous);
    // The clip is restored only when a screen was selected before.
    if (previous != nullptr)
        screen_clip_restore(previous_clip);
}
