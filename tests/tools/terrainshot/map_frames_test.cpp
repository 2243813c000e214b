// The map view of the sample world: the planner's map flat, in relief, with
// contours and turned, compared with stored pictures; nothing outside the
// viewport; the same bytes twice; the board's map like the screen's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "tools/terrainshot/shot.h"

namespace {

using MapFrames = KoreaFrames;

// A quarter of Korea around its middle, where the hills are.
terrainshot_map quarter_map()
{
    terrainshot_map map;
    map.centre_x_ft = 600000;
    map.centre_z_ft = 560000;
    map.width_ft = 300000;
    return map;
}

} // namespace

TEST_F(MapFrames, MatchTheGoldenPictures)
{
    struct {
        const char *name;
        bool relief, contours;
        int32_t angle, base;
    } looks[] = {
        {"flat", false, false, 0, MAPVIEW_RELIEF_BASE_WIDE},  {"contours", false, true, 0, MAPVIEW_RELIEF_BASE_WIDE},
        {"relief", true, false, 0, MAPVIEW_RELIEF_BASE_WIDE}, {"relief-narrow", true, false, 0, 11},
        {"rotated", false, true, 30, MAPVIEW_RELIEF_BASE_WIDE},
    };
    for (const auto &look : looks) {
        terrainshot_map map = quarter_map();
        map.relief = look.relief;
        map.relief_base = look.base;
        map.angle_deg = look.angle;
        map.setup = {250, MAPVIEW_TERRAIN | (look.contours ? MAPVIEW_CONTOURS : 0)};
        terrainshot_render_map(map);
        compare_picture_with_golden(std::string("korea-map-") + look.name);
    }
    // The whole zone as the planner draws it.
    terrainshot_render_map(terrainshot_map{});
    compare_picture_with_golden("korea-map-planner");
}

TEST_F(MapFrames, NothingIsDrawnOutsideTheViewport)
{
    for (bool relief : {false, true})
        for (int32_t angle : {0, 30, 135}) {
            terrainshot_map map = quarter_map();
            map.x = 100;
            map.y = 60;
            map.width = 400;
            map.height = 300;
            map.relief = relief;
            map.angle_deg = angle;
            map.setup = {250, relief ? MAPVIEW_CONTOURS : MAPVIEW_TERRAIN | MAPVIEW_CONTOURS};
            terrainshot_render_map(map);
            EXPECT_EQ(drawn_inside_only(terrainshot_indexes(), map.x, map.y, map.width, map.height,
                                        (uint8_t)TERRAINSHOT_MAP_CLEAR_INDEX),
                      map.width * map.height)
                << relief << " " << angle;
        }
}

TEST_F(MapFrames, TheSameMapTwiceGivesTheSameBytes)
{
    terrainshot_map map = quarter_map();
    map.setup = {250, MAPVIEW_TERRAIN | MAPVIEW_CONTOURS};
    map.angle_deg = 30;
    terrainshot_render_map(map);
    const std::vector<uint8_t> first = terrainshot_indexes();
    terrainshot_render_map(map);
    EXPECT_EQ(terrainshot_indexes(), first);
}

// The cockpit draws its map into the board's frame buffer over the
// background it painted: the same picture as on the 8-bit screen but for
// the edges of the polygons, which the board's fill rule draws once and the
// edge scanners of the screen draw on both sides.
TEST_F(MapFrames, TheBoardsMapIsTheScreens)
{
    terrainshot_map map = quarter_map();
    map.setup = MAPVIEW_COCKPIT;
    terrainshot_render_map(map);
    const std::vector<uint32_t> screen = terrainshot_pixels();
    map.board = true;
    terrainshot_render_map(map);
    const std::vector<uint32_t> board = terrainshot_pixels();
    ASSERT_EQ(board.size(), screen.size());
    size_t same = 0;
    for (size_t k = 0; k < screen.size(); k++)
        same += screen[k] == board[k];
    // The cells are about nine pixels wide; one column in nine may differ.
    EXPECT_GT(same, screen.size() * 4 / 5);
}
