// Autoland.
#pragma once
#include <cstdint>

// 1 while the autoland flies the aircraft.
extern int32_t autoland_active;
