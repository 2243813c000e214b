// Loading a mission: its data file (".dta") becomes the world of the coming
// flight: the tasks with their drones and waypoints (the player's aircraft
// is a drone of the player's task), the gameplay sectors' sides and forces,
// the objects destroyed before the mission, the payload, the weather, the
// wind, the start time and the result thresholds.
#pragma once
#include <cstdint>

struct mission;

enum : int32_t {
    TICKS_PER_MINUTE = 12000,
    TICKS_PER_HOUR = 720000,
    TICKS_PER_DAY = 17280000,
    MISSION_START_TIME_DEFAULT = 8640000, // 12:00
    WIND_UNITS_PER_DEGREE = 11930465,     // binary angle units of one degree
    MISSION_WEATHER_COUNT = 4,            // "Clear", "Overcast", "Light Fog", "Thick Fog"
    MISSION_FORMATION_MAX = 163,
    MISSION_BATTLE_CELL_MAX = 4
};

// What the data file sets (the world pools it fills belong to the drones,
// weapons and gameplay).
extern int32_t mission_start_time;       // ticks from midnight
extern int32_t mission_wind_direction;   // binary angle
extern int32_t mission_wind_speed;       // knots
extern int32_t mission_weather;          // 0-3
extern int32_t mission_infinite_weapons; // non-zero: weapons are not used up
extern int32_t mission_laser_timeout;
extern int32_t mission_failure_count;
extern int32_t mission_success_count;
extern int32_t mission_outstanding_count;
extern int32_t mission_humans_loaded_count;
extern int32_t mission_humans_deployed_count;
// The mission's number as the pilot log records it: 0 for quick starts and
// network games, else the record's number.
extern int32_t mission_log_number;
// 1 while the loaded mission has unsaved changes.
extern int32_t mission_changed;

// Reads the mission's data file and sets up the world. A bad file is fatal
// with its name and line.
void mission_load(mission *m);
// The reset before reading: start time, conditions, tasks, gameplay grid,
// destroyed objects, step events, carriers.
void mission_reset_world();
// The line handler of the data file.
void mission_data_line(char *line, mission *m);
// A new record (linked into the list) for the quick start of the current
// war zone, number 1 for air combat and 2 for ground attack, loaded.
void mission_load_quick_start();
// A new record numbered 0 for the current game flow, loaded (the network
// games).
void mission_load_current_flow();
// Set or clear mission_changed; the planner's "Save" button shows it.
void mission_mark_changed();
void mission_mark_unchanged();

// Reads "%d" fields of a line as the data file's formats give them: a blank
// in the format matches any run of blanks (or none), another character
// itself; each %d an optionally signed decimal after optional blanks.
// Returns the fields read before the first mismatch, or -1 when a number
// leaves 32 bits.
int32_t mission_scan_format(const char *line, const char *format, int32_t *values, int32_t max);
