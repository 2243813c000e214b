// The network lobby.
#pragma once

#include "library/system/input.h"

struct ui_object;

void netlobby_build();
// The "Network Button" of the "Combat Screen".
void netlobby_enter(ui_object *object, input_event *event);
// After a multiplayer debriefing: the lobby's start button back to "Start
// Game" and the multiplayer screen the lobby keeps on top.
void netlobby_return();
