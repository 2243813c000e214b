// The campaign level texts "missdata\<zone>L<nn>.txt" for war zones 1-3 and
// levels 0-11, in every language folder (English text in each: chosen).
// Each holds the sections ":Description", ":Situation", ":Failure" and
// ":Success"; the situation screen shows one of them.
//
// How the situation screen picks them: level 0 is the campaign's own text
// (its opening ":Description", a lost campaign's ":Failure", a won one's
// ":Success"); after a won mission it shows the ":Situation" of the level
// reached, after a lost one the ":Failure" of the file one level above the
// level the campaign fell back to. A campaign starts at level 3 and is won
// when a win at level 10 takes it to 11; each lost mission takes it one
// level down, and at 0 it is lost.
#include <cstdio>
#include <string>

#include "tools/datakit/datakit.h"

namespace {

struct zone_words {
    const char *code;   // the file names' zone code
    const char *name;   // the theatre
    const char *enemy;  // who the squadron fights, as a sentence begins
    bool plural;        // the enemy takes a plural verb
    const char *place;  // where the front runs
};
const zone_words zones[3] = {
    {"ISRAL", "Israel", "The northern armies", true, "the Golan heights"},
    {"KOREA", "Korea", "The northern divisions", true, "the demilitarised zone"},
    {"CYPUS", "Cyprus", "The invasion force", false, "the Kyrenia range"},
};

constexpr int START_LEVEL = 3, LAST_LEVEL = 10;

const char *const language_folders[] = {"", "usa\\", "french\\", "german\\", "spanish\\", "italian\\"};

// A verb that agrees with the zone's enemy: "keep" or "keeps".
std::string verb(const zone_words &z, const char *stem) { return std::string(stem) + (z.plural ? "" : "s"); }

// Where the campaign stands at a level of 1 to 10 (no colon: one would end
// the section).
std::string front_at(const zone_words &z, int level)
{
    char buf[256];
    if (level < START_LEVEL)
        std::snprintf(buf, sizeof buf, "The front has fallen back behind %s; %d more lost %s the campaign.",
                      z.place, level, level == 1 ? "mission ends" : "missions end");
    else if (level == START_LEVEL)
        std::snprintf(buf, sizeof buf, "The front runs along %s, where the campaign began.", z.place);
    else
        std::snprintf(buf, sizeof buf, "The squadron has pushed the front forward; %d more %s the campaign.",
                      LAST_LEVEL + 1 - level, level == LAST_LEVEL ? "win ends" : "wins end");
    return buf;
}

std::string level_text(const zone_words &z, int level)
{
    const std::string enemy_lower = std::string(1, (char)(z.enemy[0] - 'A' + 'a')) + (z.enemy + 1);
    const int situation_level = level >= 1 && level <= LAST_LEVEL ? level : START_LEVEL;
    const int fallen_to = level >= 2 && level <= LAST_LEVEL + 1 ? level - 1 : 1;
    std::string failure;
    if (level == 0)
        failure = "The campaign in " + std::string(z.name) + " is lost. " + z.enemy + " " + verb(z, "hold") + " " +
                  z.place + " and the squadron withdraws.";
    else
        failure = "The last mission failed. " + std::string(z.enemy) + " " + verb(z, "keep") +
                  " the ground near " + z.place + ".\r\n" + front_at(z, fallen_to);
    // One line a paragraph: the situation text wraps its lines itself.
    return ":Description\r\n"
           "Campaign in " + std::string(z.name) + ". Your squadron of Z44 fighters holds the line against " +
           enemy_lower + " along " + z.place + ".\r\n"
           "Each mission won moves the front forward and each one lost moves it back; three steps back from where "
           "it starts end the campaign. A pilot killed costs one of the campaign's three lives.\r\n"
           ":Situation\r\n"
           "Campaign in " + z.name + ". " + front_at(z, situation_level) + "\r\n"
           "Reconnaissance reports " + enemy_lower + " massing near " + z.place +
           ". Fly the mission on the map screen and bring the aircraft home.\r\n"
           ":Failure\r\n" + failure + "\r\n"
           ":Success\r\n"
           "The campaign in " + z.name + " is won. " + z.enemy + " " + verb(z, "withdraw") + " beyond " + z.place +
           " and the squadron stands down.\r\n";
}

} // namespace

DATAKIT_WRITER(campaign_texts)
{
    for (const zone_words &z : zones)
        for (int level = 0; level <= 11; level++) {
            char base[16];
            std::snprintf(base, sizeof base, "%sL%02d", z.code, level);
            const std::string text = level_text(z, level);
            for (const char *folder : language_folders)
                datakit_write_text(cd_root, std::string("missdata\\") + folder + base + ".txt", text);
        }
}
