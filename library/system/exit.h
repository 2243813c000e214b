// The exit list and the exiting flag.
#pragma once
#include <cstdint>

// Set while the exit list runs (and by a fatal error): errors then return to
// their caller, and the timer stops itself.
extern volatile int32_t program_exiting;
