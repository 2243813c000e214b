// The tests' own expected rows of the object-type and weapon tables
// (expected_tables.cpp), written independently of source/weapons.
#pragma once
#include <cstdint>

enum : int32_t {
    EXPECTED_OBJECT_ROWS = 457,
    EXPECTED_TELLING_ROWS = 76,
    EXPECTED_WEAPON_ROWS = 84,
    EXPECTED_NAMED_TYPES = 108
};

// Every row: key and long name, in table order.
struct expected_object_key {
    int32_t key;
    const char *long_name;
};
extern const expected_object_key expected_object_keys[EXPECTED_OBJECT_ROWS];

// The rows expected with all their columns.
struct expected_object_row {
    int32_t row;
    int32_t key;
    const char *long_name;
    const char *short_name;
    int32_t strength, armour, military, category, priority, radar_range, threat_class;
};
extern const expected_object_row expected_object_rows[EXPECTED_TELLING_ROWS];

// Weapon types 0-83, the flight half of the table.
struct expected_weapon_flight {
    int32_t type;
    const char *name;
    int32_t round_class, guidance, flags, burst, launch_class, decoy_divisor;
    int32_t accel, burn, arm, min_range, max_range, min_speed, max_speed, launch_speed, cone, turn;
    double drag;
};
extern const expected_weapon_flight expected_weapon_flight_rows[EXPECTED_WEAPON_ROWS];

// Weapon types 0-83, the warhead, launcher and store half (angles in
// degrees).
struct expected_weapon_store {
    int32_t type;
    int32_t penetration, damage, blast, shape, interval, pause;
    double elevation_min, elevation_max, azimuth;
    int32_t per_store;
    double weight;
    int32_t mass, rack, effect;
    double range_factor;
    int32_t pod_shape, variant_slots, alt_shape;
};
extern const expected_weapon_store expected_weapon_store_rows[EXPECTED_WEAPON_ROWS];

// The expected names of types 0-107.
extern const char *const expected_weapon_names[EXPECTED_NAMED_TYPES];
