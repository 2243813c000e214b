// The war zone.
#pragma once
#include <cstdint>

enum : int32_t { WAR_ZONE_ISRAEL = 1, WAR_ZONE_KOREA = 2, WAR_ZONE_CYPRUS = 3, WAR_ZONE_NEVADA = 4 };

// The current war zone, 1-4.
int32_t get_war_zone();
