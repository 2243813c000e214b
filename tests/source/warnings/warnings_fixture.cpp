#include "warnings_fixture.h"

#include <cstring>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "source/apnet/apnet.h"
#include "source/avionics/autoland.h"
#include "source/avionics/avionics.h"
#include "source/avionics/caution.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

// Each record() appends one name, so repeated calls show up as repeated entries and calls_of can
// tally them.
std::vector<std::string> calls;
std::vector<int32_t> speech;
std::vector<int32_t> clock_calls;
fake_world fake;
obj_position test_player;

namespace {

// Kept file-local; warnings_start blanks it and points user_drone at it.
drone test_drone;
// Points into waypoint_pool rather than owning memory; warnings_start blanks these entries before
// it builds the next route.
std::vector<waypoint *> route;
// Created on the first start and kept across tests; the lamp pictures are drawn onto it.
screen_record *lamp_screen;
uint8_t lamp_lit_pixel = 1, lamp_unlit_pixel = 0;

void record(const char *name) { calls.emplace_back(name); }

} // namespace

// Counts exact matches in calls; a name that was never recorded gives 0.
int32_t calls_of(const std::string &name)
{
    int32_t n = 0;
    for (const std::string &c : calls)
        n += c == name;
    return n;
}

// at() throws std::out_of_range for n past the route, and a negative n converts to a huge size_t
// and throws too.
waypoint *route_waypoint(int32_t n) { return route.at((size_t)n); }

// Only nodes with ticks left and a pinned text count, and the match is exact, so an expired or
// unpinned message with the same words gives false.
bool panel_shows(const char *text)
{
    for (int32_t i = 0; i < MESSAGE_NODES; i++) {
        const message_node &m = message_panel.nodes[i];
        if (m.ticks_left > 0 && m.pinned && std::strcmp(m.pinned_text, text) == 0)
            return true;
    }
    return false;
}

bool lamp_lit(int32_t lamp) { return (cockpit_lamps[lamp].flags & COCKPIT_DRAWN_LIT) != 0; }

void warnings_start(const std::vector<route_point> &points)
{
    debug_init();
    calls.clear();
    speech.clear();
    clock_calls.clear();
    fake = {};
    // The panel is freed before it is made again, so repeated starts do not stack up nodes; on the
    // first start nodes is still null and nothing is freed.
    if (message_panel.nodes != nullptr)
        message_panel_free();
    message_panel_init();
    if (lamp_screen == nullptr)
        lamp_screen = screen_create(16, 16);
    screen_select(lamp_screen);
    // Every lamp gets a picture that points at the two shared one-pixel images, so drawing a lamp
    // needs no real artwork.
    for (cockpit_picture &p : cockpit_lamps)
        p = {0, 0, 1, 1, &lamp_lit_pixel, &lamp_unlit_pixel, 0};
    cockpit_refresh_request = 0;

    test_player = {};
    test_player.x = 0x8000000;
    test_player.z = 0x8000000;
    test_player.altitude = 256000;
    player_position = &test_player;
    player_heading = 0;
    test_drone = {};
    // The old route's entries are blanked first, so a shorter new route leaves no stale next or
    // prev links in waypoint_pool.
    for (waypoint *w : route)
        *w = {};
    route.clear();
    // Point i fills waypoint_pool[i] and is lettered from 'A'. With three points A, B, C, A's prev
    // and C's next stay null and the neighbours are linked both ways.
    for (size_t i = 0; i < points.size(); i++) {
        waypoint *w = &waypoint_pool[i];
        *w = {};
        w->x = points[i].x;
        w->z = points[i].z;
        w->altitude = points[i].altitude;
        w->letter = (uint8_t)('A' + i);
        w->prev = i > 0 ? route.back() : nullptr;
        if (i > 0)
            route.back()->next = w;
        route.push_back(w);
    }
    // Both drone pointers are null for an empty route.
    test_drone.first_waypoint = test_drone.current_waypoint = route.empty() ? nullptr : route.front();
    user_drone = &test_drone;

    cockpit_data = {};
    cockpit_warnings = 0;
    std::memset(failure_flags, 0, sizeof failure_flags);
    std::memset(cockpit_flight_data, 0, sizeof cockpit_flight_data);
    game_time = 0;
    frame_dt = 0.05;
    // The fixed-point frame length is 0.05 × 2^31, matching frame_dt.
    frame_dt_fixed = 0x6666666; // 0.05 s
    time_accel = 1;
    view_mode = VIEW_COCKPIT;
    control_mode = CONTROL_PILOT;
    autoland_active = 0;
    weapon_current_type = 0;
    radar_on = radar_ground_mode = radar_ground_frozen = 0;
    radar_air_mode = 1;
    gear_state = GEAR_UP;
    gameflow_state = GAMEFLOW_SINGLE;
    caution_reset();
    avionics_state = {};
    waypoint_steering = {};
}

// ---- The recording stand-ins ----

extern "C" {

int32_t __wrap__Z14terrain_heightii(int32_t, int32_t) { return fake.terrain; }
void __wrap__Z25models_get_world_velocityPi(int32_t *out)
{
    out[0] = fake.velocity[0];
    out[1] = fake.velocity[1];
    out[2] = fake.velocity[2];
}
int32_t __wrap__Z22threat_missile_soonestv()
{
    record("threat_missile_soonest");
    return fake.missile_soonest;
}
void __wrap__Z17threat_list_emptyv() { record("threat_list_empty"); }
void __wrap__Z21threat_warning_updatev() { record("threat_warning_update"); }
void __wrap__Z17radar_lists_emptyv() { record("radar_lists_empty"); }
void __wrap__Z14tarscan_updatePK12obj_position(const obj_position *) { record("tarscan_update"); }
void __wrap__Z15gndradar_updatePK12obj_position(const obj_position *) { record("gndradar_update"); }
int32_t __wrap__Z15airradar_updatev()
{
    record("airradar_update");
    return 0;
}
void __wrap__Z18auto_target_updatev() { record("auto_target_update"); }
void __wrap__Z14lantirn_updatev() { record("lantirn_update"); }
void __wrap__Z22weapon_in_range_updatev() { record("weapon_in_range_update"); }
int32_t __wrap__Z19weapon_in_range_getv() { return fake.in_range; }
void __wrap__Z18radar_stick_selectv() { record("radar_stick_select"); }
void __wrap__Z21gndradar_trail_updatev() { record("gndradar_trail_update"); }
void __wrap__Z19userdr_damage_smokev() { record("userdr_damage_smoke"); }
void __wrap__Z17userdr_trail_hazev() { record("userdr_trail_haze"); }
void __wrap__Z23ils_localizer_deviationv() { record("ils_localizer_deviation"); }
void __wrap__Z24ils_glideslope_deviationv() { record("ils_glideslope_deviation"); }
void __wrap__Z13ils_cone_testv() { record("ils_cone_test"); }
void __wrap__Z14ils_time_to_gov() { record("ils_time_to_go"); }
void __wrap__Z12ils_distancev() { record("ils_distance"); }
// Example with a cycle of {3, 5, 7}: current 5 gives 7, current 7 wraps to 3, and a current type
// not in the cycle also gives 3, the first entry.
int32_t __wrap__Z18weapon_select_nexti(int32_t)
{
    record("weapon_select_next");
    // Steps through the fake cycle from the current type; 0 when empty.
    int32_t n = 0;
    while (n < 4 && fake.weapon_cycle[n] != 0)
        n++;
    if (n == 0)
        return 0;
    int32_t at = 0;
    while (at < n && fake.weapon_cycle[at] != weapon_current_type)
        at++;
    weapon_current_type = fake.weapon_cycle[at < n ? (at + 1) % n : 0];
    return 1;
}
// Flips both radar modes together and always reports the key as taken.
int32_t __wrap__Z22air_ground_mode_toggleiP11key_handler(int32_t, key_handler *)
{
    record("air_ground_mode_toggle");
    radar_air_mode = !radar_air_mode;
    radar_ground_mode = !radar_ground_mode;
    return 1;
}
// Collected in call order so tests can compare the spoken samples and the clock positions.
void __wrap__Z17sound_play_speechi(int32_t sample) { speech.push_back(sample); }
void __wrap__Z24speech_threat_clock_calliii(int32_t clock, int32_t, int32_t) { clock_calls.push_back(clock); }
void __wrap__Z24sound_missile_tone_startv() { record("missile_tone_start"); }
void __wrap__Z23sound_missile_tone_stopv() { record("missile_tone_stop"); }
void __wrap__Z28sound_missile_tone_frequencyi(int32_t) { record("missile_tone_frequency"); }
void __wrap__Z24sound_inrange_tone_startv() { record("inrange_tone_start"); }
void __wrap__Z23sound_inrange_tone_stopv() { record("inrange_tone_stop"); }
void __wrap__Z17sound_stall_startv() { record("stall_start"); }
void __wrap__Z16sound_stall_stopv() { record("stall_stop"); }
void __wrap__Z25dbrecord_waypoint_reachedPK8waypoint(const waypoint *) { record("dbrecord_waypoint_reached"); }
int32_t __wrap__Z22movement_hold_waypointP5drone(drone *) { return fake.hold_waypoint; }
int32_t __wrap__Z13netkeys_checki(int32_t) { return fake.link_takes_key; }
// The direction is folded into the recorded name so calls_of can tell the two steps apart.
void __wrap__Z16radar_step_rangei(int32_t direction)
{
    record(direction ? "radar_step_range 1" : "radar_step_range 0");
}
int32_t __wrap__Z14mfd_get_activev() { return fake.active_mfd; }
int32_t __wrap__Z17mfd_get_left_pagev() { return fake.left_page; }
int32_t __wrap__Z18mfd_get_right_pagev() { return fake.right_page; }
int32_t __wrap__Z20target_line_of_sightPK13target_recordS1_(const target_record *, const target_record *)
{
    return fake.line_of_sight;
}
void __wrap__Z21threat_missiles_clearv() { record("threat_missiles_clear"); }
void __wrap__Z16time_accel_badgev() { record("time_accel_badge"); }
void __wrap__Z10mfd_updatev() { record("mfd_update"); }
void __wrap__Z22instrument_panel_firstv() { record("instrument_panel_first"); }
void __wrap__Z23instrument_panel_secondv() { record("instrument_panel_second"); }
void __wrap__Z18message_panel_drawv() { record("message_panel_draw"); }
void __wrap__Z19threat_warning_initv() { record("threat_warning_init"); }
void __wrap__Z8mfd_initv() { record("mfd_init"); }
void __wrap__Z14autoland_resetv() { record("autoland_reset"); }
void __wrap__Z15autoland_togglei(int32_t) { record("autoland_toggle"); }
void __wrap__Z17target_lock_clearv() { record("target_lock_clear"); }
// Scan codes outside 0..127 report not down, without reading past keys_down.
int32_t __wrap__Z11key_is_downi(int32_t scan) { return scan >= 0 && scan < 128 && fake.keys_down[scan]; }
}
