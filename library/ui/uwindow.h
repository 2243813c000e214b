// Windows (UI_WINDOW): movable boxes dragged by the pointer, with a pop-up
// menu (to top, to back, close); and the plain kinds: UI_BOX, UI_FRAME,
// UI_PANEL and UI_BITMAP_BUTTON.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

void window_event(ui_object *object, input_event *event);
void window_draw(ui_object *object);

void box_draw(ui_object *object);
void frame_draw(ui_object *object);
void panel_draw(ui_object *object);
void bitmap_button_event(ui_object *object, input_event *event);
void bitmap_button_draw(ui_object *object);
