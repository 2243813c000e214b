// The slash commands of the message line: a typed line that begins with
// '/' names one of eighteen commands; every answer is a message line. They
// run only from the line typed on this machine, never from a line a peer
// sent.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "library/config/prefs.h"
#include "library/graphics/loadgfx.h"
#include "library/os/file.h"
#include "source/apnet/apnet.h"
#include "source/apnet/msgline.h"
#include "source/avionics/view.h"
#include "source/initgame.h"
#include "source/intro.h"
#include "source/menus/debrief/judge.h"
#include "source/menus/speech.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/sound/soundev.h"

namespace {

// Sizes of the parsed line: a command is the first of five space-separated words, and a row's name
// must fit in NAME_SIZE with its terminator.
enum : int32_t {
    WORDS = 5,       // the command word and four arguments
    WORD_MAX = 9,    // characters a word may hold; a longer one matches nothing
    LINE_SIZE = MSGLINE_TEXT_SIZE,
    NAME_SIZE = 12,
};

// The settings' ranges.
enum : int32_t {
    LINES_MIN = 1,
    SCROLL_MIN = 1,
    SCROLL_MAX = 59,
    BLANK_MIN = 1,
    BLANK_MAX = 359,
    COLOUR_MIN = 1,
    COLOUR_MAX = 255,
    SHADOW_MAX = 8,
    RETRY_MIN = 20,
    RETRY_MAX = 300,
    SPEECH_MIN = 8001,
    SPEECH_MAX = 79999,
    VOLUME_MAX = 200,
    DELAY_MAX = 10,
    // The /credits multi settings (lines, palette colour, shadow level) and the picture's side;
    // the picture buffer is 140 x 140 bytes.
    CREDITS_LINES = 24,
    CREDITS_COLOUR = 35,
    CREDITS_SHADOW = 8,
    CREDITS_PICTURE_SIZE = 140,
    LANGUAGE_NAMES = 9,
};
// Values stored in goodbye_picture by /goodbye; zero is never set here.
enum : int32_t { GOODBYE_LUMEN = 1, GOODBYE_SUNSET = 2, GOODBYE_SEASHORE = 3 };

// One typed word: its text (the whole word, up to the line's length) and
// whether it fits a command's nine characters.
struct word {
    char text[LINE_SIZE];
    bool fits;
    bool empty() const { return text[0] == 0; }
    bool is(const char *name) const { return fits && std::strcmp(text, name) == 0; }
    // Decimal as typed ("-12", "7x" reads 7); no digits, or a word too long
    // to be a number, reads 0.
    int32_t number() const
    {
        // A word over nine characters reads 0, so at most nine digits are summed and the value
        // stays within int32: "999999999" is the largest.
        if (!fits)
            return 0;
        const char *p = text;
        const bool negative = *p == '-';
        // A lone "-" or "+" leaves no digits and reads 0 (or -0, which is 0).
        if (*p == '-' || *p == '+')
            p++;
        int32_t n = 0;
        for (; *p >= '0' && *p <= '9'; p++)
            n = n * 10 + (*p - '0');
        return negative ? -n : n;
    }
};

using handler = int32_t (*)(const word args[WORDS - 1]);

// One command: its name without the slash, how many argument words it needs (msgcmd_run checks
// only the last one), its handler, whether /help's listing shows it, and the three lines /help
// name prints.
struct row {
    char name[NAME_SIZE];
    int32_t arguments;
    handler run;
    int32_t listed;
    char syntax[LINE_SIZE], help1[LINE_SIZE], help2[LINE_SIZE];
};

// The attribute lets the compiler check each say() call's arguments against its format.
void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
void say(const char *format, ...)
{
    char line[LINE_SIZE];
    va_list list;
    va_start(list, format);
    // A longer answer is cut to LINE_SIZE - 1 characters before it becomes a message line.
    std::vsnprintf(line, sizeof line, format, list);
    va_end(list);
    msgline_add(line);
}

// Every toggle counts as done, so it always returns 1.
int32_t toggle(int32_t &flag, const char *on, const char *off)
{
    flag = !flag;
    msgline_add(flag ? on : off);
    return 1;
}

// A number setting: its range, the answer when taken (with the value) and
// the answer when refused (with the refusal's own number; none for a
// silent refusal).
struct range_setting {
    int32_t *setting;
    int32_t low, high;
    const char *taken;
    const char *refused;
    int32_t refused_value;
};

// Refuses a value outside low..high inclusive, leaving the setting unchanged and returning 0; a
// word with no digits reads 0, so "/lines abc" is refused because 0 < 1.
int32_t set_in_range(const range_setting &r, int32_t x)
{
    if (x < r.low || x > r.high) {
        if (r.refused != nullptr)
            say(r.refused, r.refused_value);
        return 0;
    }
    *r.setting = x;
    // The taken answer is formatted with the accepted value itself.
    say(r.taken, x);
    return 1;
}

int32_t msgcmd_lines(const word a[])
{
    return set_in_range({&msgline_lines, LINES_MIN, MSGLINE_LINES_MAX, "Number of message lines set to: %d",
                         "Number of message lines has to be between 1 and %d", MSGLINE_LINES_MAX},
                        a[0].number());
}

// The answers of /scroll and /blank name 0 and 60 (360), yet both ends are
// refused: kept on purpose.
int32_t msgcmd_scroll(const word a[])
{
    return set_in_range({&msgline_scroll_secs, SCROLL_MIN, SCROLL_MAX, "Scroll delay set to: %d",
                         "Scroll delay has to be between 0 and 60 seconds", 0},
                        a[0].number());
}

int32_t msgcmd_blank(const word a[])
{
    return set_in_range({&msgline_blank_secs, BLANK_MIN, BLANK_MAX, "Blank time set to: %d",
                         "Blank time has to be between 0 and 360 seconds", 0},
                        a[0].number());
}

int32_t msgcmd_retry(const word a[])
{
    return set_in_range({&net_retry_count, RETRY_MIN, RETRY_MAX, "Server retry time set to %d seconds.",
                         "Server retry time has to be between 20 and 300 seconds.", 0},
                        a[0].number());
}

int32_t msgcmd_speech(const word a[])
{
    // refused_value is read when the command runs, so a refusal reports the rate still in force,
    // e.g. "/speech 5" answers with the unchanged current rate.
    return set_in_range({&speech_sample_rate, SPEECH_MIN, SPEECH_MAX, "Speech sample speed set to : %d",
                         "Speech sample not changed, still: %d", speech_sample_rate},
                        a[0].number());
}

// A command of two words: the first picks one of two number settings.
struct word_setting {
    const char *word;
    range_setting range;
};

// Tries the two choices in order against the first argument and applies the matching range to the
// second; no match names the typed word and the command in the refusal.
int32_t set_by_word(const word a[], const word_setting (&choices)[2], const char *command)
{
    for (const word_setting &c : choices)
        if (a[0].is(c.word))
            return set_in_range(c.range, a[1].number());
    say("%s is not a correct argument for the %s command.", a[0].text, command);
    return 0;
}

int32_t msgcmd_text(const word a[])
{
    // Both text choices pass a null refusal, so an out-of-range colour or shadow is refused
    // silently.
    const word_setting choices[2] = {
        {"colour", {&msgline_colour, COLOUR_MIN, COLOUR_MAX, "Message text colour set to palette number: %d", nullptr, 0}},
        {"shadow", {&msgline_shadow, 0, SHADOW_MAX, "Message shadow level set to : %d", nullptr, 0}},
    };
    return set_by_word(a, choices, "text");
}

int32_t msgcmd_threat(const word a[])
{
    const word_setting choices[2] = {
        {"volume",
         {&threat_tone_volume, 0, VOLUME_MAX, "Threat warning set to %d percent of it's original volume.",
          "Volume can be set to between 0 and 200 percent.", 0}},
        {"delay",
         {&threat_tone_delay, 0, DELAY_MAX, "Threat warning sound delay set to : %d",
          "Threat warning sound can be set to 0 - 10 second delay only.", 0}},
    };
    return set_by_word(a, choices, "threat warning");
}

int32_t msgcmd_quack(const word[])
{
    return toggle(msgline_info_on, "Quack messages are ON.", "Quack messages are OFF.");
}

int32_t msgcmd_zoom(const word[])
{
    return toggle(outside_view_close_zoom, "You can now zoom closer to the Z44. Cool.",
                  "Bah! You've turned the zoom off.");
}

int32_t msgcmd_name(const word a[])
{
    if (!a[0].is("ground")) {
        say("%s is not a correct argument for the name command.", a[0].text);
        return 0;
    }
    return toggle(radar_name_ground_targets, "Ground targets are now named.", "Ground targets are now not named.");
}

int32_t msgcmd_map(const word[])
{
    // Outside these three game modes the flag is left as it was and the command returns 0.
    if (game_mode != GAME_HEAD_TO_HEAD && game_mode != GAME_DEATH_MATCH && game_mode != GAME_CAPTURE_FLAG) {
        msgline_add("The /map command is only used in two player combat, multi-player death match or capture the "
                    "flag.");
        return 0;
    }
    return toggle(mfd_map_players, "Other players are now visible on the map.",
                  "Other players are no longer visible on the map.");
}

int32_t msgcmd_goodbye(const word a[])
{
    struct choice {
        const char *word;
        int32_t picture;
        const char *answer;
    };
    // The words are matched whole and exactly; a word over nine characters never matches, so it
    // falls through to the refusal.
    static constexpr choice CHOICES[] = {
        {"lumen", GOODBYE_LUMEN, "Cool ending screen will show 'Lumen World'."},
        {"sunset", GOODBYE_SUNSET, "Cool ending screen will show 'QM Sunset'."},
        {"seashore", GOODBYE_SEASHORE, "She sells sea shells at the sea shore."},
    };
    for (const choice &c : CHOICES)
        if (a[0].is(c.word)) {
            goodbye_picture = c.picture;
            msgline_add(c.answer);
            return 1;
        }
    say("%s is not a correct argument for the goodbye command.", a[0].text);
    return 0;
}

constexpr const char *CHEAT_OFF = "You've turned cheating off, well done, cheats never prosper.";

int32_t msgcmd_success(const word[])
{
    return toggle(debrief_force_success, "You will now complete the mission successfully.... cheat.", CHEAT_OFF);
}

int32_t msgcmd_outstand(const word[])
{
    return toggle(debrief_force_outstanding, "You will now complete the mission with outstanding.... cheat.",
                  CHEAT_OFF);
}

int32_t msgcmd_language(const word a[])
{
    struct choice {
        const char *word;
        int32_t language;
        const char *answer;
    };
    static constexpr choice CHOICES[] = {
        {"english", LANGUAGE_ENGLISH, "Language set to English."},
        {"american", LANGUAGE_AMERICAN, "Language set to American."},
        {"french", LANGUAGE_FRENCH, "Language set to French."},
        {"german", LANGUAGE_GERMAN, "Language set to German."},
        {"italian", LANGUAGE_ITALIAN, "Language set to Italian."},
    };
    for (const choice &c : CHOICES)
        if (a[0].is(c.word)) {
            product_language = c.language;
            // Besides the running value, the choice is written to the preferences under "Product
            // Language".
            prefs_set_int("Product Language", c.language);
            msgline_add(c.answer);
            return 1;
        }
    // An unknown or overlong language word gets the list of choices instead of naming the word.
    msgline_add("Set Language to : english, american, french, german or italian");
    return 0;
}

int32_t msgcmd_version(const word[])
{
    say("%s version %s Dated %s at %s", msgcmd_language_name(product_language), "1.3", "Jan 20 1998", "11:27:55");
    return 1;
}

// The picture of a crew member's stage, when the member's file exists.
uint8_t credits_picture[CREDITS_PICTURE_SIZE * CREDITS_PICTURE_SIZE];

int32_t msgcmd_credits(const word a[])
{
    // "multi" changes three message line settings, then writes one line per crew member, numbering
    // each from 1 as the stage that /credits name would pick.
    if (a[0].is("multi")) {
        msgline_lines = CREDITS_LINES;
        msgline_colour = CREDITS_COLOUR;
        msgline_shadow = CREDITS_SHADOW;
        msgline_add("The Z44 crew, who built the program:");
        for (int32_t i = 0; i < MFD_CREW_COUNT; i++)
            say("  %s, stage %d of the credits", mfd_crew_names[i], (int)(i + 1));
        return 1;
    }
    // Zero means no stage was found; a crew member's stage is its table index plus one, and "mfd"
    // picks MFD_CREDITS_LIST without touching the picture.
    int32_t stage = 0;
    if (a[0].is("mfd")) {
        stage = MFD_CREDITS_LIST;
    } else {
        for (int32_t i = 0; i < MFD_CREW_COUNT && stage == 0; i++)
            if (a[0].is(mfd_crew_names[i]))
                stage = i + 1;
        if (stage == 0) {
            say("%s is not a correct argument for the credits command.", a[0].text);
            return 0;
        }
        // The file name comes from the table's entry, never the typed word.
        char path[LINE_SIZE];
        std::snprintf(path, sizeof path, "menuscrn\\%s.bbm", mfd_crew_names[stage - 1]);
        // The picture is handed on only when the file exists and loads into the 140 x 140 buffer;
        // otherwise the credits get a null picture.
        const bool shown = file_exists(path) &&
                           picture_load_into(path, credits_picture, CREDITS_PICTURE_SIZE, CREDITS_PICTURE_SIZE, 0,
                                             nullptr) != 0;
        mfd_credits_set_picture(shown ? credits_picture : nullptr);
    }
    // Reached for "mfd" and for a named crew member, both of which set the stage and show the
    // credits.
    mfd_credits_set(stage);
    mfd_show_credits();
    return 1;
}

int32_t msgcmd_help(const word a[]);

// The commands, in the order they are matched and listed.
const row TABLE[] = {
    {"language", 1, msgcmd_language, 1, "Syntax: /language x (x = english, american, italian, german, french)",
     " sets the language of Z44 you are running.", " "},
    {"version", 0, msgcmd_version, 1, "Syntax: /version ", " prints the date and time of the version of Z44 you are ",
     " running."},
    {"map", 0, msgcmd_map, 1, "Syntax: /map ", " toggles players on map feature.", " "},
    {"retry", 1, msgcmd_retry, 1, "Syntax: /retry x (where x is the number of seconds the client",
     " machines will wait for the server to join the game. Set this ",
     " higher when trying to network slow machines."},
    {"outstand", 0, msgcmd_outstand, 0, "Syntax: /outstand", " always completes the mission with outstanding.", " "},
    {"success", 0, msgcmd_success, 0, "Syntax: /success", " always completes the mission successfully.", " "},
    {"goodbye", 1, msgcmd_goodbye, 0, "Syntax: /goodbye x (x = lumen (at present) )",
     " shows a cool picture in end sequence.", " "},
    {"speech", 1, msgcmd_speech, 0, "Syntax: /speech x (x = frequency)", " ", " "},
    {"quack", 0, msgcmd_quack, 0, "Syntax: /quack ", " toggles info in message area.", " "},
    {"credits", 1, msgcmd_credits, 0, "Syntax: /credits x (where x can be either mfd or multi",
     " to show the credits either in an mfd or in these lines.)", " "},
    {"zoom", 0, msgcmd_zoom, 0, "Syntax: /zoom ", " changes distance you are allowed to zoom in and out ",
     " in external views."},
    {"name", 1, msgcmd_name, 0, "Syntax: /name ground ", " this will toggle whether ground targets are named on ",
     " the ground radar mfd."},
    {"lines", 1, msgcmd_lines, 1, "Syntax: /lines x (where x is number of lines).", " ", " "},
    {"scroll", 1, msgcmd_scroll, 1, "Syntax: /scroll x (where x is the number of secs before scrolling.)", " ", " "},
    {"blank", 1, msgcmd_blank, 1,
     "Syntax: /blank x (where x is the length of inactivity before messages are wiped.)", " ", " "},
    {"help", 0, msgcmd_help, 1, "Syntax: /help x (where x is a command)", " ", " "},
    {"text", 2, msgcmd_text, 1, "Syntax: /text x y (where x is 'shadow' or 'colour',",
     " and y is the value to set the shadow or colour to.)", " "},
    {"threat", 2, msgcmd_threat, 1, "Syntax: /threat x y (where x is 'volume' or 'delay',",
     " and y is the value to set the volume percentage to.)",
     " or the second delay before another beep can be played by the TWS."},
};
// The static_assert ties the table to eighteen rows; HELP_GROUPS names rows 0 to 17 by index and
// must change with it.
constexpr int32_t ROWS = sizeof TABLE / sizeof TABLE[0];
static_assert(ROWS == 18);

// The listing's lines: rows first .. last of the table.
struct help_group {
    int32_t first, last;
    bool closed; // ", " between the names and "." after the last, else ", " after each
};
// With the listed flags in TABLE the listing reads "language, version, map, retry, ", then an
// empty line (rows 5-9 are all unlisted), then "lines, scroll, blank, ", then "help, text,
// threat.".
constexpr help_group HELP_GROUPS[] = {{0, 4, false}, {5, 9, false}, {10, 14, false}, {15, 17, true}};

int32_t msgcmd_help(const word a[])
{
    if (a[0].empty()) {
        msgline_add("Commands available are:");
        for (const help_group &g : HELP_GROUPS) {
            char line[LINE_SIZE] = "";
            const char *separator = "";
            // Rows whose listed flag is 0 are skipped, so a group with none listed still adds one
            // empty line.
            for (int32_t r = g.first; r <= g.last; r++) {
                if (!TABLE[r].listed)
                    continue;
                size_t used = std::strlen(line);
                // In a closed group the separator is empty before the first listed name and ", "
                // after it, so names are joined without a trailing comma.
                if (g.closed)
                    std::snprintf(line + used, sizeof line - used, "%s%s", separator, TABLE[r].name);
                else
                    std::snprintf(line + used, sizeof line - used, "%s, ", TABLE[r].name);
                separator = ", ";
            }
            // The full stop is added only when the group produced some name.
            if (g.closed && line[0] != 0) {
                size_t used = std::strlen(line);
                std::snprintf(line + used, sizeof line - used, ".");
            }
            msgline_add(line);
        }
        msgline_add("To get help about a command type: /help command_name");
        return 1;
    }
    // /help with a name prints the row's syntax and both help lines, blank ones included; an
    // unknown name prints nothing and returns 0.
    for (const row &r : TABLE)
        if (a[0].is(r.name)) {
            msgline_add(r.syntax);
            msgline_add(r.help1);
            msgline_add(r.help2);
            return 1;
        }
    return 0;
}

// Splits the line into its five words; a word longer than nine characters
// is kept whole, marked as fitting no command.
void split(const char *line, word words[WORDS])
{
    // Every word starts empty, so words past the end of the line stay empty and their fits is
    // false.
    for (int32_t i = 0; i < WORDS; i++)
        words[i] = {};
    const char *p = line;
    for (int32_t i = 0; i < WORDS; i++) {
        // Runs of spaces between words are skipped; any text after the fifth word is ignored.
        while (*p == ' ')
            p++;
        size_t n = 0;
        while (p[n] != 0 && p[n] != ' ')
            n++;
        // The copy is capped to the buffer, but p still advances by the whole length n, so the
        // next word starts after the full word.
        const size_t kept = n < LINE_SIZE - 1 ? n : LINE_SIZE - 1;
        std::memcpy(words[i].text, p, kept);
        words[i].text[kept] = 0;
        // fits uses the untruncated length: "/language" is nine characters and fits, a
        // ten-character word does not.
        words[i].fits = n <= WORD_MAX;
        p += n;
    }
}

} // namespace

const char *msgcmd_language_name(int32_t language)
{
    static constexpr const char *NAMES[LANGUAGE_NAMES] = {"English", "English", "American", "French",   "German",
                                                          "Spanish", "Italian", "Japanese", "Undefined"};
    // Values outside 0..8 map to the last entry, "Undefined"; entries 0 and 1 both read "English".
    return language >= 0 && language < LANGUAGE_NAMES ? NAMES[language] : NAMES[LANGUAGE_NAMES - 1];
}

void msgcmd_run(const char *line)
{
    // A null line or one not starting with '/' is ignored without any answer.
    if (line == nullptr || line[0] != '/')
        return;
    char text[LINE_SIZE];
    // The line is copied into a buffer of LINE_SIZE so that split reads a bounded, terminated
    // string.
    std::snprintf(text, sizeof text, "%s", line);
    word words[WORDS];
    split(text, words);
    const word &command = words[0];
    const row *found = nullptr;
    if (command.fits)
        for (const row &r : TABLE)
            if (std::strcmp(command.text + 1, r.name) == 0) {
                found = &r;
                break;
            }
    if (found == nullptr) {
        msgline_add("Unknown command");
        return;
    }
    // Only the last required word is checked, which is enough because split leaves every later
    // word empty once one is empty: "/text colour" has words[2] empty and is refused.
    if (found->arguments > 0 && words[found->arguments].empty()) {
        msgline_add("Not enough arguments");
        return;
    }
    // Handlers get the four argument words; their result is not used here.
    found->run(words + 1);
}

void msgcmd_execute()
{
    char line[MSGLINE_TEXT_SIZE];
    // At most MSGLINE_TYPED_MAX characters of the typed buffer are taken, so a buffer without a
    // terminator within that length is still read to a bounded end.
    const size_t n = strnlen(msgline_typed, MSGLINE_TYPED_MAX);
    std::memcpy(line, msgline_typed, n);
    line[n] = 0;
    msgcmd_run(line);
}
