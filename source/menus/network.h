// The network lobby.
#pragma once

#include "library/system/input.h"

struct ui_object;

void netlobby_build();
// The "Network Button" of the "Combat Screen".
void netlobby_enter(ui_object *object, input_event *event);
