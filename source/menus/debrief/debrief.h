// The debriefing.
#pragma once

#include "library/system/input.h"

struct ui_object;

// Start-up: the debriefing's event type map.
void debrief_init();
// The "Exit" button of the promotion and medal screens (its user value:
// 1 promotion, 2-4 medals 1-3).
void debrief_award_button(ui_object *object, input_event *event);
