// Stand-ins for parts of the simulator's core that are not built yet (the
// start-up and the display keys): each holds or gives the neutral value
// until its module replaces it.
#include "source/dispkeys.h"
#include "source/initgame.h"

int32_t product_language = 1;
view_settings game_view_settings;
int32_t graphics_device;
int32_t graphics_mode;

int32_t inspector_task_number;
int32_t inspector_drone_number;

// Display keys, frame-rate overlay and debug watches.
void display_keys_register() {}
void viewkeys_register() {}
void debug_watch_register() {}
void debug_frames_overlay() {}
