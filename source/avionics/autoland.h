// Autoland.
#pragma once
#include <cstdint>

// 1 while the autoland flies the aircraft.
extern int32_t autoland_active;
// 0 approaching, 1 final, 2-4 the runway cameras, 5 touched down, 6 rolling
// out.
extern int32_t autoland_stage;
