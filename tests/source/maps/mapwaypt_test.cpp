// The planner's route drawing list: built from a route as exact commands,
// played into the layer and as the quick preview, "Fit" from it, and the
// fatal texts of the waypoint tool.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/debug/fatal.h"
#include "library/graphics/screen.h"
#include "library/graphics/text.h"
#include "library/graphics/view.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/maps/mapkey.h"
#include "source/menus/maps/maplayer.h"
#include "source/menus/maps/mapview.h"
#include "source/menus/maps/mapwaypt.h"

namespace {

// One draw-list entry reduced to command and coordinates, with == so whole lists compare in
// EXPECT_EQ.
struct command {
    int32_t c, x, y;
    bool operator==(const command &o) const { return c == o.c && x == o.x && y == o.y; }
};

// Reads entries up to the WAYPOINT_DRAW_END mark, which the list keeps even when full.
std::vector<command> listed()
{
    std::vector<command> out;
    for (int32_t i = 0; waypoint_draw_list[i].command != WAYPOINT_DRAW_END; i++)
        out.push_back({waypoint_draw_list[i].command, waypoint_draw_list[i].x, waypoint_draw_list[i].y});
    return out;
}

// A route of its own, outside the pools: types 1, 2, 4, 6, 17.
class MapRoute : public ::testing::Test {
protected:
    // Five waypoints linked by prev and next and owned by one drone. x steps by 0x100000 and z
    // alternates between 0 and 0x80000 more. The letters run A to E.
    task route_task{};
    drone owner{};
    waypoint points[5]{};
    screen_record *bitmap = nullptr;
    void SetUp() override
    {
        trig_init();
        const int32_t types[5] = {1, 2, 4, 6, 17};
        for (int32_t i = 0; i < 5; i++) {
            points[i].type = types[i];
            points[i].x = 0x6000000 + i * 0x100000;
            points[i].z = 0x6000000 + (i % 2) * 0x80000;
            points[i].letter = (uint8_t)('A' + i);
            points[i].owner = &owner;
            points[i].prev = i > 0 ? &points[i - 1] : nullptr;
            points[i].next = i < 4 ? &points[i + 1] : nullptr;
        }
        owner.first_waypoint = &points[0];
        // The route is the selected drone's within a current task; TearDown sets both back to
        // null.
        current_task = &route_task;
        selected_drone = &owner;
        std::fill(std::begin(map_key_flags), std::end(map_key_flags), 1);
        map_key_flags[MAP_KEY_OTHER_ROUTES] = 0;
        display_size.width = 640;
        display_size.height = 480;
        bitmap = screen_create(640, 480);
        screen_select(bitmap);
        screen_clear(0);
    }
    void TearDown() override
    {
        current_task = nullptr;
        selected_drone = nullptr;
        waypoint_draw_clear();
        std::fill(std::begin(map_key_flags), std::end(map_key_flags), 0);
        map_waypoint_state = 0;
        map_zoom_stack_clear();
        screen_select(nullptr);
        screen_free(bitmap);
    }
    int32_t count(int32_t colour) const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < 640 * 480; i++)
            n += bitmap->pixels[i] == colour;
        return n;
    }
};

TEST_F(MapRoute, TheListHoldsThePathThenFillsThenOutlinesWithLetters)
{
    map_rebuild_waypoints();
    const auto p = [&](int32_t i) { return std::pair<int32_t, int32_t>{points[i].x, points[i].z}; };
    // Commands 11 and 10 open the other drones' and this route's sections with zero coordinates.
    // Then come a move (1) to the first point, a line (2) to each next point, a fill per point by
    // type (8, 7, 6, 6, 6), and an outline per point (5, 4, 3, 3, 3) each followed by command 9
    // with the letter code in x.
    std::vector<command> want = {{11, 0, 0}, {10, 0, 0}, {1, p(0).first, p(0).second}};
    for (int32_t i = 1; i < 5; i++)
        want.push_back({2, p(i).first, p(i).second});
    const int32_t fills[5] = {8, 7, 6, 6, 6}, outlines[5] = {5, 4, 3, 3, 3};
    for (int32_t i = 0; i < 5; i++)
        want.push_back({fills[i], p(i).first, p(i).second});
    for (int32_t i = 0; i < 5; i++) {
        want.push_back({outlines[i], p(i).first, p(i).second});
        want.push_back({9, 'A' + i, 0});
    }
    EXPECT_EQ(listed(), want);
    EXPECT_EQ(map_waypoint_state.load(), MAP_LAYER_REQUESTED) << "the rebuild asks for the layer";

    // No current task: only the other drones' section.
    current_task = nullptr;
    map_rebuild_waypoints();
    EXPECT_EQ(listed(), (std::vector<command>{{11, 0, 0}}));
}

TEST_F(MapRoute, AppendsStopAtTheListsEndKeepingTheEndMark)
{
    waypoint_draw_clear();
    // Appending past the end stops at WAYPOINT_DRAW_SIZE - 1 entries, so the last slot still holds
    // the end mark.
    for (int32_t i = 0; i < WAYPOINT_DRAW_SIZE + 10; i++)
        waypoint_draw_line(i, i);
    EXPECT_EQ(waypoint_draw_count, WAYPOINT_DRAW_SIZE - 1);
    EXPECT_EQ(waypoint_draw_list[WAYPOINT_DRAW_SIZE - 1].command, WAYPOINT_DRAW_END);
}

TEST_F(MapRoute, FitFramesTheRouteAndAnEmptyListShowsTheWholeWorld)
{
    waypoint_draw_clear();
    // An empty list fits to the whole world.
    map_fit_route();
    EXPECT_EQ(map_view_scale, MAP_SCALE_MAX);
    EXPECT_EQ(map_view_x, MAP_VIEW_CENTRE);
    waypoint_draw_move(0x6000000, 0x7000000);
    map_view_push();
    map_fit_route();
    EXPECT_EQ(map_view_scale, MAP_SCALE_MIN) << "one waypoint: the closest scale";
    EXPECT_EQ(map_view_x, 0x6000000);
    EXPECT_EQ(map_view_z, 0x7000000);
    // Fitting leaves the zoom stack empty, even after the push above.
    EXPECT_EQ(map_zoom_depth, 0);
    map_rebuild_waypoints();
    map_fit_route();
    // (max - min) / width x 150 / 100, in that integer order.
    EXPECT_EQ(map_view_scale, (int32_t)(0x400000 / 640 * 150 / 100));
    EXPECT_EQ(map_view_x, 0x6000000 + 0x200000);
    EXPECT_EQ(map_view_z, 0x6000000 + 0x40000);
    EXPECT_EQ(map_view_angle, 0u);
}

TEST_F(MapRoute, ThePreviewLeavesOutFillsAndTheKeyLeavesOutTheRoute)
{
    map_rebuild_waypoints();
    map_view_set(0x6200000, 0x6040000, 8000, 0x10000000);
    map_transform_setup();
    // Argument 1 draws the layer and 0 the quick preview; 251 is the route's colour.
    map_waypoint_redraw(1);
    const int32_t layer = count(251);
    screen_clear(0);
    map_waypoint_redraw(0);
    const int32_t preview = count(251);
    EXPECT_GT(preview, 100);
    EXPECT_LT(preview, layer) << "no fills, legs cut short";
    screen_clear(0);
    // With the waypoint key off neither the layer nor the preview draws anything.
    map_key_flags[MAP_KEY_WAYPOINTS] = 0;
    map_waypoint_redraw(1);
    map_waypoint_redraw(0);
    EXPECT_EQ(count(251), 0);
}

// In the layer every symbol is filled in the route's colour: the letters
// drawn there stand out from the fill (they used to vanish in it); the
// preview, without fills, keeps them in the route's colour.
TEST_F(MapRoute, TheLayersLettersStandOutFromTheFills)
{
    map_rebuild_waypoints();
    map_view_set(0x6200000, 0x6040000, 8000, 0x10000000);
    map_transform_setup();
    map_waypoint_redraw(1);
    // Each symbol holds its own waypoint's letter: the pixels that are not
    // the fill's are the letter's glyph.
    screen_record *glyph = screen_create(640, 480);
    for (const waypoint &wp : points) {
        int32_t sx, sy;
        view2d_world_to_screen(wp.x, wp.z, &sx, &sy);
        screen_select(glyph);
        screen_clear(0);
        glyph_draw_5x9(wp.letter, sx - 2, sy - 3, 252);
        screen_select(bitmap);
        int32_t letter = 0, wrong = 0;
        for (int32_t y = sy - 3; y < sy + 6; y++)
            for (int32_t x = sx - 2; x < sx + 3; x++) {
                const bool drawn = bitmap->pixels[y * 640 + x] == 252, wanted = glyph->pixels[y * 640 + x] == 252;
                letter += drawn;
                wrong += drawn != wanted;
            }
        EXPECT_GT(letter, 4) << wp.letter;
        EXPECT_EQ(wrong, 0) << wp.letter;
    }
    screen_free(glyph);
    screen_clear(0);
    map_waypoint_redraw(0);
    EXPECT_EQ(count(252), 0);
}

// A route that lands where it took off: the first waypoint's square reads
// its own letter, not the landing's printed over it.
TEST_F(MapRoute, TheLandingOnTheTakeOffPointLeavesTheFirstLetterReadable)
{
    // The landing is moved onto the take-off point, so its letter would fall on A's square.
    points[4].type = WAYPOINT_LANDING;
    points[4].x = points[0].x;
    points[4].z = points[0].z;
    map_rebuild_waypoints();
    std::vector<int32_t> letters;
    for (const command &c : listed())
        if (c.c == WAYPOINT_DRAW_LETTER)
            letters.push_back(c.x);
    // Only A to D are listed: the landing's E is left out.
    EXPECT_EQ(letters, (std::vector<int32_t>{'A', 'B', 'C', 'D'}));

    map_view_set(0x6200000, 0x6040000, 8000, 0x10000000);
    map_transform_setup();
    int32_t sx, sy;
    view2d_world_to_screen(points[0].x, points[0].z, &sx, &sy);
    screen_record *glyph = screen_create(640, 480);
    screen_select(glyph);
    screen_clear(0);
    glyph_draw_5x9('A', sx - 2, sy - 3, 252);
    // The layer draws the letter in 252 and the preview in the route's 251; the glyph cell must
    // match in both.
    for (int32_t to_layer = 1; to_layer >= 0; to_layer--) {
        screen_select(bitmap);
        screen_clear(0);
        map_waypoint_redraw(to_layer);
        const int32_t colour = to_layer ? 252 : 251;
        int32_t wrong = 0;
        for (int32_t y = sy - 3; y < sy + 6; y++)
            for (int32_t x = sx - 2; x < sx + 3; x++)
                wrong += (glyph->pixels[y * 640 + x] == 252) != (bitmap->pixels[y * 640 + x] == colour);
        // The preview draws no fills: the square's outline lies 8 pixels
        // out, clear of the letter's cell.
        EXPECT_EQ(wrong, 0) << (to_layer ? "layer" : "preview");
    }
    screen_free(glyph);
}

TEST_F(MapRoute, AnUnknownCommandAndAnUnknownEventAreFatal)
{
    waypoint_draw_clear();
    // Command 12 is not a known draw command; the redraw ends the child with code 10.
    waypoint_draw_list[0] = {12, 0, 0};
    EXPECT_EXIT(
        {
            debug_init();
            map_waypoint_redraw(1);
        },
        ::testing::ExitedWithCode(10), "Unknown Waypoint Redraw Command");
    // A key event is not one the waypoint notifier takes, so it ends the child the same way.
    input_event key = {EV_KEY, 0, 0, 0, 0};
    EXPECT_EXIT(
        {
            debug_init();
            map_waypoint_notify(&key, 0, 0);
        },
        ::testing::ExitedWithCode(10), "Invalid EVENT for Notify Map Waypoint");
}

} // namespace
