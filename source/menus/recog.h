// The vehicle recognition screen.
#pragma once

struct ui_object;

void recog_screen_build();
// The "Vehicle Recognition Screen", or null until it is built.
extern ui_object *recog_screen;
