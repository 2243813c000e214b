// The flight thread: one whole flight on the "Game Thread", its start and
// shutdown.
#pragma once
#include <cstdint>

enum : uint32_t { FLIGHT_THREAD_STACK = 0x20000 };

void flight_thread();

// Puts the player's failure flags back to their flight-start state.
void failure_flags_clear();
// Clears the warning word but its top byte.
void warning_flags_clear();
