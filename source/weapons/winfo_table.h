// The weapon information table as written in winfo_table.cpp, which
// winfo_init turns into weapon_info and weapon_names. Private to winfo.
#pragma once
#include <cstdint>

#include "source/weapons/winfo.h"

// One row, its two halves in order (flight, then store); angles in degrees.
struct winfo_source {
    int32_t round_class, guidance, flags, burst_length, launch_class, decoy_divisor;
    int32_t motor_accel, burn_time, arming_distance;
    int32_t min_range, max_range, min_speed, max_speed, launch_speed;
    int32_t cone, turn_accel;
    double drag;
    int32_t penetration, damage, blast_radius, round_shape, fire_interval, burst_pause;
    double elevation_min, elevation_max, azimuth_limit;
    int32_t rounds_per_store;
    float weight;
    int32_t mass_per_round, station_mass, motor_effect;
    float range_factor;
    int32_t pod_shape, variant_slots, alt_shape, alt_shape_flag;
};

extern const winfo_source weapon_source_table[WEAPON_TYPE_COUNT];
extern const char *const weapon_name_table[WEAPON_TYPE_COUNT];
