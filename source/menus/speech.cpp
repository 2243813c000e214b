// Spoken campaign texts, briefings and training lessons.
#include "source/menus/speech.h"

#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/os/file.h"
#include "source/initgame.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/sound/music.h"

// The rate handed to music_start for every speech file this code starts.
int32_t speech_sample_rate = 22000;

namespace {

// The source path that fatal_error reports with the line number.
const char *const SOURCE_PATH = "\\source\\menus\\speech";

// The product_language values that have their own speech folder; any other value uses the plain
// "speech\\" folder.
enum : int32_t { SPEECH_NAME_SIZE = 64, SPEECH_BASE_SIZE = 24, LANGUAGE_FRENCH = 3, LANGUAGE_GERMAN = 4, LANGUAGE_ITALIAN = 6 };

// The one result buffer of speech_file_name, overwritten by each call; 64 bytes hold the longest
// folder (15 characters), the base name and ".raw".
char speech_file_buffer[SPEECH_NAME_SIZE];

// Base-name formats of kinds 1-9 for war zones 1-3.
const char *const kind_formats[9][3] = {
    {"israll%02d", "koreal%02d", "cypusl%02d"}, {"israll00", "koreal00", "cypusl00"},
    {"isralc%02d", "koreac%02d", "cypusc%02d"}, {"israld%02d", "koread%02d", "cypusd%02d"},
    {"israle%02d", "koreae%02d", "cypuse%02d"}, {"israls%02d", "koreas%02d", "cypuss%02d"},
    {"isralo%02d", "koreao%02d", "cypuso%02d"}, {"isralp%02d", "koreap%02d", "cypusp%02d"},
    {"isralf%02d", "koreaf%02d", "cypusf%02d"},
};

// The front-end tunes, which a speech never interrupts on leaving a screen.
const char *const front_end_tunes[] = {"sound\\theme.raw", "sound\\greek.raw",   "sound\\china.raw",
                                       "sound\\syria.raw", "sound\\death.raw",   "sound\\success.raw",
                                       "sound\\outstand.raw", "sound\\fail.raw"};

const char *language_folder()
{
    switch (product_language) {
    case LANGUAGE_FRENCH:
        return "speech\\french\\";
    case LANGUAGE_GERMAN:
        return "speech\\german\\";
    case LANGUAGE_ITALIAN:
        return "speech\\italian\\";
    default:
        return "speech\\";
    }
}

// The current pilot's campaign level, read from the pilot log.
int32_t campaign_level() { return log_get_campaign_level(current_pilot); }

// The number a kind's file is given.
int32_t kind_number(int32_t kind)
{
    // Campaign situation and won speeches are numbered by the campaign level; briefings, start and
    // other kinds are numbered by mission_number.
    switch (kind) {
    case SPEECH_CAMPAIGN_SITUATION:
    case SPEECH_CAMPAIGN_WON:
        return campaign_level();
    case SPEECH_CAMPAIGN_FAILURE:
        // A failure plays the next level's file, e.g. level 3 gives number 4; the sum is formed
        // unsigned, so no signed overflow can arise.
        return (int32_t)((uint32_t)campaign_level() + 1);
    default:
        return mission_number;
    }
}

} // namespace

const char *speech_file_name(int32_t kind)
{
    const char *folder = language_folder();
    gameflow_get();
    int32_t zone = get_war_zone();
    // Kind 0 reports a fatal error; if that call returns, the result is an empty string.
    if (kind == 0) {
        fatal_error("speech ??", SOURCE_PATH, __LINE__);
        speech_file_buffer[0] = '\0';
        return speech_file_buffer;
    }
    // The base stays empty for kinds outside 1-10 or a zone outside Israel-Cyprus, leaving just
    // the folder and ".raw".
    char base[SPEECH_BASE_SIZE] = "";
    // E.g. kind 3, zone Israel, mission 5, French: row 2, column 0 gives "isralc05", so the path
    // is "speech\\french\\isralc05.raw".
    if (kind == SPEECH_TRAINING_BRIEFING)
        std::snprintf(base, sizeof base, "usat%02d", kind_number(kind));
    else if (kind > 0 && kind < SPEECH_TRAINING_BRIEFING && zone >= WAR_ZONE_ISRAEL && zone <= WAR_ZONE_CYPRUS)
        std::snprintf(base, sizeof base, kind_formats[kind - 1][zone - WAR_ZONE_ISRAEL], kind_number(kind));
    std::snprintf(speech_file_buffer, sizeof speech_file_buffer, "%s%s.raw", folder, base);
    return speech_file_buffer;
}

int32_t speech_play(int32_t kind)
{
    if (!sound_speech_on)
        return 0;
    const char *name = speech_file_name(kind);
    // A missing file is not an error: the speech is just skipped.
    if (!file_exists(name))
        return 0;
    music_start(name, MUSIC_KIND_SPEECH, speech_sample_rate, 0, 0);
    return 1;
}

void music_stop_unless_theme()
{
    if (!sound_speech_on)
        return;
    // When the playing tune's name matches a front-end tune, it is left alone; otherwise
    // music_resume is called.
    for (const char *tune : front_end_tunes)
        if (std::strcmp(music_name, tune) == 0)
            return;
    music_resume();
}
