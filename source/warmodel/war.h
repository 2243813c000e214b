// The war model core. For every sector of the 64 x 64 map and for each of
// the two sides the war model keeps a small record of what that side has
// there: the aircraft and ground vehicles present (entered and taken out as
// the mobile-object grid links and unlinks drones) and the radar threat
// values of the sector's 3 x 3 threat cells. On top of it run the target
// searches, the drones' target choice, the combat air patrols, the battle
// cells and the ground war. This module owns the record pool and map, the
// start and end of the war model, its per-step entry and its random
// generator.
#pragma once

#include <cstdint>

struct drone;
struct obj_instance;
struct target_record;

enum : int32_t {
    WAR_POOL_SLOTS = 2000,
    WAR_SECTORS = 64,          // on each axis
    WAR_SECTOR_SHIFT = 22,     // a sector is 2^22 world units square
    WAR_SECTOR_TARGETS = 8,    // aircraft (and ground targets) stored per record
    WAR_THREAT_CELLS = 9,      // 3 x 3 threat cells per sector
    WAR_NO_THREAT = 0x7fffffff // a threat value no radar lowered
};

// One side's record of one sector.
struct war_sector_data {
    uint8_t in_use;
    // The threat that last lowered one of the nine values; null when none.
    target_record *threat_target;
    // Index (cell x within the sector) x 3 + (cell z within the sector).
    int32_t threat[WAR_THREAT_CELLS];
    // Aircraft and ground vehicles of the side in the sector; they keep
    // counting past 8 but only the first 8 are stored.
    uint16_t air_count;
    uint16_t ground_count;
    target_record *air[WAR_SECTOR_TARGETS];
    target_record *ground[WAR_SECTOR_TARGETS];
};

// The map: per sector (x major) the two sides' records, null where the side
// has nothing.
struct war_sector_pair {
    war_sector_data *allied;
    war_sector_data *enemy;
};
extern war_sector_pair war_sector_map[WAR_SECTORS][WAR_SECTORS];
extern war_sector_data war_pool[WAR_POOL_SLOTS];
// The slot after the last one handed out, and the records in use.
extern int32_t war_pool_cursor;
extern int32_t war_pool_used;

// Sectors in use and the most in use at once, per side. They keep their
// values after war_release_all until the next war_initialise.
struct war_statistics {
    int32_t allied_used;
    int32_t enemy_used;
    int32_t allied_max;
    int32_t enemy_max;
};
extern war_statistics war_stats;

// The war model: set-up at flight start (the pool, the radar threats, the
// grid hooks, the combat air patrols), one step per simulation step (the
// drone war, the ground war, the battle cells) and release at flight end.
// Every target record war_initialise makes is released exactly once by
// war_release_all.
void war_initialise();
void war_update();
void war_release_all();

// The side's record of a sector (0..63 each), created when missing. A
// sector outside the map is fatal.
war_sector_data *war_sector_data_allied(int32_t sector_x, int32_t sector_z);
war_sector_data *war_sector_data_enemy(int32_t sector_x, int32_t sector_z);
// The same by side (1 allied, 2 enemy; any other side gives null).
war_sector_data *war_sector_data_side(int32_t side, int32_t sector_x, int32_t sector_z);
// The side's record of a sector, or null when it has none (also for a
// sector off the map or a side other than 1 and 2).
war_sector_data *war_sector_find(int32_t side, int32_t sector_x, int32_t sector_z);
// A zeroed record marked in use, next-fit from the cursor. The 2001st
// record in use is fatal.
war_sector_data *war_pool_alloc();
// Gives a record back (null does nothing); a sector outside the map is
// fatal. The record's remembered threat is not released here.
void war_pool_free(war_sector_data *record, int32_t sector_x, int32_t sector_z);
// 1 when the record has no remembered threat and no aircraft or ground
// vehicles.
int32_t war_sector_empty(const war_sector_data *record);
// Releases a side's record of a sector, nulls its map entry and counts the
// side's sectors in use down.
void war_sector_release(int32_t side, int32_t sector_x, int32_t sector_z);

// The war model's random numbers: each call returns the state before it
// (the first call after seeding returns the seed) and steps random_seed
// twice. Link games exchange the state so that both machines draw alike.
int32_t war_random();
int32_t war_random_get_seed();
void war_random_set_seed(int32_t seed);
// war_random() taken on its unsigned value modulo n; 0 (without a draw)
// when n is 0 or below.
int32_t war_random_below(int32_t n);

// The mobile-object grid's insert and remove hooks: a drone's object that
// enters or leaves a cell enters or leaves the war data of its sector. They
// return the object.
obj_instance *war_drone_enter(obj_instance *object);
obj_instance *war_drone_leave(obj_instance *object);

// The sector index of a world coordinate, or -1 off the map.
int32_t war_sector_of(int32_t coordinate);
