// The mission select screen.
#pragma once
#include <cstdint>

// The number of the chosen mission.
extern int32_t mission_number;
