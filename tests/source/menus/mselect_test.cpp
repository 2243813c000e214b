// The mission list filter and the mission select screen, clicked as a player
// clicks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/graphics/text.h"
#include "library/ui/uoaccess.h"
#include "library/ui/utext.h"
#include "library/ui/uscreen.h"
#include "source/apnet/links.h"
#include "source/menus/gameflow.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/menus.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/notify.h"

namespace {

// The pilot of the tests that need one: a log of its own, zeroed.
pilot_log select_pilot;

// A record at the list's end (the list is built newest first at its head).
mission *add_mission(int32_t number, int32_t zone, int32_t flow, int32_t level, const char *title)
{
    mission *m = mission_new();
    // mission_new links at the head: move it to the tail to keep the order
    // the test lists them in.
    mission_list_head = m->next;
    // The old head loses its back link to m here; without this, a walk over prev from the new head
    // would reach the record being moved.
    if (m->next != nullptr)
        m->next->prev = nullptr;
    m->next = nullptr;
    m->prev = nullptr;
    // If m was the only record, it stays the head. Otherwise the walk finds the current last
    // record and m is hooked after it. Records therefore keep their call order: adding 3, then 1,
    // then 2 leaves the list as 3, 1, 2.
    if (mission_list_head == nullptr) {
        mission_list_head = m;
    } else {
        mission *last = mission_list_head;
        while (last->next != nullptr)
            last = last->next;
        last->next = m;
        m->prev = last;
    }
    // The fields are set after the record is linked. A null title leaves the title as mission_new
    // made it, which the select screen shows as an empty line.
    m->number = number;
    m->war_zone = zone;
    m->game_flow = flow;
    m->campaign_level = level;
    if (title != nullptr)
        mission_set_title(m, title);
    return m;
}

// Besides freeing every record, the selection is dropped, because mission_selected could otherwise
// still point at a freed record when the next test runs.
void clear_list()
{
    mission_list_free();
    mission_selected = nullptr;
}

// The walk goes through mission_first and mission_next rather than the raw links, so the vector
// holds only the numbers the current filter lets through, in list order.
std::vector<int32_t> shown_numbers()
{
    std::vector<int32_t> n;
    for (mission *m = mission_first(); m != nullptr; m = mission_next(m))
        n.push_back(m->number);
    return n;
}

// A null text becomes the empty string, so checks against "" work on objects that never had text
// set.
std::string text_of(ui_object *o)
{
    const char *t = object_get_text(o);
    return t != nullptr ? t : "";
}

// The stack is reset to the main screen alone, then the select screen is pushed on it. Settling
// lets the screen's entry code fill its lists before the test reads them.
void open_select(int32_t flow)
{
    gameflow_set(flow);
    screen_stack_count = 0;
    screen_stack_goto_locked(main_screen);
    screen_stack_goto_locked(mselect_screen);
    frontend_settle();
}

// Clicks line n of the mission list.
void click_line(int32_t n)
{
    font_select(object_get_font(mselect_list));
    const int32_t y = mselect_list->y1 + n * font_height() + font_height() / 2;
    const input_event move = {EV_MOUSE_MOVE, 0, (mselect_list->x1 + mselect_list->x2) / 2, y, 0};
    const input_event press = {EV_MOUSE_CLICK, 1, move.x, y, 0};
    const input_event release = {EV_MOUSE_CLICK, 0, move.x, y, 0};
    event_post(&move);
    event_post(&press);
    // Settling between press and release lets the press be handled before the release, as with a
    // real click.
    frontend_settle();
    event_post(&release);
    frontend_settle();
}

TEST(MissionFilter, ShowsTheMissionsOfItsZoneFlowAndLevel)
{
    // Each record's number equals its place in this list, so the expected vectors below name
    // records directly.
    clear_list();
    // number = index in this list
    add_mission(0, 1, 3, 0, "Israel single");
    add_mission(1, 2, 3, 0, "Korea single");
    add_mission(2, 1, 4, 7, "Israel campaign 7");
    add_mission(3, 1, 4, 3, "Israel campaign 3");
    add_mission(4, 4, 2, 0, "Nevada training");
    add_mission(5, 3, 8, 0, "Cyprus network");
    struct row {
        int32_t zone, flow, level;
        std::vector<int32_t> shown;
    };
    // Zone 0, flow 0 and level 0 put no limit on the list: the first row shows all six records,
    // and zone 1 with level 0 shows levels 7 and 3 alike. A level only narrows the list, so flow 4
    // at level 5 matches nothing. Korea has no flow 4 record, so zone 2 with flow 4 also matches
    // nothing.
    const row rows[] = {
        {0, 0, 0, {0, 1, 2, 3, 4, 5}}, {1, 0, 0, {0, 2, 3}}, {0, 3, 0, {0, 1}},     {1, 3, 0, {0}},
        {1, 4, 7, {2}},                {1, 4, 3, {3}},        {0, 4, 5, {}},         {4, 2, 0, {4}},
        {0, 8, 0, {5}},                {2, 4, 7, {}},
    };
    for (const row &r : rows) {
        mission_filter_clear();
        mission_filter_set_zone(r.zone);
        mission_filter_set_level(r.level);
        // The filter has no setter that takes a flow number, so each flow in the table maps to its
        // own call. Flow 0 makes no call and keeps the cleared filter, which must then read back
        // as 0.
        switch (r.flow) {
        case 2: mission_filter_flow2(); break;
        case 3: mission_filter_flow3(); break;
        case 4: mission_filter_flow4(); break;
        case 8: mission_filter_flow8(); break;
        default: break;
        }
        EXPECT_EQ(shown_numbers(), r.shown) << "zone " << r.zone << " flow " << r.flow << " level " << r.level;
        EXPECT_EQ(mission_filter_zone(), r.zone);
        EXPECT_EQ(mission_filter_flow(), r.flow);
    }
}

TEST(MissionFilter, SortingKeepsEqualNumbersInTheirOrder)
{
    clear_list();
    // The numbers 5 and 2 each appear twice. After sorting, d (number 1) comes first, and each
    // pair of equal numbers keeps its insertion order: b before e, a before c.
    mission *a = add_mission(5, 1, 3, 0, "a");
    mission *b = add_mission(2, 1, 3, 0, "b");
    mission *c = add_mission(5, 1, 3, 0, "c");
    mission *d = add_mission(1, 1, 3, 0, "d");
    mission *e = add_mission(2, 1, 3, 0, "e");
    mission_list_sort();
    std::vector<mission *> order;
    for (mission *m = mission_list_head; m != nullptr; m = m->next)
        order.push_back(m);
    EXPECT_EQ(order, (std::vector<mission *>{d, b, e, a, c}));
    // The backward links follow.
    mission *last = order.back();
    // The reverse walk proves every prev pointer was relinked along with next.
    std::vector<mission *> back;
    for (mission *m = last; m != nullptr; m = m->prev)
        back.push_back(m);
    EXPECT_EQ(back, (std::vector<mission *>{c, a, e, b, d}));
}

TEST(MissionSelect, ListsNumbersTitlesAndThePilotsMarksLineByLine)
{
    frontend_start();
    clear_list();
    // The records go in out of order, and one of them is in zone 2. The screen shows the zone-1
    // records sorted by number, not in insertion order.
    add_mission(3, 1, 3, 0, "Third");
    add_mission(1, 1, 3, 0, "First");
    add_mission(2, 1, 3, 0, nullptr); // untitled: an empty line
    add_mission(4, 2, 3, 0, "Korea's");
    add_mission(5, 1, 3, 0, "Fifth");
    add_mission(6, 1, 3, 0, "Sixth");
    mission_filter_clear();
    mission_filter_set_zone(1);
    mission_filter_flow3();
    // Without a pilot every mark is ".".
    current_pilot = nullptr;
    open_select(GAMEFLOW_SINGLE);
    // Each number is padded to three characters, so 1 reads as two spaces then "1".
    EXPECT_EQ(text_of(mselect_numbers), "  1\n  2\n  3\n  5\n  6");
    EXPECT_EQ(text_of(mselect_list), "First\n\nThird\nFifth\nSixth");
    EXPECT_EQ(text_of(mselect_ticks), ".\n.\n.\n.\n.");
    // With no pilot, the screen looks up no results at all.
    EXPECT_TRUE(frontend_result_calls.empty());
    for (ui_object *level : mselect_level_buttons)
        EXPECT_EQ(object_is_visible(level), 0);
    EXPECT_EQ(object_is_visible(mselect_load_button), 0);

    // With a pilot: 1 flown, 2 failure, 3 success, 4 outstanding, else ".".
    select_pilot = pilot_log{};
    current_pilot = &select_pilot;
    // Each pair is a mission number and its result. Mission 6's 9 lies outside 1 to 4, so it shows
    // the fallback mark. Mission 4 is in zone 2, so the result for 5 shows on the fourth line.
    frontend_mission_results = {{1, 1}, {2, 2}, {3, 3}, {5, 4}, {6, 9}};
    mission_select_fill();
    EXPECT_EQ(text_of(mselect_ticks), "-\n\x03\n\x02\n\x01\n.");
    ASSERT_FALSE(frontend_result_calls.empty());
    EXPECT_EQ(frontend_result_calls[0], (std::array<int32_t, 3>{1, 0, 1}));
    current_pilot = nullptr;
}

TEST(MissionSelect, AClickedLineShowsItsDescriptionAndLoadMission)
{
    frontend_start();
    clear_list();
    add_mission(1, 1, 3, 0, "One");
    mission *two = add_mission(2, 1, 3, 0, "Two");
    mission_set_description(two, "Fly to the bridge.");
    mission_filter_clear();
    mission_filter_set_zone(1);
    mission_filter_flow3();
    open_select(GAMEFLOW_SINGLE);
    click_line(1);
    EXPECT_EQ(mission_selected, two);
    EXPECT_EQ(mission_number, 2);
    EXPECT_EQ(mselect_list->data.select, 1);
    EXPECT_EQ(object_is_visible(mselect_background), 1);
    EXPECT_EQ(text_of(mselect_info_text), "Fly to the bridge.");
    EXPECT_EQ(object_is_visible(mselect_load_button), 1);
    // The same line again changes nothing.
    mission_number = 0;
    click_line(1);
    EXPECT_EQ(mission_number, 0);
    // Below the last line: nothing selected, the info box and Load Mission hide.
    click_line(5);
    EXPECT_EQ(object_is_visible(mselect_background), 0);
    EXPECT_EQ(object_is_visible(mselect_load_button), 0);
    EXPECT_EQ(text_of(mselect_info_text), "");
}

TEST(MissionSelect, TheSecondMachineFollowsTheLinkedLineOnly)
{
    frontend_start();
    clear_list();
    mission *one = add_mission(1, 1, 3, 0, "One");
    add_mission(2, 1, 3, 0, "Two");
    mission_filter_clear();
    mission_filter_flow3();
    open_select(GAMEFLOW_SINGLE);
    // As player 2, the list takes its line from the linked event's value.
    link_player_number = 2;
    struct row {
        int32_t line;
        mission *selected;
        int32_t highlight;
    };
    const row rows[] = {{-1, nullptr, -1}, {-5, nullptr, -1}, {0, one, 0}, {7, one, 7}};
    for (const row &r : rows) {
        input_event linked = {EV_SELECT, r.line, 0, 0, 0};
        mission_select_click(mselect_list, &linked);
        EXPECT_EQ(mission_selected, r.selected) << r.line;
        EXPECT_EQ(mselect_list->data.select, r.highlight) << r.line;
    }
    // Load Mission on a negative linked line loads nothing.
    input_event load = {EV_SELECT, -1, 0, 0, 0};
    frontend_recorded.loads.clear();
    mission_select_load(mselect_load_button, &load);
    EXPECT_TRUE(frontend_recorded.loads.empty());
    // Player 1 is restored so later tests act as the first machine.
    link_player_number = 1;
}

// The campaign's Load Mission titles the map screen's subtitles with the
// mission's title, as the list's does: the debriefing adds the result to it
// (an empty title read " - SUCCESS" alone).
TEST(MissionSelect, TheCampaignsLoadMissionTitlesTheSubtitlesAsTheListDoes)
{
    frontend_start();
    clear_list();
    const struct {
        int32_t flow;
        ui_object *const *load;
    } starts[] = {{GAMEFLOW_SINGLE, &mselect_load_button}, {GAMEFLOW_CAMPAIGN, &situation_load_button}};
    for (const auto &s : starts) {
        // A campaign record is flow 4, so the flow-3 filter hides it from the list. It reaches
        // Load Mission through mission_current instead of a click.
        mission *m = add_mission(3, 3, s.flow == GAMEFLOW_CAMPAIGN ? 4 : 3, 3, "Level 3: Close Support");
        mission_filter_clear();
        mission_filter_flow3();
        open_select(s.flow);
        // Other text is preset, so the check below proves the load rewrote the title.
        object_set_text(subtitles_title, "Briefing Subtitles");
        if (s.flow == GAMEFLOW_CAMPAIGN) {
            screen_stack_goto_locked(situation_screen);
            frontend_settle();
            mission_current = m;
        } else {
            click_line(0);
        }
        frontend_click(*s.load);
        EXPECT_EQ(frontend_top(), "Map Screen") << s.flow;
        EXPECT_EQ(text_of(subtitles_title), "Level 3: Close Support") << s.flow;
        // The current mission and the list are reset so the next start begins empty.
        mission_current = nullptr;
        clear_list();
    }
}

TEST(MissionSelect, LoadMissionPreparesItAndBackIsRefusedOnceAfterAnEdit)
{
    frontend_start();
    clear_list();
    mission *one = add_mission(1, 1, 3, 0, "One");
    mission_filter_clear();
    mission_filter_flow3();
    open_select(GAMEFLOW_SINGLE);
    click_line(0);
    frontend_recorded.loads.clear();
    frontend_click(mselect_load_button);
    // The fixture records each load, so exactly one load of One shows that the click loaded it
    // once. After the load the mission is marked prepared and mission_back_check is the back
    // handler.
    EXPECT_EQ(frontend_recorded.loads, std::vector<const mission *>{one});
    EXPECT_EQ(mission_prepared, 1);
    EXPECT_EQ(back_check, mission_back_check);
    // The map screen shows the loaded mission; its exit goes back to the list.
    EXPECT_EQ(frontend_top(), "Map Screen");
    frontend_click(map_exit_button);
    EXPECT_EQ(frontend_top(), "Missions Select Screen");
    // The planner changed the mission: the first Back stays, the next leaves.
    mission_changed = 1;
    ui_object *back = frontend_find(mselect_screen, "Small Back Button");
    frontend_click(back);
    EXPECT_EQ(frontend_top(), "Missions Select Screen");
    frontend_click(back);
    EXPECT_EQ(frontend_top(), "Main Screen");
}

TEST(MissionSelect, LevelButtonsShowInTheCampaignAndNeedAPilot)
{
    frontend_start();
    clear_list();
    add_mission(1, 1, 4, 3, "Level three");
    add_mission(2, 1, 4, 7, "Level seven");
    mission_filter_clear();
    mission_filter_flow4();
    // The level filter is set before the screen opens, so only the level-three record shows. The
    // level buttons count from 0, so button 6 sets level 7.
    mission_filter_set_level(3);
    current_pilot = nullptr;
    open_select(GAMEFLOW_CAMPAIGN);
    for (ui_object *level : mselect_level_buttons)
        EXPECT_EQ(object_is_visible(level), 1);
    EXPECT_EQ(text_of(mselect_list), "Level three");
    // Without a pilot a level click does nothing.
    frontend_click(mselect_level_buttons[6]);
    // Without a pilot, the click leaves both the filter and the list unchanged.
    EXPECT_EQ(mission_filter_level(), 3);
    select_pilot = pilot_log{};
    current_pilot = &select_pilot;
    frontend_click(mselect_level_buttons[6]);
    EXPECT_EQ(mission_filter_level(), 7);
    EXPECT_EQ(text_of(mselect_list), "Level seven");
    current_pilot = nullptr;
}

} // namespace
