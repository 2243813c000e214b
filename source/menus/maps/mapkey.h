// The map key: toggles that switch the map's layers on and off, each kept in
// the preferences.
#pragma once
#include <cstdint>

#include "library/system/input.h"

struct ui_object;

// The layer kinds (the toggles' values).
enum : int32_t {
    MAP_KEY_GRID = 1,
    MAP_KEY_WAYPOINTS = 2,
    MAP_KEY_OTHER_ROUTES = 3, // no toggle: always off
    MAP_KEY_COMPASS = 5,
    MAP_KEY_ALLIED_AAA = 6,
    MAP_KEY_ALLIED_SAM = 7,
    MAP_KEY_ENEMY_AAA = 10,
    MAP_KEY_ENEMY_SAM = 11,
    MAP_KEY_ILS = 13,
    MAP_KEY_NAMES = 14,
    MAP_KEY_SIDES = 16,
    MAP_KEY_KINDS = 17,
};

// 0 off, 1 on, by kind.
extern int32_t map_key_flags[MAP_KEY_KINDS];
inline int32_t map_key_on(int32_t kind) { return map_key_flags[kind]; }

void map_key_build(ui_object *map);
// Sets one flag, asks its layer to redraw and stores the preference; a kind
// without a toggle is fatal.
void set_map_key(int32_t kind, int32_t value);
void map_key_toggled(ui_object *toggle, input_event *event);
