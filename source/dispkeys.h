// The display keys and the debug watches of a flight.
#pragma once
#include <cstdint>

// The drone inspector's choice, set by the debug keys: the task number and
// the drone number of the drone to watch; both 0 to watch each new lead
// drone.
extern int32_t inspector_task_number;
extern int32_t inspector_drone_number;

// The display keys (visual range, clouds, textures, detail, shadows, sun
// steps, screen shot) and the display settings keys.
void display_keys_register();
void viewkeys_register();
// The flight's debug watches.
void debug_watch_register();
// The frame-rate overlay, once a frame.
void debug_frames_overlay();
