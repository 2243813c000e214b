// Combat air patrols (filled by the patrol module).
#pragma once

struct drone;

// The patrols of both sides at flight start (the end of war_initialise).
void cap_initialise();
// The target step of a patrol drone (task type 15).
void cap_get_target(drone *d);
