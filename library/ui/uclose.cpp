// Close boxes and the stock images.
#include "library/ui/uclose.h"

#include <cstring>

#include "library/3dvisual/3dpal.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/ui/clip.h"
#include "library/ui/uimouse.h"
#include "library/ui/umenu.h"

namespace {
// The path passed with __LINE__ to every memory and file call in this file.
const char UCLOSE_PATH[] = "\\library\\ui\\uclose";
constexpr int32_t STOCK_SIZE = 16;

// The order follows the enum: close on, close off, resize on, resize off.
const char *const stock_files[STOCK_IMAGE_COUNT] = {"uidata\\closeon.bm", "uidata\\closeoff.bm",
                                                     "uidata\\resizing.bm", "uidata\\resize.bm"};

// The image of a missing file: a raised (or, for the on-images, sunken)
// square in the UI colours.
void stock_fallback(uint8_t *pixels, bool sunken)
{
    // The top and left edges are tested first, so corners (15, 0) and (0, 15) take the top-left
    // colour; sunken puts the shadow top-left and the lit colour bottom-right.
    for (int32_t y = 0; y < STOCK_SIZE; y++)
        for (int32_t x = 0; x < STOCK_SIZE; x++) {
            uint8_t c = UI_COLOUR_FACE;
            if (x == 0 || y == 0)
                c = sunken ? UI_COLOUR_SHADOW : UI_COLOUR_LIT;
            else if (x == STOCK_SIZE - 1 || y == STOCK_SIZE - 1)
                c = sunken ? UI_COLOUR_LIT : UI_COLOUR_SHADOW;
            pixels[y * STOCK_SIZE + x] = c;
        }
}

// The shared interaction state of close boxes.
pointer_shape *close_saved_shape;

// The shape shown before the press is saved so that the release can put it back.
void close_box_press(ui_object *o)
{
    ui_captured = o;
    object_set_attrs(o, {TAG_STATE, 1, TAG_END});
    close_saved_shape = ui_pointer_get_shape();
    ui_pointer_set_shape(ui_pointer_shape(UI_SHAPE_CLOSE));
    thread_yield();
}

void close_box_release(ui_object *o, bool over)
{
    ui_captured = nullptr;
    // Only a release over the box hides and wakes the parent, and only when it has one; the state
    // and the pointer shape are restored in every case.
    if (over && o->parent != nullptr)
        object_set_attrs(o->parent, {TAG_VISIBLE, 0, TAG_WAKE, TAG_END});
    object_set_attrs(o, {TAG_STATE, 0, TAG_END});
    ui_pointer_set_shape(close_saved_shape);
}

void close_box_popup_choice(ui_object *menu, input_event *event)
{
    ui_object *o = popup_menu_opener(menu);
    if (event->type == EV_SELECT && o != nullptr) {
        // The menu choice plays a full press and a release over the box, so it closes the parent
        // as a click would.
        close_box_press(o);
        close_box_release(o, true);
    }
}

} // namespace

sprite_header ui_stock_images[STOCK_IMAGE_COUNT];

void ui_stock_images_load()
{
    for (int32_t i = 0; i < STOCK_IMAGE_COUNT; i++) {
        // The slot's old pixels are freed only after the new buffer is filled, and are then
        // replaced.
        uint8_t *pixels = static_cast<uint8_t *>(memory_alloc(STOCK_SIZE * STOCK_SIZE, UCLOSE_PATH, __LINE__));
        // A file shorter than 256 bytes is treated as missing; of a longer file only the first 256
        // bytes are read.
        if (file_exists(stock_files[i]) && file_size_by_name(stock_files[i]) >= STOCK_SIZE * STOCK_SIZE) {
            file_load(stock_files[i], pixels, STOCK_SIZE * STOCK_SIZE, UCLOSE_PATH, __LINE__);
            // Each byte is raised by 4 and wraps modulo 256, e.g. 252 becomes 0.
            for (int32_t p = 0; p < STOCK_SIZE * STOCK_SIZE; p++)
                pixels[p] = (uint8_t)(pixels[p] + 4);
        } else {
            // The STOCK_CLOSE_ON and STOCK_RESIZE_ON slots get the sunken square.
            stock_fallback(pixels, i == STOCK_CLOSE_ON || i == STOCK_RESIZE_ON);
        }
        memory_free(const_cast<uint8_t *>(ui_stock_images[i].pixels), UCLOSE_PATH, __LINE__);
        ui_stock_images[i] = {STOCK_SIZE, STOCK_SIZE, 0, 0, pixels};
    }
    // Each call of the loader registers the release again.
    exit_register(ui_stock_images_free);
}

void ui_stock_images_free()
{
    for (sprite_header &s : ui_stock_images) {
        memory_free(const_cast<uint8_t *>(s.pixels), UCLOSE_PATH, __LINE__);
        // A null slot makes stock_image_draw draw nothing.
        s.pixels = nullptr;
    }
}

int32_t object_dimmed_by_drag(const ui_object *o)
{
    // All three conditions must hold: the flag, a parent, and that parent's OBJ_DRAGGING flag.
    return (o->flags & OBJ_DIM_ON_DRAG) && o->parent != nullptr && (o->parent->flags & OBJ_DRAGGING) ? 1 : 0;
}

void close_box_event(ui_object *o, input_event *event)
{
    // Close boxes answer only mouse clicks; EV_DISPLAY and every other event are ignored.
    if (event->type != EV_MOUSE_CLICK)
        return;
    if (event->code == 1) {
        close_box_press(o);
    } else if (event->code == 0 && ui_captured == o) {
        close_box_release(o, object_at_point(event->x, event->y) == o);
    } else if (event->code == 2 && (o->flags & OBJ_POPUP)) {
        popup_menu(o, event->x, event->y,
                   {TAG_MENU_ITEM, 1, ui_tag_ptr("Close"), TAG_CALLBACK, ui_tag_ptr(close_box_popup_choice), TAG_END});
    }
}

void stock_image_draw(int32_t x, int32_t y, int32_t index, const uint8_t *remap)
{
    const sprite_header &s = ui_stock_images[index];
    // A slot that is freed or was never loaded draws nothing.
    if (s.pixels == nullptr)
        return;
    if (remap != nullptr)
        sprite_draw_remapped(x, y, &s, remap);
    else
        sprite_draw(x, y, &s);
}

void close_box_draw(ui_object *o)
{
    const bool dimmed = object_dimmed_by_drag(o) != 0;
    // Pressed boxes show the on-image, through pal3d_glass_table while dimmed; released boxes show
    // the off-image, or nothing at all while dimmed.
    if (o->state)
        stock_image_draw(o->x1, o->y1, STOCK_CLOSE_ON, dimmed ? pal3d_glass_table : nullptr);
    else if (!dimmed)
        stock_image_draw(o->x1, o->y1, STOCK_CLOSE_OFF, nullptr);
}
