// Golden pictures of the terrainshot tests: a 640 x 480 frame is kept as
// its 80 x 60 block means (binary PPM in golden/), compared with a small
// tolerance per block channel. With Z44_UPDATE_GOLDEN set the tests write
// the pictures instead.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/graphics/polygon.h"
#include "support/tempdir.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

constexpr int GOLDEN_W = 640, GOLDEN_H = 480, GOLDEN_BLOCK = 8;
constexpr int GOLDEN_BW = GOLDEN_W / GOLDEN_BLOCK, GOLDEN_BH = GOLDEN_H / GOLDEN_BLOCK;
constexpr int GOLDEN_TOLERANCE = 8; // per channel of an 8 x 8 block's mean

// The frame as 80 x 60 block means, r g b per block.
inline std::vector<uint8_t> block_means(const std::vector<uint32_t> &pixels)
{
    std::vector<uint8_t> out((size_t)GOLDEN_BW * GOLDEN_BH * 3);
    for (int by = 0; by < GOLDEN_BH; by++)
        for (int bx = 0; bx < GOLDEN_BW; bx++)
            for (int c = 0; c < 3; c++) {
                int sum = 0;
                for (int y = 0; y < GOLDEN_BLOCK; y++)
                    for (int x = 0; x < GOLDEN_BLOCK; x++)
                        sum += (int)(pixels[(size_t)(by * GOLDEN_BLOCK + y) * GOLDEN_W + bx * GOLDEN_BLOCK + x] >>
                                         (16 - 8 * c) &
                                     255);
                out[((size_t)by * GOLDEN_BW + bx) * 3 + c] =
                    (uint8_t)((sum + GOLDEN_BLOCK * GOLDEN_BLOCK / 2) / (GOLDEN_BLOCK * GOLDEN_BLOCK));
            }
    return out;
}

// A golden picture of a test folder (relative to the source tree).
inline std::string golden_path(const std::string &name, const std::string &folder = "tests/tools/terrainshot")
{
    return std::string(std::getenv("Z44_SOURCE_DIR")) + "/" + folder + "/golden/" + name + ".ppm";
}

inline void compare_with_golden(const std::string &name, const std::vector<uint8_t> &means,
                                const std::string &folder = "tests/tools/terrainshot")
{
    const std::string path = golden_path(name, folder);
    const std::string header = "P6\n" + std::to_string(GOLDEN_BW) + " " + std::to_string(GOLDEN_BH) + "\n255\n";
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
        bad += d > GOLDEN_TOLERANCE;
    }
    EXPECT_EQ(bad, 0) << name << ": " << bad << " block channels differ, the worst by " << worst;
}

// The last picture compared with its golden one.
inline void compare_picture_with_golden(const std::string &name) { compare_with_golden(name, block_means(terrainshot_pixels())); }

// The pixels of a 640 x 480 picture inside the rectangle (x, y, width,
// height) that are not the clear value, or -1 when some pixel outside it is
// not the clear value either.
template <class T> int drawn_inside_only(const std::vector<T> &pixels, int x, int y, int width, int height, T clear)
{
    int drawn = 0;
    for (int py = 0; py < GOLDEN_H; py++)
        for (int px = 0; px < GOLDEN_W; px++) {
            const bool inside = px >= x && px < x + width && py >= y && py < y + height;
            const bool changed = pixels[(size_t)py * GOLDEN_W + px] != clear;
            if (changed && !inside)
                return -1;
            drawn += changed;
        }
    return drawn;
}

// Korea loaded and the board open, in a folder of the test's own.
class KoreaFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_enter_temp_dir();
        terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
    }
    void TearDown() override
    {
        terrainshot_close();
        // A 3D frame leaves its depth range: a map drawn next would fog.
        poly_set_depth_range(0);
    }
};
