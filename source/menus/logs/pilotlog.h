// Pilot logs: one record per pilot of the current user (call sign, rank,
// status, times, kills, medals, the missions flown and the campaigns), the
// rules that derive rank, medals and status from them, and the files under
// "log\": "current.log" (the current user), "user.%d" (the user's name and
// selected pilot) and "log%d.%d" (one pilot of one user).
#pragma once
#include <cstdint>

enum : int32_t {
    LOG_MISSIONS_MAX = 500,
    LOG_CAMPAIGN_MISSIONS_MAX = 64,
    LOG_PILOTS_MAX = 30,
    LOG_USERS = 10,
    LOG_USER_NAME_MAX = 15,
    LOG_CALL_SIGN_MAX = 63,
    LOG_CAMPAIGN_ZONES = 4, // block 0 is used only while no campaign runs
    LOG_FILE_BUFFER = 10000,
    LOG_CAMPAIGN_START_LEVEL = 3,
    LOG_CAMPAIGN_WON_LEVEL = 11,
    LOG_RADIO_CALL_SIGN_DEFAULT = 19,
    LOG_TRAINING_ZONE = 4
};

// Ranks and statuses.
enum : int32_t { LOG_RANK_2ND_LIEUTENANT = 2, LOG_RANK_LT_COLONEL = 6, LOG_RANK_MAX = 7 };
enum : int32_t {
    LOG_STATUS_ACTIVE = 2,
    LOG_STATUS_INACTIVE = 4,
    LOG_STATUS_MIA = 5,
    LOG_STATUS_POW = 6,
    LOG_STATUS_INJURED = 7,
    LOG_STATUS_KIA = 8,
    LOG_STATUS_KILLED_IN_TRAINING = 9,
    LOG_STATUS_MAX = 11
};
// Bits of the awards of the last recount.
enum : int32_t { LOG_AWARD_PROMOTION = 1, LOG_AWARD_MEDAL_1 = 2, LOG_AWARD_MEDAL_2 = 4, LOG_AWARD_MEDAL_3 = 8 };
// Mission states.
enum : int32_t { LOG_STATE_UNTRIED = 0, LOG_STATE_FAILURE = 2, LOG_STATE_SUCCESS = 3, LOG_STATE_OUTSTANDING = 4 };

struct pilot_log_mission {
    int32_t number, zone, campaign, state;
};

struct pilot_campaign {
    int32_t level, lives, seed;
    pilot_log_mission *missions[LOG_CAMPAIGN_MISSIONS_MAX];
};

struct pilot_log {
    int32_t number; // 1-30 (the file's second number); 0 until first saved
    char *call_sign;
    int32_t radio_call_sign; // 1-20
    int32_t rank, status;
    int32_t total_time, combat_time; // ticks
    int32_t missions_flown, missions_successful, missions_failed, missions_outstanding;
    int32_t air_kills, ground_kills, friendly_kills, aircraft_lost;
    int32_t medals[3];
    int64_t status_hour; // hours since 1970 at the last status change
    int32_t fixed;       // the default pilot: rank and status never change
    pilot_log_mission *missions[LOG_MISSIONS_MAX];
    int32_t campaign_zone; // 1-3, 0 none
    int32_t zones_won_count;
    int32_t zone_won[3];
    int32_t awards;
    pilot_campaign campaign[LOG_CAMPAIGN_ZONES];
    pilot_log *next, *prev;
};

extern pilot_log *pilot_list;
// The selected pilot, or null.
extern pilot_log *current_pilot;
extern int32_t current_user;
extern char log_user_names[LOG_USERS][LOG_USER_NAME_MAX + 1];
// The debug level of the selected pilot's call sign (0 none) and whether
// the debug keys work.
extern int32_t debug_level;
extern int32_t debug_keys_enabled;
extern const char *const rank_names[LOG_RANK_MAX + 1];
extern const char *const status_names[LOG_STATUS_MAX + 1];

// The debug call-sign table: pairs "call sign=level" separated by ';' in
// the preference "Debug Call Signs" (none in the sample set).
void log_debug_table_load();

// List and selection.
pilot_log *log_new();
void log_delete(pilot_log *pilot);
pilot_log *log_nth(int32_t n);
int32_t log_pilot_count();
void log_select_current(pilot_log *pilot);
void log_set_default_pilot(pilot_log *pilot);
// Every pilot freed, the list emptied, none selected.
void log_free_all();

// Fields.
void log_set_call_sign(pilot_log *pilot, const char *text);
const char *log_get_call_sign(const pilot_log *pilot);
void log_set_radio_call_sign(pilot_log *pilot, int32_t value);
int32_t log_get_radio_call_sign(const pilot_log *pilot);
void log_set_rank(pilot_log *pilot, int32_t rank);
int32_t log_get_rank(const pilot_log *pilot);
void log_set_status(pilot_log *pilot, int32_t status);
int32_t log_get_status(const pilot_log *pilot);
int32_t log_get_awards(const pilot_log *pilot);
void log_add_total_time(pilot_log *pilot, int32_t ticks);
void log_add_combat_time(pilot_log *pilot, int32_t ticks);
void log_add_missions_flown(pilot_log *pilot, int32_t n);
void log_add_successful(pilot_log *pilot, int32_t n);
void log_add_failed(pilot_log *pilot, int32_t n);
void log_add_outstanding(pilot_log *pilot, int32_t n);
void log_add_air_kills(pilot_log *pilot, int32_t n);
void log_add_ground_kills(pilot_log *pilot, int32_t n);
void log_add_friendly_kills(pilot_log *pilot, int32_t n);
void log_add_aircraft_lost(pilot_log *pilot, int32_t n);
// The rank name, a blank and the call sign (the rank name alone without a
// call sign), in a buffer kept until the next call.
const char *log_rank_and_name(const pilot_log *pilot);
const char *log_status_name(const pilot_log *pilot);
// The hour now (C time / 3600); a test may set its own clock.
extern int64_t (*log_clock_hour)();

// The campaign block of the campaign zone.
void log_set_campaign_zone(pilot_log *pilot, int32_t zone);
int32_t log_get_campaign_zone(const pilot_log *pilot);
void log_set_campaign_level(pilot_log *pilot, int32_t level);
int32_t log_get_campaign_level(const pilot_log *pilot);
void log_set_campaign_lives(pilot_log *pilot, int32_t lives);
int32_t log_get_campaign_lives(const pilot_log *pilot);
void log_set_campaign_seed(pilot_log *pilot, int32_t seed);
int32_t log_get_campaign_seed(const pilot_log *pilot);
void log_campaign_level_step(pilot_log *pilot, int32_t advance);
void log_lose_life(pilot_log *pilot);
// Level 3, no lives, seed 0, its missions freed; then no campaign zone.
void log_reset_campaign(pilot_log *pilot);
void log_set_zone_won(pilot_log *pilot, int32_t zone);
int32_t log_zone_won(const pilot_log *pilot, int32_t zone);

// Missions.
pilot_log_mission *log_add_mission(pilot_log *pilot, int32_t zone, int32_t campaign, int32_t number);
pilot_log_mission *log_add_campaign_mission(pilot_log *pilot, int32_t number);
void log_set_mission_state(pilot_log *pilot, int32_t zone, int32_t number, int32_t campaign, int32_t state);
void log_set_campaign_mission_state(pilot_log *pilot, int32_t number, int32_t state);
// The same with the war zone given (a log file's campaign blocks).
pilot_log_mission *log_add_zone_campaign_mission(pilot_log *pilot, int32_t zone, int32_t number);
void log_set_zone_campaign_mission_state(pilot_log *pilot, int32_t zone, int32_t number, int32_t state);
// The logged state of a mission of a war zone: 0 none or untried, 2
// failure, 3 success, 4 outstanding.
int32_t log_mission_result(const pilot_log *pilot, int32_t zone, int32_t campaign, int32_t number);
// The state of a mission number in the campaign zone's block (0 none).
int32_t log_mission_state(const pilot_log *pilot, int32_t number);

// Ranks, medals and the mission counts recounted; the status recovery of a
// pilot read from disk.
void log_update_ranks(pilot_log *pilot);
void log_status_recovery(pilot_log *pilot);

// Files.
void log_load_all();
void log_load_user();
// Reads "log\log%d.%d" (current user, number) into the pilot; a damaged
// file is fatal "Log Corrupt" (the file and the field on standard error).
void log_read(pilot_log *pilot, int32_t number);
// Reads a log file's bytes (name for the messages).
void log_read_bytes(pilot_log *pilot, const uint8_t *bytes, int32_t length, const char *name);
// The file's bytes of a pilot (at most LOG_FILE_BUFFER); their count.
int32_t log_build(const pilot_log *pilot, uint8_t *buffer);
// Writes the pilot's file (a free number first when it has none): 1 when
// the new file is in place, 0 when the old one was kept.
int32_t log_write(pilot_log *pilot);
void log_save_all();
// A file name "log\log%d.%d" of the current user.
const char *log_file_name(int32_t number);
