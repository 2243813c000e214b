// What the drone code needs per object type beside the object-type table:
// the drone class, the movement kind, the ship kind, the five weapon slots
// with their round counts, the slot the war model takes as the main weapon
// and the row of the fixed-wing manoeuvre table. One entry per object type
// 0..1238, filled at start-up by objtype_init.
#pragma once
#include <cstdint>

enum : int32_t {
    OBJTYPE_COUNT = 1239, // object types 0..1238
    OBJTYPE_LAST = 1238,
    OBJTYPE_SLOTS = 5,
    OBJTYPE_UNLIMITED = 0x7FFFFFFF // rounds of a slot that never runs dry
};

// Bits of an entry's flags.
enum : int32_t {
    OBJTYPE_CLASS_SET = 1 << 0,    // the class data was set for the type
    OBJTYPE_SIDE_SPECIFIC = 1 << 1 // the type has a side-specific shape variant
};

// Movement kinds: for aircraft the row of the drone performance table.
enum : int32_t {
    MOVE_KIND_TRANSPORT = 0,
    MOVE_KIND_LARGE_JET = 1,
    MOVE_KIND_GROUND_ATTACK = 2,
    MOVE_KIND_FIGHTER = 3,
    MOVE_KIND_HELICOPTER = 4,
    MOVE_KIND_OTHER = 5 // every other type, ships included
};

// The ship kind of a type that is not a ship; ships carry 0-5 (row 6 + kind
// of the drone performance table).
enum : int32_t { SHIP_KIND_NONE = 6 };

struct objtype_entry {
    int32_t flags;        // OBJTYPE_CLASS_SET, OBJTYPE_SIDE_SPECIFIC
    int32_t drone_class;  // 0-9 (DRONE_CLASS_*)
    int32_t move_kind;    // MOVE_KIND_*
    int32_t ship_kind;    // 0-5, SHIP_KIND_NONE for other types
    int32_t weapons[OBJTYPE_SLOTS]; // weapon type per slot, 0 empty
    int32_t rounds[OBJTYPE_SLOTS];  // OBJTYPE_UNLIMITED: never runs dry
    int32_t current_slot; // the type's main weapon
    int32_t air_row;      // row 0-6 of the fixed-wing manoeuvre table; -1 for entry 0
};

extern objtype_entry objtype_table[OBJTYPE_COUNT];

// Start-up: entry 0 is a type of class 0, movement kind 5, no ship, unarmed,
// air row -1; every other entry takes its class data and loadout; then the
// class assignments, the loadouts and the air rows are applied.
void objtype_init();
// Applies the start-up class and loadout sets again.
void objtype_loadouts_standard();

// 1 for a type in 0..1238. A type outside (from a mission file or a packet)
// is fatal "Object type %d out of range"; 0 if the fatal error returns.
int32_t objtype_check(int32_t type);
// The entry of a type; outside 0..1238 fatal as above (entry 0 if the fatal
// error returns).
const objtype_entry &objtype_get(int32_t type);

// The setters of the tables; objtype_set_class also marks the class as set.
void objtype_set_class(int32_t type, int32_t drone_class, int32_t move_kind, int32_t ship_kind);
void objtype_set_weapons(int32_t type, int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4);
void objtype_set_rounds(int32_t type, int32_t r0, int32_t r1, int32_t r2, int32_t r3, int32_t r4);
// Flag bits 0-1, class, movement kind and ship kind of one type to another.
void objtype_copy_class(int32_t to, int32_t from);
// Weapons, rounds and current slot of one type to another.
void objtype_copy_loadout(int32_t to, int32_t from);

int32_t objtype_class(int32_t type);
int32_t objtype_move_kind(int32_t type);
int32_t objtype_ship_kind(int32_t type);
// Slot 0..4.
int32_t objtype_weapon(int32_t type, int32_t slot);
int32_t objtype_rounds(int32_t type, int32_t slot);
// The weapon of the type's current slot.
int32_t objtype_current_weapon(int32_t type);
int32_t objtype_air_row(int32_t type);
// 1 when an object of the type on the side shows its side-specific shape:
// only for side 2, outside Korea, for a type with the variant.
int32_t objtype_side_specific(int32_t type, int32_t side);
