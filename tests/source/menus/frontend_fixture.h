// The front end running in the test process: the toolkit's threads on the
// manual clock, a 640x480 display, and every front-end screen built the way
// start-up builds them. The front end's calls of the war-zone selection, the
// quick-start mission load, the flight thread and the campaign texts' names
// reach the recorders of frontend_wraps.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "library/system/input.h"
#include "library/ui/object.h"

struct mission;

// Compares the display with golden/<name>.png beside the tests (at most one
// pixel in 500 differing by more than 8 in a channel); with
// Z44_GOLDEN_UPDATE set it stores the display there instead.
void frontend_expect_golden(const char *name);

// Starts the toolkit and builds the screens; the main screen is shown.
void frontend_start();
// Lets the other threads run, moving the clock on while any of them still
// has work (a sleeping button action, a fade), until everything is at rest.
void frontend_settle();
// The object of that name under a screen (depth first), or null.
ui_object *frontend_find(ui_object *under, const char *name);
// Posts the events and waits until the object manager has taken each one
// and finished with it (the action it starts has run), however long a
// loaded machine takes; a failure after a minute. The last event must be
// one the ring never merges into a later one (a key or a button).
void frontend_deliver(std::initializer_list<input_event> events);
// Presses and releases the mouse button over the middle of an object: each
// delivered (frontend_deliver), then the front end settles. On a screen with
// a flashing text cursor it does not settle: the cursor's area is repainted
// every 50 ticks, so on a slow machine the screen never comes to rest, and
// what follows the click waits for the state it needs.
void frontend_click(ui_object *object);
// Lets the other threads run until the condition holds; false when it
// still does not after a minute.
bool frontend_wait_for(const std::function<bool()> &condition);
// The screen on top of the screen stack ("" when empty).
std::string frontend_top();
// The names of the screen stack, bottom first.
std::vector<std::string> frontend_stack();

// A multiplayer game's debriefing on top (its Exit shown in place of the
// map's), game_mode set to mode, Exit pressed; game_mode is 0 afterwards.
void frontend_debrief_exit(int32_t mode);

// How many cooperative threads of that name (cut as the slots keep it) run.
int32_t frontend_threads_named(const char *name);

// What the recorders saw.
struct frontend_calls {
    std::vector<int32_t> war_zones;     // set_war_zone's arguments
    // mission_load_quick_start's calls: the war zone and quick-start kind then
    std::vector<std::pair<int32_t, int32_t>> quick_missions;
    int32_t flights = 0;                // flight_thread_start's calls
    int32_t flight_gameflow = -1;       // the game flow when the flight began
    int32_t flight_mode = -1;           // quickstart_mode then
    std::vector<std::string> text_paths; // mission_text_path's answers
    std::vector<int32_t> text_numbers;  // and the numbers it was asked for
    std::vector<const mission *> loads; // mission_load's missions
    std::vector<int32_t> flow_loads;    // mission_load_current_flow's game flows
};
// The pilot's logged result of each mission number (log_mission_result's
// answer; 0 for a number not in it), and the calls it had: zone, campaign
// flag, number.
extern std::map<int32_t, int32_t> frontend_mission_results;
extern std::vector<std::array<int32_t, 3>> frontend_result_calls;
extern frontend_calls frontend_recorded;
// While set, the war-zone selection and the mission load do their real work
// beside being recorded, and the pilot counts as active (the map planner's
// run through the front end).
extern bool frontend_real_loads;
