// The map screen: its construction, and the planner run through the front
// end on the sample data (Combat, Single Missions, Cyprus, the first line,
// Load Mission) with the real war-zone and mission loads: the whole war zone
// after Back as a golden frame, the key, the met and point data boxes, a
// zoom box, a rotation, the 3D view, the payload window and the exit.
//
// The golden picture is golden/map.png; to make it again after a deliberate
// change, run
//   Z44_GOLDEN_UPDATE=1 build/test/tests/test_source_menus --gtest_filter='MapScreen.ThePlanner*'
// and look at it before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/config/prefs.h"
#include "library/graphics/colour.h"
#include "library/graphics/text.h"
#include "library/system/input.h"
#include "library/system/memory.h"
#include "library/ui/object.h"
#include "library/ui/uoaccess.h"
#include "library/ui/uscreen.h"
#include "source/drone/drone.h"
#include "source/initgame.h"
#include "source/menus/brief/brief.h"
#include "source/menus/maps/map3d.h"
#include "source/menus/maps/mapkey.h"
#include "source/menus/maps/maplayer.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapview.h"
#include "source/menus/menus.h"
#include "source/menus/missions/misslist.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/mselect.h"
#include "source/menus/missions/mwriter.h"
#include "source/menus/missions/payscrn.h"

namespace {

std::string text_of(ui_object *o)
{
    const char *t = object_get_text(o);
    return t != nullptr ? t : "";
}

ui_object *find(const char *name) { return frontend_find(menu_root, name); }

// Until every layer is drawn and the front end is at rest. The layers draw
// on the program's own threads as fast as the machine lets them: on a
// loaded machine that takes a while, so the bound is a generous wall time.
void settle_map()
{
    // The events posted last are handled first: a click may ask for the
    // layers only then.
    frontend_settle();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (map_layers_busy() && std::chrono::steady_clock::now() < give_up)
        frontend_settle();
    EXPECT_EQ(map_layers_busy(), 0);
}

void post(int32_t type, int32_t code, int32_t x, int32_t y)
{
    const input_event e = {type, code, x, y, 0};
    event_post(&e);
}

void drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    post(EV_MOUSE_MOVE, 0, x1, y1);
    post(EV_MOUSE_CLICK, 1, x1, y1);
    frontend_settle();
    post(EV_MOUSE_MOVE, 1, (x1 + x2) / 2, (y1 + y2) / 2);
    post(EV_MOUSE_MOVE, 1, x2, y2);
    frontend_settle();
    post(EV_MOUSE_CLICK, 0, x2, y2);
    settle_map();
}

TEST(MapScreen, BuiltOnceWithDisableSelectedFlyChosenAndTheBoxesHidden)
{
    frontend_start();
    ASSERT_NE(map_screen, nullptr);
    EXPECT_EQ(map_tool, MAP_TOOL_NONE);
    const char *const tools[4] = {"Map Zoom", "Map Rotate", "Map Waypoint", "No Tool"};
    for (int32_t i = 0; i < 4; i++)
        EXPECT_EQ(object_get_state(find(tools[i])), i == 3 ? 1 : 0) << tools[i];
    EXPECT_EQ(object_get_state(find("Map 3D Random")), 1);
    EXPECT_EQ(object_get_state(find("Map 3D Satalite")), 0);
    EXPECT_EQ(object_visible_flag(map_3d_box), 0);
    EXPECT_EQ(object_visible_flag(met_box), 0);
    EXPECT_EQ(object_visible_flag(waypoint_tool_box), 0);
    EXPECT_EQ(text_of(map_exit_button), "Exit");
    EXPECT_EQ(text_of(map_takeoff_button), "Takeoff");
    EXPECT_EQ(text_of(find("Point Data Text")), "Point Data");
    for (const char *name : {"Map Ground Draw", "Map Overlay Draw", "Map Waypoint Draw", "Point Data", "3D View"})
        EXPECT_EQ(frontend_threads_named(name), 1) << name;
    // With no preferences every layer of the key is on.
    for (int32_t kind : {MAP_KEY_GRID, MAP_KEY_WAYPOINTS, MAP_KEY_COMPASS, MAP_KEY_ALLIED_AAA, MAP_KEY_ALLIED_SAM,
                         MAP_KEY_ENEMY_AAA, MAP_KEY_ENEMY_SAM, MAP_KEY_SIDES, MAP_KEY_ILS, MAP_KEY_NAMES})
        EXPECT_EQ(map_key_on(kind), 1) << kind;
    EXPECT_EQ(map_key_on(MAP_KEY_OTHER_ROUTES), 0);
    // A request on the hidden map keeps its layers waiting, the front end at rest.
    map_redraw_all();
    frontend_settle();
    EXPECT_EQ(map_layers_busy(), 1);
}

TEST(MapScreen, ItalianExitAndTakeoff)
{
    product_language = 6;
    frontend_start();
    EXPECT_EQ(text_of(map_exit_button), "Esci");
    EXPECT_EQ(text_of(debrief_exit_button), "Esci");
    EXPECT_EQ(text_of(map_takeoff_button), "Decollo");
    product_language = 0;
}

TEST(MapScreen, ThePlannerThroughTheFrontEnd)
{
    frontend_start();
    ui_palette_set_table(frontend_ui_colours);
    ui_palette_install();
    frontend_real_loads = true;
    prefs_set_int("Mission Planner", 1);
    mission_list_load(); // start-up reads the list
    frontend_click(find("Combat Button"));
    frontend_click(find("Single Missions Button"));
    frontend_click(find("Cyprus Map"));
    ASSERT_EQ(frontend_top(), "Missions Select Screen");
    // The first line of the list, then Load Mission.
    font_select(object_get_font(mselect_list));
    const int32_t line_y = mselect_list->y1 + font_height() / 2;
    post(EV_MOUSE_MOVE, 0, 150, line_y);
    post(EV_MOUSE_CLICK, 1, 150, line_y);
    frontend_settle();
    post(EV_MOUSE_CLICK, 0, 150, line_y);
    frontend_settle();
    frontend_click(mselect_load_button);
    ASSERT_EQ(frontend_recorded.loads.size(), 1u);
    ASSERT_EQ(frontend_top(), "Map Screen");
    settle_map();

    // Back with an empty stack: the whole war zone.
    frontend_click(find("Map Zoom Out"));
    settle_map();
    EXPECT_EQ(map_view_scale, MAP_SCALE_MAX);
    frontend_expect_golden("map");

    // A key toggle stores its preference and redraws the overlay.
    // (The toggle's own press and release are the toolkit's; its selection
    // reaches the key's callback.)
    ui_object *sides = find("Key: Sides");
    object_send(sides, EV_SELECT, 0, 0, 0);
    EXPECT_EQ(map_key_on(MAP_KEY_SIDES), 0);
    int32_t stored = -1;
    EXPECT_EQ(prefs_get_int("Key Sides", &stored), 1);
    EXPECT_EQ(stored, 0);
    settle_map();
    object_send(sides, EV_SELECT, 1, 0, 0);
    settle_map();

    // The met box reads the mission's wind as the mission writer does.
    frontend_click(find("Map Met Button"));
    EXPECT_EQ(object_visible_flag(met_box), 1);
    EXPECT_EQ(text_of(met_wind_direction_text), std::to_string(mission_wind_degrees(mission_wind_direction)) + " Degs");
    EXPECT_EQ(text_of(met_wind_speed_text), std::to_string(mission_wind_speed) + " Kts");
    object_set_visible(met_box, 0);

    // Point data follows the pointer.
    frontend_click(find("Map Point Data"));
    post(EV_MOUSE_MOVE, 0, 320, 240);
    frontend_settle();
    EXPECT_EQ(text_of(point_data_text).rfind("Ground Height:", 0), 0u) << text_of(point_data_text);
    EXPECT_NE(text_of(point_data_text).find("\nTeritory: "), std::string::npos);
    object_set_visible(point_data_box, 0);

    // A zoom click without a drag zooms in by 16 about the point; Back returns.
    frontend_click(find("Map Zoom"));
    EXPECT_EQ(map_tool, MAP_TOOL_ZOOM);
    const int32_t before = map_view_scale;
    drag(320, 240, 320, 240);
    EXPECT_EQ(map_view_scale, before / 16);
    EXPECT_EQ(map_zoom_depth, 1);
    // A box keeps the screen's aspect and covers the larger extent.
    drag(300, 200, 380, 210);
    EXPECT_EQ(map_view_scale, before / 16 * 80 / 320);
    frontend_click(find("Map Zoom Out"));
    frontend_click(find("Map Zoom Out"));
    settle_map();
    EXPECT_EQ(map_view_scale, before);

    // Rotating: a press and release on one point leaves the angle alone.
    frontend_click(find("Map Rotate"));
    drag(400, 240, 400, 240);
    EXPECT_EQ(map_view_angle, 0u);
    drag(320, 100, 420, 240); // from straight up to the right: a quarter turn
    EXPECT_NEAR((double)(int32_t)map_view_angle, -(double)0x40000000, 0x1000000);
    // Right-click recentres without pushing the stack.
    const int32_t depth = map_zoom_depth;
    post(EV_MOUSE_MOVE, 0, 200, 200);
    post(EV_MOUSE_CLICK, 2, 200, 200);
    post(EV_MOUSE_CLICK, 0, 200, 200);
    settle_map();
    EXPECT_EQ(map_zoom_depth, depth);
    map_view_set_angle(0);
    settle_map();

    // Way without a selected drone leaves no tool.
    frontend_click(find("Map Waypoint"));
    EXPECT_EQ(map_tool, selected_drone != nullptr && current_task != nullptr ? MAP_TOOL_WAY : MAP_TOOL_NONE);
    frontend_click(find("No Tool"));

    // The 3D view opens at 240 x 200 and renders.
    frontend_click(find("Map 3D"));
    EXPECT_EQ(object_visible_flag(map_3d_box), 1);
    EXPECT_EQ(object_width(map_3d_box), 240);
    EXPECT_EQ(object_height(map_3d_box), 200);
    settle_map();
    frontend_click(find("Map 3D Satalite"));
    EXPECT_EQ(map_3d_mode, MAP_3D_SAT);
    frontend_click(find("Map 3D Random"));
    EXPECT_EQ(map_3d_mode, MAP_3D_FLY);

    // Pay: the payload planner over the map, the 3D view hidden.
    frontend_click(find("Map Payload"));
    EXPECT_EQ(object_visible_flag(map_3d_box), 0);
    EXPECT_EQ(object_visible_flag(payload_window), 1);
    object_set_visible(payload_window, 0);
    settle_map();

    // Exit: back to the list.
    frontend_click(map_exit_button);
    EXPECT_EQ(frontend_top(), "Missions Select Screen");
    frontend_real_loads = false;
}

namespace {
// Loads the mission on a line of the select screen's list.
void load_line(int32_t line)
{
    font_select(object_get_font(mselect_list));
    const int32_t y = mselect_list->y1 + line * font_height() + font_height() / 2;
    post(EV_MOUSE_MOVE, 0, 150, y);
    post(EV_MOUSE_CLICK, 1, 150, y);
    frontend_settle();
    post(EV_MOUSE_CLICK, 0, 150, y);
    frontend_settle();
    frontend_click(mselect_load_button);
    settle_map();
}

// The front end on the real mission files with the planner on: Combat,
// Single Missions, Israel's list of missions.
void open_israel_missions()
{
    frontend_start();
    frontend_real_loads = true;
    prefs_set_int("Mission Planner", 1);
    if (mission_list_head == nullptr) // an earlier test of the process read it
        mission_list_load();
    frontend_click(find("Combat Button"));
    frontend_click(find("Single Missions Button"));
    frontend_click(find("Europe Map"));
}

bool within(const ui_object *o, const ui_object *box)
{
    for (; o != nullptr; o = o->parent)
        if (o == box)
            return true;
    return false;
}
} // namespace

// The boxes one mission's map leaves open, and the debriefing's enlarged
// subtitles box, do not come over the next mission's map; the subtitles
// stay above the key box, which would cover the start of their lines.
TEST(MapScreen, TheNextMissionsMapOpensWithoutTheLastOnesBoxes)
{
    open_israel_missions();
    load_line(0);
    ASSERT_EQ(frontend_top(), "Map Screen");
    // The planner with its boxes open (golden/planner_boxes.png): the met,
    // point data and task boxes and the waypoint tool box over the key.
    ui_palette_set_table(frontend_ui_colours);
    ui_palette_install();
    for (const char *tool : {"Map Met Button", "Map Point Data", "Map Task Button", "Map Waypoint"})
        frontend_click(find(tool));
    // They open where they are built (three at 10, 10); moved apart, as a
    // player drags them, a box opened again stays where it was put.
    EXPECT_EQ(met_box->x1, 10);
    EXPECT_EQ(task_box->y1, 10);
    object_move(met_box, 110, 250);
    object_move(point_data_box, 330, 250);
    object_move(task_box, 250, 40);
    frontend_click(find("Map Met Button"));
    EXPECT_EQ(met_box->x1, 110);
    EXPECT_EQ(met_box->y1, 250);
    post(EV_MOUSE_MOVE, 0, 320, 240);
    settle_map();
    frontend_expect_golden("planner_boxes");
    for (const char *tool : {"Map 3D", "Map Payload"})
        frontend_click(find(tool));
    ui_object *const boxes[] = {met_box, point_data_box, map_3d_box, task_box, payload_window};
    EXPECT_EQ(object_visible_flag(payload_window), 1);
    brief_box_large(); // as the debriefing leaves it
    object_set_visible(payload_window, 0);
    settle_map();
    frontend_click(map_exit_button);
    ASSERT_EQ(frontend_top(), "Missions Select Screen");
    load_line(1);
    ASSERT_EQ(frontend_top(), "Map Screen");
    for (ui_object *box : boxes)
        EXPECT_EQ(object_visible_flag(box), 0) << box->name;
    EXPECT_EQ(object_visible_flag(subtitles_box), 1);
    EXPECT_EQ(object_height(subtitles_box), 50);
    // The key box raised (a click in it does that): the subtitles' first
    // letters are still the subtitles'.
    object_to_top(map_key_box);
    EXPECT_TRUE(within(object_at_point(subtitles_title->x1 + 2, subtitles_title->y1 + 4), subtitles_box));
    EXPECT_TRUE(within(object_at_point(subtitles_text->x1 + 2, subtitles_text->y1 + 4), subtitles_box));
    frontend_real_loads = false;
}

// Combat, Single Missions, Israel, the "Close Support" line, Load Mission;
// then in the planner Fit, Task, Disable, Restore, Save, Exit: the list
// holds the same missions as before (Restore used to unlink the mission from
// the list), and the saved mission is the one the list loads next.
TEST(MapScreen, ThePlannersToolsKeepEveryMissionInTheList)
{
    open_israel_missions();
    ASSERT_EQ(frontend_top(), "Missions Select Screen");
    const std::string before = text_of(mselect_list);
    std::vector<std::string> titles;
    for (size_t at = 0; at <= before.size();) {
        const size_t end = std::min(before.find('\n', at), before.size());
        titles.push_back(before.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(titles.size(), 3u) << before;
    const auto line = std::find(titles.begin(), titles.end(), "Close Support") - titles.begin();
    ASSERT_LT(line, 3) << before;
    font_select(object_get_font(mselect_list));
    const int32_t line_y = mselect_list->y1 + (int32_t)line * font_height() + font_height() / 2;
    post(EV_MOUSE_MOVE, 0, 150, line_y);
    post(EV_MOUSE_CLICK, 1, 150, line_y);
    frontend_settle();
    post(EV_MOUSE_CLICK, 0, 150, line_y);
    frontend_settle();
    frontend_click(mselect_load_button);
    ASSERT_EQ(frontend_top(), "Map Screen");
    mission *chosen = mission_selected_get();
    ASSERT_NE(chosen, nullptr);
    ASSERT_STREQ(chosen->title, "Close Support");
    settle_map();

    for (const char *tool : {"Map Fit", "Map Task Button", "No Tool", "Restore", "Save"}) {
        frontend_click(find(tool));
        settle_map();
    }
    frontend_click(map_exit_button);
    ASSERT_EQ(frontend_top(), "Missions Select Screen");
    frontend_settle();
    EXPECT_EQ(text_of(mselect_list), before);
    int32_t listed = 0;
    for (mission *m = mission_list_head; m != nullptr; m = m->next)
        listed += m == chosen;
    EXPECT_EQ(listed, 1);
    char *base = mission_base_name(chosen->war_zone, chosen->game_flow, chosen->number);
    EXPECT_TRUE(std::filesystem::exists(std::string("missdata/") + base + ".dta"))
        << "Save wrote the mission into the working folder";
    memory_free(base, "test", __LINE__);
    frontend_real_loads = false;
}

} // namespace
