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

#include "support/tempdir.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

constexpr int W = 640, H = 480, BLOCK = 8, BW = W / BLOCK, BH = H / BLOCK;
constexpr int TOLERANCE = 8; // per channel of an 8 x 8 block's mean

// The frame as 80 x 60 block means, r g b per block.
std::vector<uint8_t> block_means(const std::vector<uint32_t> &pixels)
{
    std::vector<uint8_t> out((size_t)BW * BH * 3);
    for (int by = 0; by < BH; by++)
        for (int bx = 0; bx < BW; bx++)
            for (int c = 0; c < 3; c++) {
                int sum = 0;
                for (int y = 0; y < BLOCK; y++)
                    for (int x = 0; x < BLOCK; x++)
                        sum += (int)(pixels[(size_t)(by * BLOCK + y) * W + bx * BLOCK + x] >> (16 - 8 * c) & 255);
                out[((size_t)by * BW + bx) * 3 + c] = (uint8_t)((sum + BLOCK * BLOCK / 2) / (BLOCK * BLOCK));
            }
    return out;
}

std::string golden_path(const std::string &name)
{
    return std::string(std::getenv("Z44_SOURCE_DIR")) + "/tests/tools/terrainshot/golden/" + name + ".ppm";
}

// Golden pictures are binary PPM files of the block means; with
// Z44_UPDATE_GOLDEN set the test writes them instead.
void compare_with_golden(const std::string &name, const std::vector<uint8_t> &means)
{
    const std::string path = golden_path(name);
    const std::string header = "P6\n" + std::to_string(BW) + " " + std::to_string(BH) + "\n255\n";
    if (std::getenv("Z44_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary);
        out << header;
        out.write(reinterpret_cast<const char *>(means.data()), (std::streamsize)means.size());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden picture " << path;
    std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(stored.size(), header.size() + means.size()) << path;
    ASSERT_EQ(stored.substr(0, header.size()), header);
    int worst = 0, bad = 0;
    for (size_t k = 0; k < means.size(); k++) {
        const int d = std::abs((int)means[k] - (int)(uint8_t)stored[header.size() + k]);
        worst = std::max(worst, d);
        bad += d > TOLERANCE;
    }
    EXPECT_EQ(bad, 0) << name << ": " << bad << " block channels differ, the worst by " << worst;
}

class TerrainFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_enter_temp_dir();
        terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
    }
    void TearDown() override { terrainshot_close(); }
};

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

TEST_F(TerrainFrames, NothingIsDrawnOutsideTheViewport)
{
    terrainshot_view view;
    view.x = 64;
    view.y = 48;
    view.width = 512;
    view.height = 384;
    for (const terrainshot_camera &camera : terrainshot_cameras(zone_layout::KOREA)) {
        terrainshot_render(camera, view);
        const std::vector<uint32_t> pixels = terrainshot_pixels();
        const uint32_t haze = terrainshot_haze();
        int inside_ground = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const bool inside = x >= view.x && x < view.x + view.width && y >= view.y && y < view.y + view.height;
                if (!inside)
                    ASSERT_EQ(pixels[(size_t)y * W + x], haze) << camera.name << " " << x << ", " << y;
                else
                    inside_ground += pixels[(size_t)y * W + x] != haze;
            }
        EXPECT_GT(inside_ground, view.width * view.height / 4) << camera.name;
    }
}

// The headless run: every zone from its cameras into PNG files.
TEST(TerrainShotTool, RendersEveryZoneToPng)
{
    const std::string dir = test_enter_temp_dir();
    const std::string tool = std::string(std::getenv("Z44_BINARY_DIR")) + "/tools/terrainshot/terrainshot";
    const std::string command = "'" + tool + "' '" + dir + "/shots' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const zone_layout::zone &z : zone_layout::zones) {
        const std::string zone = std::string(z.folder).substr(0, std::string(z.folder).find('.'));
        for (const char *camera : {"approach", "hills", "high"}) {
            const std::filesystem::path png = std::filesystem::path(dir) / "shots" / (zone + "-" + camera + ".png");
            ASSERT_TRUE(std::filesystem::is_regular_file(png)) << png;
            EXPECT_GT(std::filesystem::file_size(png), 20000u) << png; // a picture, not a blank
        }
    }
}
