// The simulator's start-up.
#pragma once
#include <cstdint>

// The "Product Language" preference: 1 English, 2 American English,
// 3 French, 4 German, 5 Spanish, 6 Italian.
extern int32_t product_language;

#include "library/3dvisual/view.h"

// The game's view settings: visual range, sun, darkness, detail, clouds,
// view type and flags that the preferences, the time of day and the display
// keys write and every flight renders with.
extern view_settings game_view_settings;
// The display kind of option -C (0-3) and the display mode of the flights
// ("Visual Resolution").
extern int32_t graphics_device;
extern int32_t graphics_mode;
