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
void target_lock_reset() {}
void threat_emitters_collect() {}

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

// The radar page.
void mfd_draw_radar(int32_t, int32_t, int32_t, int32_t)
{
}

// The ground contacts and the automatic target choice, as the pod's
// acquisition reads them: no contacts, the choice off.
int32_t gndradar_contact_count()
{
    return 0;
}

target_record *gndradar_contact(int32_t)
{
    return nullptr;
}

int32_t gndradar_object_symbol(target_record *)
{
    return 0;
}

int32_t gndradar_range()
{
    return 0;
}

int32_t auto_target_enabled()
{
    return 0;
}

int32_t target_auto_choose;
int32_t target_reselect;
int32_t target_step_request;

// The threat warning does not own the designation.
int32_t arm_threat_targeting;
