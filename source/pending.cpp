// Stand-ins for parts of the simulator's core that are not built yet (the
// display keys and debug watches): each holds or gives the neutral value
// until its module replaces it.
#include "source/dispkeys.h"

int32_t inspector_task_number;
int32_t inspector_drone_number;

// Display keys, frame-rate overlay and debug watches.
void display_keys_register() {}
void viewkeys_register() {}
void debug_watch_register() {}
void debug_frames_overlay() {}
