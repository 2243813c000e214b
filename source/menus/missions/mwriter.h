// The mission writer: the planner's "Save" writes the world that the mission
// load built and the planner changed back as the mission's data file, in the
// form the loader reads. The text and header files stay as they are.
#pragma once
#include <cstdint>

struct file_record;
struct mission;
struct task;
struct drone;
struct waypoint;

// Saves the selected mission; 1 when its data file was written (it then
// counts as unchanged), 0 when nothing was written (no mission selected, a
// quick start).
int32_t mission_save_current();
// Gives the mission a free number when it has none, then (not for a quick
// start) writes its data file; 1 when written. No free number is fatal.
int32_t mission_save(mission *m);
// Creates the file (and the folders it lies in) and writes every section.
void mission_save_data(const char *path);

// The sections, in the file's order.
void mission_save_tasks(file_record *f);
void mission_save_gameplay(file_record *f);
void mission_save_weapons(file_record *f);
void mission_save_conditions(file_record *f);
void mission_save_counts(file_record *f);
void mission_save_destroy(file_record *f);
void mission_save_user_task(file_record *f, task *t);
void mission_save_task(file_record *f, task *t);
void mission_save_drone(file_record *f, drone *d);
void mission_save_waypoint(file_record *f, waypoint *wp);

// The whole degree nearest a binary angle, 0-359.
int32_t mission_wind_degrees(int32_t angle);
