// Pilot log records and the rules on them: the list of pilots, the fields,
// the campaign blocks, the missions flown, and the recount of rank, medals
// and mission counts.
#include "source/menus/logs/pilotlog.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "source/menus/missions/warzone.h"

// Doubly linked list of every loaded pilot in order of creation; log_new appends at the tail and
// unlink_pilot patches the head when the first pilot goes.
pilot_log *pilot_list;
pilot_log *current_pilot;
int32_t current_user;
char log_user_names[LOG_USERS][LOG_USER_NAME_MAX + 1];
// Level of the debug call-sign entry that matched the last pilot selected with a call sign, or 0
// when none matched.
int32_t debug_level;

// Indexed by rank; log_rank_and_name falls back to index 0 for any rank outside 0..LOG_RANK_MAX.
const char *const rank_names[LOG_RANK_MAX + 1] = {"Unknown", "Civilian",   "2nd Lieutenant", "1st Lieutenant",
                                                  "Captain", "Major",      "Lt Colonel",     "Colonel"};
const char *const status_names[LOG_STATUS_MAX + 1] = {
    "Unknown",           "Immortal",         "Active",          "Retired",
    "Inactive",          "Missing In Action", "Prisoner Of War", "Injured",
    "Killed In Action",  "Killed In Training", "Dismissed",      "Dead"};

namespace {

// Passed with __LINE__ as the source tag on every allocation, free and fatal error here.
const char PILOTLOG_PATH[] = "\\source\\menus\\logs\\pilotlog";

// Whole hours since the epoch, so status waits are counted in hours.
int64_t clock_hour_now() { return (int64_t)std::time(nullptr) / 3600; }

// The debug call-sign table, read from the preferences.
enum : int32_t { DEBUG_TABLE_MAX = 32, DEBUG_TABLE_TEXT = 512 };
struct debug_entry {
    char call_sign[LOG_CALL_SIGN_MAX + 1];
    int32_t level;
};
debug_entry debug_table[DEBUG_TABLE_MAX];
int32_t debug_table_count;

// Debug levels that switch the debug keys on, and the ones that leave them.
bool debug_keys_on(int32_t level) { return level == 1 || level == 4 || level == 5; }
bool debug_keys_kept(int32_t level) { return level == 2 || level == 3; }

// The low two bits of campaign_zone pick the block, so the index is always 0..3 whatever the zone
// holds.
pilot_campaign &block(pilot_log *p) { return p->campaign[p->campaign_zone & 3]; }
const pilot_campaign &block(const pilot_log *p) { return p->campaign[p->campaign_zone & 3]; }

// Allocates a new string of at most limit characters plus the terminator; a null or empty text
// still gets a one-byte empty string, so the result is never null.
char *copy_text(const char *text, size_t limit)
{
    size_t n = text != nullptr ? strnlen(text, limit) : 0;
    auto *s = static_cast<char *>(memory_alloc((uint32_t)n + 1, PILOTLOG_PATH, __LINE__));
    if (n > 0)
        std::memcpy(s, text, n);
    s[n] = 0;
    return s;
}

// The new mission starts untried; its fields take the argument order number, zone, campaign.
pilot_log_mission *mission_new(int32_t number, int32_t zone, int32_t campaign)
{
    auto *m = static_cast<pilot_log_mission *>(memory_alloc(sizeof(pilot_log_mission), PILOTLOG_PATH, __LINE__));
    *m = {number, zone, campaign, LOG_STATE_UNTRIED};
    return m;
}

// Nulls each slot after freeing it, so a reset block can be refilled and freed again.
void free_campaign_missions(pilot_campaign &c)
{
    for (pilot_log_mission *&m : c.missions) {
        if (m != nullptr)
            memory_free(m, PILOTLOG_PATH, __LINE__);
        m = nullptr;
    }
}

pilot_log_mission *find_campaign_entry(const pilot_campaign &c, int32_t number)
{
    for (pilot_log_mission *m : c.missions)
        if (m != nullptr && m->number == number)
            return m;
    return nullptr;
}

// A mission is identified by all three of number, zone and campaign; the same number in another
// zone is a separate record.
pilot_log_mission *find_mission(const pilot_log *p, int32_t zone, int32_t campaign, int32_t number)
{
    for (pilot_log_mission *m : p->missions)
        if (m != nullptr && m->number == number && m->zone == zone && m->campaign == campaign)
            return m;
    return nullptr;
}

// Frees the call sign, the general mission list, every campaign block's missions, then the record;
// the pilot must already be unlinked.
void pilot_free(pilot_log *p)
{
    if (p->call_sign != nullptr)
        memory_free(p->call_sign, PILOTLOG_PATH, __LINE__);
    for (pilot_log_mission *m : p->missions)
        if (m != nullptr)
            memory_free(m, PILOTLOG_PATH, __LINE__);
    for (pilot_campaign &c : p->campaign)
        free_campaign_missions(c);
    memory_free(p, PILOTLOG_PATH, __LINE__);
}

// The cleared links leave the pilot detached, so freeing it cannot reach the list.
void unlink_pilot(pilot_log *p)
{
    if (p->prev != nullptr)
        p->prev->next = p->next;
    else
        pilot_list = p->next;
    if (p->next != nullptr)
        p->next->prev = p->prev;
    p->next = p->prev = nullptr;
}

} // namespace

// A function pointer so the hour source can be replaced; status stamps and recovery both read it.
int64_t (*log_clock_hour)() = clock_hour_now;

// Parses "Debug Call Signs" as pairs separated by ';', each name=level, splitting at the last '='.
// With "Ace=1;Bob=3" the table holds Ace at 1 and Bob at 3. Pairs with no '=' or an empty name are
// skipped, names are cut to LOG_CALL_SIGN_MAX, a level that is not a number reads as 0, and at
// most 32 pairs are kept. A failed read leaves the table empty.
void log_debug_table_load()
{
    debug_table_count = 0;
    char text[DEBUG_TABLE_TEXT] = {};
    if (!prefs_get_string("Debug Call Signs", text, sizeof text))
        return;
    char *save = nullptr;
    for (char *pair = strtok_r(text, ";", &save); pair != nullptr && debug_table_count < DEBUG_TABLE_MAX;
         pair = strtok_r(nullptr, ";", &save)) {
        char *eq = std::strrchr(pair, '=');
        if (eq == nullptr || eq == pair)
            continue;
        *eq = 0;
        debug_entry &e = debug_table[debug_table_count++];
        std::snprintf(e.call_sign, sizeof e.call_sign, "%s", pair);
        e.level = (int32_t)std::strtol(eq + 1, nullptr, 10);
    }
}

// The record is zero-filled, so zone 0's block stays at level 0 while every other zone starts at
// LOG_CAMPAIGN_START_LEVEL. The walk to the tail keeps list order equal to creation order, which
// log_nth depends on.
pilot_log *log_new()
{
    auto *p = static_cast<pilot_log *>(memory_alloc(sizeof(pilot_log), PILOTLOG_PATH, __LINE__));
    std::memset(p, 0, sizeof *p);
    for (int32_t zone = 1; zone < LOG_CAMPAIGN_ZONES; zone++)
        p->campaign[zone].level = LOG_CAMPAIGN_START_LEVEL;
    if (pilot_list == nullptr) {
        pilot_list = p;
        return p;
    }
    pilot_log *last = pilot_list;
    while (last->next != nullptr)
        last = last->next;
    last->next = p;
    p->prev = last;
    return p;
}

// The current pilot moves to the next one, or to the previous one at the tail, before unlinking,
// so it never points at freed memory. A pilot numbered 0 has no file removed.
void log_delete(pilot_log *pilot)
{
    if (pilot == nullptr)
        return;
    if (pilot == current_pilot)
        current_pilot = pilot->next != nullptr ? pilot->next : pilot->prev;
    unlink_pilot(pilot);
    if (pilot->number != 0)
        file_delete(log_file_name(pilot->number));
    pilot_free(pilot);
}

// Frees records only; unlike log_delete it removes no files.
void log_free_all()
{
    while (pilot_list != nullptr) {
        pilot_log *p = pilot_list;
        unlink_pilot(p);
        pilot_free(p);
    }
    current_pilot = nullptr;
}

// Zero-based; a negative n, or one past the tail, gives null.
pilot_log *log_nth(int32_t n)
{
    pilot_log *p = pilot_list;
    for (int32_t i = 0; p != nullptr && i < n; i++)
        p = p->next;
    return n >= 0 ? p : nullptr;
}

int32_t log_pilot_count()
{
    int32_t n = 0;
    for (pilot_log *p = pilot_list; p != nullptr; p = p->next)
        n++;
    return n;
}

// A null or unnamed pilot becomes current but leaves debug_level and the debug keys as they were.
// Otherwise the first exact, case-sensitive match sets the level; with no match the level is 0,
// which switches the keys off.
void log_select_current(pilot_log *pilot)
{
    current_pilot = pilot;
    if (pilot == nullptr || pilot->call_sign == nullptr)
        return;
    debug_level = 0;
    for (int32_t i = 0; i < debug_table_count; i++)
        if (std::strcmp(debug_table[i].call_sign, pilot->call_sign) == 0) {
            debug_level = debug_table[i].level;
            break;
        }
    if (debug_keys_on(debug_level))
        debug_keys_enabled = 1;
    else if (!debug_keys_kept(debug_level))
        debug_keys_enabled = 0;
}

// Rank and status are set before fixed is raised; after that log_set_rank and log_set_status no
// longer change this pilot.
void log_set_default_pilot(pilot_log *pilot)
{
    log_set_call_sign(pilot, "de Fault");
    log_set_rank(pilot, LOG_RANK_LT_COLONEL);
    log_set_status(pilot, LOG_STATUS_ACTIVE);
    pilot->radio_call_sign = LOG_RADIO_CALL_SIGN_DEFAULT;
    pilot->fixed = 1;
}

void log_set_call_sign(pilot_log *pilot, const char *text)
{
    // The copy is made before the old string is freed, so passing the pilot's own call sign back
    // in still works.
    char *copy = copy_text(text, LOG_CALL_SIGN_MAX);
    if (pilot->call_sign != nullptr)
        memory_free(pilot->call_sign, PILOTLOG_PATH, __LINE__);
    pilot->call_sign = copy;
}

const char *log_get_call_sign(const pilot_log *pilot) { return pilot != nullptr ? pilot->call_sign : nullptr; }
void log_set_radio_call_sign(pilot_log *pilot, int32_t value) { pilot->radio_call_sign = value; }
int32_t log_get_radio_call_sign(const pilot_log *pilot) { return pilot != nullptr ? pilot->radio_call_sign : 0; }

void log_set_rank(pilot_log *pilot, int32_t rank)
{
    if (!pilot->fixed)
        pilot->rank = rank;
}

int32_t log_get_rank(const pilot_log *pilot) { return pilot != nullptr ? pilot->rank : 0; }

// The hour stamp changes whenever the requested status differs from the stored one, even for a
// fixed pilot, and log_status_recovery measures its wait from it.
void log_set_status(pilot_log *pilot, int32_t status)
{
    if (status != pilot->status)
        pilot->status_hour = log_clock_hour();
    if (!pilot->fixed)
        pilot->status = status;
}

int32_t log_get_status(const pilot_log *pilot) { return pilot != nullptr ? pilot->status : 0; }
int32_t log_get_awards(const pilot_log *pilot) { return pilot != nullptr ? pilot->awards : 0; }

namespace {
// The sum is done in unsigned arithmetic, so a count that passes the int32 range wraps instead of
// overflowing a signed value.
void add_to(int32_t &field, int32_t n) { field = (int32_t)((uint32_t)field + (uint32_t)n); }
} // namespace

void log_add_total_time(pilot_log *p, int32_t n) { add_to(p->total_time, n); }
void log_add_combat_time(pilot_log *p, int32_t n) { add_to(p->combat_time, n); }
void log_add_missions_flown(pilot_log *p, int32_t n) { add_to(p->missions_flown, n); }
void log_add_successful(pilot_log *p, int32_t n) { add_to(p->missions_successful, n); }
void log_add_failed(pilot_log *p, int32_t n) { add_to(p->missions_failed, n); }
void log_add_outstanding(pilot_log *p, int32_t n) { add_to(p->missions_outstanding, n); }
void log_add_air_kills(pilot_log *p, int32_t n) { add_to(p->air_kills, n); }
void log_add_ground_kills(pilot_log *p, int32_t n) { add_to(p->ground_kills, n); }
void log_add_friendly_kills(pilot_log *p, int32_t n) { add_to(p->friendly_kills, n); }
void log_add_aircraft_lost(pilot_log *p, int32_t n) { add_to(p->aircraft_lost, n); }

// Returns a static buffer that the next call overwrites; rank 4 with call sign "Ace" gives
// "Captain Ace", and an unnamed pilot gives the rank alone.
const char *log_rank_and_name(const pilot_log *pilot)
{
    static char text[LOG_CALL_SIGN_MAX + 32];
    const int32_t rank = pilot != nullptr && pilot->rank >= 0 && pilot->rank <= LOG_RANK_MAX ? pilot->rank : 0;
    if (pilot == nullptr || pilot->call_sign == nullptr)
        std::snprintf(text, sizeof text, "%s", rank_names[rank]);
    else
        std::snprintf(text, sizeof text, "%s %s", rank_names[rank], pilot->call_sign);
    return text;
}

const char *log_status_name(const pilot_log *pilot)
{
    const int32_t s = pilot != nullptr ? pilot->status : 0;
    return status_names[s >= 0 && s <= LOG_STATUS_MAX ? s : 0];
}

// A zone outside 0..LOG_CAMPAIGN_ZONES-1 is stored as 0.
void log_set_campaign_zone(pilot_log *pilot, int32_t zone)
{
    if (pilot != nullptr)
        pilot->campaign_zone = zone >= 0 && zone < LOG_CAMPAIGN_ZONES ? zone : 0;
}
int32_t log_get_campaign_zone(const pilot_log *pilot) { return pilot != nullptr ? pilot->campaign_zone : 0; }
void log_set_campaign_level(pilot_log *pilot, int32_t level)
{
    if (pilot != nullptr)
        block(pilot).level = level;
}
int32_t log_get_campaign_level(const pilot_log *pilot) { return pilot != nullptr ? block(pilot).level : 0; }
void log_set_campaign_lives(pilot_log *pilot, int32_t lives)
{
    if (pilot != nullptr)
        block(pilot).lives = lives;
}
int32_t log_get_campaign_lives(const pilot_log *pilot) { return pilot != nullptr ? block(pilot).lives : 0; }
void log_set_campaign_seed(pilot_log *pilot, int32_t seed)
{
    if (pilot != nullptr)
        block(pilot).seed = seed;
}
int32_t log_get_campaign_seed(const pilot_log *pilot) { return pilot != nullptr ? block(pilot).seed : 0; }

// Advancing has no upper bound; stepping back stops at 0.
void log_campaign_level_step(pilot_log *pilot, int32_t advance)
{
    pilot_campaign &c = block(pilot);
    if (advance)
        c.level++;
    else if (c.level > 0)
        c.level--;
}

void log_lose_life(pilot_log *pilot)
{
    pilot_campaign &c = block(pilot);
    if (c.lives > 0)
        c.lives--;
}

// The block is picked before campaign_zone is cleared, so the zone being played is the one reset.
void log_reset_campaign(pilot_log *pilot)
{
    if (pilot == nullptr)
        return;
    pilot_campaign &c = block(pilot);
    c.level = LOG_CAMPAIGN_START_LEVEL;
    c.lives = 0;
    c.seed = 0;
    free_campaign_missions(c);
    pilot->campaign_zone = 0;
}

void log_set_zone_won(pilot_log *pilot, int32_t zone)
{
    if (pilot != nullptr && zone >= 1 && zone <= 3)
        pilot->zone_won[zone - 1] = 1;
}

int32_t log_zone_won(const pilot_log *pilot, int32_t zone)
{
    return pilot != nullptr && zone >= 1 && zone <= 3 ? pilot->zone_won[zone - 1] : 0;
}

// An existing record with the same zone, campaign and number is returned, not duplicated;
// otherwise the first empty slot is filled, and a full list is a fatal error.
pilot_log_mission *log_add_mission(pilot_log *pilot, int32_t zone, int32_t campaign, int32_t number)
{
    if (pilot == nullptr)
        return nullptr;
    if (pilot_log_mission *m = find_mission(pilot, zone, campaign, number))
        return m;
    for (pilot_log_mission *&slot : pilot->missions)
        if (slot == nullptr)
            return slot = mission_new(number, zone, campaign);
    fatal_error("Too many missions to log", PILOTLOG_PATH, __LINE__);
    return nullptr;
}

pilot_log_mission *log_add_campaign_mission(pilot_log *pilot, int32_t number)
{
    return log_add_zone_campaign_mission(pilot, current_war_zone, number);
}

// The mission is logged twice: in the general list under the given zone as campaign 1, and in the
// current campaign block, whose entry takes pilot->campaign_zone as its zone. The block entry is
// the one returned.
pilot_log_mission *log_add_zone_campaign_mission(pilot_log *pilot, int32_t zone, int32_t number)
{
    if (pilot == nullptr)
        return nullptr;
    log_add_mission(pilot, zone, 1, number);
    pilot_campaign &c = block(pilot);
    if (pilot_log_mission *m = find_campaign_entry(c, number))
        return m;
    for (pilot_log_mission *&slot : c.missions)
        if (slot == nullptr)
            return slot = mission_new(number, pilot->campaign_zone, 1);
    fatal_error("Too many current campaign missions to log", PILOTLOG_PATH, __LINE__);
    return nullptr;
}

void log_set_mission_state(pilot_log *pilot, int32_t zone, int32_t number, int32_t campaign, int32_t state)
{
    pilot_log_mission *m = pilot != nullptr ? find_mission(pilot, zone, campaign, number) : nullptr;
    if (m == nullptr) {
        fatal_error("Mission not found to log state", PILOTLOG_PATH, __LINE__);
        return;
    }
    m->state = state;
}

void log_set_campaign_mission_state(pilot_log *pilot, int32_t number, int32_t state)
{
    log_set_zone_campaign_mission_state(pilot, current_war_zone, number, state);
}

// Both the general record and the block entry must already exist; either one missing is a fatal
// error.
void log_set_zone_campaign_mission_state(pilot_log *pilot, int32_t zone, int32_t number, int32_t state)
{
    log_set_mission_state(pilot, zone, number, 1, state);
    pilot_log_mission *m = find_campaign_entry(block(pilot), number);
    if (m == nullptr) {
        fatal_error("Mission not found to log state", PILOTLOG_PATH, __LINE__);
        return;
    }
    m->state = state;
}

// 0 when the pilot or the mission is missing.
int32_t log_mission_result(const pilot_log *pilot, int32_t zone, int32_t campaign, int32_t number)
{
    const pilot_log_mission *m = pilot != nullptr ? find_mission(pilot, zone, campaign, number) : nullptr;
    return m != nullptr ? m->state : 0;
}

int32_t log_mission_state(const pilot_log *pilot, int32_t number)
{
    const pilot_log_mission *m = pilot != nullptr ? find_campaign_entry(block(pilot), number) : nullptr;
    return m != nullptr ? m->state : 0;
}

// Recomputes the counts from scratch, skipping training-zone and untried or otherwise unfinished
// missions. Awards is cleared first, so it ends up holding only what this call grants.
void log_update_ranks(pilot_log *p)
{
    if (p == nullptr)
        return;
    p->missions_flown = p->missions_successful = p->missions_failed = p->missions_outstanding = 0;
    p->awards = 0;
    // The counts the log screen shows take campaign missions too (as the
    // logging adds them); promotion and medals count single missions only.
    int32_t b = 0;
    for (const pilot_log_mission *m : p->missions) {
        if (m == nullptr || m->zone == LOG_TRAINING_ZONE)
            continue;
        switch (m->state) {
        case LOG_STATE_FAILURE: p->missions_failed++; break;
        case LOG_STATE_SUCCESS: p->missions_successful++; break;
        case LOG_STATE_OUTSTANDING: p->missions_outstanding++; break;
        default: continue;
        }
        p->missions_flown++;
        // b counts single missions that succeeded or were outstanding; failures and campaign
        // missions add nothing.
        if (m->campaign == 0 && m->state != LOG_STATE_FAILURE)
            b++;
    }
    if (block(p).level == LOG_CAMPAIGN_WON_LEVEL)
        log_set_zone_won(p, p->campaign_zone);
    p->zones_won_count = p->zone_won[0] + p->zone_won[1] + p->zone_won[2];
    const int32_t won = p->zones_won_count;
    // Each zone won is worth 8 points: 6 single successes and 1 zone won give 14, which promotes a
    // rank-2 pilot to 3 by the first rule.
    const int32_t points = b + 8 * won;
    struct promotion {
        int32_t points, below_or_at, to;
    };
    static const promotion promotions[] = {{5, 2, 3}, {15, 3, 4}, {30, 4, 5}, {40, 5, 6}, {50, 6, 7}};
    // The first matching rule wins and the loop stops, so one call raises the rank by at most one
    // step; a rank-3 pilot with 14 points matches no rule.
    for (const promotion &r : promotions)
        if (points >= r.points && p->rank <= r.below_or_at) {
            log_set_rank(p, r.to);
            p->awards |= LOG_AWARD_PROMOTION;
            break;
        }
    // Medal i is earned by zones won alone or by fewer zones plus enough single successes; 1 zone
    // with b at 12 earns only the first.
    const bool earn[3] = {won >= 2 || (won >= 1 && b >= 10), won >= 3 || (won >= 2 && b >= 20), won >= 3 && b >= 30};
    static const int32_t bits[3] = {LOG_AWARD_MEDAL_1, LOG_AWARD_MEDAL_2, LOG_AWARD_MEDAL_3};
    for (int32_t i = 0; i < 3; i++)
        if (earn[i] && !p->medals[i]) {
            p->medals[i] = 1;
            p->awards |= bits[i];
        }
}

// The wait is in hours from status_hour: an MIA pilot stamped at hour 1000 returns to active at
// hour 1048 or later. Other statuses never change here.
void log_status_recovery(pilot_log *p)
{
    int64_t wait;
    switch (p->status) {
    case LOG_STATUS_INACTIVE:
    case LOG_STATUS_INJURED: wait = 24; break;
    case LOG_STATUS_MIA: wait = 48; break;
    case LOG_STATUS_POW: wait = 96; break;
    default: return;
    }
    if (log_clock_hour() >= p->status_hour + wait)
        log_set_status(p, LOG_STATUS_ACTIVE);
}
