// The drone view keys: step the object view through the drones of the
// mission.
#pragma once
#include <cstdint>

struct key_handler;

// Key handlers (F12 and Shift+F12): the next or previous drone in mission
// order that can be watched.
int32_t drone_view_next(int32_t code, key_handler *node);
int32_t drone_view_prev(int32_t code, key_handler *node);
