// Cooperative threads: exactly one runs at a time.
#pragma once
#include <cstdint>

// Set by the fatal-error path: the scheduler stops switching.
extern volatile int32_t thread_stop;
