// The mission list filter and the mission select screen: the list of one
// game flow and war zone with the pilot's marks, the highlighted mission's
// description, and "Load Mission", which prepares the mission for the map
// planner.
#include "source/menus/missions/mselect.h"

#include <cstdio>

#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/system/mouse.h"
#include "library/system/thread.h"
#include "library/ui/repaint.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "library/ui/utext.h"
#include "source/apnet/links.h"
#include "source/menus/brief/brief.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/notify.h"
#include "source/menus/screens.h"
#include "source/menus/speech.h"
#include "source/models/models.h"
#include "source/weapons/apweapon.h"

// Filters the global mission list and runs the mission select screen on top of it. A filter (zone,
// flow, campaign level) drives mission_first and mission_next, so line n of the screen is the n-th
// mission that passes the filter. mission_select_fill sorts the whole list by number and writes
// three parallel text columns (numbers, titles, result marks) joined line by line, so the lines
// line up. A click turns the mouse position into a line, highlights it and selects that mission
// through mission_select_nth; on the first machine of a link the line is also sent to the second
// machine, whose handlers read it from event->code. "Load Mission" goes the same way into
// mission_prepare, which loads the mission, opens the planner and arms mission_back_check.
int32_t mission_number;
mission *mission_selected;
int32_t mission_prepared;

ui_object *mselect_screen;
ui_object *mselect_background;
ui_object *mselect_load_button;
ui_object *mselect_list;
ui_object *mselect_remote_message;
ui_object *mselect_bottom[MSELECT_BOTTOM_BUTTONS];
ui_object *mselect_numbers;
ui_object *mselect_ticks;
ui_object *mselect_info_text;
ui_object *mselect_level_buttons[MSELECT_LEVEL_BUTTONS];

namespace {

// Zone 0 and flow 0 each match any mission; filter_level is only compared when the flow is the
// campaign, and mission_filter_clear leaves it as it is.
int32_t filter_zone;
int32_t filter_flow;
int32_t filter_level;

// The front-end exchange's sub-codes of a line chosen and of "Load Mission".
enum : int32_t { LINK_SUB_CODE_LOAD = 16, LINK_SUB_CODE_LINE = 17 };
// The second machine of a link: its menus follow the first one's.
enum : int32_t { LINK_SECOND_PLAYER = 2 };

// The level buttons along the top: level 1 at x 170, each next 18 further.
enum : int32_t { LEVEL_X = 170, LEVEL_WIDTH = 16, LEVEL_STEP = 18, LEVEL_Y1 = 2, LEVEL_Y2 = 20 };
// The list's colour and the info box's text place.
enum : int32_t { LIST_COLOUR = 251, INFO_INSET = 8, INFO_WIDTH = 283, INFO_HEIGHT = 284 };
// No line highlighted.
enum : int32_t { NO_LINE = -1 };

// The font's marks of a logged result.
enum : char { MARK_OUTSTANDING = 1, MARK_SUCCESS = 2, MARK_FAILURE = 3 };

// Wraps a font pointer as a tag value for the object_create attribute lists.
intptr_t font_tag(const font_record *font) { return ui_tag_ptr(font); }

bool second_player() { return link_player_number == LINK_SECOND_PLAYER; }

// The mark of the pilot's logged result of a mission: "." for none.
char mission_mark(const mission *m)
{
    // With no pilot there is no log to ask, so every line gets the no-result mark.
    if (current_pilot == nullptr)
        return '.';
    // The log is asked with 1 while the game flow is the campaign, else with 0.
    const int32_t campaign = gameflow_get() == GAMEFLOW_CAMPAIGN ? 1 : 0;
    switch (log_mission_result(current_pilot, m->war_zone, campaign, m->number)) {
    // Result 1 gives '-', the three campaign results give the font's mark glyphs, and any other
    // value gives '.'.
    case 1:
        return '-';
    case CAMPAIGN_RESULT_FAILURE:
        return MARK_FAILURE;
    case CAMPAIGN_RESULT_SUCCESS:
        return MARK_SUCCESS;
    case CAMPAIGN_RESULT_OUTSTANDING:
        return MARK_OUTSTANDING;
    default:
        return '.';
    }
}

// The spoken description of the game flow's missions.
void speak_description()
{
    switch (gameflow_get()) {
    case GAMEFLOW_TRAINING:
        speech_play(SPEECH_TRAINING_BRIEFING);
        break;
    case GAMEFLOW_SINGLE:
        speech_play(SPEECH_SINGLE_BRIEFING);
        break;
    case GAMEFLOW_CAMPAIGN:
        speech_play(SPEECH_CAMPAIGN_BRIEFING);
        break;
    default:
        break;
    }
}

void highlight(int32_t line)
{
    // Null until mission_select_create has run, so highlighting before that does nothing.
    if (mselect_list != nullptr)
        object_set_attrs(mselect_list, {TAG_SELECT, line, TAG_END});
}

// Reads the list's select attribute, the value that highlight writes.
int32_t highlighted_line() { return mselect_list != nullptr ? mselect_list->data.select : NO_LINE; }

void info_clear()
{
    object_set_visible(mselect_background, 0);
    object_set_text(mselect_info_text, "");
}

// The n-th shown mission from 0, or null.
mission *shown_mission(int32_t n)
{
    // A negative n gives null; an n past the end also gives null, because the walk stops at the
    // list's end. With three shown missions, n 3 steps past the last one.
    if (n < 0)
        return nullptr;
    mission *m = mission_first();
    for (int32_t i = 0; m != nullptr && i < n; i++)
        m = mission_next(m);
    return m;
}

// A line of the list was chosen and holds a mission.
void line_chosen(int32_t line)
{
    mission_number = line + 1;
    speak_description();
}

void set_training_toggle(ui_object *toggle, int32_t on)
{
    if (toggle != nullptr)
        object_set_attrs(toggle, {TAG_STATE, on, TAG_END});
}

} // namespace

// Leaves the level alone, so a later campaign filter reuses the last level set.
void mission_filter_clear()
{
    filter_zone = 0;
    filter_flow = 0;
}

void mission_filter_set_zone(int32_t zone) { filter_zone = zone; }
void mission_filter_flow2() { filter_flow = GAMEFLOW_TRAINING; }
void mission_filter_flow3() { filter_flow = GAMEFLOW_SINGLE; }
void mission_filter_flow4() { filter_flow = GAMEFLOW_CAMPAIGN; }
void mission_filter_flow8() { filter_flow = MISSION_FLOW_MAX; }
void mission_filter_set_level(int32_t level) { filter_level = level; }
int32_t mission_filter_zone() { return filter_zone; }
int32_t mission_filter_flow() { return filter_flow; }
int32_t mission_filter_level() { return filter_level; }

// The zone test comes first; after that the flow picks the case. A campaign filter with level 2
// hides a campaign mission of level 3. A flow value outside these cases hides every mission.
int32_t mission_filter_excludes(const mission *m)
{
    if (filter_zone != 0 && filter_zone != m->war_zone)
        return 1;
    switch (filter_flow) {
    case 0:
        return 0;
    case GAMEFLOW_TRAINING:
    case GAMEFLOW_SINGLE:
    case MISSION_FLOW_MAX:
        return m->game_flow == filter_flow ? 0 : 1;
    case GAMEFLOW_CAMPAIGN:
        return m->game_flow == GAMEFLOW_CAMPAIGN && m->campaign_level == filter_level ? 0 : 1;
    default:
        return 1;
    }
}

mission *mission_first()
{
    // Skips from the head to the first mission the filter lets through.
    mission *m = mission_list_head;
    while (m != nullptr && mission_filter_excludes(m))
        m = m->next;
    return m;
}

mission *mission_next(mission *m)
{
    // Null-safe, so a walk that has already reached its end stays at null.
    if (m == nullptr)
        return nullptr;
    m = m->next;
    while (m != nullptr && mission_filter_excludes(m))
        m = m->next;
    return m;
}

// Swaps m with its successor, so A m n B becomes A n m B. When m has no predecessor it is the
// head, and n becomes the head. m must not be null; a record with no successor is left unchanged.
void mission_swap_with_next(mission *m)
{
    mission *n = m->next;
    if (n == nullptr)
        return;
    mission *before = m->prev, *after = n->next;
    if (before != nullptr)
        before->next = n;
    else
        mission_list_head = n;
    if (after != nullptr)
        after->prev = m;
    n->prev = before;
    n->next = m;
    m->prev = n;
    m->next = after;
}

// A bubble sort over every record, hidden ones included. After a swap, m has moved one place
// forward and is compared again with its new successor; passes repeat until one makes no swap.
// Only a strictly smaller number swaps, so equal numbers keep their order.
void mission_list_sort()
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (mission *m = mission_list_head; m != nullptr && m->next != nullptr;) {
            if (m->next->number < m->number) {
                mission_swap_with_next(m);
                swapped = true;
            } else {
                m = m->next;
            }
        }
    }
}

mission *mission_selected_get() { return mission_selected; }
void mission_selected_set(mission *m) { mission_selected = m; }

void mission_delete_selected()
{
    // Unlinking the record as well (the list's own delete) lost the mission
    // from every list until the next start.
    if (mission_selected != nullptr)
        mission_delete_data(mission_selected);
}

void mission_select_create()
{
    mselect_screen = menu_screen("Missions Select Screen", "cyprus.lbm", mission_select_display);
    // The description box starts hidden and is shown by mission_select_nth when a line holds a
    // mission.
    mselect_background = object_create(UI_BOX, mselect_screen, "Mission Select Screen Background",
                                       {TAG_BOUNDS, 330, 70, 625, 370, TAG_NO_BACKGROUND, 1, TAG_PICKABLE, 0,
                                        TAG_VISIBLE, 0, TAG_END});
    mselect_remote_message = menu_remote_message(mselect_screen);
    // Button i runs from x 170 + 18·i for 16 pixels, so button 3 (i 2) spans 206 to 222. Its
    // TAG_VALUE, i + 1, is the level that mission_level_click reads.
    for (int32_t i = 0; i < MSELECT_LEVEL_BUTTONS; i++) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", i + 1);
        const int32_t x = LEVEL_X + LEVEL_STEP * i;
        mselect_level_buttons[i] =
            object_create(UI_PICTURE_BUTTON, mselect_screen, "Mission Level",
                          {TAG_BOUNDS, x, LEVEL_Y1, x + LEVEL_WIDTH, LEVEL_Y2, TAG_FONT, font_tag(menu_font_15),
                           TAG_TEXT, ui_tag_ptr(text), TAG_VALUE, i + 1, TAG_EVENT_ONLY, EV_SELECT, TAG_CALLBACK,
                           ui_tag_ptr(mission_level_click), TAG_END});
    }
    const int32_t height = display_size.height;
    mselect_numbers = object_create(UI_TEXT, mselect_screen, "Mission Number",
                                    {TAG_BOUNDS, 0, 34, 20, height - 32, TAG_FONT, font_tag(menu_font_15),
                                     TAG_FIRST_LINE, 0, TAG_TEXT_COLOUR, 0, TAG_SHADOW, 1, TAG_VISIBLE, 0,
                                     TAG_PICKABLE, 0, TAG_IN_FRONT, 1, TAG_END});
    // Moves and double clicks reach mission_select_click as well; there only the second machine of
    // a link acts on them.
    mselect_list = object_create(UI_TEXT, mselect_screen, "Mission List",
                                 {TAG_BOUNDS, 18, 78, 292, 407, TAG_FONT, font_tag(menu_font_15), TAG_INSET, 1,
                                  TAG_SELECT_LINES, 1, TAG_SELECT, NO_LINE, TAG_TEXT_COLOUR, LIST_COLOUR, TAG_SHADOW,
                                  1, TAG_NO_BACKGROUND, 1, TAG_IN_FRONT, 1, TAG_EVENT_ONLY, EV_MOUSE_CLICK,
                                  TAG_EVENT_ADD, EV_MOUSE_MOVE, TAG_EVENT_ADD, EV_MOUSE_DBL_CLICK, TAG_CALLBACK,
                                  ui_tag_ptr(mission_select_click), TAG_END});
    mselect_ticks = object_create(UI_TEXT, mselect_screen, "Mission Ticks",
                                  {TAG_BOUNDS, 292, 74, 305, 415, TAG_FONT, font_tag(menu_font_15), TAG_TEXT_COLOUR,
                                   LIST_COLOUR, TAG_SHADOW, 1, TAG_PICKABLE, 0, TAG_IN_FRONT, 1, TAG_END});
    // The info text is created inside the background box, not inside the screen.
    mselect_info_text = object_create(UI_TEXT, mselect_background, "Missions Info Text",
                                      {TAG_POSITION, INFO_INSET, INFO_INSET, TAG_SIZE, INFO_WIDTH, INFO_HEIGHT,
                                       TAG_FONT, font_tag(menu_font_15), TAG_TEXT_COLOUR, LIST_COLOUR, TAG_WRAP, 1,
                                       TAG_SHADOW, 1, TAG_END});
    mselect_load_button = menu_button(mselect_screen, "Load Mission", 528, 395, 639, 426, "mp_commi.bbm",
                                      mission_select_load);
    menu_bottom_row_with_back(mselect_screen, "mp", mselect_bottom);
}

void mission_select_fill()
{
    // Clearing the selection on all three columns keeps a stale highlight from surviving a refill.
    for (ui_object *column : {mselect_numbers, mselect_list, mselect_ticks})
        object_set_attrs(column, {TAG_SELECT, NO_LINE, TAG_END});
    object_set_text(mselect_numbers, "");
    object_set_text(mselect_list, "Compiling Mission List ...\n");
    object_set_text(mselect_ticks, "");
    const int32_t campaign = gameflow_get() == GAMEFLOW_CAMPAIGN ? 1 : 0;
    // Level buttons show only in the campaign flow.
    for (ui_object *level : mselect_level_buttons)
        object_set_visible(level, campaign);
    mission_list_sort();
    object_set_text(mselect_list, "");
    bool first = true;
    for (mission *m = mission_first(); m != nullptr; m = mission_next(m)) {
        // Each column gets a newline before every entry but the first, so all three keep the same
        // line count. "%3d" right-aligns numbers up to 999.
        const char *joint = first ? "" : "\n";
        char text[16];
        std::snprintf(text, sizeof text, "%s%3d", joint, m->number);
        object_append_text(mselect_numbers, text);
        // A mission without a title keeps its empty line.
        if (!first)
            object_append_text(mselect_list, "\n");
        if (m->title != nullptr)
            object_append_text(mselect_list, m->title);
        std::snprintf(text, sizeof text, "%s%c", joint, mission_mark(m));
        object_append_text(mselect_ticks, text);
        first = false;
    }
}

void mission_select_display(ui_object *, input_event *event)
{
    // A non-zero code rebuilds the list and resets the panel. Zero only clears the highlight, the
    // load button and the info box.
    if (event->code != 0) {
        highlight(NO_LINE);
        object_set_visible(mselect_background, 0);
        mission_select_fill();
        object_set_text(mselect_info_text, "");
        object_set_visible(mselect_load_button, 0);
        // Outside training both toggles show off, whatever the globals hold.
        const bool training = gameflow_get() == GAMEFLOW_TRAINING;
        // The toggle shows what it sets (the loaded mission's own flag would
        // show a switched-off "Free Arms" on again).
        set_training_toggle(training_weapons_toggle, training && weapons_unlimited != 0);
        set_training_toggle(training_crashes_toggle, training && no_crash != 0);
    } else {
        highlight(NO_LINE);
        object_set_visible(mselect_load_button, 0);
        info_clear();
    }
}

void mission_select_click(ui_object *object, input_event *event)
{
    // On the second machine the line arrives in event->code from the first machine. A negative
    // line is ignored, and the load button is never shown here.
    if (second_player()) {
        const int32_t line = event->code;
        if (line < 0)
            return;
        highlight(line);
        if (mission_select_nth(line))
            line_chosen(line);
        return;
    }
    // Only mouse clicks with the low bit of the code set go on; moves and double clicks stop here.
    if (event->type != EV_MOUSE_CLICK || (event->code & 1) == 0)
        return;
    font_select(object_get_font(object));
    const int32_t line = (event->y - object->y1) / font_height() + object_get_first_line(object);
    // Clicking the line that is already highlighted changes nothing, so the load button keeps its
    // state.
    if (line == highlighted_line())
        return;
    // The button is hidden first and shown again only when the line holds a mission. A click below
    // the last mission leaves an empty highlighted line and a cleared info box.
    object_set_visible(mselect_load_button, 0);
    highlight(line);
    if (mission_select_nth(line)) {
        line_chosen(line);
        object_set_visible(mselect_load_button, 1);
    }
}

int32_t mission_select_nth(int32_t n)
{
    // The line is forwarded before the lookup, so the second machine follows even when the line
    // holds no mission.
    if (!second_player()) {
        input_event pass = {EV_SELECT, n, 0, 0, 0};
        links_frontend_event(LINK_SUB_CODE_LINE, &pass);
    }
    mission *m = shown_mission(n);
    // On a miss, mission_selected keeps its earlier value; only the info box is cleared.
    if (m == nullptr) {
        info_clear();
        return 0;
    }
    mission_selected = m;
    object_set_visible(mselect_background, 1);
    object_set_attrs(mselect_info_text, {TAG_WRAP, 1, TAG_END});
    object_set_text(mselect_info_text, m->description != nullptr ? m->description : "");
    return 1;
}

void mission_select_load(ui_object *, input_event *event)
{
    // The event is forwarded before the line is read. The second machine takes the line from the
    // forwarded code, and the first takes its own highlight.
    links_frontend_event(LINK_SUB_CODE_LOAD, event);
    const int32_t line = second_player() ? event->code : highlighted_line();
    if (line < 0)
        return;
    if (mission *m = shown_mission(line))
        mission_prepare(m);
}

void mission_prepare(mission *m)
{
    // The wait pointer stays up until the map screen is entered; without a map screen it is reset
    // at the end.
    pointer_set_shape(pointer_wait_shape);
    // Nothing is presented until the map screen is drawn whole.
    if (map_screen != nullptr)
        repaint_all_clear();
    // The debriefing gets the result texts before mission_load.
    debrief_set_mission_texts(m->failure, m->success, m->outstanding);
    mission_prepared = 1;
    mission_changed = 0;
    mission_load(m);
    // Armed after the load, so the Back veto compares the changes made from this point on.
    notify_set_back_check(mission_back_check);
    // The yields between the long steps give other threads a turn when one is due.
    thread_yield_if_due();
    map_fit_route();
    thread_yield_if_due();
    // Each subtitle object is set only if it exists. The first line is reset to 0 so the new
    // description shows from its top.
    if (subtitles_title != nullptr)
        object_set_text(subtitles_title, m->title);
    if (subtitles_text != nullptr) {
        object_set_text(subtitles_text, m->description);
        object_set_attrs(subtitles_text, {TAG_FIRST_LINE, 0, TAG_END});
        if (subtitles_scrollbar != nullptr)
            object_set_attrs(subtitles_text, {TAG_LINK_SCROLL, ui_tag_ptr(subtitles_scrollbar), TAG_END});
    }
    thread_yield_if_due();
    brief_start(m->briefing);
    thread_yield_if_due();
    if (map_screen != nullptr)
        notify_enter_map_screen();
    else
        pointer_set_shape(pointer_default_shape);
}

int32_t mission_back_check()
{
    // Removes itself before answering, so at most one Back press is refused. It returns 0, the
    // refusal, only when a mission is prepared and has unsaved changes.
    notify_set_back_check(nullptr);
    return mission_prepared && mission_changed ? 0 : 1;
}

void mission_level_click(ui_object *object, input_event *)
{
    // Without a pilot there is nowhere to record the level, so the click is ignored.
    if (current_pilot == nullptr)
        return;
    const int32_t level = object_get_value(object);
    // The level is stored in the pilot's log, then filters the list, which is refilled at once.
    log_set_campaign_level(current_pilot, level);
    mission_filter_set_level(level);
    mission_select_fill();
}

void menu_quit_button(ui_object *, input_event *)
{
    // Goes to the exit screen only if it has been built. The music call runs either way.
    if (exit_screen != nullptr)
        screen_stack_goto(exit_screen);
    music_stop_unless_theme();
}
