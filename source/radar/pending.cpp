// Stand-ins for the sensors, not built yet: each holds the neutral value
// until its module replaces it.
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/radar/hud.h"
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

uint8_t hud_colour;
void hud_draw()
{
}

uint8_t *mfd_pictures[MFD_PICTURES];

int32_t night_vision_word;
void night_vision_look_on()
{
}

void night_vision_look_off()
{
}

void radar_initialise() {}
void target_lock_reset() {}
void hud_init() {}
void night_vision_palettes() {}
void night_vision_off() {}
void lltv_init() {}
void lltv_end() {}
void threat_emitters_collect() {}
void mfd_register_keys() {}
void lantirn_register_keys() {}

// Target lock and the missile warning.
int32_t target_lock_in_window()
{
    return 0;
}

void threat_missile_launch(weapon_round *, int32_t)
{
}

// The head-up display's bomb mode and gun sight.
int32_t hud_bomb_mode;
int32_t hud_gun_auto = 1;

// The radar's modes and target stepping.
int32_t radar_air_mode = 1;
int32_t radar_ground_mode;
void target_next()
{
}
