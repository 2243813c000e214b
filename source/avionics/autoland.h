// Autoland: Alt+A hands the player's aircraft to the drone movement, which
// flies it along a six-point approach to the runway the ILS serves while the
// view runs through outside cameras; after touchdown the flight model takes
// over again on the runway with the wheel brake on.
#pragma once
#include <cstdint>

struct waypoint;

// 1 while the autoland flies the aircraft.
extern int32_t autoland_active;
// 0 approaching, 1 final, 2-4 the runway cameras, 5 touched down, 6 rolling
// out.
extern int32_t autoland_stage;
// game_time of the last camera change or stage event.
extern int32_t autoland_time;

// The aircraft is held still (autoland's model freeze).
extern int32_t model_frozen;
// One autoland step in place of the flight model; switching it on or off
// (the argument, a key code, is not used).
void autoland_update();
void autoland_toggle(int32_t on);
// Not active, stage 0, the model free.
void autoland_reset();

// The approach's six points u, v, w, x, y, z (the drone's route starts at v).
enum : int32_t { AUTOLAND_POINTS = 6 };
extern waypoint autoland_route[AUTOLAND_POINTS];

// The refusal tests, in order: 0 when the check passes, else the reason
// printed after "no autoland".
const char *autoland_refusal();
// The free-camera preset for a random outside view: 0, 3, 4, 5, 15 or 16.
int32_t autoland_random_preset();
