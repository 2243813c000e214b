// The war zone: the theatre every flight, the map planner and the mission
// files refer to. Selecting one stores it as the "Set Map" preference and
// loads its world.
#pragma once
#include <cstdint>

enum : int32_t { WAR_ZONE_ISRAEL = 1, WAR_ZONE_KOREA = 2, WAR_ZONE_CYPRUS = 3, WAR_ZONE_NEVADA = 4 };
// The zone start-up takes when the preference names none.
enum : int32_t { WAR_ZONE_DEFAULT = WAR_ZONE_CYPRUS };

// The current war zone: 0 until the first selection, then 1-4.
extern int32_t current_war_zone;

int32_t get_war_zone();
// Selects a war zone and loads its world; the current zone again does
// nothing. A value outside 1-4 (a hand-edited preference) keeps the current
// zone, or takes zone 3 when there is none yet.
void set_war_zone(int32_t zone);
// Loads the world data of the game's set-up record when a reload is pending.
void war_zone_reload_world();
// The world folder of a zone 1-4 ("korea.wz").
const char *war_zone_folder(int32_t zone);
