// The words of the sample data's voice rows (49-206 of the sample table):
// chosen to fit each row's use, kept in one table.
#pragma once
#include "tools/datakit/espeak.h"

#include <cstdint>

enum : int32_t { SOUND_PHRASE_FIRST = 49, SOUND_PHRASE_LAST = 206 };

struct sound_phrase {
    const char *text;
    const char *voice;
    espeak_style style;
};

// The phrase of a voice row (49-206).
const sound_phrase &sound_phrase_of(int32_t row);
