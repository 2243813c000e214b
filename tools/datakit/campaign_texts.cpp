// The campaign level texts "missdata\<zone>L<nn>.txt" for war zones 1-3 and
// levels 0-11, in every language folder (English text in each: chosen).
// Each holds the sections ":Description", ":Situation", ":Failure" and
// ":Success"; the situation screen shows one of them.
#include <cstdio>
#include <string>

#include "tools/datakit/datakit.h"

namespace {

struct zone_words {
    const char *code;    // the file names' zone code
    const char *name;    // the theatre
    const char *enemy;   // who the squadron fights
    const char *place;   // where the front runs
};
const zone_words zones[3] = {
    {"ISRAL", "Israel", "the northern armies", "the Golan heights"},
    {"KOREA", "Korea", "the northern divisions", "the demilitarised zone"},
    {"CYPUS", "Cyprus", "the invasion force", "the Kyrenia range"},
};

const char *const language_folders[] = {"", "usa\\", "french\\", "german\\", "spanish\\", "italian\\"};

std::string level_text(const zone_words &z, int level)
{
    char buf[2048];
    std::snprintf(buf, sizeof buf,
                  ":Description\r\n"
                  "Campaign in %s. Your squadron of Z44 fighters holds the line against %s along %s.\r\n"
                  "Each mission you win moves the front; three losses end the campaign.\r\n"
                  ":Situation\r\n"
                  "Day %d of the campaign in %s.\r\n"
                  "Reconnaissance reports %s massing near %s. Fly the mission on the map screen and\r\n"
                  "bring the aircraft home.\r\n"
                  ":Failure\r\n"
                  "The last mission failed. %s keeps the ground it took near %s; the squadron flies\r\n"
                  "again from day %d.\r\n"
                  ":Success\r\n"
                  "The campaign in %s is won. %s withdraws beyond %s and the squadron stands down.\r\n",
                  z.name, z.enemy, z.place, level, z.name, z.enemy, z.place, z.enemy, z.place,
                  level > 0 ? level - 1 : 0, z.name, z.enemy, z.place);
    return buf;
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
