// The mission writer: the planner's "Save" writes the world that the mission
// load built and the planner changed back as the mission's data file, in the
// form the loader reads. The text and header files stay as they are.
#pragma once
#include <cstdint>
#include <string>

struct mission;
struct task;
struct drone;
struct waypoint;

// Saves the selected mission; 1 when its data file was written (it then
// counts as unchanged), 0 when nothing was written (no mission selected, a
// quick start).
int32_t mission_save_current();
// Gives the mission a free number when it has none, then (not for a quick
// start) writes its data file; 1 when written, 0 when the save failed. No free number is fatal.
int32_t mission_save(mission *m);
// Forms every section and saves the file (creating the folders it lies
// in); false when the file could not be saved (the old one is kept).
bool mission_save_data(const char *path);

// The sections, in the file's order.
void mission_save_tasks(std::string &f);
void mission_save_gameplay(std::string &f);
void mission_save_weapons(std::string &f);
void mission_save_conditions(std::string &f);
void mission_save_counts(std::string &f);
void mission_save_destroy(std::string &f);
void mission_save_user_task(std::string &f, task *t);
void mission_save_task(std::string &f, task *t);
void mission_save_drone(std::string &f, drone *d);
void mission_save_waypoint(std::string &f, waypoint *wp);

// The whole degree nearest a binary angle, 0-359.
int32_t mission_wind_degrees(int32_t angle);
