// The step events: rounds, the gun sound and the radio chatter.
#pragma once
#include <cstdint>

// The player's gun fired during the previous step; a round of a gun burst
// (the gun or the gun pod) fired during the previous step.
extern int32_t gun_fired_last;
extern int32_t burst_fired_last;

// The per-flight reset of the step events (random generators, weapon
// stations, the weapon-round pool, gun and radio-chatter state); also run
// when a mission is loaded.
void step_events_init();

// The simulation's random generator: returns its seed (a 31-bit value) and
// advances it by two draws of the C library formula from that seed
// (random_seed is left at the second).
int32_t game_random();
