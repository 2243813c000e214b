// Stand-ins for the pilot log screen, until it is built: neutral values only.
#include "source/menus/logs/logscrn.h"

ui_object *log_screen;

void logscrn_create() {}
