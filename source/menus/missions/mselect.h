// The mission select screen and the mission list filter: the front end sets
// the filter before the screen shows the missions of one game flow and war
// zone; the campaign choice uses it too.
#pragma once
#include <cstdint>

struct mission;

// The number of the chosen mission (its line on the screen + 1).
extern int32_t mission_number;
// The mission highlighted on the screen (also the campaign's choice and the
// one the planner saves); null when none.
extern mission *mission_selected;

// The filter: zone 0 any; flow 0 every mission, 2, 3 or 8 that game flow,
// 4 the campaign missions of the filter level.
void mission_filter_clear();
void mission_filter_set_zone(int32_t zone);
void mission_filter_flow2();
void mission_filter_flow3();
void mission_filter_flow4();
void mission_filter_flow8();
void mission_filter_set_level(int32_t level);
int32_t mission_filter_zone();
int32_t mission_filter_flow();
int32_t mission_filter_level();
// 1 when the filter hides the mission.
int32_t mission_filter_excludes(const mission *m);
// The shown missions of the list in order; null at the end.
mission *mission_first();
mission *mission_next(mission *m);

mission *mission_selected_get();
void mission_selected_set(mission *m);
