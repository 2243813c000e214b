// Stand-ins for the sensors, not built yet: each holds the neutral value
// until its module replaces it.
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/radar/mfd.h"
#include "source/radar/nightvis.h"
#include "source/radar/tarscan.h"

int32_t avionics_lamps;
target_record designated_target;

int32_t radar_auto_ecm;
void radar_auto_ecm_reset()
{
}

void threat_warning_free()
{
}

void threat_display_draw()
{
}

radar_near_air_candidate radar_near_air_candidates[RADAR_NEAR_AIR_CANDIDATES];
int32_t radar_near_air_count;


uint8_t *mfd_pictures[MFD_PICTURES];

int32_t night_vision_word;
void night_vision_look_on()
{
}

void night_vision_look_off()
{
}

int32_t radar_on, radar_ground_frozen;
void radar_step_range(int32_t) {}
void tarscan_update(const obj_position *) {}
int32_t airradar_update() { return 0; }
void gndradar_update(const obj_position *) {}
void radar_lists_empty() {}
void gndradar_trail_update() {}
void auto_target_update() {}
void radar_stick_select() {}
void target_lock_clear() {}
void target_lock_noop(int32_t) {}
int32_t target_lock_pending() { return 0; }
void threat_warning_init() {}
void threat_list_empty() {}
void threat_warning_update() {}
int32_t threat_missile_soonest() { return 12000; }
void threat_missiles_clear() {}
int32_t mfd_map_half_width;
void mfd_init() {}
void mfd_update() {}
int32_t mfd_get_active() { return 0; }
int32_t mfd_get_left_page() { return 0; }
int32_t mfd_get_right_page() { return 0; }
int32_t night_vision_key(int32_t, key_handler *) { return 1; }
void target_lock_reset() {}
void night_vision_palettes() {}
void night_vision_off() {}
void lltv_init() {}
void lltv_end() {}
void threat_emitters_collect() {}
void mfd_register_keys() {}
void lantirn_register_keys() {}

// The radar's modes and target stepping.
int32_t radar_air_mode = 1;
int32_t radar_ground_mode;
int32_t radar_range_units = 54440960, radar_ground_range_units = 15554560;
// Every flight starts with the radar off in air mode, as the weapons start
// in air mode: a ground quick start that left the ground map on would
// otherwise turn the next flight's weapons to ground mode.
void radar_initialise()
{
    radar_on = 0;
    radar_air_mode = 1;
    radar_ground_mode = 0;
    radar_ground_frozen = 0;
}
void target_next()
{
}

void threat_update_one(target_record *)
{
}

// Target lock and the missile warning.
int32_t target_lock_in_window()
{
    return 0;
}

void threat_missile_launch(weapon_round *, int32_t)
{
}
