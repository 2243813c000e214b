// The threat warning's own state, shared by its receiver (threat.cpp) and
// its display (threatdsp.cpp), and open to the tests.
#pragma once
#include <cstdint>

#include "source/radar/threat.h"
#include "source/weapons/targets.h"

enum : int32_t {
    THREAT_SLOTS = 20,
    THREAT_OUTER_SLOTS = 12,      // slots 0-11 the outer ring, 12-19 the inner
    THREAT_INNER_FIRST = 12,
    THREAT_INNER_SECTORS = 8,
    THREAT_SLOT_ENTRIES = 21,
    THREAT_SLOT_REFUSE_ABOVE = 18, // a slot holding more refuses another
    THREAT_LIST_MAX = 49,
    THREAT_EMITTER_RECORDS = 50,
    THREAT_MOBILE_RECORDS_MAX = 49,
    THREAT_AEW_RECORDS = 5,
    THREAT_COLLECT_EXAMINED = 512,
    THREAT_RADIO_CALL_TICKS = 2000,
    THREAT_ARM_WEAPON = 41,        // the AGM-88
    THREAT_PLAYER_TYPE = 606,      // the player's aircraft as a mobile object
    THREAT_TASK_FORTIFICATIONS = 20,
    THREAT_LOW_AIRBORNE = 1280,    // 5 ft of radar altitude
    THREAT_MISSILES_PER_SECTOR = 20,
    THREAT_NO_MISSILE = 12000      // seconds, the soonest with none listed
};

// The threat classes.
enum : int32_t {
    THREAT_CLASS_NONE = -1,
    THREAT_CLASS_RADAR = 1,
    THREAT_CLASS_AAA = 2,
    THREAT_CLASS_SAM = 3,
    THREAT_CLASS_AIRCRAFT = 4,
    THREAT_CLASS_AEW = 5,
    THREAT_CLASS_SHIP = 6
};
// The missile symbols (after the six classes).
enum : int32_t { THREAT_SYMBOL_RADAR_MISSILE = 7, THREAT_SYMBOL_IR_MISSILE = 8, THREAT_SYMBOLS = 8 };
// The lock tones of the classes that aim at the player.
enum : int32_t { THREAT_TONE_AAA = 26, THREAT_TONE_SAM = 27, THREAT_TONE_AIRCRAFT = 25 };
// The lamps written here (beside those of threat.h).
enum : int32_t { AVIONICS_LAMP_IR_MISSILE = 0x08, AVIONICS_LAMP_RADAR_MISSILE = 0x10 };

// One filed threat.
struct threat_entry {
    int32_t priority;
    int32_t visible;
    int32_t threat_class;
    target_record *target;
    threat_entry *prev, *next;
};

// One display slot: its place (16.16, y ahead, x right), the first entry
// added to it while empty, its own entries, the active list sorted by
// priority (highest first) and the free list.
struct threat_slot {
    int32_t x, y;
    threat_entry *marker;
    threat_entry entries[THREAT_SLOT_ENTRIES];
    threat_entry *head, *free_head, *free_tail;
    int32_t count;
};

// The block of the 20 slots (null outside a flight).
extern threat_slot *threat_slots;

// The list of the visible threats, highest priority first.
struct threat_list_node {
    int32_t slot;
    threat_entry *entry;
};
extern threat_list_node threat_list[THREAT_LIST_MAX];
extern int32_t threat_list_count;

// The anti-radiation selection.
struct threat_selection_state {
    target_record *target; // null: nothing selected
    int32_t slot;          // -1 none
    int32_t threat_class;
    int32_t last_weapon;   // the weapon type seen by the last update
};
extern threat_selection_state threat_selection;
// Ticks since the last clock call; the game time of the last update.
extern int32_t threat_radio_timer, threat_last_update;

// The emitter table: type, class, inner-ring boundary, detection range.
struct threat_emitter_row {
    int32_t type, threat_class, inner, range;
};
extern const threat_emitter_row threat_emitter_table[];

// A type's threat class (THREAT_CLASS_*), -1 when none.
int32_t threat_class(int32_t type);
// The radar types: the radars and the early-warning aircraft.
bool threat_is_radar_type(int32_t type);
// The record's row of the emitter table (inner boundary and range out), or -1.
int32_t threat_table_lookup(const target_record *record, int32_t *inner, int32_t *range);
// The slot (0-19) for a threat by its bearing and distance; -1, the threat
// removed, when its type has no row.
int32_t threat_bin(target_record *record);
// A binary bearing relative to the own heading, to an inner sector (12-19).
int32_t threat_inner_sector(int32_t bearing);
// The outer or inner slot of a bearing.
int32_t threat_outer_slot(int32_t bearing);
int32_t threat_slot_add(int32_t slot, target_record *record);
void threat_slot_remove(int32_t slot, target_record *record);
int32_t threat_find_slot(const target_record *record);
void threat_remove_anywhere(target_record *record);
// The visibility test: in the table, within its range, airborne or at least
// about a degree above or below the horizon.
int32_t threat_visible(target_record *record);
// The emitter records collected at flight start.
extern target_record threat_emitter_records[THREAT_EMITTER_RECORDS];
extern target_record threat_aew_records[THREAT_AEW_RECORDS];
extern int32_t threat_emitter_count, threat_aew_count;

// The display's state: the missile lists, one per inner sector.
struct threat_missile {
    int32_t time;   // seconds to impact
    int32_t symbol; // THREAT_SYMBOL_*_MISSILE
    int32_t dx, dy, dz;
    threat_missile *next;
};
struct threat_missile_list {
    threat_missile entries[THREAT_MISSILES_PER_SECTOR];
    int32_t count;
    threat_missile *head, *tail;
};
extern threat_missile_list missile_warning_list[THREAT_INNER_SECTORS];
// Seconds since a class-4 symbol was last drawn (stops at 4).
extern float threat_class4_timer;
// Resets the display's state (the missile lists, the class-4 timer).
void threat_display_reset();

// The symbols, about (x, y), half-size s.
void threat_symbol_1(int32_t x, int32_t y, int32_t s, int32_t colour);
void threat_symbol_2(int32_t x, int32_t y, int32_t s, int32_t colour);
void threat_symbol_3(int32_t x, int32_t y, int32_t s, int32_t colour);
void threat_symbol_4(int32_t x, int32_t y, int32_t s, int32_t colour);
void threat_symbol_5(int32_t x, int32_t y, int32_t s, int32_t colour);
void threat_symbol_6(int32_t x, int32_t y, int32_t s, int32_t colour);
void threat_symbol_7(int32_t x, int32_t y, int32_t s, int32_t colour);
void threat_symbol_8(int32_t x, int32_t y, int32_t s, int32_t colour);
