// Stand-ins for the sensors, not built yet: each holds the neutral value
// until its module replaces it.
#include "source/radar/radar.h"
#include "source/radar/threat.h"

int32_t avionics_lamps;

void threat_warning_free()
{
}

void threat_display_draw()
{
}

void threat_warning_init() {}
void threat_list_empty() {}
void threat_warning_update() {}
int32_t threat_missile_soonest() { return 12000; }
void threat_missiles_clear() {}
void threat_emitters_collect() {}

void threat_update_one(target_record *)
{
}

// The missile warning.
void threat_missile_launch(weapon_round *, int32_t)
{
}

// The threat warning's hold on the designation and its emitter steps.
int32_t arm_threat_targeting;
int32_t threat_step_request;
