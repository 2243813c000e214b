// The mission list and the mission files. A mission is three text files
// that share one base name: the text file (".txt": title, description,
// briefing and result texts, one copy per language), the header file
// (".mis": game flow, war zone, campaign level) and the data file (".dta":
// the world of the flight, read when the mission is loaded). Start-up builds
// one record per mission from the list file "missions.blk" of the language
// (the text and header files of every mission, one after another), or by
// scanning the mission folder when there is none.
//
// Every mission file is read by one line splitter and one table of tags: a
// line ":NAME" names the tag the following data lines belong to.
#pragma once
#include <cstdint>

// One mission of the list; the texts are owned by the record (null until
// the file gives them).
struct mission {
    mission *next;
    mission *prev;
    int32_t number; // within its war zone and game flow, 0-30
    char *title;
    char *description;
    char *briefing;
    char *hit_x, *hit_y, *hit_z;
    char *miss_x, *miss_y, *miss_z;
    char *hit_extra;
    char *hit_keep;
    char *outstanding;
    char *success;
    char *failure;
    int32_t game_flow;      // the gameflow_state it serves, 1-8
    int32_t war_zone;       // 1-4
    int32_t campaign_level; // campaign missions: 1-10
};

enum : int32_t {
    MISSION_NUMBER_MAX = 30,
    MISSION_FLOW_MAX = 8,
    MISSION_LEVEL_MAX = 10,
    MISSION_BASE_NAME_SIZE = 10, // 9 characters and the zero
    // The flow number of the campaign level texts (never a game flow).
    MISSION_FLOW_CAMPAIGN_TEXT = 7,
    // The team bit of a network player's flags: capture the flag's first
    // mission file.
    MISSION_TEAM_FLAG = 0x80000
};

// Tag ids (mission_tags). The text file acts on 1-16, the header file on 1
// and 17-19, the data file on 1 and 20-93.
enum : int32_t {
    MTAG_UNKNOWN = 0,
    MTAG_EOF = 1,
    MTAG_TITLE = 2,
    MTAG_DESCRIPTION = 3,
    MTAG_BRIEFING = 4,
    MTAG_PARA = 5,
    MTAG_HIT_X = 6,
    MTAG_HIT_Y = 7,
    MTAG_HIT_Z = 8,
    MTAG_MISS_X = 9,
    MTAG_MISS_Y = 10,
    MTAG_MISS_Z = 11,
    MTAG_HIT_EXTRA = 12,
    MTAG_HIT_KEEP = 13,
    MTAG_OUTSTANDING = 14,
    MTAG_SUCCESS = 15,
    MTAG_FAILURE = 16,
    MTAG_GAME_FLOW = 17,
    MTAG_WAR_ZONE = 18,
    MTAG_CAMPAIGN_LEVEL = 19,
    MTAG_TASK = 20,
    MTAG_USER_TASK = 21,
    MTAG_SIDE = 22,
    MTAG_TASK_TYPE = 23,
    MTAG_BATTLE_CELL = 24,
    MTAG_DRONE = 25,
    MTAG_DRONE_TYPE = 26,
    MTAG_FORMATION_TYPE = 27,
    MTAG_DRONE_START = 28,
    MTAG_KILL_FAILURE = 29,
    MTAG_KILL_SUCCESS = 30,
    MTAG_KILL_OUTSTANDING = 31,
    MTAG_WAYPOINT = 32,
    MTAG_START_WAYPOINT = 33,
    MTAG_WIND_DIRECTION = 45,
    MTAG_WIND_SPEED = 46,
    MTAG_WEATHER_CONDITION = 47,
    MTAG_INFINITE_WEAPONS = 49,
    MTAG_LASER_TIMEOUT = 53,
    MTAG_TIME = 54,
    MTAG_WEAPON = 62,
    MTAG_GUN = 63,
    MTAG_GAMEPLAY = 72,
    MTAG_GAMEPLAY_SIDES = 73,
    MTAG_GAMEPLAY_AAA = 74, // .. MTAG_GAMEPLAY_EXTRA: gameplay object types 1-8
    MTAG_GAMEPLAY_EXTRA = 81,
    MTAG_FAILURE_COUNT = 82,
    MTAG_SUCCESS_COUNT = 83,
    MTAG_OUTSTANDING_COUNT = 84,
    MTAG_DESTROY = 85,
    MTAG_LASER_DESIGNATED = 86,
    MTAG_DRONE_CARGO = 87,
    MTAG_DRONE_ONBOARD = 88,
    MTAG_DRONE_NOTIFY = 89,
    MTAG_DRONE_EXPLODE = 90,
    MTAG_DRONE_UNARMED = 91,
    MTAG_HUMANS_LOADED_COUNT = 92,
    MTAG_HUMANS_DEPLOYED_COUNT = 93,
    MTAG_END = -1
};

struct mission_tag {
    int32_t id;
    const char *name;
};
// In id order (67 has none), ended by {-1, null}.
extern const mission_tag mission_tags[];

extern mission *mission_list_head;
// The tag whose data lines are being read; every reader sets it to 0 first.
extern int32_t mission_tag_current;
// The line of the file being read that the handler has (1 for the first),
// for the readers' messages.
extern int32_t mission_line_number;

// Start-up: builds the list once from the list file of the product
// language, or by a scan of the mission files; registers mission_list_free
// on the exit list.
void mission_list_load();
// A new zeroed record linked at the head of the list.
mission *mission_new();
// One record of "missions.blk": its text and header parts.
void mission_parse_block(int32_t number, const char *text, int32_t text_length, const char *header,
                         int32_t header_length);
// One mission found by the scan.
void mission_add_scanned(int32_t number, const char *text_path, const char *header_path);
// The header's values index tables of every later reader: a mission that
// names no war zone, an unknown flow or a level beyond the campaign's is
// fatal, naming the file (name).
void mission_check_header(const mission *m, const char *name);
// Load a ".txt" or ".mis" file whole and read it into the record.
void mission_read_text(const char *path, mission *m);
void mission_read_header(const char *path, mission *m);

using mission_line_handler = void (*)(char *line, mission *m);
// The splitter of every mission file: each non-empty line of the buffer
// (line feeds end lines, tabs read as blanks, a carriage return or a zero
// byte cuts the line there) goes to the handler as a zero-ended text it may
// change; the last line needs no line feed. The buffer is left as it is.
void mission_read_lines(const char *buffer, int32_t length, mission_line_handler handler, mission *m);
// The id of a tag line (":NAME"); 0 when the name is unknown. Also makes it
// mission_tag_current.
int32_t mission_tag_lookup(char *line);
// Upper-cases the name in place and cuts its trailing blanks.
void mission_tag_normalise(char *name);

// Line handlers of the text and header files (the data file's is
// mission_data_line).
void mission_text_line(char *line, mission *m);
void mission_header_line(char *line, mission *m);

// Field setters: the texts append the line (the briefing by a line break).
void mission_set_title(mission *m, const char *line);
void mission_set_description(mission *m, const char *line);
void mission_set_briefing(mission *m, const char *line);
void mission_set_hit_x(mission *m, const char *line);
void mission_set_hit_y(mission *m, const char *line);
void mission_set_hit_z(mission *m, const char *line);
void mission_set_miss_x(mission *m, const char *line);
void mission_set_miss_y(mission *m, const char *line);
void mission_set_miss_z(mission *m, const char *line);
void mission_set_hit_extra(mission *m, const char *line);
void mission_set_hit_keep(mission *m, const char *line);
void mission_set_outstanding(mission *m, const char *line);
void mission_set_success(mission *m, const char *line);
void mission_set_failure(mission *m, const char *line);
void mission_set_flow(mission *m, int32_t flow);
void mission_set_zone(mission *m, int32_t zone);
void mission_set_level(mission *m, int32_t level);

// The old text (freed), a joint and the line, in a new block: a line feed
// when joining by line break, else a blank unless the old text ends with a
// blank or a line feed. No old text: a copy of the line.
char *text_append(char *old, const char *line, int32_t by_line_break);

// A mission's base name ("ISRALS05", "KOREAMC1", "USAT03") and its text
// file's name with the language folder in front ("usa\ISRALS05"), each in
// a new block from memory_alloc that the caller frees. Zones outside 1-4 and
// flows outside 1-8 are fatal.
char *mission_base_name(int32_t zone, int32_t flow, int32_t number);
char *mission_text_path(int32_t zone, int32_t flow, int32_t number);
// "missdata\<name>.<extension>" into out (at most size bytes, always
// ended); returns out.
char *mission_file_path(char *out, int32_t size, const char *name, const char *extension);
// The list file of the product language.
const char *mission_list_file();

// Unlinks the record (it stays allocated) and, when its number is not 0,
// deletes its data file.
void mission_delete(mission *m);
// Deletes the record's data file of the working folder when its number is
// not 0 (the CD's file, read when the working folder has none, stays).
void mission_delete_data(const mission *m);
// Exit handler: frees every record and its texts.
void mission_list_free();
// 1 for game flow 4 (campaign), else 0.
int32_t mission_flow_is_campaign(int32_t flow);

// Decimal numbers as the mission files write them: blanks skipped, an
// optional sign, digits. The value goes to *out; returns the characters
// read, 0 when no digit follows, -1 when the value leaves 32 bits.
int32_t mission_scan_number(const char *text, int32_t *out);
