// The per-object-type drone data: the class, ship-kind, side-specific,
// air-row and loadout tables, the start-up fill and the accessors.
#include "source/drone/objtype.h"

#include <span>

#include "library/debug/assert.h"
#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/menus/missions/warzone.h"

// One entry per type, indexed directly by type number. Entry 0 is the fallback that entry_of
// returns for a type out of range, and the template that objtype_loadouts_standard copies onto
// every other entry before the tables below are applied.
objtype_entry objtype_table[OBJTYPE_COUNT];

namespace {
// The file name that assert_fail and fatal_error report together with the line number.
const char OBJTYPE_PATH[] = "\\source\\drone\\objtype";

// Class assignments: the drone class and movement kind of each group of
// object types.
constexpr int32_t HELICOPTERS[] = {64, 103, 222, 307, 507, 607, 686, 990};
constexpr int32_t TRANSPORTS[] = {34, 932, 1145};
constexpr int32_t LARGE_JETS[] = {1038, 1085};
constexpr int32_t GROUND_ATTACK[] = {3, 237, 1066};
constexpr int32_t FIGHTERS[] = {225, 228, 231, 234, 453, 504, 577, 606, 1056, 1232};
constexpr int32_t TANKS[] = {68, 90, 93, 240, 244, 456, 1050, 1076};
constexpr int32_t VEHICLES[] = {54,  71,  77,  80,  84,  87,  96,  99,  100, 201, 203, 208, 211, 216,
                                219, 256, 398, 422, 426, 450, 460, 464, 469, 496, 526, 532, 912, 924};
constexpr int32_t ARTILLERY[] = {74, 204, 205, 206, 207, 299, 792, 1045};
constexpr int32_t STATICS[] = {214, 215, 257, 447, 472, 473, 994, 995};
constexpr int32_t SHIPS[] = {130, 253, 316, 320, 347, 401, 416, 419, 484, 489, 514, 516, 565, 571, 574, 1014, 1016};
constexpr int32_t TRAINS[] = {523, 556, 559, 562};
constexpr int32_t SOLDIERS[] = {640, 743, 852, 916, 917, 918, 919, 920, 921, 966, 984, 987, 988, 989, 1013};

// One class_table row: the class and movement kind given to every type in its span. The fixed-wing
// rows differ only in movement kind, which for aircraft picks the row of the performance table.
struct class_group {
    int32_t drone_class;
    int32_t move_kind;
    std::span<const int32_t> types;
};
// apply_classes walks these rows in order, so a type listed in two groups would keep the later
// group's class. A type in no group keeps entry 0's undefined class, and its OBJTYPE_CLASS_SET bit
// stays clear.
constexpr class_group class_table[] = {
    {DRONE_CLASS_HELICOPTER, MOVE_KIND_HELICOPTER, HELICOPTERS},
    {DRONE_CLASS_FIXED_WING, MOVE_KIND_TRANSPORT, TRANSPORTS},
    {DRONE_CLASS_FIXED_WING, MOVE_KIND_LARGE_JET, LARGE_JETS},
    {DRONE_CLASS_FIXED_WING, MOVE_KIND_GROUND_ATTACK, GROUND_ATTACK},
    {DRONE_CLASS_FIXED_WING, MOVE_KIND_FIGHTER, FIGHTERS},
    {DRONE_CLASS_TANK, MOVE_KIND_OTHER, TANKS},
    {DRONE_CLASS_VEHICLE, MOVE_KIND_OTHER, VEHICLES},
    {DRONE_CLASS_ARTILLERY, MOVE_KIND_OTHER, ARTILLERY},
    {DRONE_CLASS_STATIC, MOVE_KIND_OTHER, STATICS},
    {DRONE_CLASS_SHIP, MOVE_KIND_OTHER, SHIPS},
    {DRONE_CLASS_TRAIN, MOVE_KIND_OTHER, TRAINS},
    {DRONE_CLASS_SOLDIER, MOVE_KIND_OTHER, SOLDIERS},
};

// The ship kind of each ship type (its row of the performance table is 6 +
// the kind).
struct ship_kind_row {
    int32_t type, kind;
};
// Applied after the class pass, which gives every classed type SHIP_KIND_NONE; run first, that
// pass would overwrite these kinds. Example: type 320 ends with ship kind 3, so its performance
// row is 6 + 3 = 9.
constexpr ship_kind_row ship_kind_table[] = {
    {130, 1}, {253, 2}, {316, 5}, {320, 3},  {347, 4},  {401, 4}, {416, 4}, {419, 4}, {484, 2},
    {489, 3}, {514, 5}, {516, 4}, {565, 4}, {571, 2}, {574, 0}, {1014, 4}, {1016, 4},
};

// Types with a side-specific shape variant.
constexpr int32_t side_specific_table[] = {
    34,  54,  71,  74,  77,  84,  87,  90,  93,  99,  100, 201, 203, 204, 205, 208, 211, 219, 222, 228,
    237, 240, 256, 299, 398, 416, 450, 456, 460, 464, 469, 496, 507, 526, 532, 559, 792, 912, 990,
};

// Rows of the fixed-wing manoeuvre table (225 is set to 0 explicitly).
struct air_row_entry {
    int32_t type, row;
};
// Types missing here keep the row 0 that objtype_init gives types 1..1238.
// objtype_loadouts_standard never touches air_row, so these rows survive a later reset of the
// loadouts.
constexpr air_row_entry air_row_table[] = {{231, 1}, {453, 2}, {1056, 3}, {228, 4}, {234, 5}, {1066, 6}, {225, 0}};

// Loadouts: weapon type and rounds per slot, and the current slot.
constexpr int32_t U = OBJTYPE_UNLIMITED;
// Slot i is described by weapons[i] and rounds[i]. Weapon 0 is an empty slot, and U as a round
// count is a slot that never runs dry.
struct loadout_row {
    int32_t type;
    int32_t weapons[OBJTYPE_SLOTS];
    int32_t rounds[OBJTYPE_SLOTS];
    int32_t current_slot;
};
// Types absent here keep the all-zero loadout copied from entry 0, so objtype_current_weapon
// answers 0 for them. Each row's current_slot is 0, 1 or 2 and names a slot holding a non-zero
// weapon in that row.
constexpr loadout_row loadout_table[] = {
    {3, {10, 58, 0, 0, 0}, {U, 4, 0, 0, 0}, 0},                // A10 Thunderbolt
    {54, {0, 61, 53, 0, 0}, {0, 5, 500, 0, 0}, 1},             // BMP2 (APC)
    {64, {1, 3, 6, 0, 0}, {1200, 16, 4, 0, 0}, 0},             // AH64C Ketra
    {68, {0, 50, 0, 0, 0}, {0, U, 0, 0, 0}, 1},                // Challenger (MBT)
    {71, {0, 56, 0, 0, 0}, {0, 1, 0, 0, 0}, 1},                // MAZ543 (SCUD)
    {74, {0, 51, 0, 0, 0}, {0, 24, 0, 0, 0}, 1},               // MLRS
    {80, {0, 0, 67, 0, 0}, {0, 0, U, 0, 0}, 2},                // Patriot Launcher
    {84, {0, 0, 69, 0, 0}, {0, 0, U, 0, 0}, 2},                // SA8 Romb 'Gecko'
    {87, {0, 0, 70, 0, 0}, {0, 0, U, 0, 0}, 2},                // SA13 Strela 10 'Gopher'
    {90, {0, 50, 0, 0, 0}, {0, U, 0, 0, 0}, 1},                // T62 (MBT)
    {93, {0, 50, 0, 0, 0}, {0, U, 0, 0, 0}, 1},                // T80 (MBT)
    {96, {0, 61, 0, 0, 0}, {0, 4, 0, 0, 0}, 1},                // Warrior (APC)
    {99, {0, 0, 62, 0, 0}, {0, 0, U, 0, 0}, 2},                // ZSU23 Shilka (AAA)
    {100, {0, 0, 62, 0, 0}, {0, 0, U, 0, 0}, 2},               // ZSU23 Shilka (AAA)
    {130, {0, 0, 62, 0, 0}, {0, 0, U, 0, 0}, 2},               // LHA Tarawa
    {201, {0, 0, 81, 0, 0}, {0, 0, 5, 0, 0}, 2},               // BRDM2 (APC)
    {203, {0, 0, 64, 0, 0}, {0, 0, U, 0, 0}, 2},               // SA9 Strela 1 'Gaskin'
    {204, {0, 71, 0, 0, 0}, {0, U, 0, 0, 0}, 1},               // D30 Howitzer
    {205, {0, 71, 0, 0, 0}, {0, U, 0, 0, 0}, 1},               // D30 Howitzer (Dug-in)
    {206, {0, 82, 0, 0, 0}, {0, U, 0, 0, 0}, 1},               // Coastal Gun Emplacement
    {207, {0, 83, 0, 0, 0}, {0, 1, 0, 0, 0}, 1},               // Silkworm Launcher
    {208, {0, 0, 53, 81, 0}, {0, 0, U, 5, 0}, 2},              // M113 (APC)
    {211, {0, 0, 62, 0, 0}, {0, 0, U, 0, 0}, 2},               // M163 Vulcan
    {222, {19, 52, 75, 0, 0}, {1470, 40, 4, 0, 0}, 0},         // MI 24 Vorn
    {225, {60, 58, 23, 0, 0}, {675, 4, 4, 0, 0}, 0},           // F15 Eagle
    {228, {60, 58, 75, 0, 0}, {700, 4, 4, 0, 0}, 1},           // MIG 27 Flogger
    {231, {60, 58, 23, 72, 0}, {512, 4, 4, 4, 0}, 0},          // Z44 Gale Wisp
    {234, {60, 58, 74, 73, 0}, {250, 2, 4, 4, 0}, 1},          // MIG 29 Fulcrum
    {237, {60, 58, 52, 0, 0}, {250, 8, 40, 0, 0}, 0},          // SU 25 Frogfoot
    {240, {0, 50, 0, 0, 0}, {0, U, 0, 0, 0}, 1},               // T62 (MBT) Dug-in
    {244, {0, 50, 0, 0, 0}, {0, U, 0, 0, 0}, 1},               // M1A1 Abrams (MBT)
    {256, {0, 61, 0, 0, 0}, {0, 11, 0, 0, 0}, 1},              // BRDM2 with SAGGER (APC)
    {299, {76, 0, 0, 0, 0}, {U, 0, 0, 0, 0}, 0},               // M109 Self Propelled Howitzer
    {307, {0, 0, 77, 0, 0}, {0, 0, 0, 0, 0}, 2},               // UH60 Blackhawk
    {316, {0, 78, 53, 68, 0}, {0, 4, U, 4, 0}, 1},             // OSA Missile Boat
    {320, {53, 80, 79, 0, 0}, {U, 4, 36, 0, 0}, 0},            // Frigate (OHP Class)
    {450, {0, 0, 62, 0, 0}, {0, 0, U, 0, 0}, 2},               // GDF SPAAG
    {453, {60, 58, 23, 72, 0}, {512, 4, 4, 4, 0}, 0},          // F18 Hornet
    {456, {0, 50, 0, 0, 0}, {0, U, 0, 0, 0}, 1},               // Leopard (MBT)
    {469, {0, 0, 68, 0, 0}, {0, 0, U, 0, 0}, 2},               // Tracked Rapier (SAM)
    {489, {53, 80, 79, 0, 0}, {U, 4, 36, 0, 0}, 0},            // Meko 200 Class Frigate
    {507, {19, 0, 23, 0, 0}, {500, 0, 4, 0, 0}, 0},            // AH1W SuperCobra
    {514, {53, 80, 79, 0, 0}, {U, 4, 36, 0, 0}, 0},            // Patrol Boat
    {577, {60, 58, 23, 0, 0}, {675, 4, 4, 0, 0}, 0},           // F14a Tomcat
    {606, {60, 58, 23, 72, 0}, {1470, 4, 4, 4, 0}, 0},         // Z44 Gale Wisp
    {607, {19, 16, 10, 75, 0}, {1470, 40, 250, 4, 0}, 0},      // MI 24 Vorn
    {686, {52, 0, 0, 0, 0}, {40, 0, 0, 0, 0}, 0},              // MI 17 Hip H
    {792, {0, 47, 0, 0, 0}, {0, U, 0, 0, 0}, 1},               // Mortar
    {852, {45, 45, 45, 45, 0}, {1000, 1000, 1000, 1000, 0}, 2}, // DSHK Heavy Machine Gun
    {916, {46, 46, 46, 46, 0}, {500, 500, 500, 500, 0}, 2},    // Infantry
    {917, {43, 43, 43, 43, 0}, {6, 6, 6, 6, 0}, 2},            // Infantry
    {918, {44, 44, 44, 44, 0}, {6, 6, 6, 6, 0}, 2},            // Infantry
    {919, {46, 46, 46, 46, 0}, {500, 500, 500, 500, 0}, 2},    // Infantry
    {920, {43, 43, 43, 43, 0}, {6, 6, 6, 6, 0}, 2},            // Infantry
    {921, {44, 44, 44, 44, 0}, {6, 6, 6, 6, 0}, 2},            // Infantry
    {966, {45, 45, 45, 45, 0}, {1000, 1000, 1000, 1000, 0}, 2}, // M2 Heavy Machine Gun
    {987, {46, 46, 46, 46, 0}, {500, 500, 500, 500, 0}, 2},    // Infantry
    {988, {48, 48, 48, 48, 0}, {6, 6, 6, 6, 0}, 2},            // Infantry
    {989, {49, 49, 49, 49, 0}, {6, 6, 6, 6, 0}, 2},            // Infantry
    {990, {19, 18, 10, 75, 0}, {1470, 4, 500, 4, 0}, 0},       // MI 24 Vorn
    {1045, {0, 51, 0, 0, 0}, {0, 40, 0, 0, 0}, 1},             // BM21 MRL
    {1050, {0, 50, 0, 0, 0}, {0, U, 0, 0, 0}, 1},              // Merkava Mk3 (MBT)
    {1056, {60, 52, 75, 0, 0}, {200, 64, 4, 0, 0}, 0},         // MIG 21 Bis
    {1066, {60, 58, 52, 75, 0}, {500, 8, 40, 2, 0}, 0},        // SU 24 Fencer
    {1076, {0, 50, 0, 0, 0}, {0, U, 0, 0, 0}, 1},              // T72 (MBT)
    {1232, {21, 31, 28, 24, 39}, {512, 4, 6, 4, 2}, 0},        // Z44 Wingman
};

// Every accessor and setter goes through this. When objtype_check's fatal error returns, a bad
// type resolves to entry 0, so a reference is returned in every case.
objtype_entry &entry_of(int32_t type)
{
    return objtype_check(type) ? objtype_table[type] : objtype_table[0];
}

// No caller asks for a slot outside 0-4.
bool slot_valid(int32_t slot)
{
    // When assert_fail returns, the caller gets false, and the accessors answer 0 instead of
    // indexing past the five-slot arrays.
    if (slot >= 0 && slot < OBJTYPE_SLOTS)
        return true;
    assert_fail("object type slot outside 0-4", OBJTYPE_PATH, __LINE__);
    return false;
}

// The order of the passes matters. The class pass sets OBJTYPE_CLASS_SET and SHIP_KIND_NONE. The
// ship pass then overrides ship_kind. The side pass only ORs in its bit, so it keeps the bit the
// class pass set.
void apply_classes()
{
    for (const class_group &g : class_table)
        for (int32_t type : g.types)
            objtype_set_class(type, g.drone_class, g.move_kind, SHIP_KIND_NONE);
    for (const ship_kind_row &s : ship_kind_table)
        entry_of(s.type).ship_kind = s.kind;
    for (int32_t type : side_specific_table)
        entry_of(type).flags |= OBJTYPE_SIDE_SPECIFIC;
}

// Each row replaces all five slots, so a slot the row leaves 0 is emptied even if an earlier call
// armed it. current_slot is written straight into the entry, not through a setter.
void apply_loadouts()
{
    for (const loadout_row &l : loadout_table) {
        const int32_t *w = l.weapons, *r = l.rounds;
        objtype_set_weapons(l.type, w[0], w[1], w[2], w[3], w[4]);
        objtype_set_rounds(l.type, r[0], r[1], r[2], r[3], r[4]);
        entry_of(l.type).current_slot = l.current_slot;
    }
}

void apply_air_rows()
{
    for (const air_row_entry &a : air_row_table)
        entry_of(a.type).air_row = a.row;
}
} // namespace

// Entry 0 is reset to a value-initialised entry first, so its flags, weapons, rounds and current
// slot are 0 before it serves as the template for every other type.
void objtype_init()
{
    objtype_entry &unknown = objtype_table[0];
    unknown = objtype_entry{};
    unknown.drone_class = DRONE_CLASS_UNDEFINED;
    unknown.move_kind = MOVE_KIND_OTHER;
    unknown.ship_kind = SHIP_KIND_NONE;
    // The value -1 marks entry 0 alone. The loop gives every real type row 0, which apply_air_rows
    // then overrides.
    unknown.air_row = -1;
    for (int32_t type = 1; type <= OBJTYPE_LAST; type++)
        objtype_table[type].air_row = 0;
    objtype_loadouts_standard();
    apply_air_rows();
}

// Entry 0 is first copied over types 1..1238, clearing their class bits, class, movement kind,
// ship kind and loadout, and then the tables are applied again. Example: a type armed by
// objtype_set_weapons but absent from loadout_table returns to five empty slots.
void objtype_loadouts_standard()
{
    for (int32_t type = 1; type <= OBJTYPE_LAST; type++) {
        objtype_copy_class(type, 0);
        objtype_copy_loadout(type, 0);
    }
    apply_classes();
    apply_loadouts();
}

// The 0 return is reached only when fatal_error returns; entry_of then substitutes entry 0.
int32_t objtype_check(int32_t type)
{
    if (type >= 0 && type <= OBJTYPE_LAST)
        return 1;
    fatal_error("Object type %d out of range", OBJTYPE_PATH, __LINE__, (int)type);
    return 0;
}

const objtype_entry &objtype_get(int32_t type)
{
    return entry_of(type);
}

// This also overwrites ship_kind, so a ship's kind must be set after this call, as apply_classes
// does.
void objtype_set_class(int32_t type, int32_t drone_class, int32_t move_kind, int32_t ship_kind)
{
    objtype_entry &e = entry_of(type);
    e.flags |= OBJTYPE_CLASS_SET;
    e.drone_class = drone_class;
    e.move_kind = move_kind;
    e.ship_kind = ship_kind;
}

// Each call replaces all five weapons. Round counts are set separately by objtype_set_rounds, so a
// slot keeps its old count until that is called too.
void objtype_set_weapons(int32_t type, int32_t w0, int32_t w1, int32_t w2, int32_t w3, int32_t w4)
{
    objtype_entry &e = entry_of(type);
    const int32_t w[OBJTYPE_SLOTS] = {w0, w1, w2, w3, w4};
    for (int32_t i = 0; i < OBJTYPE_SLOTS; i++)
        e.weapons[i] = w[i];
}

void objtype_set_rounds(int32_t type, int32_t r0, int32_t r1, int32_t r2, int32_t r3, int32_t r4)
{
    objtype_entry &e = entry_of(type);
    const int32_t r[OBJTYPE_SLOTS] = {r0, r1, r2, r3, r4};
    for (int32_t i = 0; i < OBJTYPE_SLOTS; i++)
        e.rounds[i] = r[i];
}

void objtype_copy_class(int32_t to, int32_t from)
{
    const objtype_entry &src = entry_of(from);
    objtype_entry &dst = entry_of(to);
    const int32_t bits = OBJTYPE_CLASS_SET | OBJTYPE_SIDE_SPECIFIC;
    // Only bits 0-1 come from the source; the destination's other flag bits stay. Example:
    // destination 0b111 and source 0b001 give (0b111 & ~0b011) | 0b001 = 0b101.
    dst.flags = (dst.flags & ~bits) | (src.flags & bits);
    dst.drone_class = src.drone_class;
    dst.move_kind = src.move_kind;
    dst.ship_kind = src.ship_kind;
}

// The air row is not copied, so the destination keeps its own manoeuvre row.
void objtype_copy_loadout(int32_t to, int32_t from)
{
    const objtype_entry &src = entry_of(from);
    objtype_entry &dst = entry_of(to);
    for (int32_t i = 0; i < OBJTYPE_SLOTS; i++) {
        dst.weapons[i] = src.weapons[i];
        dst.rounds[i] = src.rounds[i];
    }
    dst.current_slot = src.current_slot;
}

int32_t objtype_class(int32_t type)
{
    return objtype_get(type).drone_class;
}

int32_t objtype_move_kind(int32_t type)
{
    return objtype_get(type).move_kind;
}

int32_t objtype_ship_kind(int32_t type)
{
    return objtype_get(type).ship_kind;
}

int32_t objtype_weapon(int32_t type, int32_t slot)
{
    // The slot is checked before the entry is looked up. A bad slot gives 0, which reads as an
    // empty slot.
    return slot_valid(slot) ? objtype_get(type).weapons[slot] : 0;
}

int32_t objtype_rounds(int32_t type, int32_t slot)
{
    return slot_valid(slot) ? objtype_get(type).rounds[slot] : 0;
}

int32_t objtype_current_weapon(int32_t type)
{
    const objtype_entry &e = objtype_get(type);
    // Indexes with current_slot as stored; the loadout table sets it to 0, 1 or 2, and entry 0 to
    // 0.
    return e.weapons[e.current_slot];
}

int32_t objtype_air_row(int32_t type)
{
    return objtype_get(type).air_row;
}

// The side and war-zone tests run before the entry lookup, so a non-enemy side returns 0 without
// checking the type. Example: side SIDE_ENEMY outside WAR_ZONE_KOREA with type 34, which is in
// side_specific_table, gives 1.
int32_t objtype_side_specific(int32_t type, int32_t side)
{
    if (side != SIDE_ENEMY || get_war_zone() == WAR_ZONE_KOREA)
        return 0;
    return (objtype_get(type).flags & OBJTYPE_SIDE_SPECIFIC) ? 1 : 0;
}
