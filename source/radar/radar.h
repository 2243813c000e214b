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
