// The radar's state: power, the air modes with their range scales and scan
// angles, the antenna, the ground map with its freeze and own-track trail,
// automatic ECM, and the radar's keys.
#include "source/radar/radar.h"

#include <cmath>
#include <cstring>

#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "library/system/key.h"
#include "source/avionics/avionics.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/msgpanel.h"
#include "source/control.h"
#include "source/drone/skill.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/radar/radar_p.h"
#include "source/radar/threat.h"
#include "source/sound/soundev.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/select.h"

int32_t radar_on;
// The radar starts in air mode; radar_initialise sets it again for each flight.
int32_t radar_air_mode = 1, radar_ground_mode;
int32_t radar_mode, radar_previous_mode;
// radar_saved_range_nm is the range the dogfight and track keys come back to; radar_scale is one
// fortieth of the picture's span in units.
int32_t radar_range_nm, radar_saved_range_nm, radar_range_units, radar_scale;
// radar_scan_az is a binary angle for the trig tables; radar_scan_az_deg keeps the same value in
// whole degrees for the page.
int32_t radar_scan_az, radar_scan_az_deg, radar_scan_el, radar_scan_bars;
int32_t radar_slew_az_limit, radar_slew_el_limit, radar_scan_width_units;
int32_t radar_antenna_az, radar_antenna_el;
int32_t radar_rcr_window, radar_show_all;
int32_t radar_auto_ecm, radar_saved_forces_type;
int32_t radar_ground_range_nm, radar_ground_range_units, radar_ground_submode, radar_ground_prev_submode;
int32_t radar_ground_frozen, radar_ground_half_angle, radar_ground_symbol_size;
matrix3 radar_ground_axes;
// The nodes form a ring through their next links; oldest equal to write means empty, and null
// pointers mean trail_restart has not run.
radar_trail_node radar_trail_ring[RADAR_TRAIL_NODES];
radar_trail_node *radar_trail_oldest, *radar_trail_write;
int32_t radar_freeze_origin[3], radar_trail_point[3];
int32_t radar_name_ground_targets;
int32_t radar_slew_az, radar_slew_el;

namespace {

// One row of the air range table; angles in whole degrees.
struct radar_range_row {
    int32_t mode, nm, units, scale;
    int32_t scan_az, scan_el, bars, slew_az, slew_el;
};
// Rows are looked up by mode and range; units are range times 1555456 and scale is units over 40
// rounded down, so 15 gives 23331840 and 583296.
constexpr radar_range_row RANGE_TABLE[] = {
    {RADAR_TWS, 15, 23331840, 583296, 15, 60, 6, 45, 15},
    {RADAR_TWS, 25, 38886400, 972160, 30, 45, 4, 30, 30},
    {RADAR_TWS, 35, 54440960, 1361024, 60, 30, 2, 0, 45},
    {RADAR_ACM, 10, 15554560, 388864, 10, 40, 40, 55, 0},
    {RADAR_ACM, 8, 12443648, 311091, 30, 20, 20, 45, 10},
    {RADAR_ACM, 6, 9332736, 233318, 60, 20, 20, 30, 20},
};
// The ground-map ranges.
struct radar_ground_row {
    int32_t nm, units;
};
constexpr radar_ground_row GROUND_RANGES[] = {{2, 3110912}, {5, 7777280}, {10, 15554560}};

// The range cycles of the range keys, upward.
constexpr int32_t SEARCH_CYCLE[] = {15, 25, 35};
// Upward in this cycle means shorter ranges: 10, 8, 6, then back to 10.
constexpr int32_t ACM_CYCLE[] = {10, 8, 6};
constexpr int32_t GROUND_CYCLE[] = {2, 5, 10};
enum : int32_t { SEARCH_DEFAULT = 15, ACM_DEFAULT = 10, GROUND_DEFAULT = 10, START_RANGE = 35 };
constexpr int32_t GROUND_HALF_ANGLE_DEGREES = 45;

// The keys.
enum : int32_t {
    KEY_BACKSPACE = 0x0E,
    // Shifted keys are the plain codes with 0x4000 added.
    KEY_SHIFT_BACKSPACE = 0x400E,
    KEY_O = 0x18,
    KEY_R = 0x13,
    KEY_E = 0x12,
    KEY_Y = 0x15,
    KEY_SHIFT_Y = 0x4015,
    KEY_K = 0x25,
    KEY_H = 0x23,
    KEY_D = 0x20
};
// The dogfight key's weapons, in the order it tries them.
constexpr int32_t DOGFIGHT_WEAPONS[] = {23, 24, 21, 22};

// Returns null for a pair not in the table; every caller dereferences it, and each passes a member
// of the mode's cycle or its default, all of which are rows.
const radar_range_row *range_row(int32_t mode, int32_t nm)
{
    for (const radar_range_row &r : RANGE_TABLE)
        if (r.mode == mode && r.nm == nm)
            return &r;
    return nullptr;
}

bool in_cycle(const int32_t *cycle, int32_t nm)
{
    for (int32_t i = 0; i < 3; i++)
        if (cycle[i] == nm)
            return true;
    return false;
}

// The next range of a three-step cycle (upward for direction 1); a range
// outside it gives the fallback.
int32_t cycle_step(const int32_t *cycle, int32_t nm, int32_t direction, int32_t fallback)
{
    for (int32_t i = 0; i < 3; i++)
        if (cycle[i] == nm)
            return cycle[direction ? (i + 1) % 3 : (i + 2) % 3];
    return fallback;
}

// W = range units x tan A from the sine table.
void scan_width_update()
{
    const int32_t s = trig_sine((uint32_t)radar_scan_az), c = trig_cosine((uint32_t)radar_scan_az);
    // Sine over cosine is the tangent, so a 45 degree scan gives about the range units themselves;
    // a zero cosine gives 0 instead of dividing.
    const int64_t w = c != 0 ? (int64_t)radar_range_units * s / c : 0;
    radar_scan_width_units = w > INT32_MAX ? INT32_MAX : w < INT32_MIN ? INT32_MIN : (int32_t)w;
}

void range_row_apply(const radar_range_row &r)
{
    radar_range_nm = r.nm;
    radar_range_units = r.units;
    radar_scale = r.scale;
    radar_scan_az = radar_degrees(r.scan_az);
    radar_scan_az_deg = r.scan_az;
    radar_scan_el = radar_degrees(r.scan_el);
    radar_scan_bars = r.bars;
    radar_slew_az_limit = radar_degrees(r.slew_az);
    radar_slew_el_limit = radar_degrees(r.slew_el);
    // Width comes last because it reads the units and azimuth just set.
    scan_width_update();
}

void ground_range_set(int32_t nm)
{
    for (const radar_ground_row &g : GROUND_RANGES)
        if (g.nm == nm) {
            radar_ground_range_nm = g.nm;
            radar_ground_range_units = g.units;
            return;
        }
    // An unknown range recurses once to the default, which is a table row.
    ground_range_set(GROUND_DEFAULT);
}

void radar_message(const char *text)
{
    message_panel_print(text, RADAR_MESSAGE_COLOUR, RADAR_MESSAGE_TICKS);
}

void lamp_set(int32_t bit, int32_t on)
{
    avionics_lamps = on ? (avionics_lamps | bit) : (avionics_lamps & ~bit);
}

// A clamped slew: value + stick x (2 x limit x dt), 1.31 products, within
// plus and minus the limit.
int32_t slew_step(int32_t value, int32_t stick, int32_t limit)
{
    // Doubling is clamped against overflow; full stick moves the slew by twice the limit times
    // frame_dt_fixed, and the result stays within plus and minus the limit, so a zero limit pins
    // it at 0.
    const int32_t per_step = fixed_mul((int32_t)((int64_t)2 * limit > INT32_MAX ? INT32_MAX : 2 * (int64_t)limit),
                                       frame_dt_fixed);
    int64_t v = (int64_t)value + fixed_mul(stick, per_step);
    if (v > limit)
        v = limit;
    if (v < -(int64_t)limit)
        v = -(int64_t)limit;
    return (int32_t)v;
}

// The own position, turned into the ground-map axes relative to the freeze
// origin.
void trail_sample(int32_t *x, int32_t *y)
{
    int32_t own[3], rel[3];
    radar_own_point(own);
    for (int i = 0; i < 3; i++)
        rel[i] = (int32_t)((uint32_t)own[i] - (uint32_t)radar_freeze_origin[i]);
    *x = fixed_dot3(radar_ground_axes.m[0], rel);
    *y = fixed_dot3(radar_ground_axes.m[1], rel);
}

// Each node links to the next and the last back to the first; setting the trail point to the
// origin makes the first sample wait until the player has moved a trail step away.
void trail_restart()
{
    radar_own_point(radar_freeze_origin);
    for (int32_t i = 0; i < RADAR_TRAIL_NODES; i++)
        radar_trail_ring[i] = {0, 0, &radar_trail_ring[(i + 1) % RADAR_TRAIL_NODES]};
    radar_trail_oldest = radar_trail_write = &radar_trail_ring[0];
    std::memcpy(radar_trail_point, radar_freeze_origin, sizeof radar_trail_point);
}

// The search picture's largest distance from the designated target to a
// listed contact of its group.
int64_t group_extent(const radar_air_contact *designated)
{
    int32_t at[3];
    radar_target_position(&designated->target, at);
    int64_t farthest = 0;
    for (const radar_air_contact *c = radar_air_list.head; c != nullptr; c = c->next) {
        if (c->group != designated->group)
            continue;
        int32_t p[3];
        radar_target_position(&c->target, p);
        const int64_t d = radar_length((int64_t)p[0] - at[0], (int64_t)p[1] - at[1], (int64_t)p[2] - at[2]);
        if (d > farthest)
            farthest = d;
    }
    return farthest;
}

void air_track_key()
{
    // Pressed in RCR, the key returns to the mode before it and rebuilds that mode's settings from
    // the saved range.
    if (radar_mode == RADAR_RCR) {
        radar_mode = radar_previous_mode;
        radar_set_range_params(radar_mode);
        return;
    }
    // An index of an earlier picture past the visible count names nothing.
    const int32_t i = target_visible_index;
    if (i < 0 || i >= radar_air_visible_count || radar_air_list.head == nullptr)
        return;
    const radar_air_contact *designated = radar_air_visible[i];
    // Only a group leader can be tracked.
    if (!designated->leader)
        return;
    radar_previous_mode = radar_mode;
    radar_mode = RADAR_RCR;
    radar_saved_range_nm = radar_range_nm;
    const int64_t b = group_extent(designated);
    // The window is the group's extent plus a quarter and the scale one fortieth of its full
    // width: an extent of 40000 gives a window of 50000 and a scale of 2500.
    const int64_t window = b + b / 4;
    radar_rcr_window = window > INT32_MAX ? INT32_MAX : (int32_t)window;
    const int64_t scale = window * 2 / 40;
    radar_scale = scale > INT32_MAX ? INT32_MAX : (int32_t)scale;
}

void ground_freeze_key()
{
    radar_ground_frozen = radar_ground_frozen ? 0 : 1;
    if (radar_ground_frozen) {
        radar_message("RADAR FROZEN");
        radar_ground_prev_submode = radar_ground_submode;
        radar_ground_submode = GROUND_FRZ;
    } else {
        radar_ground_submode = radar_ground_prev_submode;
        radar_message("RADAR RESTORED");
    }
    // Both freeze and release restart the trail, so its points are always measured from the latest
    // freeze origin.
    trail_restart();
}

} // namespace

void radar_register_keys()
{
    key_add_handler(KEY_BACKSPACE, target_next_key);
    key_add_handler(KEY_SHIFT_BACKSPACE, target_previous_key);
    key_add_handler(KEY_O, auto_target_toggle);
    key_add_handler(KEY_R, radar_toggle_power);
    key_add_handler(KEY_E, radar_toggle_auto_ecm);
    key_add_handler(KEY_Y, tgtlist_cycle_down);
    key_add_handler(KEY_SHIFT_Y, tgtlist_cycle_up);
    key_add_handler(KEY_K, radar_key_dogfight);
    key_add_handler(KEY_H, radar_track_or_freeze);
    key_add_handler(KEY_D, radar_key_mode);
}

// Sets the starting state: TWS at 35 with 35 saved, ground map at 10 in GVT, radar off, and no
// designation or contacts.
void radar_initialise()
{
    radar_register_keys();
    radar_previous_mode = 0;
    radar_ground_prev_submode = 0;
    radar_air_mode = 1;
    radar_ground_mode = 0;
    radar_auto_ecm = 0;
    radar_ground_submode = GROUND_GVT;
    radar_ground_frozen = 0;
    ground_range_set(GROUND_DEFAULT);
    radar_ground_half_angle = radar_degrees(GROUND_HALF_ANGLE_DEGREES);
    radar_ground_symbol_size = RADAR_GROUND_SYMBOL_SIZE;
    radar_mode = RADAR_TWS;
    radar_saved_range_nm = START_RANGE;
    range_row_apply(*range_row(RADAR_TWS, START_RANGE));
    radar_show_all = 1;
    radar_rcr_window = RADAR_NM;
    radar_on = 0;
    radar_name_ground_targets = 0;
    // Nothing of the last flight survives: its lists, contacts and
    // candidates name objects that are gone, and the antenna stands ahead.
    radar_lists_empty();
    radar_air_contact_count = radar_ground_contact_count = 0;
    radar_scan_candidate_count = radar_ground_candidate_count = radar_near_air_count = 0;
    radar_air_visible_count = 0;
    radar_air_designated_index = -1;
    radar_ground_designated = nullptr;
    radar_slew_az = radar_slew_el = radar_antenna_az = radar_antenna_el = 0;
    radar_stick_timer = RADAR_STICK_PERIOD;
    designated_target = {};
    radar_laser_target = {};
    auto_target_reset();
    target_visible_index = -1;
}

void radar_set_range_params(int32_t air_mode)
{
    // TWS and ACM take the saved range only when it is in their own cycle, else their default: a
    // saved 25 restores 25 in TWS but gives 10 in ACM. Any other mode, RCR included, only
    // recomputes the scan width.
    if (!radar_air_mode)
        return;
    if (air_mode == RADAR_TWS)
        range_row_apply(
            *range_row(RADAR_TWS, in_cycle(SEARCH_CYCLE, radar_saved_range_nm) ? radar_saved_range_nm : SEARCH_DEFAULT));
    else if (air_mode == RADAR_ACM)
        range_row_apply(
            *range_row(RADAR_ACM, in_cycle(ACM_CYCLE, radar_saved_range_nm) ? radar_saved_range_nm : ACM_DEFAULT));
    else
        scan_width_update();
}

void radar_set_acm_range(int32_t nm)
{
    range_row_apply(*range_row(RADAR_ACM, in_cycle(ACM_CYCLE, nm) ? nm : ACM_DEFAULT));
}

void radar_step_range(int32_t direction)
{
    // Steps from the current range, not the saved one; RCR changes nothing, and the ground range
    // steps only when radar_ground_mode is set.
    if (radar_air_mode) {
        if (radar_mode == RADAR_TWS)
            range_row_apply(*range_row(RADAR_TWS, cycle_step(SEARCH_CYCLE, radar_range_nm, direction, SEARCH_DEFAULT)));
        else if (radar_mode == RADAR_ACM)
            range_row_apply(*range_row(RADAR_ACM, cycle_step(ACM_CYCLE, radar_range_nm, direction, ACM_DEFAULT)));
    } else if (radar_ground_mode) {
        ground_range_set(cycle_step(GROUND_CYCLE, radar_ground_range_nm, direction, GROUND_DEFAULT));
    }
}

void radar_auto_ecm_reset()
{
    // Puts back the forces type saved when auto ECM came on.
    forces_type = radar_saved_forces_type;
    radar_auto_ecm = 0;
    lamp_set(AVIONICS_LAMP_AUTO_ECM, 0);
}

int32_t radar_toggle_power(int32_t, key_handler *)
{
    const int32_t was_on = radar_on;
    radar_on = was_on ? 0 : 1;
    // The message follows the old state; the page comes to the front only on switching on, while
    // the active display is fixed up both ways.
    radar_message(was_on ? "RADAR OFF" : "RADAR ON");
    if (!was_on)
        mfd_radar_to_front();
    mfd_fix_active();
    sound_play_cockpit_click();
    return 1;
}

int32_t radar_toggle_auto_ecm(int32_t, key_handler *)
{
    // A failed ECM ignores the key, click included. Turning auto ECM on saves forces_type and
    // lowers it by one unless it is already 0; turning it off restores the saved value.
    if (failure_flags[FAILURE_ECM_BYTE] & FAILURE_ECM_BIT)
        return 1;
    if (!pod_ecm_fitted()) {
        radar_auto_ecm = 0;
    } else if (!radar_auto_ecm) {
        radar_auto_ecm = 1;
        radar_saved_forces_type = forces_type;
        if (forces_type > 0)
            forces_type--;
        radar_message("AUTO ECM ON");
    } else {
        radar_auto_ecm = 0;
        forces_type = radar_saved_forces_type;
        radar_message("AUTO ECM OFF");
    }
    lamp_set(AVIONICS_LAMP_AUTO_ECM, radar_auto_ecm);
    sound_play_cockpit_click();
    return 1;
}

int32_t tgtlist_cycle_down(int32_t, key_handler *)
{
    if (radar_air_mode)
        radar_show_all = radar_show_all ? 0 : 1;
    return 1;
}

// Both list keys do the same: in air mode they flip radar_show_all.
int32_t tgtlist_cycle_up(int32_t code, key_handler *node) { return tgtlist_cycle_down(code, node); }

int32_t radar_key_dogfight(int32_t, key_handler *)
{
    sound_play_cockpit_click();
    // Leaves ground mode first, saves mode and range for the track key's return, and switches the
    // radar on by itself.
    if (radar_ground_mode)
        air_ground_mode_toggle();
    radar_previous_mode = radar_mode;
    radar_saved_range_nm = radar_range_nm;
    radar_mode = RADAR_ACM;
    // Stops at the first weapon that becomes the current one.
    for (int32_t type : DOGFIGHT_WEAPONS) {
        weapon_select_next(type);
        if (weapon_current_type == type)
            break;
    }
    mfd_radar_to_front();
    radar_on = 1;
    return 1;
}

int32_t radar_track_or_freeze(int32_t, key_handler *)
{
    if (!radar_on)
        return 1;
    if (radar_air_mode)
        air_track_key();
    else if (radar_ground_mode)
        ground_freeze_key();
    return 1;
}

int32_t radar_key_mode(int32_t, key_handler *)
{
    sound_play_cockpit_click();
    const int32_t page = radar_active_page();
    // On the LANTIRN page the key flips its automatic setting; on any page but the radar it does
    // nothing.
    if (page == MFD_LANTIRN) {
        lantirn_set_auto(lantirn_get_auto() ? 0 : 1);
        return 1;
    }
    if (page != MFD_RADAR)
        return 1;
    if (radar_air_mode) {
        radar_previous_mode = radar_mode;
        // Anything but TWS, RCR included, goes to TWS.
        radar_mode = radar_mode == RADAR_TWS ? RADAR_ACM : RADAR_TWS;
        radar_set_range_params(radar_mode);
    } else if (radar_ground_mode && radar_ground_submode != GROUND_FRZ) {
        radar_ground_submode = radar_ground_submode == GROUND_GVT ? GROUND_FTT : GROUND_GVT;
        target_reselect = 1;
        radar_laser_target.kind = TARGET_NONE;
    }
    return 1;
}

void airradar_slew()
{
    // Pitch slews elevation and roll azimuth only while SCAN_CTRL is held; the antenna follows the
    // slew on every call.
    if (key_is_down(SCAN_CTRL)) {
        int32_t pitch, roll;
        control_get_stick(&pitch, &roll);
        radar_slew_el = slew_step(radar_slew_el, pitch, radar_slew_el_limit);
        radar_slew_az = slew_step(radar_slew_az, roll, radar_slew_az_limit);
    }
    radar_antenna_el = radar_slew_el;
    radar_antenna_az = radar_slew_az;
}

void gndradar_trail_update()
{
    int32_t own[3];
    radar_own_point(own);
    const int64_t d = radar_length((int64_t)own[0] - radar_trail_point[0], (int64_t)own[1] - radar_trail_point[1],
                                   (int64_t)own[2] - radar_trail_point[2]);
    if (d <= RADAR_TRAIL_STEP || radar_trail_write == nullptr)
        return;
    std::memcpy(radar_trail_point, own, sizeof radar_trail_point);
    int32_t x, y;
    trail_sample(&x, &y);
    // If the node after the write slot is the oldest, writing would make the ring look empty, so
    // the oldest point goes first; the ring holds at most RADAR_TRAIL_NODES - 1 points.
    if (radar_trail_oldest == radar_trail_write->next)
        radar_trail_oldest = radar_trail_oldest->next;
    radar_trail_write->x = x;
    radar_trail_write->y = y;
    radar_trail_write = radar_trail_write->next;
}

int32_t radar_angle_degrees(int32_t angle)
{
    // Signed and truncating toward zero: 0x40000000 gives 90, -0x40000000 gives -90.
    return (int32_t)((int64_t)angle * 360 / 4294967296LL);
}

void radar_own_point(int32_t out[3])
{
    // With no player position the point is the origin; otherwise the order is x, z, then altitude.
    if (player_position == nullptr) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    out[0] = player_position->x;
    out[1] = player_position->z;
    out[2] = player_position->altitude;
}

int32_t radar_active_page()
{
    // Display 1 reads the left page and 2 the right; anything else gives -1.
    switch (mfd_get_active()) {
    case 1:
        return mfd_get_left_page();
    case 2:
        return mfd_get_right_page();
    default:
        return -1;
    }
}

int32_t radar_page_shown(int32_t page) { return mfd_get_left_page() == page || mfd_get_right_page() == page; }
