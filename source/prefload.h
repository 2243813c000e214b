// The preferences the simulation reads once at start-up, after the command
// line: each key found is copied into its global, an absent key leaves the
// default, and "Key Task", "Visual Range" and "Terrain Detail" are written
// back with the values they end up with.
#pragma once
#include <cstdint>

// "Rotor direction": kept for the preferences screen, read by nothing else.
extern double prefs_rotor_direction;

void prefs_load_all();

// The bounds start-up holds the values in: a visual detail preset outside
// 0-9 gives 9, "Forces Type" is held to the enemy skill table's -2..9 and
// the volume to 0-63.
enum : int32_t {
    PREFS_DETAIL_DEFAULT = 9,
    PREFS_FORCES_MIN = -2,
    PREFS_FORCES_MAX = 9,
    PREFS_VOLUME_MAX = 63,
    PREFS_VISUAL_RANGE_DEFAULT = 7,
    PREFS_TERRAIN_DETAIL = 3,
    PREFS_KEY_TASK = 6
};
