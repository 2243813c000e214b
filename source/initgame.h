// The simulator's start-up.
#pragma once
#include <cstdint>

// The "Product Language" preference: 1 English, 2 American English,
// 3 French, 4 German, 5 Spanish, 6 Italian.
extern int32_t product_language;

#include "library/3dvisual/view.h"

// The game's view settings: visual range, sun, darkness, detail, clouds,
// view type and the flag word (bit 2: the player's own aircraft is drawn).
extern view_settings game_view_settings;
