// The drone view keys: step the object view through the drones of the
// mission.
#pragma once
#include <cstdint>

struct key_handler;

// The drone inspector's choice, set by the debug keys: the task number and
// the drone number of the drone to watch; both 0 to watch each new lead
// drone.
extern int32_t inspector_task_number;
extern int32_t inspector_drone_number;

// Key handlers (F12 and Shift+F12): the next or previous drone in mission
// order that can be watched.
int32_t drone_view_next(int32_t code, key_handler *node);
int32_t drone_view_prev(int32_t code, key_handler *node);
