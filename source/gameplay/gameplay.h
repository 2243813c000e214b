// The gameplay sector grid: for each of the 64 x 64 sectors of the war zone
// the side that owns the ground and the gameplay objects a mission places
// there (AAA guns, SAM launchers, tank and APC platoons, recon, laser, keep
// and extra points). Mission files and the map editor fill it; mission load
// turns it into ground objects.
#pragma once
#include <cstdint>

struct gndobj_entry;
struct gndobj_list;
struct target_record;
struct waypoint;

enum : int32_t {
    GAMEPLAY_SECTORS = 64,      // on each axis
    GAMEPLAY_SECTOR_SHIFT = 22, // a sector is 2^22 world units square
    GAMEPLAY_OBJECTS_MAX = 2000,
    GAMEPLAY_TYPE_COUNT = 8
};

// Sides of a sector.
enum : int32_t { GAMEPLAY_SIDE_NONE = 0, GAMEPLAY_SIDE_ALLIED = 1, GAMEPLAY_SIDE_ENEMY = 2, GAMEPLAY_SIDE_NEUTRAL = 3 };

// Gameplay object types, as the mission tags number them.
enum : int32_t {
    GAMEPLAY_AAA = 1,
    GAMEPLAY_SAM = 2,
    GAMEPLAY_TANK = 3,
    GAMEPLAY_APC = 4,
    GAMEPLAY_RECON = 5,
    GAMEPLAY_LASER = 6,
    GAMEPLAY_KEEP = 7,
    GAMEPLAY_EXTRA = 8
};

// Slots of each type in a sector (index = type).
inline constexpr int32_t gameplay_type_slots[GAMEPLAY_TYPE_COUNT + 1] = {0, 2, 2, 4, 4, 1, 2, 4, 4};

struct gameplay_object {
    int32_t type;      // 1-8; 0 free
    int32_t x, z;      // world units, multiples of 256
    int32_t altitude;
    int32_t heading;   // binary angle
    int32_t next_fire; // game ticks
    int32_t rounds_fired;
    target_record *ground_target;
    target_record *current_target;
};

// A sector: word 0 holds the side in bits 0-2; then the object slots, by
// type in the order AAA 2, SAM 2, tanks 4, APCs 4, recon 1, laser 2, keep 4,
// extra 4.
enum : int32_t { GAMEPLAY_SLOTS = 23 };
struct gameplay_sector {
    uint32_t side_word;
    gameplay_object *slots[GAMEPLAY_SLOTS];
};

// The grid (x major), the object pool and the distance to the front.
extern gameplay_sector gameplay_sectors[GAMEPLAY_SECTORS * GAMEPLAY_SECTORS];
extern gameplay_object gameplay_objects[GAMEPLAY_OBJECTS_MAX];
extern uint8_t front_distance_map[GAMEPLAY_SECTORS * GAMEPLAY_SECTORS];
// The map editor's reference point (x, z world units, set with the mouse):
// gameplay_remove_nearest removes the object nearest it.
extern int32_t gameplay_editor_reference[2];

// The neighbours the grid asks of the world; a test may put its own in place.
struct gameplay_world_routines {
    int32_t (*terrain_height)(int32_t x, int32_t z);
    int32_t (*feature_type_at)(int32_t x, int32_t z);
    int32_t (*war_zone)();
    void (*dynamic_free_lists)();
    gndobj_entry *(*dynamic_play_object)(int32_t x, int32_t z, int32_t type, int32_t heading, int32_t side);
    gndobj_entry *(*dynamic_find_exact)(const int32_t position[3]);
    // The war zone's fixed list and the mission's list of a sector.
    gndobj_list (*fixed_list)(int32_t sector_x, int32_t sector_z);
    gndobj_list (*mission_list)(int32_t sector_x, int32_t sector_z);
    // 1 when the shape carries a map symbol.
    int32_t (*shape_map_symbol)(int32_t shape);
};
extern gameplay_world_routines gameplay_world;
extern const gameplay_world_routines gameplay_world_default;

// Every sector to side 3, every object released (mission reset).
void gameplay_clear_sectors();
// The side of the sector holding the point; 0 outside the map.
int32_t gameplay_side_at(int32_t x, int32_t z);
// Stores the side of the sector holding the point; nothing outside the map.
void gameplay_set_side(int32_t side, int32_t x, int32_t z);
// Adds an object of a type 1-8 at a world point; nothing outside the world,
// on ground above height 0, with the pool or the sector's slots full.
void gameplay_add_object(int32_t type, int32_t x, int32_t z);
// The object in a slot of a type of the sector (sector indices 0-63), or
// null when the slot is empty.
const gameplay_object *gameplay_slot_object(int32_t sector_x, int32_t sector_z, int32_t type, int32_t slot);
// Releases the object of the type in the sector nearest the editor's
// reference point (slots scanned up to the first empty one); the other slots
// stay where they are. Types outside 1-8 do nothing.
void gameplay_remove_nearest(int32_t type, int32_t x, int32_t z);
// Releases every object of the type in the sector; types outside 1-8 do
// nothing.
void gameplay_clear_sector_type(int32_t type, int32_t x, int32_t z);
// Side 1 becomes 2 and 2 becomes 1 in every sector (the map editor's swap).
void gameplay_swap_sides();
// The distance in sectors to the nearest front sector (255 without a
// front); -1 outside the map.
int32_t gameplay_front_distance_at(int32_t x, int32_t z);
// Each AAA and SAM object gets a target record of its ground object; none
// standing at its place is fatal.
void gameplay_link_targets();
// The models by side in the current war zone (a zone outside 1-4 is fatal).
int32_t gameplay_aaa_type(int32_t side);
int32_t gameplay_sam_type(int32_t side);
int32_t gameplay_tank_type(int32_t side);
int32_t gameplay_apc_type(int32_t side);
// The sector record of sector indices 0-63.
gameplay_sector *gameplay_sector_at(int32_t sector_x, int32_t sector_z);

// Mission load: the distance map to the front, the ground objects of the
// gameplay objects, and the sectors' sides given to the ground objects.
void gameplay_front_distance_build();
void gameplay_build_map();
void gameplay_apply_sides();

// 1 when the sector at (x, z) is friendly (side 1 or 3) and the surface there
// is a runway (type 6); else 0. A null waypoint is fatal.
int32_t gameplay_friendly_landing(int32_t x, int32_t z, waypoint *last);

// The route's ground objects are marked at take-off.
void gameplay_mark_ground_objects();
