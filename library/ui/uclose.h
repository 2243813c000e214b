// Close boxes (UI_CLOSE_BOX) and the four stock images of close and resize
// boxes: 16x16 sprites read from "uidata\closeon.bm", "uidata\closeoff.bm",
// "uidata\resizing.bm" and "uidata\resize.bm" (256 raw bytes each, 4 added
// to every byte).
#pragma once
#include <cstdint>

#include "library/graphics/blit.h"
#include "library/ui/object.h"

enum : int32_t { STOCK_CLOSE_ON, STOCK_CLOSE_OFF, STOCK_RESIZE_ON, STOCK_RESIZE_OFF, STOCK_IMAGE_COUNT };
extern sprite_header ui_stock_images[STOCK_IMAGE_COUNT];

// Loads the four images (ui_init); a missing file gives a plain bevelled
// square instead. Registers their release at exit.
void ui_stock_images_load();
void ui_stock_images_free();

// Draws a stock image at (x, y), through a remap table when one is given.
void stock_image_draw(int32_t x, int32_t y, int32_t index, const uint8_t *remap);

// 1 while the object is drawn dimmed: bit 23 set and its parent dragged.
int32_t object_dimmed_by_drag(const ui_object *object);

void close_box_event(ui_object *object, input_event *event);
void close_box_draw(ui_object *object);
