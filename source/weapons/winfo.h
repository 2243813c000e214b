// The weapon information table: what every weapon type of the simulation
// does (the player's stores and guns, the weapons of drones, ground units
// and ships) - how its rounds fly, how they are guided, how drones fire
// them, what they do on impact and what a store weighs. The weapon type
// (0-108) is the row index everywhere. winfo_init builds the table and the
// names at start-up and copies the object-type table into the shape records.
#pragma once
#include <cstdint>

#include "source/weapons/objtypes.h"

enum : int32_t {
    WEAPON_TYPE_COUNT = 109,
    WEAPON_TYPE_LAST = 108,
    // Weapon types the weapon code names.
    WEAPON_FLARE = 7,
    WEAPON_CHAFF = 8,
    WEAPON_GUN = 21,
    WEAPON_GUN_POD = 22,
    WEAPON_DISPENSER = 29
};

// Round classes: how a round moves.
enum : int32_t {
    ROUND_CLASS_NONE = 0,
    ROUND_CLASS_BALLISTIC = 1,  // guns, unguided rockets, anti-aircraft fire
    ROUND_CLASS_GUIDED = 2,     // missiles, guided bombs
    ROUND_CLASS_INDIRECT = 3,   // shells, rocket artillery, surface-to-surface missiles
    ROUND_CLASS_DECOY = 4,
    ROUND_CLASS_BOMB = 5,
    ROUND_CLASS_RETARDED = 6    // retarded or staged bomb
};

enum : int32_t { GUIDANCE_NONE = 0, GUIDANCE_LASER = 1, GUIDANCE_RADAR = 2, GUIDANCE_INFRARED = 3 };

// Launch classes: how a weapon is fired.
enum : int32_t {
    LAUNCH_SAM = 1,
    LAUNCH_AAA = 2,
    LAUNCH_AAM = 3,
    LAUNCH_AIR_TO_GROUND = 4,
    LAUNCH_SSM = 5,
    LAUNCH_BOMB = 6,
    LAUNCH_SHELL = 7,
    LAUNCH_GUN = 8,
    LAUNCH_DECOY = 9
};

// Flag bits of a row.
enum : uint8_t {
    WEAPON_FLAG_BURST = 0x01,  // fired in bursts
    WEAPON_FLAG_REFIRE = 0x02, // a drone may fire again while its round flies
    WEAPON_FLAG_LEAD = 0x04    // aimed with lead
};

// One weapon type. Speeds in world units per second, distances in world
// units, times in ticks, angles binary (11930465 is one degree).
struct winfo_row {
    int32_t round_class;
    int32_t guidance;
    uint8_t flags;
    uint8_t burst_length;
    uint8_t launch_class;
    uint8_t decoy_divisor;   // modulus of the first decoy roll: 1, 10 or 20
    int32_t motor_accel;     // units/s^2 while the motor burns
    int32_t burn_time;       // ticks the motor bit stays set
    int32_t burst_pause;
    int32_t arming_distance; // flown before the seeker steers
    int32_t elevation_min;   // launcher limits for drones
    int32_t elevation_max;
    uint32_t azimuth_limit;  // 180 degrees = all round
    int32_t penetration;     // armour class it defeats
    int32_t damage;
    int32_t blast_radius;
    int32_t min_range;
    int32_t max_range;       // rounds expire beyond 1.5 x this
    int32_t min_speed;       // slower with the motor off: expires
    int32_t max_speed;
    int32_t launch_speed;    // added to the launcher's speed
    int32_t round_shape;
    int32_t fire_interval;   // ticks between a drone's shots
    int32_t turn_accel;      // sideways limit of a guided round
    int32_t cone;            // seeker or aiming cone; class 3 scatter; class 4 sink rate
    double drag;
    int32_t mass_per_round;  // to the flight model's mass counter per round loaded
    int32_t station_mass;    // to the same counter per loaded station
    int32_t pod_shape;
    int32_t variant_slots;
    int32_t rounds_per_store;
    int32_t alt_shape;
    int32_t alt_shape_flag;
    float weight;            // lb per store
    int32_t motor_effect;    // object variant while the motor burns
    float range_factor;      // of the launch-range rule
};

inline bool weapon_type_valid(int32_t type)
{
    return type >= 0 && type < WEAPON_TYPE_COUNT;
}

// Filled by winfo_init; two rows change at run time: type 21's maximum range
// (the player's gun, set per flight by apweapon_init) and type 29's motor
// acceleration (set by its rocket stage).
extern winfo_row weapon_info[WEAPON_TYPE_COUNT];
extern const char *weapon_names[WEAPON_TYPE_COUNT];

// Start-up, after the war zone and its shapes are loaded: fills weapon_info,
// weapon_names and the pylon and pod tables, then copies the object-type
// table into the shape records.
void winfo_init();

// Flight start: type 29's motor acceleration back to the table's value (its
// rocket stage raises it during a flight).
void weapon_info_dispenser_reset();

// Copies every field of the source row to the destination row except mass
// per round, station mass, the alternative shape and the range factor. Both
// types must be weapon types (an assertion).
void weapon_info_clone(int32_t source, int32_t destination);

// Fill pylon_type_table and pod_type_table (apweapon.h); winfo_init runs
// both, and start-up may run them again.
void pylon_types_init();
void pod_types_init();

// Byte offsets of the object-type fields in a shape record (int32 words,
// little-endian, names zero-padded).
enum : uint32_t {
    SHAPE_REC_SHORT_NAME = 72,   // 16 bytes
    SHAPE_REC_LONG_NAME = 88,    // 64 bytes
    SHAPE_REC_PRIORITY = 156,
    SHAPE_REC_RADAR_RANGE = 160,
    SHAPE_REC_ARMOUR = 164,
    SHAPE_REC_STRENGTH = 168,
    SHAPE_REC_CATEGORY = 180,
    SHAPE_REC_FLAGS = 184,
    SHAPE_REC_SHORT_NAME_SIZE = 16,
    SHAPE_REC_LONG_NAME_SIZE = 64,
    SHAPE_FLAG_MILITARY = 0x02
};

enum : int32_t { SHAPE_KEY_COUNT = 1238 };

// The copy into the shape records: every shape key 0-1237 that has a
// record first gets the defaults (strength and armour 255, the names
// "!! Unnamed Object %d !!" and "!Unnamed %d!" with the key, military bit
// set, category 0, priority 10000, radar range 0); then every row whose key
// has a record writes its strength, armour, names, military bit, category,
// priority and radar range. A long name of 64 characters or more is fatal
// "Patched long name too long for object %d(%s). Memory corruption!!!", a
// short name of 16 or more "Patched short name too long ..."; such a row is
// not written when the fatal error returns. The records come from record_of
// (obj3d_shape_record at start-up).
using shape_record_lookup = uint8_t *(*)(int32_t shape);
void objtype_copy_to_shapes(const object_type_row *rows, int32_t count, shape_record_lookup record_of);
