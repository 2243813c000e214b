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
void hud_init();
void night_vision_palettes();
void night_vision_off();
void lltv_init();
void lltv_end();
void threat_emitters_collect();
// The display and targeting-pod keys.
void mfd_register_keys();
void lantirn_register_keys();
// The lock-window flag: 1 while the designated target is in the lock window.
int32_t target_lock_in_window();
// The radar's air and ground modes (1 and 0 in air mode, the reverse in
// ground mode), set by the weapons' air/ground toggle.
extern int32_t radar_air_mode;
extern int32_t radar_ground_mode;
// Steps the designation to the next target.
void target_next();
