// Stand-ins for the briefing, until it is built: neutral values only.
#include "source/menus/brief/brief.h"

void brief_start(const char *) {}
void brief_button_briefing(ui_object *, input_event *) {}
void brief_button_start(ui_object *, input_event *) {}
void brief_button_back(ui_object *, input_event *) {}
void brief_button_forward(ui_object *, input_event *) {}
void brief_button_end(ui_object *, input_event *) {}
void brief_button_takeoff(ui_object *, input_event *) {}
void brief_box_size(ui_object *, input_event *) {}
void brief_scroll(ui_object *, input_event *) {}
