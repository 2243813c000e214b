// The multi-function displays.
#pragma once
#include <cstdint>

enum : int32_t { MFD_PICTURES = 4 };
// The four pictures the displays' start-up loads (memory_alloc'd), or null;
// the cockpit art frees them at flight end.
extern uint8_t *mfd_pictures[MFD_PICTURES];
