// The two-player radio: Ctrl+F1 to Ctrl+F10 send a message number with the
// next link packet; the other machine shows that text of its own set (the
// pilot's, the gunner's or the wingmen's) with a sample. The texts are
// preferences, written back with their defaults when absent.
#include <cstdio>
#include <cstring>

#include "library/config/prefs.h"
#include "library/system/key.h"
#include "source/apnet/apser.h"
#include "source/avionics/msgpanel.h"
#include "source/sound/sound.h"

// The message number waiting for the next link packet, 1 to RADIO_MESSAGES, or 0 for none;
// radio_key sets it and the packet builder takes and clears it.
int32_t radio_pending;
// Indexed by set, then by the message number less one.
char radio_messages[RADIO_SETS][RADIO_MESSAGES][RADIO_TEXT_SIZE];

namespace {

enum : int32_t { RADIO_PANEL_COLOUR = 4, RADIO_PANEL_TICKS = 1000, RADIO_CHANNEL_CLASS = 2, RADIO_VOLUME = 63 };

struct radio_set_texts {
    const char *heading;
    const char *defaults[RADIO_MESSAGES];
};

const radio_set_texts radio_defaults[RADIO_SETS] = {
    {"Gunner to Pilot",
     {"BREAK LEFT", "BREAK RIGHT", "BREAK OFF", "SLOW DOWN", "FLY FASTER", "TURN LEFT", "TURN RIGHT",
      "STRAIGHT AHEAD", "GO ROUND AGAIN", "LET'S GO HOME"}},
    {"Pilot to Gunner",
     {"TARGET LEFT", "TARGET RIGHT", "TARGET AHEAD", "TARGET BEHIND", "TAKE DEFENCES", "TAKE GND TARGETS",
      "TAKE AIR TARGETS", "HOLD YOUR FIRE", "GOING ROUND AGAIN", "LET'S GO HOME"}},
    {"Leader Wingman",
     {"BREAK LEFT", "BREAK RIGHT", "BREAK OFF", "REGROUP", "TAKE DEFENCES", "TAKE GND TARGETS", "TAKE AIR TARGETS",
      "LOW ON WEAPONS", "GOING ROUND AGAIN", "I'M GOING HOME"}}};

} // namespace

void radio_load_messages()
{
    for (int32_t s = 0; s < RADIO_SETS; s++)
        for (int32_t i = 0; i < RADIO_MESSAGES; i++) {
            char key[48];
            // The key is the heading, a blank and the zero-based index: "Pilot to Gunner 3" holds
            // the fourth pilot message.
            std::snprintf(key, sizeof key, "%s %d", radio_defaults[s].heading, i);
            char *text = radio_messages[s][i];
            // A missing text takes its default, cut to fit RADIO_TEXT_SIZE, and that default is
            // written back to the preferences.
            if (!prefs_get_string(key, text, RADIO_TEXT_SIZE)) {
                std::snprintf(text, RADIO_TEXT_SIZE, "%s", radio_defaults[s].defaults[i]);
                prefs_set_string(key, text);
            }
        }
    radio_pending = 0;
}

void radio_bind_keys()
{
    for (int32_t code = RADIO_KEY_FIRST; code <= RADIO_KEY_LAST; code++)
        key_add_handler(code, radio_key);
}

int32_t radio_key(int32_t code, key_handler *)
{
    // The first key gives 1, keeping 0 for none; a later key before the packet replaces an earlier
    // one, and no message is queued while no set is chosen.
    if (radio_set != RADIO_SET_NONE && code >= RADIO_KEY_FIRST && code <= RADIO_KEY_LAST)
        radio_pending = code - RADIO_KEY_FIRST + 1;
    return 1;
}

void radio_show(int32_t n)
{
    // Message 0, which every packet without a radio message carries, shows nothing.
    if (n < 1 || n > RADIO_MESSAGES || radio_set < 0 || radio_set >= RADIO_SETS)
        return;
    message_panel_print(radio_messages[radio_set][n - 1], RADIO_PANEL_COLOUR, RADIO_PANEL_TICKS);
    // The sample follows the number: message 1 plays RADIO_SAMPLE_BASE + 1.
    sound_play(RADIO_SAMPLE_BASE + n, RADIO_CHANNEL_CLASS, RADIO_VOLUME, SOUND_PAN_CENTRE);
}
