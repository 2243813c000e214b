// The display keys and the debug watches of a flight.
#pragma once
#include <cstdint>

// The drone inspector's choice, set by the debug keys: the task number and
// the drone number of the drone to watch; both 0 to watch each new lead
// drone.
extern int32_t inspector_task_number;
extern int32_t inspector_drone_number;

// Registers the display hot keys (once, while the front end is built).
void display_keys_register();
