// The speech files' names and leaving a screen while speech plays.
#include <gtest/gtest.h>

#include "library/debug/fatal.h"
#include "source/initgame.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/menus/speech.h"
#include "source/sound/music.h"

using testing::ExitedWithCode;

// Each row sets language, zone and mission, then checks the name for one kind. Languages 3, 4 and
// 6 add a language folder, while 1, 2 and 5 use none. Kind 10 gives "usat" plus the mission for
// zones 2 and 4 alike. Zone 4 with kind 6 gives an empty stem.
TEST(SpeechFiles, NamesByKindZoneNumberAndLanguage)
{
    struct row {
        int32_t language, zone, kind, mission;
        const char *name;
    };
    const row rows[] = {
        {1, 3, 4, 0, "speech\\cypusd01.raw"},   // the campaign level (0 here) + 1
        {1, 1, 1, 0, "speech\\israll00.raw"},   {1, 2, 2, 7, "speech\\koreal00.raw"},
        {1, 2, 3, 7, "speech\\koreac07.raw"},   {1, 1, 6, 12, "speech\\israls12.raw"},
        {1, 3, 9, 5, "speech\\cypusf05.raw"},   {1, 2, 10, 3, "speech\\usat03.raw"},
        {1, 4, 10, 3, "speech\\usat03.raw"},    {1, 4, 6, 3, "speech\\.raw"},
        {1, 1, 11, 3, "speech\\.raw"},          {3, 1, 6, 2, "speech\\french\\israls02.raw"},
        {4, 2, 7, 2, "speech\\german\\koreao02.raw"}, {6, 3, 8, 2, "speech\\italian\\cypusp02.raw"},
        {2, 3, 5, 0, "speech\\cypuse00.raw"},   {5, 1, 6, 1, "speech\\israls01.raw"},
    };
    for (const row &r : rows) {
        product_language = r.language;
        current_war_zone = r.zone;
        mission_number = r.mission;
        EXPECT_STREQ(speech_file_name(r.kind), r.name) << r.language << " " << r.zone << " " << r.kind;
    }
    // Restores language 1 for the tests that follow in the same process.
    product_language = 1;
}

TEST(SpeechFiles, KindZeroIsFatal)
{
    // Runs in a child process. Calling debug_init first lets the fatal report reach stderr, where
    // it must match the message and source location with exit code 10.
    EXPECT_EXIT(
        {
            debug_init();
            speech_file_name(0);
        },
        ExitedWithCode(10), "speech \\?\\? \\(\\\\source\\\\menus\\\\speech:[0-9]+\\)");
}

TEST(SpeechFiles, NothingPlaysWithSpeechOffOrWithoutTheFile)
{
    sound_speech_on = 0;
    // With speech off, nothing plays and 0 is returned.
    EXPECT_EQ(speech_play(6), 0);
    sound_speech_on = 1;
    current_war_zone = 1;
    // Zone 1 with mission 29 names a file the sample data lacks, so playing returns 0 even with
    // speech on.
    mission_number = 29;
    EXPECT_EQ(speech_play(6), 0) << "no such file";
}
