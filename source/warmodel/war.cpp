// The war model core: the sector records of both sides, their pool and map,
// the war model's start, step and end, and its random generator.
#include "source/warmodel/war.h"

#include <cstring>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/debug/fatal.h"
#include "library/debug/monitor.h"
#include "library/maths/random.h"
#include "source/apnet/apnet.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/gameplay/dynamic.h"
#include "source/warmodel/battle.h"
#include "source/warmodel/cap.h"
#include "source/warmodel/dronewar.h"
#include "source/warmodel/gndwar.h"
#include "source/warmodel/wthreat.h"
#include "source/weapons/objtypes.h"
#include "source/weapons/targets.h"

namespace {

// Source identifier passed to fatal_error.
const char WAR_PATH[] = "\\source\\warmodel\\war";

// The value type passed with each monitor_watch registration.
enum : int32_t { WATCH_INTEGER = 2 };

// The target records war_initialise made for the radars of the ground. The
// threat grid may remember one in many sectors, or in none (a radar in a
// neutral sector); each is released once, at flight end, whoever remembers
// it.
std::vector<target_record *> war_made_targets;

// Returned by the next war_random call; set by war_initialise or war_random_set_seed.
int32_t war_random_state;

// Two steps of random_seed from the given value, combined as war_random's
// next state: bits 16-30 of the first, bits 16-30 of the second shifted
// down.
int32_t war_random_next_state(uint32_t from)
{
    // This overwrites the shared random_seed, so every draw moves the global generator on by two
    // steps.
    random_seed = from;
    uint32_t a = random_seed_step();
    uint32_t b = random_seed_step();
    // Bits 15 and 31 are always clear, so the result is never negative. With a = 0xFFFF1234 and b
    // = 0xABCD0000 the result is 0x7FFF2BCD.
    return (int32_t)((a & 0x7fff0000u) | ((b >> 16) & 0x7fffu));
}

bool war_on_map(int32_t sector_x, int32_t sector_z)
{
    return sector_x >= 0 && sector_x < WAR_SECTORS && sector_z >= 0 && sector_z < WAR_SECTORS;
}

// The reference lets callers fill or null the map entry in place. Any side but allied selects the
// enemy entry, so callers check the side first.
war_sector_data *&war_map_entry(int32_t side, int32_t sector_x, int32_t sector_z)
{
    war_sector_pair &pair = war_sector_map[sector_x][sector_z];
    return side == SIDE_ALLIED ? pair.allied : pair.enemy;
}

war_sector_data *war_sector_get(int32_t side, int32_t sector_x, int32_t sector_z)
{
    if (!war_on_map(sector_x, sector_z)) {
        fatal_error("War model: sector (%d, %d) is outside the map", WAR_PATH, __LINE__, (int)sector_x,
                    (int)sector_z);
        return nullptr;
    }
    war_sector_data *&entry = war_map_entry(side, sector_x, sector_z);
    if (entry != nullptr)
        return entry;
    // When the pool fails, the map entry stays null and null is returned.
    war_sector_data *record = war_pool_alloc();
    if (record == nullptr)
        return nullptr;
    record->threat_target = nullptr;
    record->air_count = 0;
    record->ground_count = 0;
    // Every cell starts at the no-threat value, so a radar's threat can lower it.
    for (int32_t &value : record->threat)
        value = WAR_NO_THREAT;
    entry = record;
    if (side == SIDE_ALLIED) {
        war_stats.allied_used++;
        if (war_stats.allied_used > war_stats.allied_max)
            war_stats.allied_max = war_stats.allied_used;
    } else {
        war_stats.enemy_used++;
        if (war_stats.enemy_used > war_stats.enemy_max)
            war_stats.enemy_max = war_stats.enemy_used;
    }
    return record;
}

// One ground-object list's radars: each gets a target record of its own,
// filed with the threat grid.
void war_file_radars(const gndobj_entry *entries, int32_t count, int32_t sector_x, int32_t sector_z)
{
    for (int32_t i = 0; i < count; i++) {
        const gndobj_entry &e = entries[i];
        if (!object_is_radar(e.shape))
            continue;
        // The entry's x and z are in units of 256 within the sector. Sector 3 with e.x 100 gives
        // 12582912 + 25600 = 12608512.
        int32_t x = (int32_t)(((uint32_t)sector_x << WAR_SECTOR_SHIFT) + (uint32_t)e.x * 256u);
        int32_t z = (int32_t)(((uint32_t)sector_z << WAR_SECTOR_SHIFT) + (uint32_t)e.z * 256u);
        int32_t altitude = target_world.terrain_height(x, z);
        target_record *threat = target_new_ground_object(const_cast<gndobj_entry *>(&e), x, z, altitude);
        if (threat == nullptr)
            continue;
        // The record is listed before it is filed, so war_release_all releases it whatever the
        // threat grid keeps.
        war_made_targets.push_back(threat);
        threat_build(sector_x, sector_z, threat);
    }
}

void war_file_ground_radars()
{
    for (int32_t sx = 0; sx < WAR_SECTORS; sx++)
        for (int32_t sz = 0; sz < WAR_SECTORS; sz++) {
            const gndobj_list &fixed = gndobj_cells[sx * GNDOBJ_CELLS + sz];
            war_file_radars(fixed.entries, fixed.count, sx, sz);
            // A dynamic list starts with a 2-byte count, copied with memcpy, followed by that many
            // entries.
            const uint8_t *list = static_cast<const uint8_t *>(dynamic_lists[sx * DYNAMIC_SECTORS + sz]);
            if (list == nullptr)
                continue;
            int16_t count;
            std::memcpy(&count, list, 2);
            war_file_radars(reinterpret_cast<const gndobj_entry *>(list + 2), count, sx, sz);
        }
}

// Radar drones file their threat at the sector of their first waypoint; one
// without a first waypoint, or whose waypoint lies off the map, files none.
void war_file_drone_radars()
{
    for (task *t = task_first(); t != nullptr; t = task_next(t))
        for (drone *d = task_first_drone(t); d != nullptr; d = d->next) {
            // Only radar drones that have a first waypoint are filed.
            if (!object_is_radar(drone_get_object_type(d)) || d->first_waypoint == nullptr)
                continue;
            int32_t sx = war_sector_of(d->first_waypoint->x);
            int32_t sz = war_sector_of(d->first_waypoint->z);
            // A waypoint off the map gives -1 on an axis and is skipped. These are the drones' own
            // records, so they are not in war_made_targets and are never released here.
            if (sx >= 0 && sz >= 0)
                threat_build(sx, sz, &d->own_target);
        }
}

} // namespace

war_sector_pair war_sector_map[WAR_SECTORS][WAR_SECTORS];
war_sector_data war_pool[WAR_POOL_SLOTS];
int32_t war_pool_cursor;
int32_t war_pool_used;
war_statistics war_stats;

int32_t war_sector_of(int32_t coordinate)
{
    // The valid range 0 to 0x0fffffff gives sectors 0 to 63. For example 0x00c00000 gives 3, while
    // -1 and 0x10000000 give -1.
    if (coordinate < 0 || coordinate > 0x0fffffff)
        return -1;
    return coordinate >> WAR_SECTOR_SHIFT;
}

int32_t war_random()
{
    int32_t result = war_random_state;
    war_random_state = war_random_next_state((uint32_t)result);
    return result;
}

int32_t war_random_get_seed()
{
    return war_random_state;
}

void war_random_set_seed(int32_t seed)
{
    war_random_state = seed;
}

int32_t war_random_below(int32_t n)
{
    if (n <= 0)
        return 0;
    // The unsigned modulo keeps the result in 0 to n-1 even when a seed set from outside is
    // negative.
    return (int32_t)((uint32_t)war_random() % (uint32_t)n);
}

war_sector_data *war_pool_alloc()
{
    // The count goes up first and is undone on either failure, so it counts only records handed
    // out.
    war_pool_used++;
    if (war_pool_used > WAR_POOL_SLOTS) {
        fatal_error("War model: Out of storage space, need more that %d slots\n"
                    "Increase WAR_POOL_SLOTS in the war model",
                    WAR_PATH, __LINE__, (int)WAR_POOL_SLOTS);
        war_pool_used--;
        return nullptr;
    }
    // Next-fit: the first pass scans from the cursor to the end, the second from 0 up to the
    // cursor.
    for (int32_t pass = 0; pass < 2; pass++) {
        int32_t from = pass == 0 ? war_pool_cursor : 0;
        int32_t to = pass == 0 ? WAR_POOL_SLOTS : war_pool_cursor;
        for (int32_t i = from; i < to; i++)
            if (war_pool[i].in_use == 0) {
                war_pool[i].in_use = 1;
                war_pool_cursor = i + 1;
                return &war_pool[i];
            }
    }
    // Reached when the count allows another record but every slot is marked in use.
    fatal_error("War model: Couldn't find space in map for data", WAR_PATH, __LINE__);
    war_pool_used--;
    return nullptr;
}

void war_pool_free(war_sector_data *record, int32_t sector_x, int32_t sector_z)
{
    if (record == nullptr)
        return;
    if (!war_on_map(sector_x, sector_z)) {
        fatal_error("War model: Trying to release sector data that's outside the map", WAR_PATH, __LINE__);
        return;
    }
    // Zeroing clears in_use too, freeing the slot. The map entry and war_stats are left for the
    // caller, as war_sector_release does.
    war_pool_used--;
    *record = war_sector_data{};
}

int32_t war_sector_empty(const war_sector_data *record)
{
    return record->threat_target == nullptr && record->air_count == 0 && record->ground_count == 0;
}

war_sector_data *war_sector_data_allied(int32_t sector_x, int32_t sector_z)
{
    return war_sector_get(SIDE_ALLIED, sector_x, sector_z);
}

war_sector_data *war_sector_data_enemy(int32_t sector_x, int32_t sector_z)
{
    return war_sector_get(SIDE_ENEMY, sector_x, sector_z);
}

war_sector_data *war_sector_data_side(int32_t side, int32_t sector_x, int32_t sector_z)
{
    if (side != SIDE_ALLIED && side != SIDE_ENEMY)
        return nullptr;
    return war_sector_get(side, sector_x, sector_z);
}

war_sector_data *war_sector_find(int32_t side, int32_t sector_x, int32_t sector_z)
{
    // Unlike war_sector_get, this never creates a record and never calls fatal_error.
    if ((side != SIDE_ALLIED && side != SIDE_ENEMY) || !war_on_map(sector_x, sector_z))
        return nullptr;
    return war_map_entry(side, sector_x, sector_z);
}

void war_sector_release(int32_t side, int32_t sector_x, int32_t sector_z)
{
    war_sector_data *record = war_sector_find(side, sector_x, sector_z);
    if (record == nullptr)
        return;
    war_pool_free(record, sector_x, sector_z);
    war_map_entry(side, sector_x, sector_z) = nullptr;
    if (side == SIDE_ALLIED)
        war_stats.allied_used--;
    else
        war_stats.enemy_used--;
}

void war_initialise()
{
    war_stats = war_statistics{};
    // A link game starts from seed 1 so both machines begin with the same state. Otherwise the
    // state comes from random_seed, which is stepped twice.
    war_random_state = link_game ? 1 : war_random_next_state(random_seed);
    // The monitor keeps these addresses and reads the live counters.
    monitor_watch("War: allied sectors used......", WATCH_INTEGER, &war_stats.allied_used);
    monitor_watch("War: enemy sectors used.......", WATCH_INTEGER, &war_stats.enemy_used);
    monitor_watch("War: max allied sectors used..", WATCH_INTEGER, &war_stats.allied_max);
    monitor_watch("War: max enemy sectors used...", WATCH_INTEGER, &war_stats.enemy_max);
    // The map and pool are cleared before any filing step or grid hook can reach them.
    std::memset(war_sector_map, 0, sizeof war_sector_map);
    std::memset(war_pool, 0, sizeof war_pool);
    war_pool_used = 0;
    war_pool_cursor = 0;
    war_made_targets.clear();
    war_file_ground_radars();
    war_file_drone_radars();
    // From here on, grid links and unlinks of drones update the sector records.
    mobobj_set_insert_hook(war_drone_enter);
    mobobj_set_remove_hook(war_drone_leave);
    cap_initialise();
}

void war_update()
{
    // Each step runs the drone war, then the ground war, then the battle cells.
    dronewar_update();
    gndwar_update();
    battle_cells_update();
}

void war_release_all()
{
    for (int32_t sx = 0; sx < WAR_SECTORS; sx++)
        for (int32_t sz = 0; sz < WAR_SECTORS; sz++) {
            war_sector_pair &pair = war_sector_map[sx][sz];
            // Every record is freed and its map entry nulled, but war_stats is not updated.
            war_pool_free(pair.allied, sx, sz);
            pair.allied = nullptr;
            war_pool_free(pair.enemy, sx, sz);
            pair.enemy = nullptr;
        }
    // Each radar record made at start-up is released exactly once, here.
    for (target_record *made : war_made_targets)
        target_release(made);
    war_made_targets.clear();
}

obj_instance *war_drone_enter(obj_instance *object)
{
    // Objects that are not drones, and hidden drone objects, pass through untouched.
    if (object->owner_kind != OWNER_DRONE || (object->state & DRONE_OBJECT_HIDDEN) != 0)
        return object;
    drone *d = static_cast<drone *>(object->owner);
    // The sector comes from a plain shift with no map check; the header of dronewar_enter says a
    // drone entering off the map is destroyed.
    dronewar_enter(d, object->position->x >> WAR_SECTOR_SHIFT, object->position->z >> WAR_SECTOR_SHIFT);
    return object;
}

obj_instance *war_drone_leave(obj_instance *object)
{
    // There is no hidden-state check here, so the leave step is taken for a hidden drone's object
    // as well.
    if (object->owner_kind != OWNER_DRONE)
        return object;
    drone *d = static_cast<drone *>(object->owner);
    dronewar_leave(d, object->position->x >> WAR_SECTOR_SHIFT, object->position->z >> WAR_SECTOR_SHIFT);
    return object;
}
