// Loading a mission into the world of the coming flight.
#pragma once

struct mission;

void mission_load(mission *m);
// The quick-start mission of the current war zone and quick-start kind.
void mission_load_quick_start();
