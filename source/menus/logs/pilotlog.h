// Pilot logs.
#pragma once
#include <cstdint>

struct pilot_log;

// The selected pilot, or null.
extern pilot_log *current_pilot;

// The pilot's spoken call sign, 1-20.
int32_t log_get_radio_call_sign(const pilot_log *pilot);
// The campaign level the pilot has reached in the campaign zone.
int32_t log_get_campaign_level(const pilot_log *pilot);

// Logs a mission (and a campaign mission) in the pilot's log.
void log_add_mission(pilot_log *pilot, int32_t war_zone, int32_t campaign, int32_t mission);
void log_add_campaign_mission(pilot_log *pilot);
