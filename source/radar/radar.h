// The radar and the player's designated target.
#pragma once
#include <cstdint>

#include "source/weapons/targets.h"

// The player's designated target (kind 0 none); the user drone aims at it.
extern target_record designated_target;
