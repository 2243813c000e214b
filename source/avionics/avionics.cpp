// The avionics step: the flight sampled into cockpit_data, the chain of
// avionics updates of each simulation step (ILS, warnings, threat warning,
// radar scans, targeting, pod, weapon range, tones), the avionics keys, and
// the instruments and displays of each rendered frame.
#include "source/avionics/avionics.h"

#include <cmath>
#include <cstdlib>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/view.h"
#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/avionics/autoland.h"
#include "source/avionics/caution.h"
#include "source/avionics/ils.h"
#include "source/avionics/instrum.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/models/models.h"
#include "source/radar/hud.h"
#include "source/radar/mfd.h"
#include "source/radar/nightvis.h"
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/truncate.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/fire.h"
#include "source/weapons/select.h"
#include "source/weapons/targets.h"

cockpit_data_record cockpit_data;
uint16_t cockpit_warnings;
// The cautions' warning bits.
uint32_t warning_flags;
waypoint_steering_record waypoint_steering;
// Zeroed by avionics_reset, so both timers start each flight at 0.
avionics_state_record avionics_state;

namespace {

// Passed with the line number to fatal_error.
const char AVIONICS_PATH[] = "\\source\\avionics\\fxavionc";

// Failure bits the step reads.
enum : uint8_t {
    FAILURE_RADAR_BYTE = 0, FAILURE_RADAR_BIT = 0x10,
    FAILURE_POD_BYTE = 1, FAILURE_POD_BIT = 0x04,
    FAILURE_SMOKE_BYTE = 2, FAILURE_SMOKE_BIT = 0x80
};
// The items of the flight model's cockpit values (numbered from 1).
enum : int32_t {
    ITEM_MACH = 1, ITEM_ENGINE = 3, ITEM_REHEAT = 4, ITEM_TAS_COPY = 5, ITEM_ALPHA = 7, ITEM_TAS = 8, ITEM_EAS = 9,
    ITEM_TEMPERATURE = 10, ITEM_G = 11, ITEM_ALTITUDE = 14
};
// Weapon types of the quick starts' search and of the ground radar's
// guided weapons.
enum : int32_t { WEAPON_AMRAAM = 24, WEAPON_MAVERICK_G = 28 };
constexpr int32_t GUIDED_GROUND_WEAPONS[] = {27, 28, 36, 37, 38};
// After the cockpit panel the 3D view keeps the rows above it.
enum : int32_t { PANEL_VIEWPORT_WIDTH = 640, PANEL_VIEWPORT_HEIGHT = 342 };
// Feet per second per knot, as the steering takes it.
constexpr double KNOTS_TO_FEET = 1.7;
constexpr int32_t TICKS_PER_SECOND = 200, FEET_UNITS = 256;
constexpr int32_t KEY_SCAN_BITS = 0x7f;

// cockpit_flight_data is zero-based while the ITEM numbers start at 1, so item(ITEM_MACH) reads
// element 0.
double item(int32_t n) { return cockpit_flight_data[n - 1]; }

bool guided_ground_weapon()
{
    for (int32_t type : GUIDED_GROUND_WEAPONS)
        if (weapon_current_type == type)
            return true;
    return false;
}

// Selects weapons until the wanted type is current, at most once round
// the stations.
void select_weapon_type(int32_t type)
{
    // Stops when the type is current, when weapon_select_next returns false, or after
    // STATION_COUNT selections. A loadout without the type is left on whatever weapon was reached
    // last.
    for (int32_t n = 0; n < STATION_COUNT && weapon_current_type != type; n++)
        if (!weapon_select_next(-1))
            break;
}

// A quick start's radar and weapon: the air start with AMRAAMs in air
// mode, the ground start with Mavericks in ground mode.
void quick_start_weapons()
{
    // The radar mode is toggled only when the radar is in the other mode.
    if (gameflow_get() != GAMEFLOW_QUICK_START)
        return;
    if (quickstart_type == QUICKSTART_AIR) {
        radar_on = 1;
        if (radar_ground_mode)
            air_ground_mode_toggle();
        select_weapon_type(WEAPON_AMRAAM);
    } else if (quickstart_type == QUICKSTART_GROUND) {
        radar_on = 1;
        if (radar_air_mode)
            air_ground_mode_toggle();
        select_weapon_type(WEAPON_MAVERICK_G);
    }
}

// With the threat warner failed, nothing runs and the timer stops. Time is added after the test;
// with a frame_dt of 0.2 the timer reads 0, 0.2, 0.4, 0.6, so the first rebuild comes on the
// fourth step and then every third.
void threat_timing()
{
    if (failure_flags[FAILURE_THREAT_WARN_BYTE] & FAILURE_THREAT_WARN_BIT)
        return;
    if (avionics_state.threat_time > AVIONICS_THREAT_PERIOD) {
        threat_list_empty();
        threat_warning_update();
        avionics_state.threat_time = 0;
    }
    // Each step is frame_dt of simulated time, whatever the acceleration.
    avionics_state.threat_time += (float)frame_dt;
}

// Same timing as threat_timing, except that radar_scan_now is 1 only for the step of the rebuild.
void radar_timing()
{
    if (avionics_state.radar_time > AVIONICS_RADAR_PERIOD) {
        radar_lists_empty();
        avionics_state.radar_scan_now = 1;
        avionics_state.radar_time = 0;
    } else {
        avionics_state.radar_scan_now = 0;
    }
    avionics_state.radar_time += (float)frame_dt;
}

// Between scans the ran flags keep the last scan's values. When both modes are set, the ground
// picture wins.
void radar_scans()
{
    avionics_state_record &s = avionics_state;
    if (!radar_on || (failure_flags[FAILURE_RADAR_BYTE] & FAILURE_RADAR_BIT)) {
        s.ground_radar_ran = s.air_radar_ran = 0;
    } else if (s.radar_scan_now) {
        s.ground_radar_ran = s.air_radar_ran = 0;
        if (radar_ground_mode) {
            tarscan_update(player_position);
            gndradar_update(player_position);
            s.ground_radar_ran = 1;
        } else if (radar_air_mode) {
            tarscan_update(player_position);
            airradar_update();
            s.air_radar_ran = 1;
        }
    }
    // The guided ground weapons have ground contacts without the ground map.
    if (s.radar_scan_now && !s.ground_radar_ran && guided_ground_weapon()) {
        tarscan_update(player_position);
        gndradar_update(player_position);
    }
}

// Without a waypoint, the cockpit first takes the steering record's current distance and bearing,
// and only then does the steering reset to the defaults.
void waypoint_data(const waypoint *w)
{
    if (w == nullptr) {
        cockpit_data.waypoint_range = waypoint_steering.distance;
        cockpit_data.waypoint_bearing = waypoint_steering.bearing;
        waypoint_steering = {(int32_t)STEERING_DEFAULT_BEARING, STEERING_DEFAULT_LETTER, STEERING_DEFAULT_TIME,
                             STEERING_DEFAULT_DISTANCE};
        return;
    }
    const obj_position &p = *player_position;
    const int64_t distance = avionics_distance(p.x, p.z, w->x, w->z);
    // Saturated, since the 64-bit distance may exceed int32.
    const int32_t range = distance > INT32_MAX ? INT32_MAX : (int32_t)distance;
    // The wrapping subtraction keeps the bearing right across the world's edge values.
    const int32_t bearing =
        (int32_t)atan2_angle((int32_t)((uint32_t)w->x - (uint32_t)p.x), (int32_t)((uint32_t)w->z - (uint32_t)p.z));
    waypoint_steering.bearing = bearing;
    waypoint_steering.letter = w->letter;
    waypoint_steering.time_to_go = avionics_time_to_go(distance, cockpit_data.airspeed);
    cockpit_data.waypoint_range = range;
    cockpit_data.waypoint_bearing = bearing;
    // The cockpit range is in world units, while the steering distance counts 840-unit steps; for
    // example, a range of 84000 gives 100.
    waypoint_steering.distance = range / STEERING_UNITS;
}

// The page of the active display.
int32_t active_page()
{
    switch (mfd_get_active()) {
    case 1:
        return mfd_get_left_page();
    case 2:
        return mfd_get_right_page();
    default:
        return -1;
    }
}

// Each press halves or doubles the half-width, clamped at the limits. From MAP_SCALE_WIDEST to
// MAP_SCALE_NARROWEST takes five halvings (0x1000000 / 0x80000 = 32).
void map_scale_step(bool up)
{
    if (up)
        mfd_map_half_width = mfd_map_half_width > MAP_SCALE_NARROWEST ? mfd_map_half_width / 2 : MAP_SCALE_NARROWEST;
    else
        mfd_map_half_width = mfd_map_half_width < MAP_SCALE_WIDEST ? mfd_map_half_width * 2 : MAP_SCALE_WIDEST;
}

// True without a designated target or a drone, so zooming in is not blocked then.
bool pod_target_visible()
{
    if (designated_target.kind == 0 || user_drone == nullptr)
        return true;
    return target_line_of_sight(&user_drone->own_target, &designated_target) != 0;
}

} // namespace

// Differences of int32 coordinates can reach 2^32 - 1, hence the clamp. For example, dx 3000 and
// dz 4000 give isqrt64(25000000), which is 5000.
int64_t avionics_distance(int32_t x1, int32_t z1, int32_t x2, int32_t z2)
{
    // Each difference held below 2^31 so the sum of squares fits 63 bits.
    const int64_t limit = INT32_MAX;
    int64_t dx = std::llabs((int64_t)x2 - x1), dz = std::llabs((int64_t)z2 - z1);
    dx = dx > limit ? limit : dx;
    dz = dz > limit ? limit : dz;
    return isqrt64((uint64_t)(dx * dx) + (uint64_t)(dz * dz));
}

// For example, 100 knots gives a speed of 170. A distance of 435200 gives 1700, then 10, then 2000
// ticks. Dividing before multiplying drops fractions: 1699 / 170 gives 9, so 1800 ticks.
int32_t avionics_time_to_go(int64_t distance, int32_t knots)
{
    const int32_t speed = truncate_int32(knots * KNOTS_TO_FEET);
    if (speed <= 0)
        return -1;
    const int64_t time = distance / FEET_UNITS / speed * TICKS_PER_SECOND;
    return time > INT32_MAX ? INT32_MAX : (int32_t)time;
}

// Each pair of waypoint and range keys shares one handler, which tells the keys apart by their
// code.
void avionics_register_keys()
{
    key_add_handler(AVIONICS_KEY_NEXT_WAYPOINT, avionics_key_waypoint);
    key_add_handler(AVIONICS_KEY_PREVIOUS_WAYPOINT, avionics_key_waypoint);
    key_add_handler(AVIONICS_KEY_RANGE_DOWN, avionics_key_range);
    key_add_handler(AVIONICS_KEY_RANGE_UP, avionics_key_range);
    key_add_handler(AVIONICS_KEY_HUD_COLOUR, hud_key_colour);
    key_add_handler(AVIONICS_KEY_HUD_AIRSPEED, hud_key_airspeed_mode);
    key_add_handler(AVIONICS_KEY_NIGHT_VISION, night_vision_key);
    key_add_handler(AVIONICS_KEY_ILS_AIRFIELD, ils_next_airfield);
    key_add_handler(AVIONICS_KEY_CAUTION, avionics_key_caution);
    key_add_handler(AVIONICS_KEY_AUTOLAND, avionics_key_autoland);
}

// Quick-start weapon setup runs last, after the displays and the autoland are reset.
void avionics_reset()
{
    caution_reset();
    avionics_state = {};
    threat_warning_init();
    mfd_map_half_width = MAP_SCALE_WIDEST;
    mfd_init();
    // The compass card's offsets, the dial tables and the threat panel's
    // random lamp value.
    instruments_reset();
    autoland_reset();
    quick_start_weapons();
}

// Height above ground is worked out in 64 bits and clamped to 0 to INT32_MAX, and Mach is held
// non-negative. The ILS updates and the waypoint steering run after the flight values are filled
// in.
void cockpit_data_update()
{
    cockpit_data_record &d = cockpit_data;
    d.heading = player_heading;
    d.pitch = player_pitch;
    d.roll = player_roll;
    d.airspeed = player_airspeed;
    d.climb_rate = player_climb_rate;
    d.fuel = player_fuel;
    d.fuel_tenths = player_fuel_tenths;
    d.internal_fuel = player_fuel_internal;
    d.external_fuel = player_fuel_external;
    d.fuel_flow = player_fuel_flow;
    d.altitude = truncate_int32(item(ITEM_ALTITUDE));
    const int64_t above = (int64_t)d.altitude - terrain_height(player_position->x, player_position->z);
    d.height_above_ground = above > 0 ? (above > INT32_MAX ? INT32_MAX : (int32_t)above) : 0;
    d.angle_of_attack = truncate_int32(item(ITEM_ALPHA));
    d.true_airspeed = truncate_int32(item(ITEM_TAS));
    d.true_airspeed_copy = truncate_int32(item(ITEM_TAS_COPY));
    d.equivalent_airspeed = truncate_int32(item(ITEM_EAS));
    d.mach = item(ITEM_MACH) < 0.0 ? 0.0 : item(ITEM_MACH);
    d.g_load = item(ITEM_G);
    d.reheat = truncate_int32(item(ITEM_REHEAT));
    d.engine = truncate_int32(item(ITEM_ENGINE));
    d.engine_temperature = truncate_int32(item(ITEM_TEMPERATURE));
    const int32_t gear = gear_state == GEAR_DOWN ? 1 : 0;
    // All three lamps follow one test: lit only when the gear is down.
    d.gear_lights[0] = d.gear_lights[1] = d.gear_lights[2] = gear;
    ils_localizer_deviation();
    ils_glideslope_deviation();
    ils_cone_test();
    ils_time_to_go();
    ils_distance();
    waypoint_data(user_drone != nullptr ? user_drone->current_waypoint : nullptr);
}

// During the autoland the sample is skipped, so cockpit_data keeps the values of the last step
// before engage read them. The bingo check is skipped then too, and it runs on the first step
// afterwards if its time has passed. Its next time is set CAUTION_BINGO_PERIOD ahead with wrapping
// addition.
void avionics_update()
{
    if (!autoland_active)
        cockpit_data_update();
    caution_missile_warning();
    caution_ground_collision();
    threat_timing();
    waypoint_passage();
    radar_timing();
    radar_scans();
    if (control_mode != CONTROL_PILOT)
        auto_target_update();
    if (view_mode != VIEW_COCKPIT && !(failure_flags[FAILURE_POD_BYTE] & FAILURE_POD_BIT))
        lantirn_update();
    weapon_in_range_update();
    caution_inrange_tone();
    if (key_is_down(SCAN_ALT))
        radar_stick_select();
    caution_master();
    if (radar_ground_frozen)
        gndradar_trail_update();
    if (failure_flags[FAILURE_SMOKE_BYTE] & FAILURE_SMOKE_BIT)
        userdr_damage_smoke();
    userdr_trail_haze();
    if (caution_state.bingo_time < game_time && !autoland_active) {
        caution_state.bingo_time = (int32_t)((uint32_t)game_time + CAUTION_BINGO_PERIOD);
        caution_bingo();
    }
}

void avionics_cockpit_draw()
{
    // Any view mode outside 0 to VIEW_SHOULDER_LEFT stops the program.
    if (view_mode < 0 || view_mode > VIEW_SHOULDER_LEFT)
        fatal_error("Unknown view mode.", AVIONICS_PATH, __LINE__);
    if (view_mode != VIEW_COCKPIT || vcockpit_screen == nullptr)
        return;
    // Draws into the cockpit picture, then brings back whichever screen was current before.
    screen_record *remembered = screen_current();
    screen_select(vcockpit_screen);
    instrument_panel_first();
    message_panel_draw();
    instrument_panel_second();
    mfd_update();
    screen_select(remembered);
    // Narrows the 3D view to the rows above the panel.
    view3d_set_viewport(0, 0, PANEL_VIEWPORT_WIDTH, PANEL_VIEWPORT_HEIGHT);
}

void avionics_every_view()
{
    threat_missiles_clear();
    time_accel_badge();
}

void view_mode_avionics()
{
    avionics_cockpit_draw();
    avionics_every_view();
}

// Ignored under gunner control. In pilot control, a key that netkeys_check claims is not used
// here. At the ends of the chain it wraps through waypoint_last or waypoint_first. Returns 1 in
// every case.
int32_t avionics_key_waypoint(int32_t code, key_handler *)
{
    if (control_mode == CONTROL_GUNNER)
        return 1;
    if (control_mode == CONTROL_PILOT && netkeys_check(code))
        return 1;
    if (user_drone == nullptr || user_drone->current_waypoint == nullptr)
        return 1;
    waypoint *w = user_drone->current_waypoint;
    if (code == AVIONICS_KEY_PREVIOUS_WAYPOINT)
        user_drone->current_waypoint = w->prev != nullptr ? w->prev : waypoint_last(w);
    else
        user_drone->current_waypoint = w->next != nullptr ? w->next : waypoint_first(w);
    return 1;
}

int32_t avionics_key_range(int32_t code, key_handler *)
{
    // Works only in views that view_mode_cockpit_table marks.
    if (view_mode < 0 || view_mode >= VIEW_MODES || !view_mode_cockpit_table[view_mode])
        return 1;
    // Only the low seven bits are compared: 0x10034 and 0x34 both count as up, while RANGE_DOWN
    // (0x33 in those bits) counts as down.
    const bool up = (code & KEY_SCAN_BITS) == (AVIONICS_KEY_RANGE_UP & KEY_SCAN_BITS);
    switch (active_page()) {
    case MFD_MAP:
        map_scale_step(up);
        break;
    case MFD_LANTIRN:
        // Zooming in is refused while the designated target is out of sight; zooming out is always
        // allowed down to POD_ZOOM_MIN.
        if (up && lantirn_zoom < POD_ZOOM_MAX && pod_target_visible())
            lantirn_zoom++;
        else if (!up && lantirn_zoom > POD_ZOOM_MIN)
            lantirn_zoom--;
        break;
    case MFD_RADAR:
        radar_step_range(up ? 1 : 0);
        break;
    default:
        break;
    }
    return 1;
}

int32_t avionics_key_caution(int32_t, key_handler *)
{
    caution_acknowledge();
    return 1;
}

int32_t avionics_key_autoland(int32_t code, key_handler *)
{
    autoland_toggle(code);
    return 1;
}
