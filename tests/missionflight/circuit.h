// The training circuit flown by the player's keys (missionflight --circuit).
#pragma once

// After each step of the flight model or of the autoland: once the take-off
// is done (airborne), the keys the flight state asks for.
void circuit_step(bool airborne);
