// The radar and the player's designated target: power and modes, the air
// range scales and the ground map, the antenna, automatic ECM, the radar's
// keys, the designation with the automatic target choice, and the pictures
// of the radar page.
#pragma once
#include <cstdint>

#include "library/maths/matrix.h"
#include "source/weapons/targets.h"

struct key_handler;
struct obj_position;

// The player's designated target (kind 0 none); the weapons, the views, the
// displays and the user drone read it. Always written by copying a whole
// record; clearing it sets the kind to 0.
extern target_record designated_target;
// The kept laser-designated ground target (kind 0 none).
extern target_record radar_laser_target;

// Air modes, ground-map sub-modes.
enum : int32_t { RADAR_TWS = 0, RADAR_ACM = 1, RADAR_RCR = 2 };
enum : int32_t { GROUND_GVT = 0, GROUND_FTT = 1, GROUND_FRZ = 2 };
// One nautical mile in world units; the ground symbol half-size at 10 nm.
enum : int32_t { RADAR_NM = 1555456, RADAR_GROUND_SYMBOL_SIZE = 259242 };
// The trail of the frozen map: 300 nodes, one sample every 1,000 ft.
enum : int32_t { RADAR_TRAIL_NODES = 300, RADAR_TRAIL_STEP = 256000 };

// Power and modes: radar_on while it transmits; air mode and ground-map
// mode (1 and 0 in air mode, the reverse in ground mode).
extern int32_t radar_on, radar_air_mode, radar_ground_mode;
// The air mode (RADAR_*) and the one before the last change.
extern int32_t radar_mode, radar_previous_mode;
// The air range: shown in nm, kept for the next mode change, in world units
// (also the detection range), and the picture's scale (units / 40).
extern int32_t radar_range_nm, radar_saved_range_nm, radar_range_units, radar_scale;
// The scan: half-width A (binary angle and whole degrees), half-height B,
// the per-range figure shown under the scan width, the slew limits C and D,
// and W = range units x tan A.
extern int32_t radar_scan_az, radar_scan_az_deg, radar_scan_el, radar_scan_bars;
extern int32_t radar_slew_az_limit, radar_slew_el_limit, radar_scan_width_units;
// The antenna's offsets (binary angles).
extern int32_t radar_antenna_az, radar_antenna_el;
// The raid-resolution window, the all-contacts filter (1: every side).
extern int32_t radar_rcr_window, radar_show_all;
// Automatic ECM and the enemy skill it saved.
extern int32_t radar_auto_ecm, radar_saved_forces_type;
// The ground map.
extern int32_t radar_ground_range_nm, radar_ground_range_units, radar_ground_submode, radar_ground_prev_submode;
extern int32_t radar_ground_frozen, radar_ground_half_angle, radar_ground_symbol_size;
// The ground map's orientation: the own heading alone, kept while frozen.
extern matrix3 radar_ground_axes;
// The frozen map's own track: 300 nodes in a ring, relative to the freeze
// origin, in the ground-map axes.
struct radar_trail_node {
    int32_t x, y;
    radar_trail_node *next;
};
extern radar_trail_node radar_trail_ring[RADAR_TRAIL_NODES];
extern radar_trail_node *radar_trail_oldest, *radar_trail_write;
extern int32_t radar_freeze_origin[3], radar_trail_point[3];
// Ground targets are named on the radar page (the "name" message-line
// command toggles it).
extern int32_t radar_name_ground_targets;

// Flight start: the state of a fresh flight, the keys bound, the contact
// lists and the designation emptied.
void radar_initialise();
void radar_register_keys();
// Applies the range table for the current air mode (nothing outside air
// mode); the short-range row of 6, 8 or 10 nm (any other: 10).
void radar_set_range_params(int32_t air_mode);
void radar_set_acm_range(int32_t nm);
// The range keys: 1 steps up, 0 down.
void radar_step_range(int32_t direction);
// Automatic ECM off (an ECM failure takes it down).
void radar_auto_ecm_reset();
// While the ground map is frozen, each frame: the own track.
void gndradar_trail_update();
// The antenna slewed by the stick while Left Ctrl is held.
void airradar_slew();

// The keys.
int32_t radar_toggle_power(int32_t code, key_handler *node);
int32_t radar_toggle_auto_ecm(int32_t code, key_handler *node);
int32_t tgtlist_cycle_down(int32_t code, key_handler *node);
int32_t tgtlist_cycle_up(int32_t code, key_handler *node);
int32_t radar_key_dogfight(int32_t code, key_handler *node);
int32_t radar_track_or_freeze(int32_t code, key_handler *node);
int32_t radar_key_mode(int32_t code, key_handler *node);
int32_t target_next_key(int32_t code, key_handler *node);
int32_t target_previous_key(int32_t code, key_handler *node);
int32_t auto_target_toggle(int32_t code, key_handler *node);

// The scan and the contact lists: the world scan round the own aircraft,
// the air picture (its contact count) and the ground picture; the lists
// emptied before each radar tick.
void tarscan_update(const obj_position *own);
int32_t airradar_update();
void gndradar_update(const obj_position *own);
void radar_lists_empty();

// Designation: the per-step update, the stick steps while Left Alt is held,
// the steps to the next and previous target, the automatic choice.
void auto_target_update();
void auto_target_reset();
int32_t auto_target_enabled();
void radar_stick_select();
void target_next();
void target_previous();
// What is left of the target lock: dropping the designation, no lock
// window or request kept.
void target_lock_reset();
void target_lock_clear();
int32_t target_lock_pending();
int32_t target_lock_in_window();
void target_lock_noop(int32_t object_type);
// The default target-class order of a waypoint, ended by 0.
const int32_t *target_priority_default();

// The sensors' other flight start and end calls.
int32_t hud_init();
void night_vision_palettes();
void night_vision_off();
void lltv_init();
void lltv_end();
void threat_emitters_collect();
// The display and targeting-pod keys.
void mfd_register_keys();
void lantirn_register_keys();
// The automatic target choice: the next ground choice is made automatically
// (waypoint-guided); the choice must be made again; a step request (0 none,
// 1 next, 2 previous).
extern int32_t target_auto_choose;
extern int32_t target_reselect;
extern int32_t target_step_request;
