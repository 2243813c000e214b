// The debriefing on the map screen: the judged report in the subtitles box
// with its title suffix and sound; then, once the player goes on, the
// mission logged or not, the campaign-end movie and the award screens.
#include "source/menus/debrief/debrief.h"

#include <cstring>
#include <string>

#include "library/animplay/anim.h"
#include "library/3dvisual/gndobjs.h"
#include "library/config/prefs.h"
#include "library/debug/fatal.h"
#include "library/ui/upicture.h"
#include "library/ui/utext.h"
#include "library/system/key.h"
#include "library/system/memory.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "source/apnet/apnet.h"
#include "source/menus/brief/brief.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/debrief/judge.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/logscrn.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/menus/speech.h"
#include "source/sound/music.h"

// Bits of the awards whose screens have not yet been closed. Each award screen's Exit clears one
// bit.
int32_t debrief_awards;
// Set by debrief_evaluate, but only in single-player games. It is cleared on leaving, and
// debrief_takeoff_again requires it.
int32_t debrief_showing;
int32_t debrief_judged;

namespace {

const char DEBRIEF_PATH[] = "\\source\\menus\\debrief\\debrief";
// The campaign seed advances as seed * SEED_TIMES + SEED_STEP in unsigned 32-bit arithmetic,
// wrapping on overflow.
enum : int32_t { MUSIC_STREAM_KIND = 2, MUSIC_STREAM_RATE = 22000, CAMPAIGN_END_LEVEL = 9, SEED_STEP = 12345 };
constexpr uint32_t SEED_TIMES = 1103515245u;
// These are the values of the award screens' Exit buttons. debrief_award_button uses them as
// indexes into its bit table.
enum : int32_t { AWARD_PROMOTION = 1, AWARD_MEDAL_1 = 2, AWARD_MEDAL_2 = 3, AWARD_MEDAL_3 = 4 };

// The prepared mission's result texts (heap copies; empty when none).
char *mission_texts[3];

void show(ui_object *object, int32_t visible)
{
    if (object != nullptr)
        object_set_visible(object, visible);
}

void set_text(ui_object *object, const char *text)
{
    if (object != nullptr)
        object_set_text(object, text);
}

const char *mission_text(int32_t result)
{
    // The index only works if DEBRIEF_FAILURE, DEBRIEF_SUCCESS and DEBRIEF_OUTSTANDING are
    // consecutive in that order. A slot never filled reads as an empty string.
    const char *t = mission_texts[result - DEBRIEF_FAILURE];
    return t != nullptr ? t : "";
}

const char *suffix_of(int32_t result)
{
    if (result == DEBRIEF_SUCCESS)
        return " - SUCCESS";
    if (result == DEBRIEF_OUTSTANDING)
        return " - OUTSTANDING";
    // Any result other than success or outstanding counts here. An abort is shown as such even
    // though it is a failure.
    return debrief_aborted ? " - ABORTED" : " - FAILURE";
}

const char *sound_of(int32_t result)
{
    if (result == DEBRIEF_SUCCESS)
        return "sound\\success.raw";
    if (result == DEBRIEF_OUTSTANDING)
        return "sound\\outstand.raw";
    return debrief_lost ? "sound\\death.raw" : "sound\\fail.raw";
}

// Looks only at the parent's direct children and returns the first one whose name matches. A null
// parent gives null.
ui_object *child_named(ui_object *parent, const char *name)
{
    for (ui_object *c = parent != nullptr ? parent->first_child : nullptr; c != nullptr; c = c->next)
        if (std::strcmp(c->name, name) == 0)
            return c;
    return nullptr;
}

// A preference that is missing or cannot be read counts as off.
bool planner_preference_on()
{
    int32_t on = 0;
    return prefs_get_int("Mission Planner", &on) && on != 0;
}

// The result suffix is appended to whatever the title already holds.
void show_result()
{
    if (subtitles_title != nullptr) {
        const char *title = object_get_text(subtitles_title);
        std::string t = std::string(title != nullptr ? title : "") + suffix_of(debrief_result);
        object_set_text(subtitles_title, t.c_str());
    }
    std::string text;
    // A failed result only gets the mission's failure text when the target counts failed and the
    // flight itself did not. For example, after too few targets with a good landing the failure
    // text shows. After a crash only the report shows, preceded by an empty line.
    if (debrief_result == DEBRIEF_FAILURE) {
        if (debrief_count_result == DEBRIEF_FAILURE && debrief_flight_result != DEBRIEF_FAILURE)
            text = mission_text(DEBRIEF_FAILURE);
    } else {
        text = mission_text(debrief_result);
    }
    text += "\n";
    text += debrief_text;
    debrief_shown_text = text;
    if (subtitles_text != nullptr) {
        object_set_text(subtitles_text, debrief_shown_text.c_str());
        // The subtitles box is scrolled back to its first line for the new report.
        object_set_attrs(subtitles_text, {TAG_FIRST_LINE, 0, TAG_END});
    }
    if (sound_music_on)
        music_start(sound_of(debrief_result), MUSIC_STREAM_KIND, MUSIC_STREAM_RATE, 0, 0);
}

// Restores the map's normal Exit and hides the question and the debriefing's exit. The map screen
// is popped only if it exists.
void leave_debriefing()
{
    debrief_showing = 0;
    music_stop_unless_theme();
    show(log_question_box, 0);
    show(map_exit_button, 1);
    show(debrief_exit_button, 0);
    if (map_screen != nullptr)
        screen_stack_pop();
}

// Chosen by war zone 1 to 3, in that order.
const char *const campaign_end_movies[3] = {"anims\\m1_fin.rpl", "anims\\k2_fin.rpl", "anims\\c2_fin.rpl"};
const char *const promotion_pictures[5] = {"promo001.lbm", "promo002.lbm", "promo003.lbm", "promo004.lbm",
                                           "promo005.lbm"};

// Each screen_stack_goto pushes a screen, and each award's Exit pops one. The medals are pushed
// from the third down to the first, and the promotion is pushed last. So the promotion shows
// first, followed by medals 1, 2 and 3.
void show_awards()
{
    const int32_t medal_bits[MEDAL_COUNT] = {LOG_AWARD_MEDAL_1, LOG_AWARD_MEDAL_2, LOG_AWARD_MEDAL_3};
    for (int32_t i = MEDAL_COUNT - 1; i >= 0; i--)
        if ((debrief_awards & medal_bits[i]) != 0 && medal_screens[i] != nullptr)
            screen_stack_goto(medal_screens[i]);
    if ((debrief_awards & LOG_AWARD_PROMOTION) == 0 || promo_screen == nullptr)
        return;
    const int32_t rank = log_get_rank(current_pilot);
    // Ranks 3 to 7 map to promo001 to promo005, so rank 3 shows promo001.lbm. Other ranks show no
    // promotion screen.
    if (rank < 3 || rank > 7)
        return;
    picture_set_file(promo_screen, menu_picture_path(promotion_pictures[rank - 3]));
    screen_stack_goto(promo_screen);
}

} // namespace

std::string debrief_shown_text;

// Frees any earlier copies before copying the new texts. A null text is stored as an empty heap
// string, so after this call no slot is null.
void debrief_set_mission_texts(const char *failure, const char *success, const char *outstanding)
{
    const char *given[3] = {failure, success, outstanding};
    for (int32_t i = 0; i < 3; i++) {
        if (mission_texts[i] != nullptr)
            memory_free(mission_texts[i], DEBRIEF_PATH, __LINE__);
        const char *t = given[i] != nullptr ? given[i] : "";
        const size_t n = std::strlen(t);
        mission_texts[i] = static_cast<char *>(memory_alloc((uint32_t)n + 1, DEBRIEF_PATH, __LINE__));
        std::memcpy(mission_texts[i], t, n + 1);
    }
}

// A flight can be flown again from its debriefing where "Retry" is offered:
// a single player's training or single mission (a campaign's mission is
// always logged first).
bool takeoff_again_offered()
{
    const int32_t flow = gameflow_get();
    return game_mode == GAME_SINGLE && !link_game && (flow == GAMEFLOW_TRAINING || flow == GAMEFLOW_SINGLE);
}

// The map is prepared for the debriefing before judging: the Debrief label, Retry's Takeoff, the
// planner tools, and the large subtitles box. A journal with no records leaves debrief_judged at
// 0, and no result or sound is shown.
void debrief_evaluate()
{
    debrief_showing = game_mode == GAME_SINGLE ? 1 : 0;
    debrief_judged = 0;
    set_text(briefing_buttons[BRIEFING_BUTTON_BRIEFING], "Debrief");
    show(briefing_buttons[BRIEFING_BUTTON_TAKEOFF], takeoff_again_offered() ? 1 : 0);
    show(map_tool_box, game_mode == GAME_SINGLE && planner_preference_on() ? 1 : 0);
    brief_subtitles_show();
    brief_box_large();
    show(debrief_exit_button, 1);
    show(map_exit_button, 0);
    map_tools_reset();
    map_planner_boxes_hide();
    if (!debrief_judge())
        return;
    debrief_judged = 1;
    show_result();
}

void debrief_continue()
{
    // A judged campaign mission is always logged, so no question is asked.
    if (gameflow_get() == GAMEFLOW_CAMPAIGN && debrief_judged) {
        show(log_question_box, 0);
        debrief_finish();
        return;
    }
    // A flight that left nothing to judge has nothing to log.
    if (!debrief_judged) {
        debrief_no_log();
        return;
    }
    show(log_question_box, 1);
    // Retry is hidden in a linked game, and the question box shows the other buttons.
    show(child_named(log_question_box, "Retry"), link_game ? 0 : 1);
}

void debrief_takeoff_again()
{
    if (debrief_showing && takeoff_again_offered())
        debrief_retry();
}

void debrief_log_result(pilot_log *pilot)
{
    const int32_t flow = gameflow_get();
    // Training and single missions record their state per war zone and mission number, and nothing
    // more.
    if (flow == GAMEFLOW_TRAINING || flow == GAMEFLOW_SINGLE) {
        log_set_mission_state(pilot, current_war_zone, mission_number, 0, debrief_result);
        return;
    }
    if (flow != GAMEFLOW_CAMPAIGN)
        return;
    log_set_campaign_mission_state(pilot, mission_number, debrief_result);
    // The campaign level steps with a flag that is true only for success or outstanding. The seed
    // then advances once per logged campaign mission.
    log_campaign_level_step(pilot, debrief_result == DEBRIEF_SUCCESS || debrief_result == DEBRIEF_OUTSTANDING);
    log_set_campaign_seed(pilot, (int32_t)((uint32_t)log_get_campaign_seed(pilot) * SEED_TIMES + SEED_STEP));
    // Back from the campaign's situation screen to the war-zone choice: the
    // campaign flow shows the situation again on top of it.
    if (map_screen != nullptr && screen_stack_count > 1)
        screen_stack_pop();
}

// Nothing is written for a null pilot. Total time always grows, but combat time grows only in
// single missions and campaigns.
void debrief_update_log(pilot_log *pilot)
{
    if (pilot == nullptr)
        return;
    const int32_t flow = gameflow_get();
    debrief_log_result(pilot);
    log_add_total_time(pilot, debrief_flight_ticks);
    if (flow == GAMEFLOW_SINGLE || flow == GAMEFLOW_CAMPAIGN)
        log_add_combat_time(pilot, debrief_flight_ticks);
    log_add_missions_flown(pilot, 1);
    if (debrief_result == DEBRIEF_SUCCESS)
        log_add_successful(pilot, 1);
    else if (debrief_result == DEBRIEF_OUTSTANDING)
        log_add_outstanding(pilot, 1);
    else
        log_add_failed(pilot, 1);
    log_add_air_kills(pilot, debrief_air_kills);
    log_add_ground_kills(pilot, debrief_ground_kills);
    log_add_friendly_kills(pilot, debrief_friendly_kills);
    if (debrief_lost) {
        switch (debrief_pilot_fate) {
        case FATE_MISSING: log_set_status(pilot, LOG_STATUS_MIA); break;
        case FATE_PRISONER: log_set_status(pilot, LOG_STATUS_POW); break;
        case FATE_INJURED: log_set_status(pilot, LOG_STATUS_INJURED); break;
        // In training the death is recorded as killed in training. In a campaign the pilot loses a
        // life while any are left, and otherwise the campaign level goes back to 0. Other flows
        // record the pilot as killed in action.
        case FATE_KILLED:
            if (flow == GAMEFLOW_TRAINING)
                log_set_status(pilot, LOG_STATUS_KILLED_IN_TRAINING);
            else if (flow == GAMEFLOW_CAMPAIGN && log_get_campaign_lives(pilot) > 0)
                log_lose_life(pilot);
            else if (flow == GAMEFLOW_CAMPAIGN)
                log_set_campaign_level(pilot, 0);
            else
                log_set_status(pilot, LOG_STATUS_KIA);
            break;
        case FATE_ESCAPED: break;
        default: fatal_error("Pilot is dead and alive!", DEBRIEF_PATH, __LINE__); return;
        }
        // Every lost flight costs an aircraft except one where the pilot escaped.
        if (debrief_pilot_fate != FATE_ESCAPED)
            log_add_aircraft_lost(pilot, 1);
    }
    log_write(pilot);
}

// The campaign-end movie plays only after a successful or outstanding campaign mission, with the
// level above 9 and war zone 1 to 3. It plays on a blank screen that is pushed and then popped.
void debrief_finish()
{
    const bool campaign = gameflow_get() == GAMEFLOW_CAMPAIGN;
    if (campaign && log_get_campaign_level(current_pilot) > CAMPAIGN_END_LEVEL &&
        (debrief_result == DEBRIEF_SUCCESS || debrief_result == DEBRIEF_OUTSTANDING) && current_war_zone >= 1 &&
        current_war_zone <= 3 && menu_blank_screen != nullptr) {
        screen_stack_goto(menu_blank_screen);
        movie_play(campaign_end_movies[current_war_zone - 1]);
        screen_stack_pop();
    }
    // Leaving comes first, so the map screen is popped before any log or award screen is pushed.
    // The objects destroyed in flight are restored, and then gndobj_load runs.
    leave_debriefing();
    debrief_update_log(current_pilot);
    log_update_ranks(current_pilot);
    mission_select_fill();
    debrief_restore_objects();
    gndobj_load();
    if (campaign)
        campaign_result_set(debrief_result);
    const bool active = log_get_status(current_pilot) == LOG_STATUS_ACTIVE;
    if (!active && log_screen != nullptr)
        screen_stack_goto(log_screen);
    debrief_awards = log_get_awards(current_pilot);
    // While left Shift is held, all four award bits are set, so every award screen is shown.
    if (key_is_down(SCAN_LEFT_SHIFT))
        debrief_awards = LOG_AWARD_PROMOTION | LOG_AWARD_MEDAL_1 | LOG_AWARD_MEDAL_2 | LOG_AWARD_MEDAL_3;
    // With no awards, the campaign goes on at once, but only for an active pilot. Otherwise the
    // last award screen's Exit continues the campaign.
    if (debrief_awards == 0) {
        if (campaign && active)
            campaign_after_mission();
        return;
    }
    if (sound_music_on)
        music_start("sound\\medal.raw", MUSIC_STREAM_KIND, MUSIC_STREAM_RATE, 0, 0);
    show_awards();
}

// The objects are restored and nothing is written to the log. A campaign still moves on to its
// next step.
void debrief_no_log()
{
    leave_debriefing();
    debrief_restore_objects();
    if (gameflow_get() == GAMEFLOW_CAMPAIGN)
        campaign_after_mission();
}

void debrief_retry()
{
    // A mission is prepared again only when one is selected. Otherwise Retry only leaves the
    // debriefing.
    debrief_no_log();
    if (mission *m = mission_selected_get())
        mission_prepare(m);
}

// The logging question's "Yes", "No" and "Retry" act when pressed.
void debrief_finish(ui_object *, input_event *event)
{
    if (event == nullptr || event->type == EV_SELECT)
        debrief_finish();
}

void debrief_no_log(ui_object *, input_event *event)
{
    if (event == nullptr || event->type == EV_SELECT)
        debrief_no_log();
}

void debrief_retry(ui_object *, input_event *event)
{
    if (event == nullptr || event->type == EV_SELECT)
        debrief_retry();
}

void debrief_award_button(ui_object *object, input_event *event)
{
    if (event != nullptr && event->type != EV_SELECT)
        return;
    static const int32_t bits[5] = {0, LOG_AWARD_PROMOTION, LOG_AWARD_MEDAL_1, LOG_AWARD_MEDAL_2, LOG_AWARD_MEDAL_3};
    const int32_t which = object != nullptr ? object_get_value(object) : 0;
    // Button values 1 to 4 clear the promotion or medals 1 to 3. For example, value 3 clears
    // LOG_AWARD_MEDAL_2. Other values clear nothing, but the screen is still popped.
    if (which >= AWARD_PROMOTION && which <= AWARD_MEDAL_3)
        debrief_awards &= ~bits[which];
    screen_stack_pop();
    if (debrief_awards == 0 && gameflow_get() == GAMEFLOW_CAMPAIGN)
        campaign_after_mission();
}
