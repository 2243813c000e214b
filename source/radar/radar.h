// The radar and the player's designated target.
#pragma once
#include <cstdint>

#include "source/weapons/targets.h"

// The player's designated target (kind 0 none); the user drone aims at it.
extern target_record designated_target;

// Automatic ECM is on; radar_auto_ecm_reset switches it off (an ECM
// failure takes it down).
extern int32_t radar_auto_ecm;
void radar_auto_ecm_reset();
// The sensors' flight start and end.
void radar_initialise();
void target_lock_reset();
int32_t hud_init();
void night_vision_palettes();
void night_vision_off();
void lltv_init();
void lltv_end();
void threat_emitters_collect();
// Power and modes: radar_on while it transmits; air mode and ground-map
// mode (1 and 0 in air mode, the reverse in ground mode); the ground map is
// frozen.
extern int32_t radar_on, radar_air_mode, radar_ground_mode, radar_ground_frozen;
// The range keys: 1 steps up, 0 down.
void radar_step_range(int32_t direction);
// The scan and the contact lists: the world scan round the own aircraft,
// the air picture (its contact count) and the ground picture; the lists
// emptied before each radar tick.
struct obj_position;
void tarscan_update(const obj_position *own);
int32_t airradar_update();
void gndradar_update(const obj_position *own);
void radar_lists_empty();
// While the ground map is frozen: the own track.
void gndradar_trail_update();
// Designation: the per-step update, the stick steps while Left Alt is held,
// dropping the designated target, and a pending lock request (none: 0).
void auto_target_update();
void radar_stick_select();
void target_lock_clear();
// The vehicle recognition screen's chosen type: nothing is done with it.
void target_lock_noop(int32_t type);
int32_t target_lock_pending();
// The display and targeting-pod keys.
void mfd_register_keys();
void lantirn_register_keys();
// The radar's air and ground modes (1 and 0 in air mode, the reverse in
// ground mode), set by the weapons' air/ground toggle.
extern int32_t radar_air_mode;
extern int32_t radar_ground_mode;
// The air range and the ground-map range, world units.
extern int32_t radar_range_units, radar_ground_range_units;
// Steps the designation to the next target.
void target_next();
// The lock-window flag: 1 while the designated target is in the lock window.
int32_t target_lock_in_window();
// The automatic target choice: enabled (key O); the next ground choice is
// made automatically (waypoint-guided); the choice must be made again; a
// step request (0 none, 1 next, 2 previous).
int32_t auto_target_enabled();
extern int32_t target_auto_choose;
extern int32_t target_reselect;
extern int32_t target_step_request;
