// The object-type table: the game properties of every kind of object in the
// world (strength, armour, names, military flag, category, contact priority,
// radar range, threat class), keyed by object type, which is also the
// object's 3D shape key. At start-up winfo_init copies it into the shape
// records (objtype_copy_to_shapes, winfo.h); the recognition screens read the
// long names here; three look-ups answer radar questions.
#pragma once
#include <cstdint>

enum : int32_t {
    OBJECT_TYPE_COUNT = 457,
    // The last row's key; a search that finds nothing ends on that row.
    OBJECT_TYPE_LAST_KEY = 995
};

// Categories: what the radar makes of an object.
enum : int32_t {
    OBJECT_CATEGORY_SCENERY = 0,   // scenery and parts
    OBJECT_CATEGORY_AIRCRAFT = 2,
    OBJECT_CATEGORY_VEHICLE = 3,   // vehicle or ship
    OBJECT_CATEGORY_BUILDING = 4,  // building or installation
    OBJECT_CATEGORY_AAM = 5,       // air-to-air missile
    OBJECT_CATEGORY_MISSILE = 6    // other missile or rocket
};

struct object_type_row {
    int32_t key;          // object type (3D shape key)
    int32_t strength;     // destroyed when the damage reaches it; 255 = left alone by blasts
    int32_t armour;       // class 0-3 against a weapon's penetration; 255 = not a target
    const char *long_name;   // at most 63 characters
    const char *short_name;  // at most 15 characters
    int32_t military;     // 1 military, 0 civilian
    int32_t category;     // OBJECT_CATEGORY_*
    int32_t priority;     // base contact priority: 10000, 30000, 50000 or 65535
    int32_t radar_range;  // world units; 0 without a radar
    int32_t threat_class; // 0-16, kept with the row (not copied into the shapes)
};

// The 457 rows in no particular key order; the last has key 995 ("Blue
// Flag").
extern const object_type_row object_type_table[OBJECT_TYPE_COUNT];

// The long name of an object type: key 0 gives "!! Null Object !!";
// otherwise the first row from the second on with the key, and the last
// row's ("Blue Flag") when no row has it.
const char *object_type_long_name(int32_t type);

// 1 for the five radars (46, 77, 111, 328, 526), else 0.
int32_t object_is_radar(int32_t type);

// The radar class (10 for 46 and 111, 5 for 77, 328 and 526) and range (world
// units: 128000 for 46 and 111, 12800 for 77 and 526, 76800 for 328) of a
// radar; any other type is fatal "Object %d(%s) not a radar" with the type
// and its long name (0 is returned if the fatal error returns).
int32_t radar_class(int32_t type);
int32_t radar_range(int32_t type);
