// Stand-ins for the front end and the flight thread, until they are built:
// neutral values only.
#include "source/menus/gameflow.h"
#include "source/menus/menus.h"

ui_object *menu_root;
int32_t gameflow_state;
int32_t quickstart_type;

int32_t gameflow_get() { return gameflow_state; }

// The front end around a flight.
int32_t debug_level;
int32_t quickstart_mode;
int32_t quickstart_score;
void control_devices_apply() {}
void topten_clear_entry() {}
void topten_insert_score(int32_t) {}
void topten_draw() {}
void map_redraw() {}
void frontend_restore_objects() {}
void objective_init() {}
