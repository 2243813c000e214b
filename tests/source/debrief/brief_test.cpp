// The briefing's parser and position buttons.
#include <gtest/gtest.h>

#include <string>

#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/brief/brief.h"

namespace {

// Each test starts and ends with an empty item table and no selected drone, because brief_items,
// brief_count, brief_subtitles and the drone selection are globals that would otherwise carry over
// from one test into the next.
struct Briefing : ::testing::Test {
    void SetUp() override
    {
        debug_init();
        brief_clear();
        drone_select(nullptr);
    }
    void TearDown() override
    {
        brief_clear();
        drone_select(nullptr);
    }
};

TEST_F(Briefing, TextsAndCommandsBecomeItems)
{
    // Seven items come out: the trimmed text, SYNC with the number right after its keyword, the
    // second text, the unnamed TRACK, the two SPEECH commands (the keyword matches in any case,
    // and a blank before the number is allowed), and FIT. The FLY that names only one letter and
    // the trailing tab add nothing. The a2 values 0 and 11 match where each text starts in
    // brief_subtitles, since "Fly north.\n" is 11 characters.
    brief_parse("  Fly north.\n{SYNC30}then turn{track}{speech12}{sPeEcH 4}{FLY A}{fit}\t");
    ASSERT_EQ(brief_count, 7);
    EXPECT_EQ(brief_items[0].type, BRIEF_TEXT);
    EXPECT_STREQ(brief_items[0].text, "Fly north.");
    EXPECT_EQ(brief_items[0].a2, 0);
    EXPECT_EQ(brief_items[1].type, BRIEF_SYNC);
    EXPECT_EQ(brief_items[1].a1, 30);
    EXPECT_EQ(brief_items[2].type, BRIEF_TEXT);
    EXPECT_EQ(brief_items[2].a2, 11);
    EXPECT_EQ(brief_items[3].type, BRIEF_TRACK);
    // A TRACK with no name leaves text null rather than pointing at an empty string.
    EXPECT_EQ(brief_items[3].text, nullptr);
    EXPECT_EQ(brief_items[4].a1, 12);
    EXPECT_EQ(brief_items[5].a1, 4);
    EXPECT_EQ(brief_items[6].type, BRIEF_FIT) << "FLY with only a start letter adds nothing";
    EXPECT_STREQ(brief_subtitles, "Fly north.\nthen turn\n");
}

TEST_F(Briefing, SyncAfterItsKeywordAndBlankTextsAddNothing)
{
    // A blank between SYNC and its number still parses. The texts on either side become items of
    // their own, which makes three items.
    brief_parse("Start {SYNC 30} more text");
    ASSERT_EQ(brief_count, 3);
    EXPECT_EQ(brief_items[1].a1, 30);
    brief_clear();
    // Texts made only of blanks and newlines are dropped, so the ZOOM command is the only item.
    brief_parse("   {ZOOM}  \n ");
    ASSERT_EQ(brief_count, 1);
    EXPECT_EQ(brief_items[0].type, BRIEF_ZOOM);
}

TEST_F(Briefing, KeyTriplesOverwriteAndAShortOneStopsAtTheEnd)
{
    // Going by the rows, the first letter is the side (A 1, E 2), the second the kind (A 1, S 2, E
    // 3, in either case) and the sign is + 1 or - 0. A later full triple overwrites an earlier
    // one. A trailing single letter is ignored and keeps the last full triple. A bare KEY leaves
    // all three fields 0.
    struct row {
        const char *command;
        int32_t side, kind, sign;
    };
    const row rows[] = {
        {"KEY A S +", 1, 2, 1}, {"KEYe e -", 2, 3, 0}, {"KEY A A + E S -", 2, 2, 0}, {"KEY E A + A", 2, 1, 1},
        {"KEY", 0, 0, 0},
    };
    // The table is cleared for each row, so the command is always item 0 and the only item.
    for (const row &r : rows) {
        brief_clear();
        brief_add_command(r.command);
        ASSERT_EQ(brief_count, 1) << r.command;
        EXPECT_EQ(brief_items[0].a1, r.side) << r.command;
        EXPECT_EQ(brief_items[0].a2, r.kind) << r.command;
        EXPECT_EQ(brief_items[0].a3, r.sign) << r.command;
    }
}

// FLY AB takes a1 from A's x (100) and a4 from B's z (400), and ROTATE B puts B's z in a2. FLY AC
// and ROTATE Q name letters that are not on the route, so they add nothing and only two items
// remain.
TEST_F(Briefing, FlyAndRotateNameTheSelectedDronesLetteredWaypoints)
{
    drone d{};
    waypoint a{}, b{};
    a.letter = 'A';
    a.x = 100;
    a.z = 200;
    b.letter = 'B';
    b.x = 300;
    b.z = 400;
    a.next = &b;
    b.prev = &a;
    d.first_waypoint = &a;
    // Letters are looked up on the selected drone's waypoint chain, so the drone has to be
    // selected before brief_parse.
    drone_select(&d);
    brief_parse("{FLY AB}{ROTATE B}{FLY AC}{ROTATE Q}");
    ASSERT_EQ(brief_count, 2);
    EXPECT_EQ(brief_items[0].type, BRIEF_FLY);
    EXPECT_EQ(brief_items[0].a1, 100);
    EXPECT_EQ(brief_items[0].a4, 400);
    EXPECT_EQ(brief_items[1].type, BRIEF_ROTATE);
    EXPECT_EQ(brief_items[1].a2, 400);
}

TEST_F(Briefing, AMisspeltCommandOrOneOpeningWithABlankIsFatal)
{
    // An unknown keyword, or a blank in front of the keyword, ends the process with code 10. The
    // message quotes the command as written, leading blank included.
    EXPECT_EXIT(brief_parse("{SPEACH 3}"), ::testing::ExitedWithCode(10), "Add Unknown Briefing Command SPEACH 3");
    EXPECT_EXIT(brief_parse("{ SYNC 3}"), ::testing::ExitedWithCode(10), "Add Unknown Briefing Command  SYNC 3");
}

TEST_F(Briefing, ItemsBeyondTheTableAreDroppedAndTrackNamesFreed)
{
    std::string text;
    // There are more named tracks than the table takes. The count stops at BRIEF_ITEMS_MAX, and
    // brief_clear must then free every name that was kept.
    for (int32_t i = 0; i < 129; i++)
        text += "{TRACK leg " + std::to_string(i) + "}";
    brief_parse(text.c_str());
    EXPECT_EQ(brief_count, BRIEF_ITEMS_MAX);
    EXPECT_STREQ(brief_items[127].text, "leg 127");
    brief_clear(); // the sanitizer build reports any name left behind
    EXPECT_EQ(brief_count, 0);
}

TEST_F(Briefing, PositionButtonsMoveBetweenTracks)
{
    // The items are TRACK one (0), a (1), TRACK two (2), b (3), TRACK three (4) and c (5). Every
    // place a button lands is the text right after a track, or -1 before the first item.
    brief_parse("{TRACK one}a{TRACK two}b{TRACK three}c");
    ASSERT_EQ(brief_count, 6);
    struct row {
        void (*button)(ui_object *, input_event *);
        int32_t from, to, playing;
    };
    // A track item reached is taken as its page shows: the position stands
    // after it, so ">" goes on to the next track and "<" to the one before.
    const row rows[] = {
        {brief_button_forward, 1, 3, 1}, {brief_button_forward, 3, 5, 1}, {brief_button_forward, 4, 5, 1},
        {brief_button_forward, -1, 1, 1}, {brief_button_forward, 5, 5, 1}, {brief_button_back, 5, 3, 1},
        {brief_button_back, 3, 1, 1},     {brief_button_back, 2, 1, 1},    {brief_button_back, 1, -1, 0},
        {brief_button_back, -1, -1, 0},   {brief_button_end, 0, 5, 1},     {brief_button_start, 4, 1, 1},
    };
    // brief_playing is set to 7 before each press so the check shows that the button wrote it: 1
    // when the position lands on an item, 0 when it falls back to -1.
    for (const row &r : rows) {
        brief_position = r.from;
        brief_playing = 7;
        r.button(nullptr, nullptr);
        EXPECT_EQ(brief_position, r.to) << r.from;
        EXPECT_EQ(brief_playing, r.playing) << r.from;
    }
    // A briefing starts on its first page: the first ">" goes on to the
    // second track, not to the first one again.
    brief_start("{TRACK one}a{TRACK two}b");
    // brief_start leaves the position on item 1, the page of the first track.
    EXPECT_EQ(brief_position, 1);
    brief_button_forward(nullptr, nullptr);
    EXPECT_EQ(brief_position, 3);
    // With an empty table, both back and forward leave the position at -1.
    brief_clear();
    brief_position = 0;
    brief_button_back(nullptr, nullptr);
    EXPECT_EQ(brief_position, -1) << "no items";
    brief_button_forward(nullptr, nullptr);
    EXPECT_EQ(brief_position, -1);
}

} // namespace
