// The words of the voice rows. Chosen: no recording lists them, so each row
// says what its callers use it for (the take-off and landing calls, radio
// chatter with the kill and loss calls where the chatter rules play them,
// the clock positions of the threat call, the wingman and group orders, the
// mission-accomplished phrase, twenty call signs, the two-player messages,
// the cockpit voice warnings and the ground controller's calls).
#include "tools/datakit/sound_phrases.h"

namespace {

// Voices: ground control, the cockpit's warning voice, the flight's own
// voice (call signs, clock calls, orders) and five other pilots.
const char *const TOWER = "en-gb+m1";
const char *const BETTY = "en-us+f3";
const char *const FLIGHT = "en-us+m3";
const char *const PILOTS[5] = {"en-us+m1", "en-us+m7", "en-gb+m2", "en-us+m4", "en-gb-scotland+m3"};

const espeak_style RADIO = espeak_style::radio;
const espeak_style PLAIN = espeak_style::plain;

// Radio chatter, rows 51-130 in order.
const char *const chatter[80] = {
    "Two, check your six.",                                  // 51
    "Roger, I have the lead.",                               // 52
    "Bandits, north west, angels fifteen.",                  // 53
    "Radar contact, twenty miles.",                          // 54
    "Keep it tight, two.",                                   // 55
    "Fuel state, six thousand.",                             // 56
    "Copy, turning left to two seven zero.",                 // 57
    "Eyes open, SAM country ahead.",                         // 58
    "All flights, this is AWACS. Check in, weapons free, good hunting.", // 59: the opening call
    "Music on, jamming.",                                    // 60
    "Splash one bandit!",                                    // 61: someone else's kill
    "Target destroyed.",                                     // 62: someone else's kill
    "Two is engaged.",                                       // 63
    "Lead, two, visual.",                                    // 64
    "Nice shot, lead!",                                      // 65: the player's kill
    "Flight, push it up.",                                   // 66
    "Going feet wet.",                                       // 67
    "Coming left, bogey at ten o'clock.",                    // 68
    "Bandits bugging out.",                                  // 69
    "Tally two, low.",                                       // 70
    "Say again, you are broken.",                            // 71
    "Roger, holding at the waypoint.",                       // 72
    "Spike, spike, three o'clock.",                          // 73
    "Good kill, good kill!",                                 // 74: the player's kill
    "Defending, chaff, flares.",                             // 75
    "Picture clear.",                                        // 76
    "Two, go trail.",                                        // 77
    "Fence in, master arm on.",                              // 78
    "Heads up, triple A on the ridge.",                      // 79
    "Copy all, proceeding.",                                 // 80
    "Check fuel, check switches.",                           // 81
    "Bogey dope?",                                           // 82
    "Single group, bullseye zero nine zero, thirty.",        // 83
    "Lead is winchester on missiles.",                       // 84
    "Two is joker fuel.",                                    // 85
    "Engaging the armour column.",                           // 86
    "Target area in sight.",                                 // 87
    "Climbing to angels twenty.",                            // 88
    "Spiking, searching.",                                   // 89
    "Two, resume.",                                          // 90
    "Winchester, returning to base.",                        // 91
    "Naked, no threats.",                                    // 92
    "Bandit, bandit, hot.",                                  // 93
    "Scratch one.",                                          // 94: someone else's kill
    "Reference the river, target east bank.",                // 95
    "Low level, hold your height.",                          // 96
    "Visual on the airfield.",                               // 97
    "He's going down!",                                      // 98: someone else's kill
    "Good bombs, good bombs!",                               // 99: the player's bombs
    "Bomb hits confirmed.",                                  // 100
    "Roger, rolling in.",                                    // 101
    "Off target, egress south.",                             // 102
    "Got him!",                                              // 103: someone else's kill
    "Magnum, magnum.",                                       // 104
    "Fox two.",                                              // 105
    "Coming around for another pass.",                       // 106
    "Mayday, mayday, I'm hit!",                              // 107: an allied loss
    "Ejecting, ejecting!",                                   // 108
    "Weapons free.",                                         // 109
    "Tanker is on station.",                                 // 110
    "Two, kick it out.",                                     // 111
    "Lead, say your position.",                              // 112
    "Strangle the parrot.",                                  // 113
    "Contact, low and slow.",                                // 114
    "Break right, break right!",                             // 115
    "Clear, no joy.",                                        // 116
    "Kill confirmed.",                                       // 117: someone else's kill
    "Flight, check in.",                                     // 118
    "Great shooting!",                                       // 119: the player's kill
    "Roger, copy.",                                          // 120
    "That's a kill.",                                        // 121: someone else's kill
    "Trailer at five miles.",                                // 122
    "We've lost one of ours!",                               // 123: an allied loss
    "Splash two.",                                           // 124: someone else's kill
    "He's down, no chute.",                                  // 125: an allied loss
    "Search and rescue is on the way.",                      // 126
    "Sweet lock, shoot.",                                    // 127
    "Cleared hot.",                                          // 128
    "Two, rejoin.",                                          // 129
    "All flights, return to base.",                          // 130
};

// Rows 131-164: clock positions, the threat call's words, the wingman and
// group orders and the other aircraft's calls.
const char *const drone_calls[34] = {
    "one o'clock", "two o'clock", "three o'clock", "four o'clock", "five o'clock", "six o'clock",
    "seven o'clock", "eight o'clock", "nine o'clock", "ten o'clock", "eleven o'clock", "twelve o'clock",
    "Threat,",                             // 143: the threat call
    "Traffic,",                            // 144
    "high.",                               // 145
    "low.",                                // 146
    "Copy, on your wing.",                 // 147: wingman follows
    "Roger, engaging your target.",        // 148: wingman attacks
    "Copy, heading home.",                 // 149: wingman goes home
    "Roger, resuming the flight plan.",    // 150: wingman resumes
    "All flights, form on me.",            // 151: group follows
    "All flights, attack my target.",      // 152: group attacks
    "All flights, return to base.",        // 153: group goes home
    "All flights, resume the flight plan.",// 154: group resumes
    "Target in sight, commencing attack.", // 155
    "Tally ho, bandits on the nose.",      // 156
    "Fox two, fox two.",                   // 157
    "Bombs away.",                         // 158
    "Mission accomplished.",               // 159
    "Navy ships on station, radar contact.", // 160: the ship's call
    "Missile in the air, break, break!",   // 161
    "Flak, flak, watch the guns!",         // 162
    "The ship is going down!",             // 163: a ship lost
    "We have lost a ship!",                // 164: a ship lost
};

// Rows 165-184: the pilot's call signs 1-20.
const char *const call_signs[20] = {"Viper.",   "Cobra.",  "Eagle.",   "Hawk.",    "Falcon.",
                                    "Raptor.",  "Stinger.", "Razor.",  "Ghost.",   "Hammer.",
                                    "Lancer.",  "Maverick.", "Phoenix.", "Thunder.", "Saber.",
                                    "Wolf.",    "Dagger.", "Jester.",  "Reaper.",  "Blade."};

// Rows 185-194: the two-player radio messages 1-10.
const char *const two_player[10] = {"Break left!",     "Break right!",           "Break off!",
                                    "Regroup.",        "Take out the defences.", "Take the ground targets.",
                                    "Take the air targets.", "Low on weapons.", "Going round again.",
                                    "Let's go home."};

// Rows 195-200: the cockpit voice warnings.
const char *const warnings[6] = {"Warning.", "Collision alert.", "Altitude, altitude.", "Bingo fuel.",
                                 "Warning, warning.", "Pull up, pull up."};

// Rows 49-50 and 201-206: the ground controller.
const char *const ground[8] = {"Tower. You are cleared for take off.",
                               "Approach. You are cleared to land.",
                               "Recon data received.",
                               "No recon data.",
                               "Cease fire, cease fire!",
                               "You have hit an allied target!",
                               "Hold your fire!",
                               "Friendly fire, friendly fire!"};

struct phrase_table {
    sound_phrase rows[SOUND_PHRASE_LAST - SOUND_PHRASE_FIRST + 1];
    phrase_table()
    {
        for (int32_t row = SOUND_PHRASE_FIRST; row <= SOUND_PHRASE_LAST; row++)
            rows[row - SOUND_PHRASE_FIRST] = make(row);
    }
    static sound_phrase make(int32_t row)
    {
        if (row <= 50)
            return {ground[row - 49], TOWER, RADIO};
        if (row <= 130)
            return {chatter[row - 51], PILOTS[row % 5], RADIO};
        if (row <= 164)
            return {drone_calls[row - 131], row == 159 ? TOWER : row >= 155 ? PILOTS[row % 5] : FLIGHT, RADIO};
        if (row <= 184)
            return {call_signs[row - 165], FLIGHT, RADIO};
        if (row <= 194)
            return {two_player[row - 185], PILOTS[row % 5], RADIO};
        if (row <= 200)
            return {warnings[row - 195], BETTY, PLAIN};
        return {ground[row - 199], TOWER, RADIO};
    }
};

} // namespace

const sound_phrase &sound_phrase_of(int32_t row)
{
    static const phrase_table table;
    return table.rows[row - SOUND_PHRASE_FIRST];
}
