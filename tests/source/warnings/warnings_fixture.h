// What the avionics and warnings tests share: recording stand-ins of the
// neighbours the avionics step calls (the sensors, ILS, weapons, sounds and
// the drone hooks reach the __wrap_ routines of warnings_fixture.cpp), a
// flat terrain at a settable height, a settable world velocity, and the
// player's aircraft on a route.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/3dvisual/view.h"

struct waypoint;

// The calls seen, by name, in order.
extern std::vector<std::string> calls;
int32_t calls_of(const std::string &name);
// The sample numbers given to sound_play_speech.
extern std::vector<int32_t> speech;
// The clock positions given to speech_threat_clock_call.
extern std::vector<int32_t> clock_calls;

// What the stand-ins answer.
struct fake_world {
    int32_t terrain = 0;          // terrain_height everywhere
    int32_t velocity[3] = {};     // models_get_world_velocity
    int32_t missile_soonest = 12000;
    int32_t in_range = 0;
    int32_t hold_waypoint = 0;    // movement_hold_waypoint's answer
    int32_t link_takes_key = 0;   // netkeys_check's answer
    int32_t active_mfd = 1, left_page = 0, right_page = 0;
    int32_t line_of_sight = 1;
    int32_t weapon_cycle[4] = {}; // weapon types weapon_select_next steps through (0 ends)
    bool keys_down[128] = {};     // key_is_down by scan code
};
extern fake_world fake;

// Every state back at a flight start: the player's aircraft at (x, z,
// altitude), a route of the given waypoints (x, z, altitude each) with the
// first one current, the recorders emptied, the message panel made, and
// the lamps given one-pixel pictures on a small screen.
struct route_point {
    int32_t x, z, altitude;
};
void warnings_start(const std::vector<route_point> &route = {});
extern obj_position test_player;
waypoint *route_waypoint(int32_t n);
// True when the message panel holds the pinned text.
bool panel_shows(const char *text);
// Whether a lamp was last drawn lit.
bool lamp_lit(int32_t lamp);
