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

// The campaign block of the pilot's campaign war zone: the zone (0 none),
// its lives and its random seed.
int32_t log_get_campaign_zone(const pilot_log *pilot);
int32_t log_get_campaign_lives(const pilot_log *pilot);
int32_t log_get_campaign_seed(const pilot_log *pilot);
// The logged state of a mission number in that block: 0 untried, 1 or 2
// failed, 3 success, 4 outstanding.
int32_t log_mission_state(const pilot_log *pilot, int32_t number);
// Logs a mission (and a campaign mission) in the pilot's log.
void log_add_mission(pilot_log *pilot, int32_t war_zone, int32_t campaign, int32_t mission);
void log_add_campaign_mission(pilot_log *pilot);
