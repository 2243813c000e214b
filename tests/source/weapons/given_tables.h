// The game's own object-type and weapon tables (given_tables.cpp).
#pragma once
#include <cstdint>

enum : int32_t {
    GIVEN_OBJECT_ROWS = 457,
    GIVEN_TELLING_ROWS = 76,
    GIVEN_WEAPON_ROWS = 84,
    GIVEN_NAMED_TYPES = 108
};

// Every row: key and long name, in table order.
struct given_object_key {
    int32_t key;
    const char *long_name;
};
extern const given_object_key given_object_keys[GIVEN_OBJECT_ROWS];

// The rows given with all their columns.
struct given_object_row {
    int32_t row;
    int32_t key;
    const char *long_name;
    const char *short_name;
    int32_t strength, armour, military, category, priority, radar_range, threat_class;
};
extern const given_object_row given_object_rows[GIVEN_TELLING_ROWS];

// Weapon types 0-83, the flight half of the table.
struct given_weapon_flight {
    int32_t type;
    const char *name;
    int32_t round_class, guidance, flags, burst, launch_class, decoy_divisor;
    int32_t accel, burn, arm, min_range, max_range, min_speed, max_speed, launch_speed, cone, turn;
    double drag;
};
extern const given_weapon_flight given_weapon_flight_rows[GIVEN_WEAPON_ROWS];

// Weapon types 0-83, the warhead, launcher and store half (angles in
// degrees).
struct given_weapon_store {
    int32_t type;
    int32_t penetration, damage, blast, shape, interval, pause;
    double elevation_min, elevation_max, azimuth;
    int32_t per_store;
    double weight;
    int32_t mass, rack, effect;
    double range_factor;
    int32_t pod_shape, variant_slots, alt_shape;
};
extern const given_weapon_store given_weapon_store_rows[GIVEN_WEAPON_ROWS];

// The names of types 0-107 as the name list gives them.
extern const char *const given_weapon_names[GIVEN_NAMED_TYPES];
