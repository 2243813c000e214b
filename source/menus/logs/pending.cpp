// Stand-ins for the pilot logs, until they are built: neutral values only.
#include "source/menus/logs/logscrn.h"
#include "source/menus/logs/pilotlog.h"

pilot_log *current_pilot;
ui_object *log_screen;

int32_t log_get_radio_call_sign(const pilot_log *) { return 0; }
const char *log_get_call_sign(const pilot_log *) { return nullptr; }
int32_t log_get_campaign_level(const pilot_log *) { return 0; }
void log_load_all() {}
int32_t log_get_status(const pilot_log *) { return 0; }
void log_set_campaign_zone(pilot_log *, int32_t) {}
void log_set_campaign_level(pilot_log *, int32_t) {}
void log_set_campaign_lives(pilot_log *, int32_t) {}
void log_set_campaign_seed(pilot_log *, int32_t) {}
void log_reset_campaign(pilot_log *) {}
void log_set_zone_won(pilot_log *, int32_t) {}
void logscrn_create() {}
int32_t log_get_campaign_zone(const pilot_log *) { return 0; }
int32_t log_get_campaign_lives(const pilot_log *) { return 0; }
int32_t log_get_campaign_seed(const pilot_log *) { return 0; }
int32_t log_mission_state(const pilot_log *, int32_t) { return 0; }
int32_t log_mission_result(const pilot_log *, int32_t, int32_t, int32_t) { return 0; }

void log_add_mission(pilot_log *, int32_t, int32_t, int32_t) {}
void log_add_campaign_mission(pilot_log *) {}
