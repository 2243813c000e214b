// Autoland.
#pragma once
#include <cstdint>

// 1 while the autoland flies the aircraft.
extern int32_t autoland_active;
// 0 approaching, 1 final, 2-4 the runway cameras, 5 touched down, 6 rolling
// out.
extern int32_t autoland_stage;

// The aircraft is held still (autoland's model freeze).
extern int32_t model_frozen;
// One autoland step in place of the flight model; switching it on or off.
void autoland_update();
void autoland_toggle(int32_t on);
// Flight start: not frozen, stage 0, not active.
void autoland_reset();
