// The front-end screen tree.
#pragma once

struct ui_object;

// The root of every front-end screen; null until the screens are built.
extern ui_object *menu_root;

// The debug level setting (0 none).
extern int32_t debug_level;
// The control devices chosen on the preferences screens.
void control_devices_apply();
// The top-ten table around a flight.
void topten_clear_entry();
void topten_insert_score(int32_t score);
void topten_draw();
// The front end after a flight: the map redrawn, the objects a flight
// changes made visible and pickable again.
void map_redraw();
void frontend_restore_objects();
// The mission's objectives at flight start (the destroyed positions:
// destroy_list_apply, source/menus/missions/campaign.h).
void objective_init();
