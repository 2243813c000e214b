// Stand-ins for the front end and the flight thread, until they are built:
// neutral values only.
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"
#include "source/menus/takeoff.h"

ui_object *menu_root;
int32_t gameflow_state;
int32_t quickstart_type;

int32_t gameflow_get() { return gameflow_state; }

void failure_flags_clear()
{
}

void warning_flags_clear()
{
}
