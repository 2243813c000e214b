// The actions of the front-end buttons.
#include "source/menus/notify.h"

#include <cstdio>

#include "library/animplay/anim.h"
#include "library/debug/fatal.h"
#include "library/graphics/palette.h"
#include "library/system/exit.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/ui/object.h"
#include "library/ui/repaint.h"
#include "library/ui/uoaccess.h"
#include "library/ui/upicture.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/apnet/links.h"
#include "source/initgame.h"
#include "source/intro.h"
#include "source/menus/brief/brief.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/logscrn.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/warzone.h"
#include "source/menus/prefscrn.h"
#include "source/menus/recog.h"
#include "source/menus/speech.h"
#include "source/menus/takeoff.h"
#include "source/menus/topten.h"
#include "source/models/models.h"
#include "source/sound/music.h"
#include "source/weapons/apweapon.h"

// The veto notify_back_button consults. notify_main_display sets it to notify_back_allowed when
// its event's code is nonzero and to null otherwise, and mission_start clears it. While it is
// null, a selected back button always pops the screen.
back_check_routine back_check;
// animation_button wraps any value outside 0 to ANIMATION_COUNT - 1 back to 0 before playing and
// increments it afterwards. The button therefore steps through the eight movies in order, even
// when no movie is played.
int32_t animation_index;

const char *const animation_movies[ANIMATION_COUNT] = {
    "anims\\qm_logo.rpl", "anims\\intro.rpl",  "anims\\c1_fin.rpl", "anims\\c2_fin.rpl",
    "anims\\k1_fin.rpl",  "anims\\k2_fin.rpl", "anims\\m1_fin.rpl", "anims\\m2_fin.rpl",
};

namespace {

// Passed to fatal_error together with __LINE__, so a fatal message names this file and line.
const char *const SOURCE_PATH = "\\source\\menus\\notify";

// How often the campaign's mission start looks whether every thread is at
// rest.
enum : int32_t { IDLE_POLL_TICKS = 50 };

// The war-zone choice's sub-codes of the front-end exchange are 12 + zone.
enum : int32_t { LINK_SUB_CODE_MAP = 12 };

// The pictures a war zone dresses the mission select and situation screens
// in: the two screens and the prefix of the bottom row and "Load Mission".
struct zone_dress {
    const char *select_picture;
    const char *situation_picture;
    const char *prefix;
};
// Indexed by zone - 1, so the rows follow the war-zone numbers starting at 1. Each row holds the
// mission select picture, the situation picture and the prefix for dress_row.
const zone_dress zone_dresses[3] = {
    {"m_is_off.lbm", "c_isr_of.lbm", "mi"},
    {"m_ko_off.lbm", "c_kor_of.lbm", "mk"},
    {"m_cy_off.lbm", "c_cyp_of.lbm", "mc"},
};
// The words of the bottom row's pictures, Help to Quit, and of "Load Mission".
const char *const bottom_words[BOTTOM_COUNT] = {"help", "prefs", "logs", "recog", "back", "quit"};
// Joined with a prefix by set_prefixed_picture, so prefix "mi" gives "mi_commi.bbm".
const char *const load_mission_word = "commi";

// The campaign movie of each war zone.
const char *const zone_movies[3] = {"anims\\m2_fin.rpl", "anims\\k1_fin.rpl", "anims\\c1_fin.rpl"};

// Screens and objects stay null until they are built, so these wrappers do nothing for a null
// object instead of passing it on.
void goto_screen(ui_object *screen)
{
    if (screen != nullptr)
        screen_stack_goto(screen);
}

void set_visible(ui_object *object, int32_t visible)
{
    if (object != nullptr)
        object_set_visible(object, visible);
}

void set_pickable(ui_object *object, int32_t pickable)
{
    if (object != nullptr)
        object_set_attrs(object, {TAG_PICKABLE, pickable, TAG_END});
}

void set_picture(ui_object *object, const char *name)
{
    if (object != nullptr) {
        picture_set_file(object, menu_picture_path(name));
        object_invalidate(object);
    }
}

// "<prefix>_<word>.bbm"
void set_prefixed_picture(ui_object *object, const char *prefix, const char *word)
{
    // The longest shown name is a two-letter prefix, "_", a five-letter word and ".bbm": 12
    // characters plus the terminator, which fits. snprintf cuts off anything longer.
    char name[16];
    std::snprintf(name, sizeof name, "%s_%s.bbm", prefix, word);
    set_picture(object, name);
}

// Gives row[i] the picture of bottom_words[i]. For example, prefix "tr" gives "tr_help.bbm" for
// row[0] and "tr_commi.bbm" for the load button.
void dress_row(ui_object *const row[BOTTOM_COUNT], ui_object *load, const char *prefix)
{
    for (int32_t i = 0; i < BOTTOM_COUNT; i++)
        set_prefixed_picture(row[i], prefix, bottom_words[i]);
    set_prefixed_picture(load, prefix, load_mission_word);
}

void start_flight_thread()
{
    // The sleep after starting the thread gives the flight FLIGHT_START_SLEEP_TICKS before the
    // callback returns to the object manager.
    flight_thread_start();
    thread_sleep(FLIGHT_START_SLEEP_TICKS);
}

// The entries of the one-machine games leave any network or link game,
// its game mode with it: the lobby and the two-player screen set the mode
// as they open, and the briefing of a mission chosen afterwards took it for
// a multiplayer game (no planner's tool box) until the flight set it again.
void leave_network()
{
    net_active = 0;
    net_type = 0;
    link_game = 0;
    game_mode = GAME_SINGLE;
}

// A help button's page is its parent object. Returns the first help page that is the parent, or
// null for a null button or one on any other screen.
ui_object *help_page_of(const ui_object *button)
{
    for (int32_t i = 0; i < HELP_PAGE_COUNT; i++)
        if (help_pages[i] != nullptr && button != nullptr && button->parent == help_pages[i])
            return help_pages[i];
    return nullptr;
}

// Page numbers count from 1, so 0 means "not a help button". For example, a button whose parent is
// help_pages[2] gives 3.
int32_t help_page_number(const ui_object *button)
{
    for (int32_t i = 0; i < HELP_PAGE_COUNT; i++)
        if (help_pages[i] != nullptr && button != nullptr && button->parent == help_pages[i])
            return i + 1;
    return 0;
}

// Pops n pages, all but the last with switching forbidden.
void help_pop(int32_t n)
{
    // For n = 3 this does two locked pops and then one normal pop. For n of 1 or less, only the
    // single normal pop happens.
    for (int32_t i = 1; i < n; i++)
        screen_stack_pop_locked();
    screen_stack_pop();
}

void map_select_warzone(int32_t zone, input_event *event)
{
    // Only select events act; other events on the map buttons return at once.
    if (event->type != EV_SELECT)
        return;
    // Without an active pilot log, the choice goes to the log screen and no war zone is set.
    if (log_get_status(current_pilot) != LOG_STATUS_ACTIVE) {
        goto_screen(log_screen);
        music_stop_unless_theme();
        return;
    }
    // The link exchange gets the choice first as sub-code 12 + zone. When link_frontend_carrier is
    // 0 afterwards, nothing else changes.
    links_frontend_event(LINK_SUB_CODE_MAP + zone, event);
    if (link_frontend_carrier == 0)
        return;
    const zone_dress &dress = zone_dresses[zone - 1];
    set_picture(mselect_screen, dress.select_picture);
    dress_row(mselect_bottom, mselect_load_button, dress.prefix);
    dress_row(situation_bottom, situation_load_button, dress.prefix);
    set_picture(situation_screen, dress.situation_picture);
    // The war-zone dress hides the mission select background and freezes both training toggles;
    // notify_training_button makes them pickable again.
    set_visible(mselect_background, 0);
    set_pickable(training_crashes_toggle, 0);
    set_pickable(training_weapons_toggle, 0);
    set_war_zone(zone);
    // Quick start loads and launches the flight at once, a single game opens the mission list, and
    // a campaign may play the zone's movie before campaign_after_mission. Any other flow is fatal.
    switch (gameflow_get()) {
    case GAMEFLOW_QUICK_START:
        mission_load_quick_start();
        run_count_bump();
        start_flight_thread();
        break;
    case GAMEFLOW_SINGLE:
        mission_select_single();
        break;
    case GAMEFLOW_CAMPAIGN:
        // The movie plays on the blank screen, pushed before it and popped after, and only when
        // animations are on and the blank screen is built.
        if (pref_animations && menu_blank_screen != nullptr) {
            screen_stack_goto(menu_blank_screen);
            movie_play(zone_movies[zone - 1]);
            screen_stack_pop();
        }
        campaign_after_mission();
        break;
    default:
        if (zone == WAR_ZONE_CYPRUS)
            fatal_error("Unknown GameFlow on Map Selection", SOURCE_PATH, __LINE__);
        else
            fatal_error("Unknown GameFlow on Map Selection (%d)", SOURCE_PATH, __LINE__, gameflow_get());
        break;
    }
}

} // namespace

void notify_set_back_check(back_check_routine check) { back_check = check; }

void notify_enter_map_screen()
{
    // Does nothing before the map screen is built.
    if (map_screen == nullptr)
        return;
    screen_fade_out();
    screen_stack_goto_locked(map_screen);
    // The flag is cleared here and then polled every IDLE_POLL_TICKS until some thread sets it
    // again. The repaint and fade reset wait for that.
    thread_idle_flag = 0;
    while (!thread_idle_flag)
        thread_sleep(IDLE_POLL_TICKS);
    repaint_all();
    thread_yield();
    screen_fade_reset();
}

int32_t notify_back_allowed() { return 1; }

// Shows every control a linked machine may have hidden, makes the mission list pickable again and
// hides the three "Remote Controlled" labels. It can run any number of times.
void restore_local_control()
{
    for (ui_object *map : warzone_maps)
        set_visible(map, 1);
    for (ui_object *button : warzone_bottom)
        set_visible(button, 1);
    for (ui_object *button : mselect_bottom)
        set_visible(button, 1);
    set_visible(mselect_load_button, 1);
    set_pickable(mselect_list, 1);
    set_visible(map_tool_box, 1);
    set_visible(map_takeoff_button, 1);
    // One exit on the map: the debriefing's while one shows.
    set_visible(map_exit_button, debrief_showing ? 0 : 1);
    set_visible(debrief_exit_button, debrief_showing ? 1 : 0);
    set_visible(warzone_remote_message, 0);
    set_visible(mselect_remote_message, 0);
    set_visible(map_remote_message, 0);
}

// After a flight the objects it hid or froze come back: those a linked
// machine's remote control takes away.
void frontend_restore_objects() { restore_local_control(); }

void notify_back_button(ui_object *, input_event *event)
{
    // Pops only on a select event that the veto allows, but the music is stopped on every event.
    if (event->type == EV_SELECT && (back_check == nullptr || back_check() != 0))
        screen_stack_pop();
    music_stop_unless_theme();
}

void notify_help_button(ui_object *, input_event *) { goto_screen(help_pages[0]); }

void notify_quick_button(ui_object *, input_event *)
{
    goto_screen(quickstart_screen);
    // The quick-start screen opens on the air type each time it is entered.
    quickstart_type_set(QUICKSTART_AIR);
}

void notify_combat_button(ui_object *, input_event *) { goto_screen(combat_screen); }

void notify_recog_button(ui_object *, input_event *)
{
    goto_screen(recog_screen);
    music_stop_unless_theme();
}

void notify_prefs_button(ui_object *, input_event *)
{
    prefs_refresh_texts();
    goto_screen(prefs_screen);
    music_stop_unless_theme();
}

void notify_show_logs(ui_object *, input_event *)
{
    goto_screen(log_screen);
    music_stop_unless_theme();
}

void notify_main_button(ui_object *, input_event *)
{
    // Back at the main screen this machine is player 1 again and has its own controls back.
    link_player_number = 1;
    restore_local_control();
    goto_screen(main_screen);
}

void quit_button(ui_object *, input_event *)
{
    // Shuts down in this order: title exit, then the music, then the process ends with code 0.
    exit_title();
    music_shutdown();
    exit_process(0);
}

void notify_pop_button(ui_object *, input_event *) { screen_stack_pop(); }

void notify_main_display(ui_object *, input_event *event)
{
    // A nonzero display code installs the always-allow veto; a zero code removes any veto.
    back_check = event->code != 0 ? notify_back_allowed : nullptr;
}

void notify_combat_display(ui_object *, input_event *event)
{
    // A nonzero display code clears the game flow, so no earlier game type carries over.
    if (event->code != 0)
        gameflow_set(GAMEFLOW_NONE);
}

void notify_quickstart_display(ui_object *, input_event *) { topten_draw(); }

void notify_tv_display(ui_object *, input_event *) {}

void help_forward_button(ui_object *object, input_event *)
{
    // Because page is 1-based, help_pages[page] is the next page. From the last page, all but one
    // page is popped: with four pages, page 4 pops three and page 1 is on top again.
    const int32_t page = help_page_number(object);
    if (page == 0)
        return;
    if (page < HELP_PAGE_COUNT)
        screen_stack_goto(help_pages[page]);
    else
        help_pop(HELP_PAGE_COUNT - 1);
}

void help_back_button(ui_object *object, input_event *)
{
    const int32_t page = help_page_number(object);
    if (page == 0)
        return;
    // Back on page 1 wraps to the last page. It pushes the middle pages locked and the last one
    // normally, so later backs pop one page at a time. With four pages, pages 2 and 3 are pushed
    // locked, then page 4.
    if (page == 1) {
        for (int32_t i = 1; i < HELP_PAGE_COUNT - 1; i++)
            screen_stack_goto_locked(help_pages[i]);
        screen_stack_goto(help_pages[HELP_PAGE_COUNT - 1]);
    } else {
        screen_stack_pop();
    }
}

void help_exit_button(ui_object *object, input_event *)
{
    // Pops as many pages as the button's page number. Exit on page 3 pops three pages and leaves
    // the screen under the first help page.
    if (help_page_of(object) != nullptr)
        help_pop(help_page_number(object));
}

void quickstart_launch(int32_t zone)
{
    // The mode is taken from the invincible toggle at launch time, not when the toggle changes.
    quickstart_mode = quickstart_invincible ? QUICKSTART_INVINCIBLE : QUICKSTART_SCORED;
    leave_network();
    gameflow_set(GAMEFLOW_QUICK_START);
    set_war_zone(zone);
    mission_load_quick_start();
    run_count_bump();
    start_flight_thread();
}

void quickstart_warzone1(ui_object *, input_event *) { quickstart_launch(WAR_ZONE_ISRAEL); }
void quickstart_warzone2(ui_object *, input_event *) { quickstart_launch(WAR_ZONE_KOREA); }
void quickstart_warzone3(ui_object *, input_event *) { quickstart_launch(WAR_ZONE_CYPRUS); }

void notify_invincible_toggle(ui_object *object, input_event *)
{
    quickstart_invincible = object_get_state(object) != 0;
}

void notify_quickstart_kind(ui_object *, input_event *)
{
    // A missing air button counts as ground.
    const bool air = air_combat_button != nullptr && object_get_state(air_combat_button) != 0;
    quickstart_type_set(air ? QUICKSTART_AIR : QUICKSTART_GROUND);
    // Clears the selection of every top-ten name text before the table for the new type is drawn.
    for (ui_object *text : topten_name_texts)
        if (text != nullptr)
            object_set_attrs(text, {TAG_SELECT, 0, TAG_END});
    topten_draw();
}

void notify_training_button(ui_object *, input_event *)
{
    leave_network();
    quickstart_mode = QUICKSTART_OFF;
    // Training always uses Nevada with the "tr" pictures. It sets unlimited weapons and no crashes
    // to 1, whatever the two toggles show.
    set_picture(mselect_screen, "training.lbm");
    set_visible(mselect_background, 0);
    dress_row(mselect_bottom, mselect_load_button, "tr");
    set_pickable(training_crashes_toggle, 1);
    set_pickable(training_weapons_toggle, 1);
    set_war_zone(WAR_ZONE_NEVADA);
    gameflow_set(GAMEFLOW_TRAINING);
    weapons_unlimited = 1;
    no_crash = 1;
    link_player_number = 1;
    restore_local_control();
    mission_select_training();
}

void notify_single_missions_button(ui_object *, input_event *)
{
    leave_network();
    quickstart_mode = QUICKSTART_OFF;
    gameflow_set(GAMEFLOW_SINGLE);
    link_player_number = 1;
    restore_local_control();
    goto_screen(warzone_screen);
}

void notify_campaign_button(ui_object *, input_event *)
{
    leave_network();
    quickstart_mode = QUICKSTART_OFF;
    // Unlike the single-mission entry, the campaign entry leaves link_player_number and the
    // remote-control state as they are.
    gameflow_set(GAMEFLOW_CAMPAIGN);
    goto_screen(warzone_screen);
}

void map_select_warzone1(ui_object *, input_event *event) { map_select_warzone(WAR_ZONE_ISRAEL, event); }
void map_select_warzone2(ui_object *, input_event *event) { map_select_warzone(WAR_ZONE_KOREA, event); }
void map_select_warzone3(ui_object *, input_event *event) { map_select_warzone(WAR_ZONE_CYPRUS, event); }

void mission_start(ui_object *, input_event *)
{
    // With no current mission, the campaign goes on without a briefing.
    if (mission_current == nullptr) {
        music_stop_unless_theme();
        campaign_after_mission();
        return;
    }
    // The yield lets the wait pointer show before the mission loads.
    pointer_set_shape(pointer_wait_shape);
    thread_yield();
    notify_set_back_check(nullptr);
    mission_mark_unchanged();
    // The debriefing's three result texts are set before the mission loads.
    debrief_set_mission_texts(mission_current->failure, mission_current->success, mission_current->outstanding);
    mission_load(mission_current);
    // The mission's title, as a mission from the list has it: the
    // debriefing adds the result to it.
    if (subtitles_title != nullptr)
        object_set_text(subtitles_title, mission_current->title);
    if (subtitles_text != nullptr) {
        object_set_text(subtitles_text, mission_current->description);
        // The description starts at its first line, and the text is linked to the scrollbar only
        // when the scrollbar exists.
        object_set_attrs(subtitles_text, {TAG_FIRST_LINE, 0, TAG_END});
        if (subtitles_scrollbar != nullptr)
            object_set_attrs(subtitles_text, {TAG_LINK_SCROLL, ui_tag_ptr(subtitles_scrollbar), TAG_END});
    }
    map_fit_route();
    brief_start(mission_current->briefing);
    // The map screen is entered only after the briefing has started; mission_number is set and the
    // briefing speech played after the screen has been repainted.
    notify_enter_map_screen();
    mission_number = mission_current->number;
    speech_play(SPEECH_CAMPAIGN_BRIEFING);
}

void notify_training_weapons_toggle(ui_object *object, input_event *)
{
    // Stores exactly 1 or 0, whatever nonzero state the toggle reports.
    weapons_unlimited = object_get_state(object) != 0 ? 1 : 0;
}

void notify_training_crashes_toggle(ui_object *object, input_event *)
{
    no_crash = object_get_state(object) != 0;
}

void animation_button(ui_object *, input_event *)
{
    if (animation_index < 0 || animation_index >= ANIMATION_COUNT)
        animation_index = 0;
    if (pref_animations && menu_blank_screen != nullptr) {
        screen_stack_goto(menu_blank_screen);
        movie_play(animation_movies[animation_index]);
        screen_stack_pop();
    }
    // Increments even when no movie was played, so turning animations back on continues with a
    // later movie.
    animation_index++;
}
