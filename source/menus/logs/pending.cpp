// Stand-ins for the pilot logs, until they are built: neutral values only.
#include "source/menus/logs/pilotlog.h"

pilot_log *current_pilot;

int32_t log_get_radio_call_sign(const pilot_log *) { return 0; }
int32_t log_get_campaign_level(const pilot_log *) { return 0; }
int32_t log_get_campaign_zone(const pilot_log *) { return 0; }
int32_t log_get_campaign_lives(const pilot_log *) { return 0; }
int32_t log_get_campaign_seed(const pilot_log *) { return 0; }
int32_t log_mission_state(const pilot_log *, int32_t) { return 0; }

void log_add_mission(pilot_log *, int32_t, int32_t, int32_t) {}
void log_add_campaign_mission(pilot_log *) {}
