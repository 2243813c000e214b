// The briefing.
#pragma once

#include "library/system/input.h"

struct ui_object;

// Starts the briefing of a loaded mission with its text (null: none).
void brief_start(const char *text);
// The map screen's briefing buttons, "Subtitles Min/Max" and the subtitles'
// scroll bar.
void brief_button_briefing(ui_object *object, input_event *event);
void brief_button_start(ui_object *object, input_event *event);
void brief_button_back(ui_object *object, input_event *event);
void brief_button_forward(ui_object *object, input_event *event);
void brief_button_end(ui_object *object, input_event *event);
void brief_button_takeoff(ui_object *object, input_event *event);
void brief_box_size(ui_object *object, input_event *event);
void brief_scroll(ui_object *object, input_event *event);
