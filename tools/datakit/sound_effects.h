// The synthesised sound effects of the sample data: rows 0-48 of the sample
// table (engine, afterburner, crash, hits and explosions, gun, launches,
// decoys, threat tones, missile growl, stall horn, click, vehicle and weapon
// loops, gear, air brake, ejection).
#pragma once
#include "tools/datakit/datakit.h"

#include <cstdint>

enum : int32_t { SOUND_EFFECT_ROWS = 49 };

// The 8-bit unsigned mono samples of an effect row at its rate; a looping
// row repeats without a click.
datakit_bytes sound_effect(int32_t row, uint32_t rate, bool loops);
