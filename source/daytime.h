// Time of day: the sky's darkness and the sun's direction follow the
// mission's take-off time plus the flight time, recomputed once a minute of
// flight time.
#pragma once
#include <cstdint>

enum : int32_t {
    DAY_TICKS = 17280000,
    HOUR_TICKS = 720000,
    DAYTIME_UPDATE_TICKS = 12000, // one minute
    DAYTIME_NIGHT_END = 2880000,  // 04:00
    DAYTIME_DAY_START = 5760000,  // 08:00
    DAYTIME_DAY_END = 12960000,   // 18:00
    DAYTIME_NIGHT_START = 15840000, // 22:00
    DAYTIME_DUSK_TICKS = 2880000, // four hours of twilight
    DAYTIME_SUN_FIRST = 4320000,  // 06:00
    DAYTIME_SUN_LAST = 14400000,  // 20:00
    DAYTIME_SUNRISE = 4440000,    // 06:10
    DAYTIME_SUNSET = 14280000,    // 19:50
    DAYTIME_NOON = 9360000,       // 13:00
    DAYTIME_HALF_ARC = 5040000    // seven hours
};
// Binary angles of the sun: 120 degrees of heading, 60 of elevation.
enum : int32_t { SUN_HEADING_LIMIT = 0x55555555, SUN_ELEVATION_LIMIT = 0x2aaaaaab };

// The time of day at take-off, in ticks since midnight.
extern int32_t mission_start_time;
// The game time of the next recomputation and of the flight's start.
extern int32_t daytime_next_update;
extern int32_t daytime_base;

// Flight start: darkness and sun for mission_start_time; the clock's base is
// the flight's start (game time 0), not the game time the last flight left.
void daytime_init();
// Once per frame: once a minute of flight time, darkness and sun anew.
void daytime_update();
// Darkness for a time of day: 0 day .. 0x7fffffff night.
int32_t daytime_sky_light(int32_t t);
// The sun's heading and elevation (elevation negative above the horizon);
// 0 when the time is outside 06:00..20:00 (nothing changes then).
int32_t daytime_sun_position(int32_t t, int32_t *heading, int32_t *elevation);
