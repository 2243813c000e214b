// Pilot logs.
#pragma once
#include <cstdint>

struct pilot_log;

// The selected pilot, or null.
extern pilot_log *current_pilot;

// The pilot's call sign (null or "" when none).
const char *log_get_call_sign(const pilot_log *pilot);
// The pilot's spoken call sign, 1-20.
int32_t log_get_radio_call_sign(const pilot_log *pilot);
// The campaign level the pilot has reached in the campaign zone.
int32_t log_get_campaign_level(const pilot_log *pilot);

// Pilot statuses.
enum : int32_t { LOG_STATUS_ACTIVE = 2 };

// Start-up: the current user's pilots (and the exit handler that saves them).
void log_load_all();
int32_t log_get_status(const pilot_log *pilot);
void log_set_campaign_zone(pilot_log *pilot, int32_t zone);
void log_set_campaign_level(pilot_log *pilot, int32_t level);
void log_set_campaign_lives(pilot_log *pilot, int32_t lives);
void log_set_campaign_seed(pilot_log *pilot, int32_t seed);
// Clears the results of the campaign zone's missions.
void log_reset_campaign(pilot_log *pilot);
void log_set_zone_won(pilot_log *pilot, int32_t zone);
// The campaign block of the pilot's campaign war zone: the zone (0 none),
// its lives and its random seed.
int32_t log_get_campaign_zone(const pilot_log *pilot);
int32_t log_get_campaign_lives(const pilot_log *pilot);
int32_t log_get_campaign_seed(const pilot_log *pilot);
// The logged state of a mission number in that block: 0 untried, 1 or 2
// failed, 3 success, 4 outstanding.
int32_t log_mission_state(const pilot_log *pilot, int32_t number);
// The logged state of a mission of a war zone (campaign flag 1 for the
// campaign's): 0 none, 1 flown, 2 failure, 3 success, 4 outstanding.
int32_t log_mission_result(const pilot_log *pilot, int32_t zone, int32_t campaign, int32_t number);
// Logs a mission (and a campaign mission) in the pilot's log.
void log_add_mission(pilot_log *pilot, int32_t war_zone, int32_t campaign, int32_t mission);
void log_add_campaign_mission(pilot_log *pilot);
