// Stand-ins for the sensors, not built yet: each holds the neutral value
// until its module replaces it.
#include "source/radar/radar.h"
#include "source/radar/threat.h"
#include "source/radar/hud.h"
#include "source/radar/mfd.h"
#include "source/radar/nightvis.h"

int32_t avionics_lamps;

void threat_warning_free()
{
}

void threat_display_draw()
{
}

uint8_t hud_colour;
void hud_draw()
{
}
// The point stays where it is until the display's geometry is built.
void hud_rotate_point(int32_t *, int32_t *, int32_t, int32_t, int32_t)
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
int32_t hud_key_colour(int32_t, key_handler *) { return 1; }
int32_t hud_key_airspeed_mode(int32_t, key_handler *) { return 1; }
int32_t night_vision_key(int32_t, key_handler *) { return 1; }
void night_vision_palettes() {}
void night_vision_off() {}
void lltv_init() {}
void lltv_end() {}
void threat_emitters_collect() {}
void mfd_register_keys() {}
void lantirn_register_keys() {}

// The head-up display's bomb mode and gun sight. The weapon keys step them
// in flight; every flight starts in CCIP with the automatic sight, whatever
// the last flight left (a bomb left in LAY or LOFT would otherwise wait for
// a designated target from the first press on).
int32_t hud_bomb_mode;
int32_t hud_gun_auto = 1;
void hud_init()
{
    hud_bomb_mode = HUD_BOMB_CCIP;
    hud_gun_auto = 1;
}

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

// The displays' page order: the radar page stays where it is.
void mfd_radar_to_front() {}
void mfd_fix_active() {}
