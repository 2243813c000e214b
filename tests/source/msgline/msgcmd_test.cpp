// The slash commands: typed lines to their answers and the settings they
// change.
#include <cstring>

#include "library/config/prefs.h"
#include "library/os/file.h"
#include "msgline_fixture.h"
#include "source/apnet/apnet.h"
#include "source/apnet/links.h"
#include "source/avionics/view.h"
#include "source/initgame.h"
#include "source/intro.h"
#include "source/menus/debrief/judge.h"
#include "source/menus/speech.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/sound/soundev.h"

namespace {

// A typed line, the game mode it is typed in, its answers, and a setting
// with the value it must hold afterwards (unchanged when refused).
struct command_case {
    // Typed key by key through the fixture's `enter`, so every character must be reachable through
    // a plain or shifted key.
    const char *line;
    // Every line added to the message line by the command, in order; an empty list means nothing
    // was added, as for a refused text colour or shadow.
    std::vector<std::string> answers;
    // SetUp resets this global first, so a refused command expects the SetUp value back (for
    // example 5 lines or 30 blank seconds).
    int32_t *setting;
    int32_t value;
    // Written to `game_mode` after SetUp resets it; only the `/map` cases change it, because
    // `/map`'s answer and effect depend on the mode.
    int32_t mode = GAME_SINGLE;
};

// Compared as whole strings against the command's answer, so punctuation and spacing must match
// exactly.
const std::string NO_LINES = "Number of message lines has to be between 1 and 24";
const std::string NO_SCROLL = "Scroll delay has to be between 0 and 60 seconds";
const std::string NO_BLANK = "Blank time has to be between 0 and 360 seconds";
const std::string NO_RETRY = "Server retry time has to be between 20 and 300 seconds.";
const std::string NO_VOLUME = "Volume can be set to between 0 and 200 percent.";
const std::string NO_DELAY = "Threat warning sound can be set to 0 - 10 second delay only.";
const std::string NO_LANGUAGE = "Set Language to : english, american, french, german or italian";
const std::string CHEAT_OFF = "You've turned cheating off, well done, cheats never prosper.";

TEST_F(MsglineTest, CommandsAnswerAndSet)
{
    // Worked example for the ten-character rule below: "000000003" has nine characters and sets 3
    // lines, while "0000000003" is refused and `msgline_lines` stays at 5.
    const std::vector<command_case> cases = {
        // The message line's own settings, both ends of each range.
        {"/lines 1", {"Number of message lines set to: 1"}, &msgline_lines, 1},
        {"/lines 24", {"Number of message lines set to: 24"}, &msgline_lines, 24},
        {"/lines 0", {NO_LINES}, &msgline_lines, 5},
        {"/lines 25", {NO_LINES}, &msgline_lines, 5},
        {"/lines -3", {NO_LINES}, &msgline_lines, 5},
        {"/lines three", {NO_LINES}, &msgline_lines, 5},
        {"/lines 7x", {"Number of message lines set to: 7"}, &msgline_lines, 7},
        {"/lines 3 and more words here", {"Number of message lines set to: 3"}, &msgline_lines, 3},
        {"/lines    4", {"Number of message lines set to: 4"}, &msgline_lines, 4},
        {"/lines", {"Not enough arguments"}, &msgline_lines, 5},
        {"/LINES 3", {"Unknown command"}, &msgline_lines, 5},
        // Ten-character words: no command, no number.
        {"/lines 0000000003", {NO_LINES}, &msgline_lines, 5},
        {"/lines 000000003", {"Number of message lines set to: 3"}, &msgline_lines, 3},
        {"/language2 english", {"Unknown command"}, &product_language, LANGUAGE_ENGLISH},
        {"/goodbye seashore12", {"seashore12 is not a correct argument for the goodbye command."}, &goodbye_picture, 0},
        {"/lines 99999999999999999999", {NO_LINES}, &msgline_lines, 5},
        {"/scroll 1", {"Scroll delay set to: 1"}, &msgline_scroll_secs, 1},
        {"/scroll 59", {"Scroll delay set to: 59"}, &msgline_scroll_secs, 59},
        {"/scroll 0", {NO_SCROLL}, &msgline_scroll_secs, 5},
        {"/scroll 60", {NO_SCROLL}, &msgline_scroll_secs, 5},
        {"/blank 1", {"Blank time set to: 1"}, &msgline_blank_secs, 1},
        {"/blank 359", {"Blank time set to: 359"}, &msgline_blank_secs, 359},
        {"/blank 0", {NO_BLANK}, &msgline_blank_secs, 30},
        {"/blank 360", {NO_BLANK}, &msgline_blank_secs, 30},
        {"/text colour 1", {"Message text colour set to palette number: 1"}, &msgline_colour, 1},
        {"/text colour 255", {"Message text colour set to palette number: 255"}, &msgline_colour, 255},
        {"/text colour 0", {}, &msgline_colour, 1},
        {"/text colour 256", {}, &msgline_colour, 1},
        {"/text colour", {"Not enough arguments"}, &msgline_colour, 1},
        {"/text shadow 0", {"Message shadow level set to : 0"}, &msgline_shadow, 0},
        {"/text shadow 8", {"Message shadow level set to : 8"}, &msgline_shadow, 8},
        {"/text shadow 9", {}, &msgline_shadow, 1},
        {"/text shadow -1", {}, &msgline_shadow, 1},
        {"/text Colour 9", {"Colour is not a correct argument for the text command."}, &msgline_colour, 1},
        // Switches.
        {"/quack", {"Quack messages are ON."}, &msgline_info_on, 1},
        {"/zoom", {"You can now zoom closer to the Z44. Cool."}, &outside_view_close_zoom, 1},
        {"/name ground", {"Ground targets are now named."}, &radar_name_ground_targets, 1},
        {"/name air", {"air is not a correct argument for the name command."}, &radar_name_ground_targets, 0},
        {"/name", {"Not enough arguments"}, &radar_name_ground_targets, 0},
        {"/map", {"The /map command is only used in two player combat, multi-player death match or capture the flag."},
         &mfd_map_players, 0},
        {"/map", {"Other players are now visible on the map."}, &mfd_map_players, 1, GAME_HEAD_TO_HEAD},
        {"/map", {"Other players are now visible on the map."}, &mfd_map_players, 1, GAME_DEATH_MATCH},
        {"/map", {"Other players are now visible on the map."}, &mfd_map_players, 1, GAME_CAPTURE_FLAG},
        {"/map", {"The /map command is only used in two player combat, multi-player death match or capture the flag."},
         &mfd_map_players, 0, GAME_LEADER_WINGMAN},
        {"/success", {"You will now complete the mission successfully.... cheat."}, &debrief_force_success, 1},
        {"/outstand", {"You will now complete the mission with outstanding.... cheat."}, &debrief_force_outstanding, 1},
        // Other owners' settings.
        {"/retry 20", {"Server retry time set to 20 seconds."}, &net_retry_count, 20},
        {"/retry 300", {"Server retry time set to 300 seconds."}, &net_retry_count, 300},
        {"/retry 19", {NO_RETRY}, &net_retry_count, 60},
        {"/retry 301", {NO_RETRY}, &net_retry_count, 60},
        {"/speech 8001", {"Speech sample speed set to : 8001"}, &speech_sample_rate, 8001},
        {"/speech 79999", {"Speech sample speed set to : 79999"}, &speech_sample_rate, 79999},
        {"/speech 8000", {"Speech sample not changed, still: 22000"}, &speech_sample_rate, 22000},
        {"/speech 80000", {"Speech sample not changed, still: 22000"}, &speech_sample_rate, 22000},
        {"/threat volume 0", {"Threat warning set to 0 percent of it's original volume."}, &threat_tone_volume, 0},
        {"/threat volume 200", {"Threat warning set to 200 percent of it's original volume."}, &threat_tone_volume,
         200},
        {"/threat volume 201", {NO_VOLUME}, &threat_tone_volume, 100},
        {"/threat volume -1", {NO_VOLUME}, &threat_tone_volume, 100},
        {"/threat delay 0", {"Threat warning sound delay set to : 0"}, &threat_tone_delay, 0},
        {"/threat delay 10", {"Threat warning sound delay set to : 10"}, &threat_tone_delay, 10},
        {"/threat delay 11", {NO_DELAY}, &threat_tone_delay, 2},
        {"/threat pitch 3", {"pitch is not a correct argument for the threat warning command."}, &threat_tone_delay, 2},
        {"/threat volume", {"Not enough arguments"}, &threat_tone_volume, 100},
        {"/goodbye lumen", {"Cool ending screen will show 'Lumen World'."}, &goodbye_picture, 1},
        {"/goodbye sunset", {"Cool ending screen will show 'QM Sunset'."}, &goodbye_picture, 2},
        {"/goodbye seashore", {"She sells sea shells at the sea shore."}, &goodbye_picture, 3},
        {"/goodbye moon", {"moon is not a correct argument for the goodbye command."}, &goodbye_picture, 0},
        {"/goodbye", {"Not enough arguments"}, &goodbye_picture, 0},
        {"/language english", {"Language set to English."}, &product_language, LANGUAGE_ENGLISH},
        {"/language american", {"Language set to American."}, &product_language, LANGUAGE_AMERICAN},
        {"/language french", {"Language set to French."}, &product_language, LANGUAGE_FRENCH},
        {"/language german", {"Language set to German."}, &product_language, LANGUAGE_GERMAN},
        {"/language italian", {"Language set to Italian."}, &product_language, LANGUAGE_ITALIAN},
        {"/language spanish", {NO_LANGUAGE}, &product_language, LANGUAGE_ENGLISH},
        {"/language English", {NO_LANGUAGE}, &product_language, LANGUAGE_ENGLISH},
        {"/version", {"English version 1.3 Dated Jan 20 1998 at 11:27:55"}, &product_language, LANGUAGE_ENGLISH},
        {"/help lines", {"Syntax: /lines x (where x is number of lines).", " ", " "}, &msgline_lines, 5},
        {"/help threat",
         {"Syntax: /threat x y (where x is 'volume' or 'delay',", " and y is the value to set the volume percentage to.)",
          " or the second delay before another beep can be played by the TWS."},
         &msgline_lines, 5},
        {"/help nothing", {}, &msgline_lines, 5},
        {"/help /lines", {}, &msgline_lines, 5},
        {"/credits nobody", {"nobody is not a correct argument for the credits command."}, &msgline_lines, 5},
        {"/credits", {"Not enough arguments"}, &msgline_lines, 5},
        {"/", {"Unknown command"}, &msgline_lines, 5},
        {"/ lines 3", {"Unknown command"}, &msgline_lines, 5},
        {"/frobnicate", {"Unknown command"}, &msgline_lines, 5},
    };
    // All cases share one test body, so each case is isolated by its own SetUp/TearDown pair.
    for (const command_case &c : cases) {
        // This second SetUp saves a copy of values that are already reset; because TearDown
        // restores in reverse, the values from before the test win, and `saved` is empty by the
        // time the framework's own TearDown runs.
        SetUp();
        // Set after SetUp, which would otherwise put the mode back to `GAME_SINGLE`.
        game_mode = c.mode;
        enter(c.line);
        // The streamed line names the failing case, since one failure message could come from any
        // of the cases.
        EXPECT_EQ(answers, c.answers) << c.line;
        // The setting is read through its pointer after the command has run, so a refused command
        // must leave the SetUp value untouched.
        EXPECT_EQ(*c.setting, c.value) << c.line;
        TearDown();
    }
}

// The six commands are toggles: the first pass over the list turns each one on, and the second
// pass, with no reset between, turns each one off.
TEST_F(MsglineTest, SwitchesTurnBackOff)
{
    // In `GAME_SINGLE` `/map` only answers with a refusal and leaves its switch alone, so a mode
    // where it toggles is needed.
    game_mode = GAME_DEATH_MATCH;
    const char *lines[] = {"/quack", "/zoom", "/name ground", "/map", "/success", "/outstand"};
    for (const char *line : lines)
        enter(line);
    // Drops the six "on" answers, so only the second pass's "off" answers are compared.
    answers.clear();
    for (const char *line : lines)
        enter(line);
    // `/success` and `/outstand` both answer with the same text when switched off.
    EXPECT_EQ(answers, (std::vector<std::string>{"Quack messages are OFF.", "Bah! You've turned the zoom off.",
                                                 "Ground targets are now not named.",
                                                 "Other players are no longer visible on the map.", CHEAT_OFF,
                                                 CHEAT_OFF}));
    // With each switch at 0 or 1, a zero sum means all six are off.
    EXPECT_EQ(msgline_info_on + outside_view_close_zoom + radar_name_ground_targets + mfd_map_players +
                  debrief_force_success + debrief_force_outstanding,
              0);
}

// `/help` with no argument lists the commands; the expected list, including its empty third line,
// is compared line for line.
TEST_F(MsglineTest, HelpListsTheListedCommands)
{
    enter("/help");
    EXPECT_EQ(answers, (std::vector<std::string>{"Commands available are:", "language, version, map, retry, ", "",
                                                 "lines, scroll, blank, ", "help, text, threat.",
                                                 "To get help about a command type: /help command_name"}));
}

// The language value is set directly, so values that `/language` would refuse can be tried too.
TEST_F(MsglineTest, VersionNamesTheLanguageOrUndefined)
{
    // 0, 2, 5 and 7 have names; 8, 9, -1 and 1000000 each give "Undefined".
    const std::pair<int32_t, const char *> cases[] = {
        {0, "English"}, {2, "American"}, {5, "Spanish"}, {7, "Japanese"}, {8, "Undefined"},
        {9, "Undefined"}, {-1, "Undefined"}, {1000000, "Undefined"},
    };
    for (const auto &[language, name] : cases) {
        // Cleared every round, so `at(0)` holds this round's answer.
        answers.clear();
        product_language = language;
        enter("/version");
        // `at(0)` throws if `/version` added nothing, which fails the test instead of reading past
        // the end.
        EXPECT_EQ(answers.at(0), std::string(name) + " version 1.3 Dated Jan 20 1998 at 11:27:55") << language;
    }
}

// `/language` writes its choice to the preferences under "Product Language"; a refused language
// leaves the stored value unchanged.
TEST_F(MsglineTest, LanguageIsKeptAsAPreference)
{
    // Starting from English means a stored German can only have come from the command.
    prefs_set_int("Product Language", LANGUAGE_ENGLISH);
    enter("/language german");
    int32_t stored = 0;
    // A return of 1 is taken as found; the `ASSERT` stops the test before `stored` is read
    // otherwise.
    ASSERT_EQ(prefs_get_int("Product Language", &stored), 1);
    EXPECT_EQ(stored, LANGUAGE_GERMAN);
    // "spanish" is refused (see `NO_LANGUAGE`), so the preference must still hold German.
    enter("/language spanish");
    ASSERT_EQ(prefs_get_int("Product Language", &stored), 1);
    EXPECT_EQ(stored, LANGUAGE_GERMAN);
}

// `/credits multi` sets three message-line settings and adds one line plus one line per crew
// member; `/credits mfd` sends the credits to the displays and adds nothing to the message line.
TEST_F(MsglineTest, CreditsInTheLinesAndOnTheDisplays)
{
    enter("/credits multi");
    // 24 is the top of the `/lines` range, so all the added lines fit on screen at once.
    EXPECT_EQ(msgline_lines, 24);
    EXPECT_EQ(msgline_colour, 35);
    EXPECT_EQ(msgline_shadow, 8);
    // One line comes before the crew lines, so crew member i is found in `answers[1 + i]`.
    ASSERT_EQ(answers.size(), 1u + MFD_CREW_COUNT);
    for (int32_t i = 0; i < MFD_CREW_COUNT; i++)
        EXPECT_NE(answers[1 + (size_t)i].find(mfd_crew_names[i]), std::string::npos) << i;
    // Every crew name can be typed as one word of a command.
    for (const char *name : mfd_crew_names)
        EXPECT_LE(std::strlen(name), 9u) << name;

    // Cleared so the count below covers only `/credits mfd`.
    answers.clear();
    enter("/credits mfd");
    EXPECT_EQ(answers.size(), 0u);
    EXPECT_EQ(mfd_credits.stage, MFD_CREDITS_LIST);
    // The left and right displays are expected on pages 11 and 12.
    EXPECT_EQ(mfd_get_left_page(), 11);
    EXPECT_EQ(mfd_get_right_page(), 12);
}

// Naming one member starts the display credits at that member's stage, 16 here, even when no
// picture can be loaded.
TEST_F(MsglineTest, CreditsNameWithoutAPictureShowsItsStage)
{
    // No "menuscrn\piet.bbm" among the sample data: the stage shows, no
    // picture (and none left from before).
    static const uint8_t earlier[140 * 140] = {};
    // An earlier picture is set first, so a null picture afterwards shows that the failed load
    // cleared it rather than leaving the old one.
    mfd_credits_set_picture(earlier);
    enter("/credits piet");
    EXPECT_EQ(answers.size(), 0u);
    EXPECT_EQ(mfd_credits.stage, 16);
    EXPECT_EQ(mfd_credits.picture, nullptr);
    // The left display turns to page 11, as it does for `/credits mfd`.
    EXPECT_EQ(mfd_get_left_page(), 11);
}

} // namespace

namespace {

// Needs the sample data set on a drive; `cd_find_drive` looks for the named file, and the test
// stops with a message when `cd_root` stays null.
TEST_F(MsglineTest, CreditsNameShowsTheMembersPicture)
{
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr) << "the sample data set is missing";
    enter("/credits ada");
    // Stage 1 for this member against 16 in the previous test: the stage follows the name given.
    EXPECT_EQ(mfd_credits.stage, 1);
    ASSERT_NE(mfd_credits.picture, nullptr);
    // The sample picture's frame and background in the display's colours.
    EXPECT_EQ(mfd_credits.picture[0], 219);
    // In the 140-pixel-wide picture, index 140 + 1 is row 1, column 1, one step inside pixel 0 at
    // the top-left corner.
    EXPECT_EQ(mfd_credits.picture[140 + 1], 208);
}

} // namespace
