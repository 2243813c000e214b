// The two-player connection screen.
#pragma once

#include "library/system/input.h"

struct ui_object;

void twoplayer_screen_build();
// The "Two player Button" of the "Combat Screen".
void twoplayer_enter(ui_object *object, input_event *event);
