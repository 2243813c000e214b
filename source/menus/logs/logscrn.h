// The pilot log screen.
#pragma once

struct ui_object;

void logscrn_create();
// The "Log Screen", or null until it is built.
extern ui_object *log_screen;
