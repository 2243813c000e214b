// Target records: anything that can be aimed at, fired from or designated -
// a ground object of the map, a mobile 3D object (a drone or a weapon round)
// or a fixed point. Weapons, drones, the radar and the war model ask here
// for a target's position, direction, speed, class, side and state without
// knowing what kind of thing it is. Free-standing records come from a pool
// of 6048; every drone carries its own record, and the radar keeps its
// designated target in one.
#pragma once
#include <cstdint>

struct gndobj_entry;
struct obj_instance;

enum : int32_t {
    TARGET_POOL_SIZE = 6048,
    // Kinds of record.
    TARGET_NONE = 0,   // free
    TARGET_GROUND = 1, // a ground object
    TARGET_MOBILE = 2, // a mobile object instance
    TARGET_POINT = 3,  // a fixed point
    // Target classes (cached in the record).
    TARGET_CLASS_UNKNOWN = 0,
    TARGET_CLASS_SURFACE = 1,
    TARGET_CLASS_AIR = 2,
    // Owner kinds of a mobile object instance.
    OWNER_UNKNOWN = 0,
    OWNER_DRONE = 1,
    OWNER_ROUND = 2
};

// Bits of a ground object's flag word and of a mobile instance's state word.
enum : uint32_t {
    TARGET_BIT_DESTROYED = 0x0001, // instances: destroyed or hidden (always on rounds)
    TARGET_SIDE_MASK = 0x0006,     // bits 1-2: 0 neutral, 1 allied, 2 enemy
    TARGET_SIDE_SHIFT = 1,
    GNDOBJ_FLAG_LASED = 0x0800     // ground objects: lit by a laser
};

struct obj_position;

struct target_record {
    // The radar's: the links of its contact lists and the position relative
    // to the player's aircraft.
    target_record *next, *prev;
    int32_t relative[3];
    int32_t position[3];     // x, z, altitude: a ground object (altitude unused) or a point
    // The radar's: the mobile's position block, the position in the
    // sensor's axes (lateral, forward, up), the priority and the closure.
    const obj_position *block;
    int32_t sensor[3];
    int32_t priority;
    int32_t closure[3];
    int32_t kind;            // TARGET_*
    int32_t target_class;    // cached TARGET_CLASS_*
    void *object;            // the gndobj_entry (kind 1) or obj_instance (kind 2)
};

extern target_record target_pool[TARGET_POOL_SIZE];
extern int32_t targets_in_use;
extern int32_t target_search_start;

// The neighbours the queries ask about the world; a test may put its own in
// place.
struct target_world_routines {
    int32_t (*terrain_height)(int32_t x, int32_t z);
    int32_t (*terrain_los)(const int32_t a[3], const int32_t b[3], int32_t n);
    obj_instance *(*mobobj_segment_hit)(const int32_t a[3], const int32_t b[3], const obj_instance *skip1,
                                        const obj_instance *skip2);
    gndobj_entry *(*gndobj_segment_hit)(const int32_t a[3], const int32_t b[3], int32_t hit[3],
                                        const gndobj_entry *skip);
    uint8_t *(*shape_record)(int32_t shape);
};
extern target_world_routines target_world;

// A free record of the pool, searched from target_search_start round the
// pool; null when none is free. More than 6048 in use is fatal "No target
// slots left".
target_record *target_alloc();
// A ground-object record at a position, or null.
target_record *target_new_ground_object(gndobj_entry *object, int32_t x, int32_t z, int32_t altitude);
// A fixed-point record, or null.
target_record *target_new_point(const int32_t position[3]);
// Gives a record back: ground objects and points are zeroed (a pool record
// in use is counted back); a drone's own record is left alone; a record of a
// mobile object of another owner is fatal.
void target_release(target_record *record);

// Queries. A free record (kind 0) is fatal "Trying to get data on target of
// unknown type", a kind above 3 "Trying to get data on target of illegal
// (%d) type", except where said.
// Position into out; 1, or 0 on an error. A ground object stands at
// altitude 0.
int32_t target_get_position(const target_record *record, int32_t out[3]);
// The position words of the target (null on an error).
const int32_t *target_get_position_ptr(const target_record *record);
// The direction of the target's motion, a 1.31 unit vector.
void target_get_direction(const target_record *record, int32_t out[3]);
int32_t target_get_type(const target_record *record);
// Speed in world units per second.
int32_t target_get_speed(const target_record *record);
// A free record answers 1 without an error.
int32_t target_is_destroyed(const target_record *record);
// 0 neutral, 1 allied, 2 enemy.
int32_t target_get_side(const target_record *record);
// TARGET_CLASS_SURFACE or TARGET_CLASS_AIR, kept in the record once known.
int32_t target_get_class(target_record *record);
// 1 when the target is lit by a laser; no errors.
int32_t target_is_lased(const target_record *record);
// 1 when the target is a drone that may be taken as a live target.
int32_t target_mobile_check(const target_record *record);

// The target's long (flag 1) or short (flag 0) name.
const char *target_name(const target_record *record, int32_t long_name);
// 1 when both name the same thing.
int32_t target_same(const target_record *a, const target_record *b);
// 1 when the record's sector is within distance (rounded to whole sectors)
// of the position's sector in both axes.
int32_t target_within_sectors(const target_record *record, const int32_t position[3], int32_t distance);
// 1 when b can be seen from a.
int32_t target_line_of_sight(const target_record *a, const target_record *b);
// 1 when b (at position pb) can be seen from a (at pa): the terrain, then the
// mobile and ground objects between them.
int32_t target_segment_clear(const int32_t pa[3], const int32_t pb[3], const target_record *ra,
                             const target_record *rb);
// For a drone's record, the waypoint debug dump of that drone.
void target_debug_check(const target_record *record);
