// The tick clock: all time is counted in ticks of 1/200 s.
#pragma once
#include <cstdint>

// Ticks since start: twice the 10 ms count plus the half step.
int32_t ticks_now();

extern void (*timer_tick_handler)(int32_t timer_count);
