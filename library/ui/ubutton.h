// Buttons: toggles (UI_TOGGLE), push buttons (UI_PUSH_BUTTON) and the
// picture buttons of a group (UI_PICTURE_BUTTON), with a text label and
// optionally a picture file.
#pragma once
#include <cstdint>

#include "library/ui/object.h"

// Its state becomes 1 and every other UI_PICTURE_BUTTON sibling's state 0.
void group_button_select(ui_object *button);

void toggle_event(ui_object *object, input_event *event);
void push_button_event(ui_object *object, input_event *event);
void picture_button_event(ui_object *object, input_event *event);
// The draw handler of the three button kinds.
void button_draw(ui_object *object);
