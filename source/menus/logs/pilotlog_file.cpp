// Pilot log files under "log\". Every file goes through the safe writer: a
// crash or a full disk mid-save keeps the old file. A file read back is
// outside input: every field is checked, and a damaged one is fatal "Log
// Corrupt" after a line on standard error naming the file and the field.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "source/menus/logs/pilotlog.h"

namespace {

// Component path passed to every fatal error and memory call in this file.
const char PILOTLOG_FILE_PATH[] = "\\source\\menus\\logs\\pilotlog_file";
const char LOG_FOLDER[] = "log";
const char CURRENT_LOG[] = "log\\current.log";
// LIST_END (-1) closes each variable-length list in a log file, TEXT_FILE_MAX sizes the small text
// files, and MISSION_NUMBER_MAX is the highest mission number a file may hold.
enum : int32_t { LIST_END = -1, TEXT_FILE_MAX = 256, MISSION_NUMBER_MAX = 30 };

// The bytes of a file being read and what is left of them.
struct log_reader {
    // Next unread byte; it moves forward by 4 with each integer read.
    const uint8_t *at;
    // Bytes still unread; the file is complete only when this reaches exactly 0.
    int32_t left;
    // File name printed before the field on a corrupt file.
    const char *name;
};

// Prints "name: field" to standard error, then raises the fatal error; the _Exit afterwards makes
// sure nothing runs on if fatal_error returns.
[[noreturn]] void corrupt(const log_reader &r, const char *field)
{
    std::fprintf(stderr, "%s: %s\n", r.name, field);
    fatal_error("Log Corrupt", PILOTLOG_FILE_PATH, __LINE__);
    std::_Exit(EXIT_CODE_FATAL);
}

// Too few bytes left for a whole integer is corrupt, so a cut-short file is caught at the first
// field it lacks.
int32_t read_int(log_reader &r, const char *field)
{
    if (r.left < 4)
        corrupt(r, field);
    // Little-endian, matching put_int: bytes 01 02 00 00 give 0x0201 = 513.
    const uint32_t v = (uint32_t)r.at[0] | (uint32_t)r.at[1] << 8 | (uint32_t)r.at[2] << 16 | (uint32_t)r.at[3] << 24;
    r.at += 4;
    r.left -= 4;
    return (int32_t)v;
}

// Any value outside low..high (both inclusive) is corrupt and names the field.
int32_t read_in(log_reader &r, const char *field, int32_t low, int32_t high)
{
    const int32_t v = read_int(r, field);
    if (v < low || v > high)
        corrupt(r, field);
    return v;
}

// Counts and times may be any value from 0 up; only negative values are corrupt.
int32_t read_count(log_reader &r, const char *field) { return read_in(r, field, 0, INT32_MAX); }

// The next integer of a list: its end (-1) or a value in range.
bool read_list_item(log_reader &r, const char *field, int32_t low, int32_t high, int32_t *value)
{
    *value = read_int(r, field);
    // The end marker is checked before the range, so -1 ends a list even where -1 is outside
    // low..high.
    if (*value == LIST_END)
        return false;
    // A value that is not the marker must lie in range.
    if (*value < low || *value > high)
        corrupt(r, field);
    return true;
}

// Output cursor over the caller's LOG_FILE_BUFFER bytes; used is both the next write offset and
// the final length.
struct log_writer {
    uint8_t *at;
    int32_t used;
};

void put_int(log_writer &w, int32_t value)
{
    // An integer that would pass LOG_FILE_BUFFER is fatal rather than written short.
    if (w.used + 4 > LOG_FILE_BUFFER)
        fatal_error("Log too long to write", PILOTLOG_FILE_PATH, __LINE__);
    // Written as the unsigned bit pattern, low byte first, so negatives such as LIST_END come out
    // as FF FF FF FF.
    const uint32_t v = (uint32_t)value;
    for (int32_t i = 0; i < 4; i++)
        w.at[w.used++] = (uint8_t)(v >> (8 * i));
}

// A small text file read whole into a zero-ended buffer; false when missing.
bool read_text_file(const char *name, char *text, int32_t size)
{
    // Cleared first so the caller sees an empty string on every false return.
    text[0] = 0;
    if (!file_exists(name))
        return false;
    int32_t length = 0;
    void *block = file_load_variable(name, &length, PILOTLOG_FILE_PATH, __LINE__);
    if (block == nullptr)
        return false;
    // Keeps room for the terminating zero: with size 256, a 300-byte file gives 255 characters.
    const int32_t n = length < size - 1 ? length : size - 1;
    std::memcpy(text, block, (size_t)n);
    text[n] = 0;
    memory_free(block, PILOTLOG_FILE_PATH, __LINE__);
    return true;
}

// Returns a shared static buffer, which the next call overwrites.
const char *user_file_name(int32_t user)
{
    static char name[32];
    std::snprintf(name, sizeof name, "log\\user.%d", user);
    return name;
}

void save_text(const char *name, const char *text)
{
    file_make_folder(LOG_FOLDER);
    // The length includes the terminating zero, so the file holds a C string.
    file_save(name, text, (int32_t)std::strlen(text) + 1, PILOTLOG_FILE_PATH, __LINE__);
}

// First number from 1 to LOG_PILOTS_MAX with no file for the current user; the pilot of a file
// deleted earlier reuses its number.
int32_t free_number()
{
    for (int32_t n = 1; n <= LOG_PILOTS_MAX; n++)
        if (!file_exists(log_file_name(n)))
            return n;
    fatal_error("Too Many Logs", PILOTLOG_FILE_PATH, __LINE__);
    return 0;
}

} // namespace

// Shared static buffer, rewritten by each call; the name depends on current_user at the time of
// the call.
const char *log_file_name(int32_t number)
{
    static char name[32];
    std::snprintf(name, sizeof name, "log\\log%d.%d", current_user, number);
    return name;
}

// Layout: call sign and zero, 14 header integers, mission list, campaign zone, three campaign
// blocks, won-zone list.
int32_t log_build(const pilot_log *p, uint8_t *buffer)
{
    log_writer w{buffer, 0};
    // A pilot with no call sign writes an empty string, which is a single zero byte.
    const char *sign = p->call_sign != nullptr ? p->call_sign : "";
    // At most 63 bytes are kept, so the sign plus its zero fit in 64 bytes; this copy does not go
    // through put_int's length check.
    const int32_t n = (int32_t)strnlen(sign, LOG_CALL_SIGN_MAX);
    std::memcpy(buffer, sign, (size_t)n);
    buffer[n] = 0;
    w.used = n + 1;
    // This order must match the reads in log_read_bytes field for field.
    const int32_t header[] = {p->radio_call_sign, p->rank,        p->status,      p->air_kills,
                              p->ground_kills,    p->friendly_kills, p->aircraft_lost, p->total_time,
                              p->combat_time,     (int32_t)p->status_hour, p->fixed, p->medals[0],
                              p->medals[1],       p->medals[2]};
    // status_hour is stored as its low 32 bits and is read back as a signed 32-bit value.
    for (int32_t v : header)
        put_int(w, v);
    // Empty slots are skipped; each mission is written as zone, number, state, campaign flag, and
    // the list ends with LIST_END.
    for (const pilot_log_mission *m : p->missions) {
        if (m == nullptr)
            continue;
        put_int(w, m->zone);
        put_int(w, m->number);
        put_int(w, m->state);
        put_int(w, m->campaign);
    }
    put_int(w, LIST_END);
    put_int(w, p->campaign_zone);
    // Blocks 1 to 3 only; block 0 is never written.
    for (int32_t zone = 1; zone < LOG_CAMPAIGN_ZONES; zone++) {
        const pilot_campaign &c = p->campaign[zone];
        put_int(w, c.level);
        put_int(w, c.lives);
        put_int(w, c.seed);
        for (const pilot_log_mission *m : c.missions) {
            if (m == nullptr)
                continue;
            put_int(w, m->number);
            put_int(w, m->state);
        }
        put_int(w, LIST_END);
    }
    // Each won zone is stored as its number 1-3; zones not won are left out, and LIST_END closes
    // the list.
    for (int32_t zone = 1; zone <= 3; zone++)
        if (p->zone_won[zone - 1])
            put_int(w, zone);
    put_int(w, LIST_END);
    return w.used;
}

void log_read_bytes(pilot_log *p, const uint8_t *bytes, int32_t length, const char *name)
{
    log_reader r{bytes, length, name};
    // The call sign must end within the file; a file with no zero byte, including an empty file,
    // is corrupt at "call sign".
    const void *end = std::memchr(bytes, 0, (size_t)(length > 0 ? length : 0));
    if (end == nullptr)
        corrupt(r, "call sign");
    log_set_call_sign(p, reinterpret_cast<const char *>(bytes));
    // Bytes used by the call sign including its zero: "ACE" uses 4.
    const int32_t sign_bytes = (int32_t)(static_cast<const uint8_t *>(end) - bytes) + 1;
    r.at += sign_bytes;
    r.left -= sign_bytes;

    int32_t radio = read_int(r, "radio call sign");
    // A radio call sign outside 1-20 is replaced by the default instead of being treated as
    // corrupt.
    p->radio_call_sign = radio >= 1 && radio <= 20 ? radio : LOG_RADIO_CALL_SIGN_DEFAULT;
    p->rank = read_in(r, "rank", 0, LOG_RANK_MAX);
    // The rank is stored directly, while the status goes through log_set_status.
    log_set_status(p, read_in(r, "status", 0, LOG_STATUS_MAX));
    // The counters start from the new pilot's values; each read count is added to them.
    log_add_air_kills(p, read_count(r, "air kills"));
    log_add_ground_kills(p, read_count(r, "ground kills"));
    log_add_friendly_kills(p, read_count(r, "friendly kills"));
    log_add_aircraft_lost(p, read_count(r, "aircraft lost"));
    log_add_total_time(p, read_count(r, "total time"));
    log_add_combat_time(p, read_count(r, "combat time"));
    p->status_hour = read_int(r, "status hour");
    p->fixed = read_in(r, "fixed", 0, 1);
    for (int32_t &medal : p->medals)
        medal = read_in(r, "medal", 0, 1);

    int32_t zone;
    // Missions: zone 1-4 (the training zone included) until LIST_END, then number, state and
    // campaign flag.
    while (read_list_item(r, "mission zone", 1, LOG_TRAINING_ZONE, &zone)) {
        const int32_t number = read_in(r, "mission number", 0, MISSION_NUMBER_MAX);
        const int32_t state = read_in(r, "mission state", 0, LOG_STATE_OUTSTANDING);
        const int32_t campaign = read_in(r, "mission campaign flag", 0, 1);
        // Entries flagged as campaign missions are dropped here; campaign missions are rebuilt
        // from the per-zone blocks below.
        if (campaign != 0)
            continue;
        log_add_mission(p, zone, 0, number)->state = state;
    }

    // Held back until the blocks have been read, because the loop below points campaign_zone at
    // each block in turn so that the campaign setters fill that block.
    const int32_t campaign_zone = read_in(r, "campaign zone", 0, LOG_CAMPAIGN_ZONES - 1);
    for (zone = 1; zone < LOG_CAMPAIGN_ZONES; zone++) {
        // The campaign setters act on the block of campaign_zone.
        p->campaign_zone = zone;
        log_set_campaign_level(p, read_in(r, "campaign level", 0, LOG_CAMPAIGN_WON_LEVEL));
        log_set_campaign_lives(p, read_count(r, "campaign lives"));
        log_set_campaign_seed(p, read_int(r, "campaign seed"));
        int32_t number;
        while (read_list_item(r, "campaign mission number", 0, MISSION_NUMBER_MAX, &number)) {
            const int32_t state = read_in(r, "campaign mission state", 0, LOG_STATE_OUTSTANDING);
            log_add_zone_campaign_mission(p, zone, number);
            log_set_zone_campaign_mission_state(p, zone, number, state);
        }
    }
    // The file's own campaign zone replaces the loop's last value, 3.
    p->campaign_zone = campaign_zone;

    // A file may end right after the campaign blocks with no won-zone list; a file that does go on
    // must finish the list with LIST_END.
    if (r.left > 0) {
        int32_t won;
        while ((won = read_int(r, "won zone")) != LIST_END)
            log_set_zone_won(p, won);
    }
    // Anything left after the last list is corrupt, so a file must be used to its last byte.
    if (r.left != 0)
        corrupt(r, "bytes after the end");
    // Status recovery runs before the recount, on the fields as read.
    log_status_recovery(p);
    log_update_ranks(p);
}

void log_read(pilot_log *pilot, int32_t number)
{
    const char *name = log_file_name(number);
    // Copied because log_file_name's static buffer may be rewritten before the messages are
    // printed.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%s", name);
    const int32_t size = file_size_by_name(name);
    // A size below 0 or above LOG_FILE_BUFFER is reported and treated as corrupt.
    if (size < 0 || size > LOG_FILE_BUFFER) {
        std::fprintf(stderr, "%s: %d bytes, more than a log holds\n", shown, size);
        fatal_error("Log Corrupt", PILOTLOG_FILE_PATH, __LINE__);
        return;
    }
    int32_t length = 0;
    auto *bytes = static_cast<uint8_t *>(file_load_variable(name, &length, PILOTLOG_FILE_PATH, __LINE__));
    // A zero-byte file that gives no block still goes on to log_read_bytes, which rejects it at
    // "call sign".
    if (bytes == nullptr && size > 0) {
        std::fprintf(stderr, "%s: cannot be read\n", shown);
        fatal_error("Log Corrupt", PILOTLOG_FILE_PATH, __LINE__);
        return;
    }
    log_read_bytes(pilot, bytes, length, shown);
    if (bytes != nullptr)
        memory_free(bytes, PILOTLOG_FILE_PATH, __LINE__);
}

int32_t log_write(pilot_log *pilot)
{
    if (pilot == nullptr)
        return 0;
    file_make_folder(LOG_FOLDER);
    // A pilot without a number is given one here and keeps it from then on.
    if (pilot->number == 0)
        pilot->number = free_number();
    // Static, so the 10000 bytes do not sit on the stack; this also means log_write cannot run
    // twice at the same time.
    static uint8_t buffer[LOG_FILE_BUFFER];
    const int32_t length = log_build(pilot, buffer);
    // Returns file_save's result, which is 1 when the new file replaced the old one.
    return file_save(log_file_name(pilot->number), buffer, length, PILOTLOG_FILE_PATH, __LINE__);
}

void log_load_user()
{
    char text[TEXT_FILE_MAX];
    int32_t selected = 0;
    // The user file begins with the selected pilot's number; when the file is missing or
    // unreadable, selected stays 0 and matches no pilot.
    if (read_text_file(user_file_name(current_user), text, sizeof text))
        std::sscanf(text, "%d", &selected);
    const pilot_log *kept_fixed = nullptr;
    for (int32_t n = 1; n <= LOG_PILOTS_MAX; n++) {
        if (!file_exists(log_file_name(n)))
            continue;
        pilot_log *p = log_new();
        // Selected before the read and again after it, so the selection is in place while the
        // fields load and is applied once more with them loaded.
        if (n == selected)
            log_select_current(p);
        p->number = n;
        log_read(p, n);
        if (n == selected)
            log_select_current(p);
        // Only the first fixed pilot found is kept; later fixed pilots are removed from the list,
        // though their files stay on disk.
        if (!p->fixed)
            continue;
        if (kept_fixed == nullptr)
            kept_fixed = p;
        else
            log_delete(p);
    }
    // With no fixed pilot on disk, a default pilot is created, saved under a free number and
    // selected, which replaces the saved selection.
    if (kept_fixed == nullptr) {
        pilot_log *p = log_new();
        log_set_default_pilot(p);
        log_write(p);
        log_select_current(p);
    }
    // When the saved number matched no file, the head of the list is selected; this is null only
    // if the list is empty.
    if (current_pilot == nullptr)
        log_select_current(pilot_list);
}

void log_load_all()
{
    log_debug_table_load();
    char text[TEXT_FILE_MAX];
    current_user = 0;
    // current_user falls back to 0 when current.log is missing or does not start with a number.
    if (read_text_file(CURRENT_LOG, text, sizeof text) && std::sscanf(text, "%d", &current_user) != 1)
        current_user = 0;
    if (current_user < 0 || current_user >= LOG_USERS)
        current_user = 0;
    for (int32_t user = 0; user < LOG_USERS; user++) {
        log_user_names[user][0] = 0;
        int32_t number;
        char word[LOG_USER_NAME_MAX + 1] = {};
        // A user file holds "number name"; the name is kept only when both parse, cut to 15
        // characters, and otherwise stays empty.
        if (read_text_file(user_file_name(user), text, sizeof text) && std::sscanf(text, "%d %15s", &number, word) == 2)
            std::snprintf(log_user_names[user], sizeof log_user_names[user], "%s", word);
    }
    log_load_user();
    // Registered so every pilot and both text files are written again when the program exits.
    exit_register(log_save_all);
}

void log_save_all()
{
    char text[TEXT_FILE_MAX];
    std::snprintf(text, sizeof text, "%d", current_user);
    save_text(CURRENT_LOG, text);
    // Every pilot is written; only the selected pilot's number and the user's name go into the
    // user file, so the file is not rewritten when no pilot is selected.
    for (pilot_log *p = pilot_list; p != nullptr; p = p->next) {
        log_write(p);
        if (p != current_pilot)
            continue;
        std::snprintf(text, sizeof text, "%d %s", p->number, log_user_names[current_user]);
        save_text(user_file_name(current_user), text);
    }
}
