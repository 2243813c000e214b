// The payload: pylon and weapon files, the planned loads, and their
// application to the player's weapon stations.
#pragma once
#include <cstdint>

// Loads the planned payload into the weapon stations through the station
// setters (mission start).
void payload_apply();
// Checks each loaded pylon's weight against its limit and sets the
// aircraft's g limit (5 when one is over, else 9); 1 when none is over.
int32_t payload_check_weights();
// The weight (lb) of the first record of the payload weights file: the gun
// pod's.
int32_t wpn_weight_first();

// Start-up: the pylon and weapon files of the payload planner.
void pylon_load();
void wpn_load();
