// The terrain on the 8-bit screen: frames of the sample world drawn by the
// software terrain renderers, compared with stored pictures; the ground up to
// the fog start without holes; the same bytes twice (and nothing outside
// the viewport, with the board's frames in frames_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

using ScreenFrames = KoreaFrames;

terrainshot_view screen_view(int32_t detail)
{
    terrainshot_view view;
    view.software = true;
    view.detail = detail;
    return view;
}

} // namespace

TEST_F(ScreenFrames, MatchTheGoldenPicturesAtEveryDetail)
{
    for (const terrainshot_camera &camera : terrainshot_cameras(zone_layout::KOREA))
        for (int32_t detail = 0; detail <= 3; detail++) {
            terrainshot_render(camera, screen_view(detail));
            compare_picture_with_golden(std::string("korea-") + camera.name + "-screen-d" + std::to_string(detail));
        }
}

// From high up, looking down across the land, the ground fills the lower
// part of the picture through the textured tiles, the two before the fog
// start and the fog band: no pixel of it is left at the clear colour.
TEST_F(ScreenFrames, TheTilesBeforeTheFogStartHaveNoHoles)
{
    const terrainshot_camera high = terrainshot_cameras(zone_layout::KOREA)[2];
    for (int32_t detail : {2, 3}) {
        terrainshot_render(high, screen_view(detail));
        const std::vector<uint8_t> indexes = terrainshot_indexes();
        int holes = 0;
        for (int y = 200; y < GOLDEN_H; y++)
            for (int x = 0; x < GOLDEN_W; x++)
                holes += indexes[(size_t)y * GOLDEN_W + x] == TERRAINSHOT_HAZE_INDEX;
        EXPECT_EQ(holes, 0) << "detail " << detail;
    }
}

TEST_F(ScreenFrames, TheSameFrameTwiceGivesTheSameBytes)
{
    const terrainshot_camera camera = terrainshot_cameras(zone_layout::KOREA)[1];
    terrainshot_render(camera, screen_view(2));
    const std::vector<uint8_t> first = terrainshot_indexes();
    terrainshot_render(camera, screen_view(2));
    EXPECT_EQ(terrainshot_indexes(), first);
}
