// Scroll bars (UI_VSCROLL, UI_HSCROLL): kind words minimum, maximum,
// position and visible amount; a thumb dragged or a track clicked to page.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

// The thumb along the bar's axis: first and last pixel (inclusive).
void scroll_thumb(const ui_object *bar, int32_t *top, int32_t *end);

void scroll_event(ui_object *object, input_event *event);
void scroll_draw(ui_object *object);
