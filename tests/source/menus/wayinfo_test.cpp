// The planner's waypoint information box and task box on the built map
// screen, over routes and tasks of their own: metres both ways, the kinds
// shown, the texts, the steppers' edits and snaps, the type cycle; the task
// box's lines and clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"
#include "library/3dvisual/fxterr.h"
#include "library/debug/fatal.h"
#include "library/graphics/text.h"
#include "library/system/exit.h"
#include "library/ui/uoaccess.h"
#include "source/drone/drone.h"
#include "source/drone/formation.h"
#include "source/drone/waypoint.h"
#include "source/menus/brief/brief.h"
#include "source/menus/logs/pilotlog.h"
#include "source/menus/maps/mapscrn.h"
#include "source/menus/maps/mapwaypt.h"
#include "source/menus/maps/umaptask.h"
#include "source/menus/maps/wayinfo.h"
#include "source/menus/missions/mload.h"
#include "source/menus/prefscrn.h"
#include "source/weapons/objtypes.h"
#include "support/tempdir.h"

namespace {

std::string text_of(const char *name)
{
    const char *t = object_get_text(frontend_find(waypoint_info_box, name));
    return t != nullptr ? t : "";
}

// A route of five waypoints of its own, the middle ones turning, 1,000 ft
// up at 432 units a second (1 knot) apart from the first.
class WaypointInfo : public ::testing::Test {
protected:
    task route_task{};
    drone owner{};
    waypoint points[5]{};
    void SetUp() override
    {
        // The pilots a test makes are saved when the process ends: into a
        // folder of its own, never beside the other tests.
        test_enter_temp_dir();
        frontend_start();
        const int32_t types[5] = {1, 2, 2, 2, 7};
        for (int32_t i = 0; i < 5; i++) {
            points[i].type = types[i];
            points[i].x = 0x1000000 + i * 0x100000;
            points[i].z = 0x1000000;
            points[i].altitude = 1000 * 256;
            points[i].speed = 400 * 432;
            points[i].owner = &owner;
            points[i].prev = i > 0 ? &points[i - 1] : nullptr;
            points[i].next = i < 4 ? &points[i + 1] : nullptr;
        }
        owner.first_waypoint = &points[0];
        owner.task_of = &route_task;
        owner.object.shape = 225;
        route_task.first_drone = &owner;
        current_task = &route_task;
        selected_drone = &owner;
        select(2);
        mission_changed = 0;
        pref_mission_planner = 1;
    }
    void TearDown() override
    {
        selected_waypoint = nullptr;
        selected_drone = nullptr;
        current_task = nullptr;
        task_list = nullptr;
        user_task = nullptr;
        mission_changed = 0;
        pref_mission_planner = 0;
        for (auto &row : terrain_posts)
            for (grid_post &p : row)
                p.height = 0;
        log_free_all();
    }
    void select(int32_t i)
    {
        selected_waypoint = &points[i];
        waypoint_reletter();
        waypoint_info_refresh();
    }
    void step(const char *name, int32_t type)
    {
        input_event e = {type, 0, 0, 0, 0};
        waypoint_info_position_changed(frontend_find(waypoint_info_box, name), &e);
    }
};

TEST_F(WaypointInfo, MetresFollowTheWorldBothWaysIn64Bits)
{
    EXPECT_EQ(waypoint_info_metres(0), 0);
    EXPECT_EQ(waypoint_info_metres(0x0fffffff), 319606);
    for (int64_t w = 0; w <= 0x0fffffff; w += 0x0fffffff / 4099) {
        const int64_t metres = (w + 128) * 1000 / 839895;
        ASSERT_EQ(waypoint_info_metres((int32_t)w), metres) << w;
        ASSERT_EQ(waypoint_info_world((int32_t)metres), metres * 839895 / 1000) << metres;
    }
    EXPECT_EQ(waypoint_info_world(319606), (int32_t)(319606LL * 839895 / 1000));
}

TEST_F(WaypointInfo, KindsShownFollowTheRulesInOrder)
{
    struct row {
        int32_t prev, type, next; // -1: none
        int32_t kind;
    } rows[] = {
        {1, 2, 2, 2},   {3, 2, 2, 16}, {3, 2, -1, 7}, {3, 2, 4, 9}, {2, 2, 17, 9},
        {2, 2, -1, 7},  {2, 4, -1, 4}, {3, 6, 2, 6},  {-1, 1, 2, 1}, {2, 5, 2, 5},
    };
    for (const row &r : rows) {
        waypoint prev{}, wp{}, next{};
        prev.type = r.prev;
        next.type = r.next;
        wp.type = r.type;
        wp.prev = r.prev >= 0 ? &prev : nullptr;
        wp.next = r.next >= 0 ? &next : nullptr;
        EXPECT_EQ(waypoint_info_displayed_kind(&wp), r.kind) << r.prev << " " << r.type << " " << r.next;
    }
}

TEST_F(WaypointInfo, TheBoxShowsTitlePositionTimeAndLeg)
{
    EXPECT_EQ(text_of("Title Text"), "Waypoint C");
    EXPECT_EQ(waypoint_info_x, waypoint_info_metres(points[2].x));
    EXPECT_EQ(waypoint_info_y, waypoint_info_metres(points[2].z));
    EXPECT_EQ(waypoint_info_alt, 1000);
    EXPECT_EQ(waypoint_info_speed, 400);
    EXPECT_EQ(text_of("Type Text"), "Turning");
    const int32_t leg = points[2].leg_distance;
    EXPECT_EQ(leg, 0x100000);
    EXPECT_EQ(text_of("Distance"), "Length this leg: " + std::to_string(leg / 256) + "ft (" +
                                       std::to_string(leg / 1351680) + " miles)");
    // Two legs of 0x100000 units at 400 knots: whole seconds each.
    const int32_t leg_seconds = 0x100000 / (400 * 432);
    const int32_t t = 2 * leg_seconds * 200;
    char want[64];
    std::snprintf(want, sizeof want, "Time to this waypoint: %d:%.2d:%.2d", t / 720000, t % 720000 / 12000,
                  t % 12000 / 200);
    EXPECT_EQ(text_of("Travel Time"), want);

    // Holds up to and including this waypoint add their whole seconds.
    points[0].hold_time = 3 * 720000 + 299; // 3 h and 1 s (the rest cut)
    points[2].hold_time = 200 * 61;
    points[3].hold_time = 200 * 3600;       // after: not counted
    waypoint_info_refresh();
    const int64_t held = t + 200LL * (3 * 3600 + 1 + 61);
    std::snprintf(want, sizeof want, "Time to this waypoint: %lld:%.2lld:%.2lld", (long long)(held / 720000),
                  (long long)(held % 720000 / 12000), (long long)(held % 12000 / 200));
    EXPECT_EQ(text_of("Travel Time"), want);

    // A leg without speed is never reached; the first and last are fixed;
    // the last turning one would show "Landing".
    points[1].speed = 0;
    waypoint_info_refresh();
    EXPECT_EQ(text_of("Travel Time"), "Time to this waypoint: not reached");
    select(0);
    EXPECT_EQ(text_of("Title Text"), "Waypoint A (Fixed)");
    EXPECT_EQ(text_of("Type Text"), "Departure");
    select(4);
    EXPECT_EQ(text_of("Title Text"), "Waypoint E (Fixed)");

    // A target without a ground object near it is titled by its letter.
    points[3].type = 4;
    select(3);
    EXPECT_EQ(text_of("Title Text"), "Waypoint X");
    select(2);
    EXPECT_EQ(text_of("Type Text"), "Initial Point");

    selected_waypoint = nullptr;
    waypoint_info_refresh();
    EXPECT_EQ(text_of("Title Text"), "No Waypoint");
    EXPECT_EQ(text_of("Type Text"), "");
    EXPECT_EQ(waypoint_info_x, 0);
    EXPECT_EQ(waypoint_info_alt, 0);
}

TEST_F(WaypointInfo, StepperEditsMoveAMiddleWaypointAndMarkTheMission)
{
    // A middle waypoint moves to the metres entered.
    waypoint_info_x += 1000;
    step("X", EV_SELECT);
    EXPECT_EQ(points[2].x, waypoint_info_world(waypoint_info_x));
    EXPECT_EQ(mission_changed, 1);

    // An altitude below the ground is raised to it, and Z shows the ground.
    const int32_t i = points[2].x >> 20, j = points[2].z >> 20;
    for (int32_t a : {i, i + 1})
        for (int32_t b : {j, j + 1})
            terrain_posts[a][b].height = 3000;
    waypoint_info_alt = 100;
    step("Z", EV_SELECT);
    EXPECT_EQ(points[2].altitude, terrain_height(points[2].x, points[2].z));
    EXPECT_EQ(waypoint_info_alt, points[2].altitude / 256);
    EXPECT_GT(waypoint_info_alt, 100);

    // The speed steppers set the speed.
    mission_changed = 0;
    waypoint_info_speed = 250;
    input_event e = {EV_SELECT, 0, 0, 0, 0};
    waypoint_info_speed_changed(nullptr, &e);
    EXPECT_EQ(points[2].speed, 250 * 432);
    EXPECT_EQ(mission_changed, 1);

    // The first and last snap back.
    for (int32_t fixed : {0, 4}) {
        select(fixed);
        const waypoint before = points[fixed];
        waypoint_info_x = 5;
        waypoint_info_y = 6;
        waypoint_info_alt = 7;
        step("Y", EV_SELECT);
        EXPECT_EQ(points[fixed].x, before.x);
        EXPECT_EQ(points[fixed].altitude, before.altitude);
        EXPECT_EQ(waypoint_info_x, waypoint_info_metres(before.x));
        EXPECT_EQ(waypoint_info_alt, before.altitude / 256);
    }

    // With no waypoint selected nothing is written anywhere.
    selected_waypoint = nullptr;
    waypoint_info_refresh();
    mission_changed = 0;
    waypoint_info_alt = 50;
    step("Z", EV_SELECT);
    waypoint_info_speed_changed(nullptr, &e);
    waypoint_info_type_pressed(nullptr, &e);
    EXPECT_EQ(mission_changed, 0);
}

TEST_F(WaypointInfo, TypeTextStepsRoundTheCycleInPlannerModeOnly)
{
    input_event e = {EV_SELECT, 0, 0, 0, 0};
    pref_mission_planner = 0;
    waypoint_info_type_pressed(nullptr, &e);
    EXPECT_EQ(points[2].type, 2);
    EXPECT_EQ(mission_changed, 0);

    pref_mission_planner = 1;
    std::vector<int32_t> seen;
    for (int32_t n = 0; n < 11; n++) {
        waypoint_info_type_pressed(nullptr, &e);
        seen.push_back(points[2].type);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{8, 4, 6, 17, 3, 10, 11, 12, 13, 14, 2}));
    EXPECT_EQ(mission_changed, 1);
    EXPECT_EQ(text_of("Type Text"), "Turning");

    // Departure and Deploy swap; a departure without radius gets the default.
    select(0);
    points[0].target_radius = 0;
    waypoint_info_type_pressed(nullptr, &e);
    EXPECT_EQ(points[0].type, 15);
    EXPECT_EQ(points[0].target_radius, 2520000);
    waypoint_info_type_pressed(nullptr, &e);
    EXPECT_EQ(points[0].type, 1);
}

TEST_F(WaypointInfo, TheInfoToggleShowsTheBoxAndTheCloseBoxClearsIt)
{
    EXPECT_EQ(object_visible_flag(waypoint_info_box), 0);
    object_set_attrs(waypoint_info_toggle, {TAG_STATE, 1, TAG_END});
    input_event e = {EV_SELECT, 1, 0, 0, 0};
    waypoint_info_toggled(waypoint_info_toggle, &e);
    EXPECT_EQ(object_visible_flag(waypoint_info_box), 1);
    object_set_visible(waypoint_info_box, 0); // as its close box does
    EXPECT_EQ(object_get_state(waypoint_info_toggle), 0);

    // A briefing (so a loaded mission) starts with the route boxes closed.
    object_set_attrs(waypoint_info_toggle, {TAG_STATE, 1, TAG_END});
    waypoint_info_toggled(waypoint_info_toggle, &e);
    ASSERT_EQ(object_visible_flag(waypoint_info_box), 1);
    object_set_visible(task_box, 1);
    brief_start("Fly.");
    EXPECT_EQ(object_visible_flag(waypoint_info_box), 0);
    EXPECT_EQ(object_visible_flag(task_box), 0);
    EXPECT_EQ(object_get_state(waypoint_info_toggle), 0);
}

// Tasks of their own: the player's flight of an F-15 lead, a wingman and a
// formation leader; another task after it.
class TaskBox : public WaypointInfo {
protected:
    task second{};
    drone wingman{}, leader{};
    void SetUp() override
    {
        WaypointInfo::SetUp();
        wingman.object.shape = 225;
        wingman.number = 1;
        wingman.task_of = &route_task;
        leader.object.shape = 225;
        leader.number = 2;
        leader.formation = 1;
        leader.task_of = &route_task;
        owner.next = &wingman;
        wingman.next = &leader;
        route_task.next = &second;
        task_list = &route_task;
        user_task = &route_task;
        current_pilot = log_new();
    }
    std::string shown() { return object_get_text(task_text); }
    void click_line(int32_t line, int32_t button)
    {
        font_select(object_get_font(task_text));
        input_event e = {EV_MOUSE_CLICK, button, task_text->x1 + 5, task_text->y1 + line * font_height() + 1, 0};
        task_text_clicked(task_text, &e);
    }
};

TEST_F(TaskBox, LinesNameThePilotWingmenAndFormations)
{
    const std::string f15 = object_type_long_name(225), formation = formation_names[1];
    struct row {
        const char *call_sign;
        bool player_first;
        std::string want;
    } rows[] = {
        {"Ace", true, "\nAce      : " + f15 + "\nWingman : " + f15 + "\n  Formation : " + formation + "\n"},
        {"Maverick1234", true,
         "\nMaverick1234: " + f15 + "\nWingman     : " + f15 + "\n  Formation : " + formation + "\n"},
        {"Ace", false, "\n" + f15 + "\nWingman : " + f15 + "\n  Formation : " + formation + "\n"},
        // Another task's wingmen are not padded to the player's call sign.
        {"Maverick1234", false, "\n" + f15 + "\nWingman : " + f15 + "\n  Formation : " + formation + "\n"},
    };
    for (const row &r : rows) {
        log_set_call_sign(current_pilot, r.call_sign);
        user_task = r.player_first ? &route_task : &second;
        umaptask_fill(0);
        EXPECT_EQ(shown(), r.want) << r.call_sign;
        EXPECT_EQ(object_height(task_box), 15 * (3 + 4));
    }
    EXPECT_EQ(task_line_table[0].kind, TASK_LINE_TASK);
    EXPECT_EQ(task_line_table[2].member, &wingman);
    EXPECT_EQ(task_line_table[4].kind, TASK_LINE_EMPTY);

    // The selected drone's line is highlighted when asked.
    selected_drone = &wingman;
    umaptask_fill(1);
    EXPECT_EQ(task_text->data.select, 2);
}

TEST_F(TaskBox, ClicksPickTheTaskOrDroneAndTheRightButtonOnlyHighlights)
{
    umaptask_fill(0);
    click_line(2, 1);
    EXPECT_EQ(selected_drone, &wingman);
    EXPECT_EQ(task_text->data.select, 2);
    // Line 0 picks the task and its first drone, the highlight stays.
    click_line(0, 1);
    EXPECT_EQ(selected_drone, &owner);
    EXPECT_EQ(current_task, &route_task);
    EXPECT_EQ(task_text->data.select, 2);
    // The right button moves the highlight only.
    click_line(3, 2);
    EXPECT_EQ(task_text->data.select, 3);
    EXPECT_EQ(selected_drone, &owner);
    // Lines past the list, at 1,000 and above, or above the text do nothing.
    for (int32_t line : {6, 1000, -2}) {
        click_line(line, 1);
        EXPECT_EQ(selected_drone, &owner) << line;
    }
}

TEST_F(TaskBox, ADroneWithoutTypeIsFatalAndAMissingRouteSkipsTheClassReset)
{
    // The player's first waypoint: slot 0 empty empties all eight.
    points[0].target_classes[0] = 0;
    points[0].target_classes[5] = 7;
    umaptask_fill(0);
    EXPECT_EQ(points[0].target_classes[5], 0);
    owner.first_waypoint = nullptr;
    umaptask_fill(0); // no waypoint to reset: no crash
    user_task = nullptr;
    umaptask_fill(0);
    owner.first_waypoint = &points[0];
    user_task = &route_task;
    wingman.object.shape = 0;
    EXPECT_EXIT(
        {
            debug_init();
            // The tasks here are the fixture's own, not the pool's: an
            // earlier test's mission may have put their freeing on the exit
            // list.
            exit_unregister(tasks_free_all);
            umaptask_fill(0);
        },
        testing::ExitedWithCode(10), "Unknown Drone Object Number");
}

} // namespace
