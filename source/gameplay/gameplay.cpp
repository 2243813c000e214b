// The gameplay sector grid: sides, objects, the distance to the front, and
// the ground objects built from them at mission load.
#include "source/gameplay/gameplay.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndlayer.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/system/thread.h"
#include "source/gameplay/dynamic.h"
#include "source/menus/missions/warzone.h"
#include "source/weapons/targets.h"

namespace {

// The source path given to every fatal_error in this file, along with the line, to locate the
// failure.
const char GAMEPLAY_PATH[] = "\\source\\gameplay\\gameplay";

// 0x0fffffff is 2^28 - 1, and 64 sectors of 2^22 units span exactly 2^28, so any point that passes
// on_map shifts right by 22 to a sector index from 0 to 63.
constexpr int32_t MAP_LIMIT = 0x0fffffff; // the last world unit of the map
constexpr uint32_t SIDE_MASK = 7;
constexpr uint8_t NO_FRONT = 255;
// Set by gameplay_build_map on every placed entry whose flags say enemy; any heading the object
// had is replaced.
constexpr int32_t HALF_TURN_HEADING = 0x8000; // of a ground object's 16-bit heading
// The feature type that gameplay_friendly_landing accepts as a landing surface.
constexpr int32_t SURFACE_RUNWAY = 6;

// The first slot of each type (index = type) and the slot count after the
// last.
constexpr int32_t type_first_slot[GAMEPLAY_TYPE_COUNT + 2] = {0, 0, 2, 4, 8, 12, 13, 15, 19, 23};

// Callers check this before sector_of and the front map lookup, which index without bounds checks.
bool on_map(int32_t x, int32_t z)
{
    return x >= 0 && x <= MAP_LIMIT && z >= 0 && z <= MAP_LIMIT;
}

bool known_type(int32_t type)
{
    return type >= 1 && type <= GAMEPLAY_TYPE_COUNT;
}

// Has no range check, so the point must already pass on_map. Example: x = 0x00c00000, z =
// 0x00400000 gives sector (3, 1), index 3 * 64 + 1 = 193.
gameplay_sector &sector_of(int32_t x, int32_t z)
{
    return gameplay_sectors[(x >> GAMEPLAY_SECTOR_SHIFT) * GAMEPLAY_SECTORS + (z >> GAMEPLAY_SECTOR_SHIFT)];
}

int32_t side_of(const gameplay_sector &s)
{
    return (int32_t)(s.side_word & SIDE_MASK);
}

// A current target of the pool is released; any other (a drone's own record,
// possibly of a drone gone with the last flight) is only dropped.
void drop_target(target_record *&t)
{
    if (t >= target_pool && t < target_pool + TARGET_POOL_SIZE)
        target_release(t);
    // The pointer is cleared in both cases, so later drops of the same field do nothing.
    t = nullptr;
}

// Type 0 marks the pool object free for gameplay_add_object's search. next_fire is left as it is.
// The sector slot still pointing here is not cleared; each caller clears it or resets the whole
// sector.
void release_object(gameplay_object *o)
{
    o->type = 0;
    o->x = o->z = 0;
    o->altitude = 0;
    o->heading = 0;
    o->rounds_fired = 0;
    drop_target(o->current_target);
    drop_target(o->ground_target);
}

// Picks one of four models. Index 0 is the enemy outside zone 3, 1 the enemy in zone 3, 2 any
// other side outside zone 3, and 3 any other side in zone 3. Example: zone 3, side 1 gives
// models[3].
int32_t zone_model(int32_t side, const int32_t (&models)[4])
{
    const int32_t zone = gameplay_world.war_zone();
    if (zone < 1 || zone > 4)
        fatal_error("Invalid map", GAMEPLAY_PATH, __LINE__);
    const int32_t zone3 = zone == 3 ? 1 : 0;
    return side == GAMEPLAY_SIDE_ENEMY ? models[zone3] : models[2 + zone3];
}

// Only types 1 to 4 reach this from gameplay_build_map, so the default case serves APCs there.
int32_t model_of(int32_t type, int32_t side)
{
    switch (type) {
    case GAMEPLAY_AAA:
        return gameplay_aaa_type(side);
    case GAMEPLAY_SAM:
        return gameplay_sam_type(side);
    case GAMEPLAY_TANK:
        return gameplay_tank_type(side);
    default:
        return gameplay_apc_type(side);
    }
}

// A shape with no header counts as having no map symbol.
int32_t shape_map_symbol_default(int32_t shape)
{
    const shape_header *h = obj3d_shape(shape);
    return h != nullptr && (h->map_flags & SHAPE_MAP_SYMBOL) != 0 ? 1 : 0;
}

gndobj_list fixed_list_default(int32_t sx, int32_t sz)
{
    return gndobj_layer_list(GNDOBJ_STATIC, sx, sz);
}

gndobj_list mission_list_default(int32_t sx, int32_t sz)
{
    return gndobj_layer_list(GNDOBJ_MISSION, sx, sz);
}

// Takes 64-bit operands: a world-unit difference can reach 2^28, and its square (2^56) would
// overflow 32 bits.
int64_t square_distance(int64_t dx, int64_t dz)
{
    return dx * dx + dz * dz;
}

} // namespace

gameplay_sector gameplay_sectors[GAMEPLAY_SECTORS * GAMEPLAY_SECTORS];
gameplay_object gameplay_objects[GAMEPLAY_OBJECTS_MAX];
uint8_t front_distance_map[GAMEPLAY_SECTORS * GAMEPLAY_SECTORS];
int32_t gameplay_editor_reference[2];

// The real world routines. Every call this file makes into the world goes through gameplay_world,
// a modifiable copy of this table.
const gameplay_world_routines gameplay_world_default = {
    terrain_height,     feature_type_at,      get_war_zone,         dynamic_free_lists,       dynamic_play_object,
    dynamic_find_exact, fixed_list_default, mission_list_default, shape_map_symbol_default,
};
gameplay_world_routines gameplay_world = gameplay_world_default;

// No bounds check: both indices must be 0 to 63.
gameplay_sector *gameplay_sector_at(int32_t sector_x, int32_t sector_z)
{
    return &gameplay_sectors[sector_x * GAMEPLAY_SECTORS + sector_z];
}

void gameplay_clear_sectors()
{
    for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++) {
        for (int32_t z = 0; z < GAMEPLAY_SECTORS; z++) {
            gameplay_sector &s = *gameplay_sector_at(x, z);
            // Value-initialising empties all 23 slots before the side is set to neutral (3).
            s = gameplay_sector{};
            s.side_word = GAMEPLAY_SIDE_NEUTRAL;
        }
        thread_yield_if_due();
    }
    for (gameplay_object &o : gameplay_objects) {
        release_object(&o);
        thread_yield_if_due();
    }
}

// 0 off the map is GAMEPLAY_SIDE_NONE.
int32_t gameplay_side_at(int32_t x, int32_t z)
{
    return on_map(x, z) ? side_of(sector_of(x, z)) : 0;
}

void gameplay_set_side(int32_t side, int32_t x, int32_t z)
{
    if (!on_map(x, z))
        return;
    gameplay_sector &s = sector_of(x, z);
    // Only the low 3 bits are kept. The word is written only when that side differs from the
    // stored one.
    if (side_of(s) != (int32_t)((uint32_t)side & SIDE_MASK))
        s.side_word = (uint32_t)side & SIDE_MASK;
}

// The checks run in order: off the map, ground above height 0, no free pool object, then an
// unknown type, which is fatal. So an unknown type with the pool full returns without error. If
// every slot of the type is taken, the free object found stays free (type 0).
void gameplay_add_object(int32_t type, int32_t x, int32_t z)
{
    if (!on_map(x, z))
        return;
    if (gameplay_world.terrain_height(x, z) > 0)
        return;
    gameplay_object *o = nullptr;
    for (gameplay_object &candidate : gameplay_objects) {
        if (candidate.type == 0) {
            o = &candidate;
            break;
        }
    }
    if (o == nullptr)
        return;
    if (!known_type(type))
        fatal_error("Adding Unknown Gameplay Object", GAMEPLAY_PATH, __LINE__);
    gameplay_sector &s = sector_of(x, z);
    // A type's slots run from its own first slot up to the next type's first. Example: type 3
    // (tank) uses slots 4 to 7.
    for (int32_t i = type_first_slot[type]; i < type_first_slot[type + 1]; i++) {
        if (s.slots[i] == nullptr) {
            o->type = type;
            // Coordinates are rounded down to a multiple of 256, e.g. 0x01234567 becomes
            // 0x01234500. Altitude and heading keep the zeros left by release_object or the pool's
            // static initialisation.
            o->x = (int32_t)((uint32_t)x & ~255u);
            o->z = (int32_t)((uint32_t)z & ~255u);
            o->ground_target = nullptr;
            o->current_target = nullptr;
            s.slots[i] = o;
            return;
        }
    }
}

const gameplay_object *gameplay_slot_object(int32_t sector_x, int32_t sector_z, int32_t type, int32_t slot)
{
    // Range checks only the type and slot. The sector indices are trusted as 0 to 63.
    if (!known_type(type) || slot < 0 || slot >= gameplay_type_slots[type])
        return nullptr;
    return gameplay_sector_at(sector_x, sector_z)->slots[type_first_slot[type] + slot];
}

void gameplay_remove_nearest(int32_t type, int32_t x, int32_t z)
{
    if (!on_map(x, z) || !known_type(type))
        return;
    gameplay_sector &s = sector_of(x, z);
    int32_t best = -1;
    int64_t best_distance = 0;
    // The scan stops at the first empty slot. Distance is measured to gameplay_editor_reference;
    // (x, z) only picks the sector. With equal distances the strict < keeps the earlier slot.
    for (int32_t i = type_first_slot[type]; i < type_first_slot[type + 1] && s.slots[i] != nullptr; i++) {
        const int64_t d = square_distance((int64_t)s.slots[i]->x - gameplay_editor_reference[0],
                                          (int64_t)s.slots[i]->z - gameplay_editor_reference[1]);
        if (best < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    if (best < 0)
        return;
    release_object(s.slots[best]);
    s.slots[best] = nullptr;
}

void gameplay_clear_sector_type(int32_t type, int32_t x, int32_t z)
{
    if (!on_map(x, z) || !known_type(type))
        return;
    gameplay_sector &s = sector_of(x, z);
    // Unlike gameplay_remove_nearest, every slot of the type is visited, empty ones included.
    for (int32_t i = type_first_slot[type]; i < type_first_slot[type + 1]; i++) {
        if (s.slots[i] != nullptr)
            release_object(s.slots[i]);
        s.slots[i] = nullptr;
    }
}

void gameplay_swap_sides()
{
    for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++) {
        for (int32_t z = 0; z < GAMEPLAY_SECTORS; z++) {
            gameplay_sector &s = *gameplay_sector_at(x, z);
            const int32_t side = side_of(s);
            // 1 + 2 - side turns 1 into 2 and 2 into 1. Sides 0 and 3 are left alone.
            if (side == GAMEPLAY_SIDE_ALLIED || side == GAMEPLAY_SIDE_ENEMY)
                s.side_word = (uint32_t)(GAMEPLAY_SIDE_ALLIED + GAMEPLAY_SIDE_ENEMY - side);
        }
        thread_yield_if_due();
    }
}

// Seeds 0 in every interior sector that has a four-way neighbour of another side. Sectors on the
// map's edge are never seeded, but propagation still gives them distances. Passes then lower each
// neighbour to a cell's value plus one until a pass changes nothing. Example: front 0, adjacent 1,
// two away 2. Without any front, every cell stays 255.
void gameplay_front_distance_build()
{
    std::memset(front_distance_map, NO_FRONT, sizeof front_distance_map);
    constexpr int32_t n = GAMEPLAY_SECTORS;
    for (int32_t x = 1; x < n - 1; x++) {
        for (int32_t z = 1; z < n - 1; z++) {
            const int32_t side = side_of(*gameplay_sector_at(x, z));
            if (side != side_of(*gameplay_sector_at(x - 1, z)) || side != side_of(*gameplay_sector_at(x + 1, z)) ||
                side != side_of(*gameplay_sector_at(x, z - 1)) || side != side_of(*gameplay_sector_at(x, z + 1)))
                front_distance_map[x * n + z] = 0;
        }
    }
    static constexpr int32_t steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    bool changed = true;
    while (changed) {
        changed = false;
        for (int32_t x = 0; x < n; x++) {
            for (int32_t z = 0; z < n; z++) {
                // A cell still at 255 gives 256, which no uint8_t neighbour can exceed, so
                // unreached cells never spread.
                const int32_t v = front_distance_map[x * n + z] + 1;
                for (const auto &step : steps) {
                    const int32_t nx = x + step[0], nz = z + step[1];
                    if (nx < 0 || nx >= n || nz < 0 || nz >= n)
                        continue;
                    uint8_t &neighbour = front_distance_map[nx * n + nz];
                    if (neighbour > v) {
                        neighbour = (uint8_t)v;
                        changed = true;
                    }
                }
            }
            thread_yield_if_due();
        }
    }
}

int32_t gameplay_front_distance_at(int32_t x, int32_t z)
{
    if (!on_map(x, z))
        return -1;
    // The point passed on_map, so both shifted indices are 0 to 63 and the result is 0 to 255.
    return front_distance_map[(x >> GAMEPLAY_SECTOR_SHIFT) * GAMEPLAY_SECTORS + (z >> GAMEPLAY_SECTOR_SHIFT)];
}

int32_t gameplay_aaa_type(int32_t side)
{
    static constexpr int32_t models[4] = {99, 450, 211, 211};
    // Example: in zone 3, the enemy side gets models[1], 450.
    return zone_model(side, models);
}

int32_t gameplay_sam_type(int32_t side)
{
    static constexpr int32_t models[4] = {84, 469, 80, 469};
    return zone_model(side, models);
}

int32_t gameplay_tank_type(int32_t side)
{
    static constexpr int32_t models[4] = {90, 456, 244, 456};
    return zone_model(side, models);
}

int32_t gameplay_apc_type(int32_t side)
{
    static constexpr int32_t models[4] = {54, 208, 208, 208};
    return zone_model(side, models);
}

void gameplay_build_map()
{
    // The ground targets point into the lists about to be freed: give them
    // back first, or each rebuild would leave a record behind.
    for (gameplay_object &o : gameplay_objects) {
        if (o.ground_target != nullptr)
            drop_target(o.ground_target);
    }
    // From here the old mission entries are gone, so target records made from them must not be
    // used.
    gameplay_world.dynamic_free_lists();
    // Covers sectors 0 to 62 on each axis.
    for (int32_t x = 0; x < GAMEPLAY_SECTORS - 1; x++) {
        for (int32_t z = 0; z < GAMEPLAY_SECTORS - 1; z++) {
            const gameplay_sector &s = *gameplay_sector_at(x, z);
            const int32_t side = side_of(s);
            // Slots 0 to 11: AAA, SAM, tanks and APCs. Recon, laser, keep and extra objects become
            // no ground object.
            for (int32_t i = type_first_slot[GAMEPLAY_AAA]; i < type_first_slot[GAMEPLAY_RECON]; i++) {
                const gameplay_object *o = s.slots[i];
                if (o == nullptr)
                    continue;
                // The sector's side, not the object's, picks both the model and the entry's side.
                gndobj_entry *e = gameplay_world.dynamic_play_object(o->x, o->z, model_of(o->type, side),
                                                                     o->heading, side);
                // The side is read back from the entry's own flags. A null entry is skipped.
                if (e != nullptr && ((e->flags & TARGET_SIDE_MASK) >> TARGET_SIDE_SHIFT) == GAMEPLAY_SIDE_ENEMY)
                    e->heading = HALF_TURN_HEADING;
            }
        }
    }
    // Runs after every object is placed, so each AAA and SAM object can find its entry at its
    // exact position.
    gameplay_link_targets();
}

void gameplay_link_targets()
{
    for (int32_t x = 0; x < GAMEPLAY_SECTORS - 1; x++) {
        for (int32_t z = 0; z < GAMEPLAY_SECTORS - 1; z++) {
            const gameplay_sector &s = *gameplay_sector_at(x, z);
            // Slots 0 to 3 only, the AAA and SAM slots, since type_first_slot[GAMEPLAY_TANK] is 4.
            for (int32_t i = type_first_slot[GAMEPLAY_AAA]; i < type_first_slot[GAMEPLAY_TANK]; i++) {
                gameplay_object *o = s.slots[i];
                if (o == nullptr)
                    continue;
                const int32_t position[3] = {o->x, o->z, o->altitude};
                // The match is on x, z and altitude exactly, the same values gameplay_build_map
                // placed the entry with.
                gndobj_entry *e = gameplay_world.dynamic_find_exact(position);
                if (e == nullptr) {
                    fatal_error("Couldn't find dynamic ground object's ground_object instance", GAMEPLAY_PATH,
                                __LINE__);
                    return;
                }
                // Any earlier record is given back before the new one replaces it.
                drop_target(o->ground_target);
                o->ground_target = target_new_ground_object(e, o->x, o->z, o->altitude);
            }
        }
    }
}

void gameplay_apply_sides()
{
    for (int32_t x = 0; x < GAMEPLAY_SECTORS; x++) {
        for (int32_t z = 0; z < GAMEPLAY_SECTORS; z++) {
            // Only the low two bits of the side go into the entry's side field.
            const uint16_t side_bits =
                (uint16_t)((side_of(*gameplay_sector_at(x, z)) & 3) << TARGET_SIDE_SHIFT);
            // All 64 x 64 sectors, but only the war zone's fixed list. Entries whose shape carries
            // no map symbol keep their side.
            const gndobj_list list = gameplay_world.fixed_list(x, z);
            for (int32_t i = 0; i < list.count; i++) {
                gndobj_entry &e = list.entries[i];
                if (gameplay_world.shape_map_symbol(e.shape))
                    e.flags = (uint16_t)((e.flags & ~TARGET_SIDE_MASK) | side_bits);
            }
        }
    }
}

int32_t gameplay_friendly_landing(int32_t x, int32_t z, waypoint *last)
{
    // The waypoint is only checked for null; nothing else reads it.
    if (last == nullptr) {
        fatal_error("could not find last waypoint", GAMEPLAY_PATH, __LINE__);
        return 0;
    }
    const int32_t side = gameplay_side_at(x, z);
    // Sides 0 (also the answer off the map) and 2 give 0 before the surface is asked.
    if (side != GAMEPLAY_SIDE_ALLIED && side != GAMEPLAY_SIDE_NEUTRAL)
        return 0;
    return gameplay_world.feature_type_at(x, z) == SURFACE_RUNWAY ? 1 : 0;
}

// The first pass clears the lased flag on every fixed and mission entry of sectors 0 to 62. The
// second marks, for each laser object, the nearest entry in its own sector not yet marked. Two
// lasers near one entry therefore mark two different entries.
void gameplay_mark_ground_objects()
{
    constexpr int32_t n = GAMEPLAY_SECTORS - 1;
    for (int32_t x = 0; x < n; x++) {
        for (int32_t z = 0; z < n; z++) {
            for (const gndobj_list &list : {gameplay_world.fixed_list(x, z), gameplay_world.mission_list(x, z)})
                for (int32_t i = 0; i < list.count; i++)
                    list.entries[i].flags &= (uint16_t)~GNDOBJ_FLAG_LASED;
        }
    }
    for (int32_t x = 0; x < n; x++) {
        for (int32_t z = 0; z < n; z++) {
            const gameplay_sector &s = *gameplay_sector_at(x, z);
            // Slots 13 and 14: type_first_slot[GAMEPLAY_KEEP] is 15, so only laser objects are
            // matched.
            for (int32_t i = type_first_slot[GAMEPLAY_LASER]; i < type_first_slot[GAMEPLAY_KEEP]; i++) {
                const gameplay_object *o = s.slots[i];
                if (o == nullptr)
                    continue;
                // The object's offset within its sector, in steps of 256.
                const int64_t ox = (o->x & ((1 << GAMEPLAY_SECTOR_SHIFT) - 1)) >> 8;
                // Entry coordinates are offsets in steps of 256, so the world offset in the sector
                // is masked and shifted. Example: x = 0x00c12300 gives 0x12300 >> 8 = 291.
                const int64_t oz = (o->z & ((1 << GAMEPLAY_SECTOR_SHIFT) - 1)) >> 8;
                gndobj_entry *best = nullptr;
                int64_t best_distance = 0;
                for (const gndobj_list &list :
                     {gameplay_world.fixed_list(x, z), gameplay_world.mission_list(x, z)}) {
                    for (int32_t k = 0; k < list.count; k++) {
                        gndobj_entry &e = list.entries[k];
                        if ((e.flags & GNDOBJ_FLAG_LASED) != 0)
                            continue;
                        const int64_t d = square_distance(e.x - ox, e.z - oz);
                        if (best == nullptr || d < best_distance) {
                            best = &e;
                            best_distance = d;
                        }
                    }
                }
                // Nothing is marked when both lists of the sector are empty or fully marked.
                if (best != nullptr)
                    best->flags |= GNDOBJ_FLAG_LASED;
            }
        }
    }
}
