// The payload: the player's stores planned on 11 pylons. "menuscrn\pylon.dat"
// gives each pylon's place on the payload screen, its mirror, how many of
// each weapon it can carry and its weight limit; "menuscrn\wpn.dat" each
// payload weapon's weight, texts and salvo size. The mission data file's
// "WEAPON" lines and the payload screen change the planned loads; at mission
// start payload_apply turns them into the weapon stations and pod slots, and
// payload_check_weights sets the g limit from what is left during the
// flight.
#pragma once
#include <cstdint>

struct ui_object;

enum : int32_t {
    PYLON_COUNT = 11,
    PAYLOAD_WEAPON_COUNT = 26, // payload weapon ids 0-25
    PAYLOAD_NONE = 26,         // the id of an empty pylon
    PAYLOAD_PER_PYLON_MAX = 6, // most weapons on one pylon
    PAYLOAD_TEXT_MAX = 39,     // characters of a text between '<' and '>'
    PAYLOAD_DESCRIPTION_LINE = 20,
    PAYLOAD_RACK_CODE_MAX = 8, // rack position codes 0-8
    PAYLOAD_EMPTY_WEIGHT = 25992 // lb: the all-up weight without stores
};

// Payload weapon ids: 0 gun pod, 1 AIM-9L, 2 AMRAAM, 3-4 rocket pods, 5-6
// Mavericks, 7 Durandal, 8 HARM, 9-19 bombs, 20-25 pods (20 ECM, 21 and 22
// the left and right targeting pods, 23 reconnaissance, 24 centre tank, 25
// wing tanks).
enum : int32_t {
    PAYLOAD_GUN_POD = 0,
    PAYLOAD_AIM9L = 1,
    PAYLOAD_AMRAAM = 2,
    PAYLOAD_MAVERICK_TV = 5,
    PAYLOAD_MAVERICK_IR = 6,
    PAYLOAD_FIRST_BOMB = 9,
    PAYLOAD_LAST_BOMB = 19,
    PAYLOAD_FIRST_POD = 20,
    PAYLOAD_CENTRE_TANK = 24,
    PAYLOAD_LAST_POD = 25
};

struct pylon {
    ui_object *button;     // the pylon's hardpoint button on the payload screen
    int32_t weapon;        // payload weapon id, PAYLOAD_NONE when empty
    ui_object **pictures;  // picture_count weapon pictures drawn on the pylon
    int32_t picture_count; // "PylonMaxWpns"
    int32_t count;         // weapons on the pylon
    int32_t x, y;          // where the payload screen draws its weapons
    int32_t mirror;        // PylonId of the mirror pylon, 0 none
    int32_t capacity[PAYLOAD_WEAPON_COUNT]; // most of each weapon id, 0 cannot carry
    int32_t weight_limit;
    int32_t actual_weight; // count x the weapon's weight
    int32_t salvo;         // released together
};

struct wpn {
    int32_t weight;     // lb
    char *line1;        // description: its first 20 characters
    char *line2;        // the rest, or null
    char *short_text;   // short description
    int32_t salvo;
    int32_t spare;
};

// Index = PylonId - 1; index = WpnId 0-26.
extern pylon pylons[PYLON_COUNT];
extern wpn wpns[PAYLOAD_NONE + 1];
// For n = 1 to 6 the n rack position codes of n weapons on a rack.
extern int32_t payload_multi_positions[PAYLOAD_PER_PYLON_MAX + 1][PAYLOAD_PER_PYLON_MAX];

// Per pylon 0-10: its weapon station and its pod slot (-1 none); per
// payload weapon id 0-19 its weapon type; per pod id 20-25 its pod kind.
extern const int32_t payload_station_by_pylon[PYLON_COUNT];
extern const int32_t payload_sensor_by_pylon[PYLON_COUNT];
extern const int32_t payload_winfo_by_wpn[PAYLOAD_FIRST_POD];
extern const int32_t payload_pod_kind[PAYLOAD_LAST_POD - PAYLOAD_FIRST_POD + 1];

// Start-up: read the two files. Bad files are fatal with their names.
void pylon_load();
void wpn_load();
// The whole start-up of the weapon tables: the weapon table itself, the
// pylon and pod types, then the two files.
void payload_tables_load();
// The same from a file of another name (the file name in the messages is
// the given one's last part).
void pylon_load_from(const char *name);
void wpn_load_from(const char *name);

// The pylon's weapon becomes the id (and its salvo the weapon's) when it can
// carry one, else it is emptied (26).
void payload_set_type(int32_t pylon, int32_t weapon);
// The count, or 0 when it exceeds what the pylon can carry of the id.
void payload_set_count(int32_t pylon, int32_t count, int32_t weapon);
// Actual weight = count x the weapon's weight.
void payload_set_weight(int32_t pylon, int32_t count, int32_t weapon);
int32_t payload_type(int32_t pylon);
int32_t payload_count(int32_t pylon);
// How many of the id the pylon can carry.
int32_t payload_capacity(int32_t pylon, int32_t weapon);
// Actual weights and salvos of all pylons to 0 (before a data file is read).
void payload_reset_loads();
int32_t payload_total_weight();
// The total plus the empty aircraft's weight.
int32_t payload_auw();
// 1 when a pylon's actual weight exceeds its limit.
int32_t payload_overweight();
int32_t payload_is_bomb(int32_t weapon);
int32_t payload_is_pod(int32_t weapon);

// Loads the planned payload into the weapon stations through the station
// setters (mission start).
void payload_apply();
// Checks each loaded pylon's weight (by the rounds left) against its limit
// and sets the aircraft's g limit: 5 and 0 when one is over, else 9 and 1.
int32_t payload_check_weights();
// The weight (lb) of weapon record 0: the gun pod's.
int32_t wpn_weight_first();
