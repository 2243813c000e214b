// The mission list: the records, the file names, the list file and the scan.
#include "source/menus/missions/misslist.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "library/system/exit.h"
#include "library/system/memory.h"
#include "source/apnet/apnet.h"
#include "source/initgame.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/warzone.h"

mission *mission_list_head;

namespace {
// Passed with __LINE__ to each memory_alloc, memory_free and fatal_error call of this file.
const char MISSLIST_PATH[] = "\\source\\menus\\missions\\misslist";

// Both tables are indexed by the number itself: zones 1-4 and flows 1-8. Slot 0 stays null because
// mission_base_name rejects zone 0 and flow 0 before it indexes either table.
const char *const zone_codes[WAR_ZONE_NEVADA + 1] = {nullptr, "ISRAL", "KOREA", "CYPUS", "USA"};
const char *const flow_letters[MISSION_FLOW_MAX + 1] = {nullptr, "Q", "T", "S", "C", "M", "MC", "L", "V"};

// The language folders under "missdata\" by product language (English has
// none).
const char *language_folder()
{
    // The same language numbers and folders as mission_list_file, so a mission's text file and the
    // list file come from the same language. Any other number, English included, uses missdata
    // itself.
    switch (product_language) {
    case 2:
        return "usa\\";
    case 3:
        return "french\\";
    case 4:
        return "german\\";
    case 5:
        return "spanish\\";
    case 6:
        return "italian\\";
    default:
        return "";
    }
}

// Returns a zero-ended copy in a new memory_alloc block that the caller frees with memory_free. It
// returns null, copying nothing, when the allocation fails.
char *heap_copy(const char *text)
{
    // The +1 makes memcpy carry the terminating zero into the copy.
    const size_t size = std::strlen(text) + 1;
    char *copy = static_cast<char *>(memory_alloc((uint32_t)size, MISSLIST_PATH, __LINE__));
    if (copy != nullptr)
        std::memcpy(copy, text, size);
    return copy;
}

// Training's letter goes at offset 3, right after "USA": in the other war
// zones it overwrites the zone code ("ISRT02"); no such files exist.
int32_t training_letter_overwrites_zone_code() { return 3; }

// Where the flow letters go: after the five letters of the zone codes of war
// zones 1-3, after "USA" in war zone 4.
int32_t flow_letter_offset(int32_t zone, int32_t flow)
{
    if (flow == GAMEFLOW_TRAINING)
        return training_letter_overwrites_zone_code();
    // This is 5 for "ISRAL", "KOREA" and "CYPUS", and 3 for "USA", so the letter lands right after
    // the code.
    return (int32_t)std::strlen(zone_codes[zone]);
}

// The number suffix of capture the flag: the team's file.
const char *capture_flag_suffix()
{
    // The self index is range-checked before the table is read. An index outside
    // 0..NET_PLAYERS_MAX-1 and a cleared team bit both give "2".
    if (net_self_index >= 0 && net_self_index < NET_PLAYERS_MAX &&
        (net_player_table[net_self_index].flags & MISSION_TEAM_FLAG) != 0)
        return "1";
    return "2";
}


int32_t read_word(const uint8_t *p)
{
    // Little-endian: the bytes 05 00 00 00 give 5, and FF FF FF FF gives -1 through the cast.
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

void bad_list_file(const char *name, int32_t at)
{
    // Callers write "return bad_list_file(...)", so the walk stops at the first bad field even if
    // fatal_error returns.
    fatal_error("Mission list file %s is corrupt at byte %d", MISSLIST_PATH, __LINE__, name, at);
}

// Walks the records of a loaded list file; every length must fit in what is
// left, every number be 0-30, and the file end with the number -1.
void mission_list_read_block(const uint8_t *block, int32_t length, const char *name)
{
    // Each record is a number (4 bytes), a text length (4), the text, a header length (4) and the
    // header. With at = 0 and text length 10, the header length sits at byte 18 and the header
    // starts at 22.
    int32_t at = 0;
    for (;;) {
        if (length - at < 4)
            return bad_list_file(name, at);
        const int32_t number = read_word(block + at);
        if (number == -1)
            return;
        if (number < 0 || number > MISSION_NUMBER_MAX || length - at - 4 < 4)
            return bad_list_file(name, at);
        const int32_t text_length = read_word(block + at + 4);
        // Each check subtracts from what is left instead of adding to at, so a huge length read
        // from the file cannot overflow the sum. The last test keeps room for the header length
        // word.
        if (text_length < 0 || text_length > length - at - 8 || length - at - 8 - text_length < 4)
            return bad_list_file(name, at + 4);
        const int32_t header_at = at + 8 + text_length;
        const int32_t header_length = read_word(block + header_at);
        if (header_length < 0 || header_length > length - header_at - 4)
            return bad_list_file(name, header_at);
        // mission_parse_block links the new record at the head, so the mission_list_head checked
        // below is this record.
        mission_parse_block(number, reinterpret_cast<const char *>(block + at + 8), text_length,
                            reinterpret_cast<const char *>(block + header_at + 4), header_length);
        // The snprintf cuts a long name at 64 bytes rather than overrunning; the text only serves
        // the header check's messages.
        char where[64];
        std::snprintf(where, sizeof where, "%s (mission %d at byte %d)", name, number, at);
        mission_check_header(mission_list_head, where);
        // The next record starts right after the header. A record that ends exactly at length
        // makes the next pass report a missing end marker.
        at = header_at + 4 + header_length;
    }
}

void mission_list_scan()
{
    for (int32_t zone = WAR_ZONE_ISRAEL; zone <= WAR_ZONE_NEVADA; zone++) {
        // Quick start, multiplayer and capture the flag are tried only for numbers 0-2; every
        // other flow is tried for 0-30.
        for (int32_t flow = 1; flow <= MISSION_FLOW_MAX; flow++) {
            const bool few = flow == GAMEFLOW_QUICK_START || flow == GAMEFLOW_MULTIPLAYER ||
                             flow == GAMEFLOW_CAPTURE_FLAG;
            const int32_t last = few ? 2 : MISSION_NUMBER_MAX;
            for (int32_t number = 0; number <= last; number++) {
                // Only the text name carries the language folder. With zone 1, a flow whose letter
                // is "S" and number 5, the loop checks "missdata\<folder>ISRALS05.txt",
                // "missdata\ISRALS05.mis" and "missdata\ISRALS05.dta".
                char *text_name = mission_text_path(zone, flow, number);
                char *base = mission_base_name(zone, flow, number);
                char text[64], header[64], data[64];
                mission_file_path(text, sizeof text, text_name, "txt");
                mission_file_path(header, sizeof header, base, "mis");
                mission_file_path(data, sizeof data, base, "dta");
                // The full paths are already in the stack buffers, so both heap names can be freed
                // before the file checks.
                memory_free(text_name, MISSLIST_PATH, __LINE__);
                memory_free(base, MISSLIST_PATH, __LINE__);
                // All three files must exist; a mission without its data file is left out of the
                // list.
                if (file_exists(text) && file_exists(header) && file_exists(data)) {
                    mission_add_scanned(number, text, header);
                    mission_check_header(mission_list_head, header);
                }
            }
        }
    }
}
} // namespace

char *mission_base_name(int32_t zone, int32_t flow, int32_t number)
{
    if (zone < WAR_ZONE_ISRAEL || zone > WAR_ZONE_NEVADA || flow < 1 || flow > MISSION_FLOW_MAX) {
        fatal_error("No mission files for war zone %d, game flow %d", MISSLIST_PATH, __LINE__, zone, flow);
        // This is reached only if fatal_error returns: the caller still gets a block it can free.
        return heap_copy("");
    }
    // The zeroed buffer leaves every snprintf below a terminated string to measure.
    char name[MISSION_BASE_NAME_SIZE] = {};
    std::snprintf(name, sizeof name, "%s", zone_codes[zone]);
    const int32_t at = flow_letter_offset(zone, flow);
    // Writing at the offset replaces anything from there on, so the zone code is cut where the
    // letter goes.
    std::snprintf(name + at, sizeof name - (size_t)at, "%s", flow_letters[flow]);
    const size_t end = std::strlen(name);
    // Multiplayer always ends in "01" and capture the flag in the team digit, whatever the number.
    // Other flows write two digits, so 5 becomes "05" and 30 becomes "30".
    if (flow == GAMEFLOW_MULTIPLAYER)
        std::snprintf(name + end, sizeof name - end, "01");
    else if (flow == GAMEFLOW_CAPTURE_FLAG)
        std::snprintf(name + end, sizeof name - end, "%s", capture_flag_suffix());
    else
        std::snprintf(name + end, sizeof name - end, "%02d", number);
    return heap_copy(name);
}

char *mission_text_path(int32_t zone, int32_t flow, int32_t number)
{
    char *base = mission_base_name(zone, flow, number);
    // The longest result, "spanish\" or "italian\" (8) plus a 9-character base, needs 18 bytes,
    // within the 32 here.
    char path[32];
    std::snprintf(path, sizeof path, "%s%s", language_folder(), base);
    memory_free(base, MISSLIST_PATH, __LINE__);
    return heap_copy(path);
}

char *mission_file_path(char *out, int32_t size, const char *name, const char *extension)
{
    std::snprintf(out, (size_t)size, "missdata\\%s.%s", name, extension);
    return out;
}

const char *mission_list_file()
{
    switch (product_language) {
    case 2:
        return "missdata\\usa\\missions.blk";
    case 3:
        return "missdata\\french\\missions.blk";
    case 4:
        return "missdata\\german\\missions.blk";
    case 5:
        return "missdata\\spanish\\missions.blk";
    case 6:
        return "missdata\\italian\\missions.blk";
    default:
        return "missdata\\missions.blk";
    }
}

mission *mission_new()
{
    // It returns null with the list unchanged when the allocation fails. Otherwise the zeroing
    // leaves every text null and prev null for the new head.
    mission *m = static_cast<mission *>(memory_alloc(sizeof(mission), MISSLIST_PATH, __LINE__));
    if (m == nullptr)
        return nullptr;
    std::memset(m, 0, sizeof *m);
    m->next = mission_list_head;
    if (mission_list_head != nullptr)
        mission_list_head->prev = m;
    mission_list_head = m;
    return m;
}

void mission_check_header(const mission *m, const char *name)
{
    struct range {
        const char *tag;
        int32_t value, low, high;
    } const ranges[] = {
        {"WAR ZONE", m->war_zone, WAR_ZONE_ISRAEL, WAR_ZONE_NEVADA},
        {"GAME FLOW", m->game_flow, 1, MISSION_FLOW_MAX},
        {"CAMPAIGN LEVEL", m->campaign_level, 0, MISSION_LEVEL_MAX},
    };
    // Each field is checked against its own range, so a header breaking several ranges reports
    // each one that fatal_error returns from.
    for (const range &r : ranges)
        if (r.value < r.low || r.value > r.high)
            fatal_error("Mission header %s: %s %d is not %d-%d", MISSLIST_PATH, __LINE__, name, r.tag, r.value, r.low,
                        r.high);
}

void mission_parse_block(int32_t number, const char *text, int32_t text_length, const char *header,
                         int32_t header_length)
{
    mission *m = mission_new();
    if (m == nullptr)
        return;
    m->number = number;
    // The tag is reset before each part so the header's first lines are not taken as data of the
    // text's last tag. The text is read before the header.
    mission_tag_current = MTAG_UNKNOWN;
    mission_read_lines(text, text_length, mission_text_line, m);
    mission_tag_current = MTAG_UNKNOWN;
    mission_read_lines(header, header_length, mission_header_line, m);
}

void mission_add_scanned(int32_t number, const char *text_path, const char *header_path)
{
    mission *m = mission_new();
    if (m == nullptr)
        return;
    m->number = number;
    mission_tag_current = MTAG_UNKNOWN;
    mission_read_text(text_path, m);
    mission_tag_current = MTAG_UNKNOWN;
    mission_read_header(header_path, m);
}

namespace {
// The whole file through the splitter; a failed read is fatal with the
// reader's own words.
void read_file(const char *path, mission *m, mission_line_handler handler)
{
    int32_t length = 0;
    // The whole file is loaded in one block. The splitter leaves it unchanged, and it is freed
    // once all lines have gone to the handler.
    void *block = file_load_variable(path, &length, MISSLIST_PATH, __LINE__);
    if (block == nullptr) {
        if (handler == mission_text_line)
            fatal_error("Couldn't find mission text file %s", MISSLIST_PATH, __LINE__, path);
        else
            fatal_error("Couldn't find mission briefing file %s", MISSLIST_PATH, __LINE__, path);
        // This is reached only if fatal_error returns; the record keeps whatever it had.
        return;
    }
    mission_read_lines(static_cast<const char *>(block), length, handler, m);
    memory_free(block, MISSLIST_PATH, __LINE__);
}
} // namespace

void mission_read_text(const char *path, mission *m)
{
    read_file(path, m, mission_text_line);
}

void mission_read_header(const char *path, mission *m)
{
    read_file(path, m, mission_header_line);
}

void mission_list_load()
{
    const char *list = mission_list_file();
    // The language's list file wins, and the folder is scanned only when that file does not exist.
    // A list file that exists but fails to load is fatal and does not fall back to the scan.
    if (file_exists(list)) {
        int32_t length = 0;
        void *block = file_load_variable(list, &length, MISSLIST_PATH, __LINE__);
        if (block == nullptr)
            fatal_error("Couldn't find mission list file %s", MISSLIST_PATH, __LINE__, list);
        else
            mission_list_read_block(static_cast<const uint8_t *>(block), length, list);
        if (block != nullptr)
            memory_free(block, MISSLIST_PATH, __LINE__);
    } else {
        mission_list_scan();
    }
    // This is registered after either path, so the records built by the scan are freed at exit
    // too.
    exit_register(mission_list_free);
}

void mission_delete(mission *m)
{
    // A record with no prev moves the head only when it is the head. A record not in the list
    // leaves the head untouched.
    if (m->prev != nullptr)
        m->prev->next = m->next;
    else if (mission_list_head == m)
        mission_list_head = m->next;
    if (m->next != nullptr)
        m->next->prev = m->prev;
    m->next = m->prev = nullptr;
    mission_delete_data(m);
}

void mission_delete_data(const mission *m)
{
    if (m->number == 0)
        return;
    // The name uses the current war zone from get_war_zone, not the record's war_zone field.
    char *base = mission_base_name(get_war_zone(), m->game_flow, m->number);
    char data[64];
    file_delete(mission_file_path(data, sizeof data, base, "dta"));
    memory_free(base, MISSLIST_PATH, __LINE__);
}

void mission_list_free()
{
    // The head moves on before the record is freed, so m->next is never read from freed memory.
    while (mission_list_head != nullptr) {
        mission *m = mission_list_head;
        mission_list_head = m->next;
        for (char *text : {m->title, m->description, m->briefing, m->hit_x, m->hit_y, m->hit_z, m->miss_x, m->miss_y,
                           m->miss_z, m->hit_extra, m->hit_keep, m->outstanding, m->success, m->failure})
            if (text != nullptr)
                memory_free(text, MISSLIST_PATH, __LINE__);
        memory_free(m, MISSLIST_PATH, __LINE__);
    }
}

int32_t mission_flow_is_campaign(int32_t flow)
{
    return flow == GAMEFLOW_CAMPAIGN ? 1 : 0;
}
