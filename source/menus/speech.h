// Spoken campaign texts, briefings and training lessons: raw sound files
// named by war zone, kind and number, in a folder per language, played
// through the music player.
#pragma once
#include <cstdint>

// Speech kinds.
enum : int32_t {
    SPEECH_CAMPAIGN_SITUATION = 1,
    SPEECH_CAMPAIGN_START = 2,
    SPEECH_CAMPAIGN_BRIEFING = 3,
    SPEECH_CAMPAIGN_FAILURE = 4,
    SPEECH_CAMPAIGN_WON = 5,
    SPEECH_SINGLE_BRIEFING = 6,
    SPEECH_TRAINING_BRIEFING = 10
};

// Samples a second of the speech files; the slash command sets 8001-79999.
extern int32_t speech_sample_rate;

// The path of a kind's speech file, in a buffer kept until the next call.
// Kind 0 is fatal ("speech ??"); kinds above 10 give the folder and ".raw".
const char *speech_file_name(int32_t kind);
// 1 when the kind's file started, else 0 (speech off, or no such file).
int32_t speech_play(int32_t kind);
// On leaving a screen: a speech still playing ends and the music it cut
// short comes back; a front-end tune plays on.
void music_stop_unless_theme();
