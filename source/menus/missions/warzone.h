// The war zone.
#pragma once
#include <cstdint>

enum : int32_t { WAR_ZONE_ISRAEL = 1, WAR_ZONE_KOREA = 2, WAR_ZONE_CYPRUS = 3, WAR_ZONE_NEVADA = 4 };

// The current war zone: 0 until the first selection, then 1-4.
extern int32_t current_war_zone;

int32_t get_war_zone();

// Selects a war zone (1-4) and loads its world; the current zone again does
// nothing.
void set_war_zone(int32_t zone);
