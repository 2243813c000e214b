// Stand-ins for the front end, until it is built: neutral values only.
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"

ui_object *menu_root;
int32_t gameflow_state;

int32_t gameflow_get() { return gameflow_state; }
