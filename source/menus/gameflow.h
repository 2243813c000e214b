// The game flow: which kind of game the player chose, the quick-start
// choices, and the campaign's bookkeeping between missions.
#pragma once
#include <cstdint>

struct mission;

enum : int32_t {
    GAMEFLOW_NONE = 0,
    GAMEFLOW_QUICK_START = 1,
    GAMEFLOW_TRAINING = 2,
    GAMEFLOW_SINGLE = 3,
    GAMEFLOW_CAMPAIGN = 4,
    GAMEFLOW_MULTIPLAYER = 5,
    GAMEFLOW_CAPTURE_FLAG = 6
};

// Quick-start kinds and modes.
enum : int32_t { QUICKSTART_AIR = 1, QUICKSTART_GROUND = 2 };
enum : int32_t { QUICKSTART_OFF = 0, QUICKSTART_SCORED = 1, QUICKSTART_INVINCIBLE = 3 };

// Results of a campaign mission as the debriefing reports them.
enum : int32_t { CAMPAIGN_RESULT_NONE = 0, CAMPAIGN_RESULT_FAILURE = 2, CAMPAIGN_RESULT_SUCCESS = 3,
                 CAMPAIGN_RESULT_OUTSTANDING = 4 };

// A campaign starts (or starts again) at this level with this many lives.
enum : int32_t { CAMPAIGN_START_LEVEL = 3, CAMPAIGN_START_LIVES = 3 };

// The current game flow.
extern int32_t gameflow_state;
// The quick start the player chose: 1 air combat, 2 ground attack.
extern int32_t quickstart_type;
// The quick start's kind: 1 scored (top ten, infinite fuel and unlimited
// weapons), 3 the player cannot be hurt, 0 otherwise.
extern int32_t quickstart_mode;
// The quick-start score handed to the top-ten table.
extern int32_t quickstart_score;
// The "Invincible button on" toggle's state.
extern int32_t quickstart_invincible;
extern int32_t campaign_result;
// The campaign mission that "Load Mission" starts; null between missions.
extern mission *mission_current;

void gameflow_set(int32_t state);
int32_t gameflow_get();
// Stores 1 or 2; any other value changes nothing. Returns its argument.
int32_t quickstart_type_set(int32_t type);
void campaign_result_set(int32_t result);

// The campaign step after a mission, or when the player picks a war zone
// for the campaign.
void campaign_after_mission();
// Puts one section of a campaign level text on the "Situation Text".
void gameflow_show_mission_text(int32_t zone, int32_t level, int32_t result);

// The section of a campaign level text: the text after the line that holds
// the first occurrence of the section word, up to the next single ':' or
// the end. A doubled "::" becomes ": " and the section goes on. The result
// is a new text from memory_alloc, or null when the word is not there.
char *gameflow_text_section(const char *text, int32_t length, const char *word);

// Open the mission select screen on the training missions, or on the
// single missions of the current war zone.
void mission_select_training();
void mission_select_single();
