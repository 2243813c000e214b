// The game flow and the campaign between missions.
#include "source/menus/gameflow.h"

#include <cstdio>
#include <cstring>

#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "library/os/file.h"
#include "library/system/memory.h"
#include "library/system/thread.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/menus.h"
#include "source/menus/missions/campaign.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/menus/notify.h"
#include "source/menus/speech.h"

// Holds the game-flow and quick-start state and drives the menus between missions. The training
// and single-mission entries filter the mission list and open the select screen.
// campaign_after_mission updates the current pilot's campaign in the pilot log and puts the
// matching section of the zone's campaign text on the situation screen. Each entry first checks
// that the current pilot's log is active, and shows the log notification instead if it is not.
// Pilot-log writes and the text update run between thread_forbid and thread_permit; the screen
// change and the speech come after the permit.
int32_t gameflow_state;
int32_t quickstart_type = QUICKSTART_AIR;
int32_t quickstart_mode;
int32_t quickstart_invincible;
int32_t campaign_result;
mission *mission_current;

namespace {

const char *const SOURCE_PATH = "\\source\\menus\\gameflow";

enum : int32_t { TEXT_PATH_SIZE = 64 };

bool pilot_active() { return log_get_status(current_pilot) == LOG_STATUS_ACTIVE; }

void goto_situation()
{
    if (situation_screen != nullptr)
        screen_stack_goto(situation_screen);
}

void show_select_screen()
{
    if (mselect_background != nullptr)
        object_set_visible(mselect_background, 0);
    if (mselect_screen != nullptr)
        screen_stack_goto(mselect_screen);
}

// The text number and section word of a (level, result) pair.
const char *section_for(int32_t level, int32_t result, int32_t *number)
{
    if (level != 0) {
        if (result == CAMPAIGN_RESULT_FAILURE) {
            *number = level + 1;
            return ":Failure";
        }
        *number = level;
        return ":Situation";
    }
    *number = 0;
    // Only NONE, FAILURE and SUCCESS have a whole-campaign section here; any other result stops
    // with a fatal error.
    switch (result) {
    case CAMPAIGN_RESULT_NONE:
        return ":Description";
    case CAMPAIGN_RESULT_FAILURE:
        return ":Failure";
    case CAMPAIGN_RESULT_SUCCESS:
        return ":Success";
    default:
        fatal_error("Unknown Campaign Result", SOURCE_PATH, __LINE__);
        return nullptr;
    }
}

// The campaign of this zone starts afresh.
void campaign_fresh_start(int32_t zone)
{
    thread_forbid();
    // Clears the pilot's campaign record first, then sets zone, lives, a new random seed and the
    // start level. The description text (level 0, result NONE) goes up before the situation screen
    // is entered.
    log_reset_campaign(current_pilot);
    log_set_campaign_zone(current_pilot, zone);
    log_set_campaign_lives(current_pilot, CAMPAIGN_START_LIVES);
    log_set_campaign_seed(current_pilot, random_rand());
    log_set_campaign_level(current_pilot, CAMPAIGN_START_LEVEL);
    campaign_result = CAMPAIGN_RESULT_NONE;
    mission_current = nullptr;
    gameflow_show_mission_text(zone, 0, CAMPAIGN_RESULT_NONE);
    thread_permit();
    goto_situation();
    speech_play(SPEECH_CAMPAIGN_START);
}

// No war zone had been chosen for the campaign yet.
void campaign_first_zone(int32_t zone)
{
    thread_forbid();
    log_set_campaign_zone(current_pilot, zone);
    log_set_campaign_level(current_pilot, CAMPAIGN_START_LEVEL);
    log_set_campaign_lives(current_pilot, CAMPAIGN_START_LIVES);
    log_set_campaign_seed(current_pilot, random_rand());
    campaign_result = CAMPAIGN_RESULT_NONE;
    gameflow_show_mission_text(zone, 0, CAMPAIGN_RESULT_NONE);
    // Unlike campaign_fresh_start, the record is reset after zone, level, lives and seed are set,
    // and the situation screen is not entered here.
    log_reset_campaign(current_pilot);
    thread_permit();
    speech_play(SPEECH_CAMPAIGN_SITUATION);
}

void campaign_over(int32_t zone, int32_t result)
{
    thread_forbid();
    gameflow_show_mission_text(zone, 0, result);
    // Only a won campaign marks the zone as won; both outcomes reset the pilot's campaign record.
    if (result == CAMPAIGN_RESULT_SUCCESS)
        log_set_zone_won(current_pilot, zone);
    log_reset_campaign(current_pilot);
    thread_permit();
    goto_situation();
    speech_play(result == CAMPAIGN_RESULT_SUCCESS ? SPEECH_CAMPAIGN_WON : SPEECH_CAMPAIGN_FAILURE);
}

} // namespace

void gameflow_set(int32_t state) { gameflow_state = state; }

int32_t gameflow_get() { return gameflow_state; }

int32_t quickstart_type_set(int32_t type)
{
    if (type == QUICKSTART_AIR || type == QUICKSTART_GROUND)
        quickstart_type = type;
    return type;
}

void campaign_result_set(int32_t result) { campaign_result = result; }

void mission_select_training()
{
    // Without an active log no filter is touched; the log notification is shown instead.
    if (!pilot_active()) {
        notify_show_logs(nullptr, nullptr);
        return;
    }
    mission_filter_clear();
    mission_filter_set_zone(WAR_ZONE_NEVADA);
    mission_filter_flow2();
    show_select_screen();
}

void mission_select_single()
{
    if (!pilot_active()) {
        notify_show_logs(nullptr, nullptr);
        return;
    }
    mission_filter_clear();
    mission_filter_set_zone(get_war_zone());
    mission_filter_flow3();
    show_select_screen();
}

void campaign_after_mission()
{
    const int32_t zone = get_war_zone();
    if (!pilot_active()) {
        notify_show_logs(nullptr, nullptr);
        return;
    }
    mission_filter_clear();
    mission_filter_set_zone(zone);
    mission_filter_flow4();
    // When the chosen zone differs from the stored one, the zone is switched. If the pilot's level
    // still equals the start level, the campaign starts afresh and no mission is chosen.
    if (log_get_campaign_zone(current_pilot) != zone) {
        log_set_campaign_zone(current_pilot, zone);
        if (log_get_campaign_level(current_pilot) == CAMPAIGN_START_LEVEL) {
            campaign_fresh_start(zone);
            return;
        }
    }
    log_set_campaign_zone(current_pilot, zone);
    // campaign_choose_mission fills mission_current and reports one of four cases: no zone yet,
    // campaign lost, campaign won, or a mission ready. In the last case the current level's
    // section is shown, which is the failure text for level + 1 when the last result was a
    // failure.
    switch (campaign_choose_mission(&mission_current)) {
    case CAMPAIGN_NO_ZONE:
        campaign_first_zone(zone);
        break;
    case CAMPAIGN_LOST:
        campaign_over(zone, CAMPAIGN_RESULT_FAILURE);
        break;
    case CAMPAIGN_WON:
        campaign_over(zone, CAMPAIGN_RESULT_SUCCESS);
        break;
    default:
        thread_forbid();
        gameflow_show_mission_text(zone, log_get_campaign_level(current_pilot), campaign_result);
        thread_permit();
        goto_situation();
        speech_play(campaign_result == CAMPAIGN_RESULT_FAILURE ? SPEECH_CAMPAIGN_FAILURE : SPEECH_CAMPAIGN_SITUATION);
        break;
    }
}

void gameflow_show_mission_text(int32_t zone, int32_t level, int32_t result)
{
    int32_t number;
    const char *word = section_for(level, result, &number);
    if (word == nullptr)
        return;
    // The base name comes back allocated and is freed at the end, together with the loaded file
    // and the section. The .txt path is built in a 64-byte local buffer.
    char *base = mission_text_path(zone, MISSION_FLOW_CAMPAIGN_TEXT, number);
    if (base == nullptr)
        return;
    char path[TEXT_PATH_SIZE];
    mission_file_path(path, sizeof path, base, "txt");
    int32_t length = 0;
    char *text = static_cast<char *>(file_load_variable(path, &length, SOURCE_PATH, __LINE__));
    if (text == nullptr)
        fatal_error("couldn't find mission text warzone %d, level %d, name %s, result %d", SOURCE_PATH, __LINE__,
                    zone, level, path, result);
    // Looks up the section word in the loaded text. The section returned is freed right after
    // object_set_text, followed by the text and the base name.
    char *section = gameflow_text_section(text, length, word);
    if (section == nullptr) {
        fatal_error("Cannot find find in ptr", SOURCE_PATH, __LINE__);
        return;
    }
    if (situation_text != nullptr)
        object_set_text(situation_text, section);
    memory_free(section, SOURCE_PATH, __LINE__);
    memory_free(text, SOURCE_PATH, __LINE__);
    memory_free(base, SOURCE_PATH, __LINE__);
}
