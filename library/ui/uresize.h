// Resize boxes (UI_RESIZE_BOX): dragging one resizes its parent, at least
// to 64 x 64.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

constexpr int32_t RESIZE_MINIMUM = 64;

void resize_box_event(ui_object *object, input_event *event);
void resize_box_draw(ui_object *object);
