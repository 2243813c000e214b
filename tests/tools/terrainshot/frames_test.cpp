// The terrain as the player meets it: frames of the sample world rendered on
// the 3D board, compared with stored pictures, and the headless run of the
// terrainshot tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golden.h"
#include "platform/board/board.h"
#include "support/tempdir.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

using TerrainFrames = KoreaFrames;

} // namespace

TEST_F(TerrainFrames, MatchTheGoldenPicturesAtEveryDetail)
{
    for (const terrainshot_camera &camera : terrainshot_cameras(zone_layout::KOREA)) {
        for (int32_t detail = 0; detail <= 3; detail++) {
            terrainshot_view view;
            view.detail = detail;
            terrainshot_render(camera, view);
            compare_with_golden(std::string("korea-") + camera.name + "-d" + std::to_string(detail),
                                block_means(terrainshot_pixels()));
        }
    }
}

TEST_F(TerrainFrames, TheSameFrameTwiceGivesTheSameBytes)
{
    const terrainshot_camera camera = terrainshot_cameras(zone_layout::KOREA)[0];
    terrainshot_render(camera, terrainshot_view{});
    const std::vector<uint32_t> first = terrainshot_pixels();
    terrainshot_render(camera, terrainshot_view{});
    EXPECT_EQ(terrainshot_pixels(), first);
}

// The sample world drawn by the board's workers as on the caller's thread:
// every camera's frame with the clouds and shadows, and the map over a
// board clear, the same bytes with 0, 1, 3 and 7 workers.
TEST_F(TerrainFrames, TheSameBytesWithAnyNumberOfBoardWorkers)
{
    std::vector<std::vector<uint32_t>> alone;
    for (int workers : {0, 1, 3, 7}) {
        terrainshot_close();
        board_set_threads(workers);
        terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
        board_set_threads(-1);
        ASSERT_EQ(board_threads(), workers);
        std::vector<std::vector<uint32_t>> frames;
        for (const terrainshot_camera &camera : terrainshot_cameras(zone_layout::KOREA)) {
            terrainshot_view view;
            view.whole_world = true;
            terrainshot_render(camera, view);
            frames.push_back(terrainshot_pixels());
        }
        terrainshot_map map;
        map.board = true;
        map.relief = true;
        terrainshot_render_map(map);
        frames.push_back(terrainshot_pixels());
        if (workers == 0)
            alone = frames;
        for (size_t i = 0; i < frames.size(); i++)
            EXPECT_TRUE(frames[i] == alone[i]) << workers << " workers, frame " << i;
    }
}

// On the board and on the 8-bit screen.
TEST_F(TerrainFrames, NothingIsDrawnOutsideTheViewport)
{
    for (bool software : {false, true}) {
        terrainshot_view view;
        view.software = software;
        view.x = 64;
        view.y = 48;
        view.width = 512;
        view.height = 384;
        for (const terrainshot_camera &camera : terrainshot_cameras(zone_layout::KOREA)) {
            terrainshot_render(camera, view);
            const int ground = drawn_inside_only(terrainshot_pixels(), view.x, view.y, view.width, view.height,
                                                 terrainshot_haze());
            EXPECT_GT(ground, view.width * view.height / 4) << camera.name << (software ? " on the screen" : "");
        }
    }
}

// The headless run: every zone from its cameras on both targets, and its
// maps, into PNG files.
TEST(TerrainShotTool, RendersEveryZoneToPng)
{
    const std::string dir = test_enter_temp_dir();
    const std::string tool = std::string(std::getenv("Z44_BINARY_DIR")) + "/tools/terrainshot/terrainshot";
    const std::string command = "'" + tool + "' '" + dir + "/shots' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const zone_layout::zone &z : zone_layout::zones) {
        const std::string zone = std::string(z.folder).substr(0, std::string(z.folder).find('.'));
        for (const char *picture : {"approach", "hills", "high", "approach-screen", "hills-screen", "high-screen",
                                    "map", "relief"}) {
            const std::filesystem::path png = std::filesystem::path(dir) / "shots" / (zone + "-" + picture + ".png");
            ASSERT_TRUE(std::filesystem::is_regular_file(png)) << png;
            EXPECT_GT(std::filesystem::file_size(png), 8000u) << png; // a picture, not a blank
        }
    }
}
