// The flight's frame loop and clock.
#pragma once
#include <cstdint>

// The flight time in ticks of 1/200 s; each simulation step adds its ticks.
extern int32_t game_time;
