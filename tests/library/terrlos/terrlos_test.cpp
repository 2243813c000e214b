// Line of sight over a ridge: the test stands in for the terrain height
// (the linker sends terrain_height here) and counts the queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/terrlos.h"
#include "library/debug/fatal.h"

using testing::ExitedWithCode;

namespace {

// A ridge 2000 ft high along z = 0x4000000 (a band 2 ft wide); flat at 0
// elsewhere.
constexpr int32_t FOOT = 256;
constexpr int32_t RIDGE_Z = 0x4000000, RIDGE_HEIGHT = 2000 * FOOT;
int32_t queries;
std::vector<std::pair<int32_t, int32_t>> sampled;

} // namespace

extern "C" int32_t __wrap__Z14terrain_heightii(int32_t x, int32_t z)
{
    queries++;
    sampled.push_back({x, z});
    return z >= RIDGE_Z - FOOT && z <= RIDGE_Z + FOOT ? RIDGE_HEIGHT : 0;
}

namespace {

struct los_case {
    const char *what;
    int32_t a[3], b[3];
    int32_t clear, queries;
};

void start() { queries = 0, sampled.clear(), terrain_max_height = RIDGE_HEIGHT; }

} // namespace

TEST(LineOfSight, SamplesDenselyNearTheFirstEndThenSparsely)
{
    start();
    const int32_t a[3] = {0x1000000, 0x1000, 100 * FOOT}, b[3] = {0x1000000, 0x8001000, 100 * FOOT};
    EXPECT_EQ(terrain_los(a, b, 3), 1); // the 4th coarse sample passes just beside the ridge
    ASSERT_EQ(queries, 15);
    // 8 samples 1/64 of the way apart, then 7 samples 1/8 apart; b itself is not tested.
    const int32_t fine = 0x8000000 / 64, coarse = 0x8000000 / 8;
    for (int32_t i = 0; i < 8; i++)
        EXPECT_EQ(sampled[i].second, 0x1000 + i * fine) << i;
    for (int32_t i = 0; i < 7; i++)
        EXPECT_EQ(sampled[8 + i].second, 0x1000 + 8 * fine + i * coarse) << i;
}

TEST(LineOfSight, ARidgeAcrossTheWayAtBothRates)
{
    const int32_t low = 100 * FOOT, high = 4000 * FOOT;
    const los_case cases[] = {
        // The ridge at 1/2 of the way: the 4th coarse sample falls on it.
        {"blocked", {0, RIDGE_Z - 0x2000000, low}, {0, RIDGE_Z + 0x2000000, low}, 0, 12},
        {"passing over it", {0, RIDGE_Z - 0x2000000, high}, {0, RIDGE_Z + 0x2000000, low}, 1, 15},
        {"both ends above the highest post", {0, RIDGE_Z - 0x2000000, high}, {0, RIDGE_Z + 0x2000000, high}, 1, 0},
        {"the first point under the ground", {0, RIDGE_Z, low}, {0, RIDGE_Z + 0x2000000, high}, 0, 1},
        {"level with the ridge", {0, RIDGE_Z - 0x2000000, RIDGE_HEIGHT}, {0, RIDGE_Z + 0x2000000, RIDGE_HEIGHT}, 1, 15},
    };
    for (const los_case &c : cases) {
        start();
        EXPECT_EQ(terrain_los(c.a, c.b, 3), c.clear) << c.what;
        EXPECT_EQ(queries, c.queries) << c.what;
        start();
        int32_t point[3] = {-1, -1, -1};
        EXPECT_EQ(terrain_los_hit(c.a, c.b, point, 3), c.clear) << c.what;
        if (!c.clear && c.queries == 1) {
            EXPECT_EQ(point[0] | point[1] | point[2], 0) << c.what; // blocked at once: (0, 0, 0)
        }
    }
}

TEST(LineOfSight, TheHitPointIsTheLastClearSample)
{
    start();
    const int32_t a[3] = {0, RIDGE_Z - 0x2000000, 100 * FOOT}, b[3] = {0, RIDGE_Z + 0x2000000, 100 * FOOT};
    int32_t point[3];
    EXPECT_EQ(terrain_los_hit(a, b, point, 3), 0);
    const int32_t coarse = 0x4000000 / 8;
    EXPECT_EQ(point[1], a[1] + 8 * (coarse / 8) + 2 * coarse); // the coarse sample before the ridge
    EXPECT_EQ(point[2], 100 * FOOT);
}

TEST(LineOfSight, TheSingleRateFormsTakeNSamples)
{
    // n samples 1/2^n apart: with n = 3 the first 3/8 of the way, so a ridge
    // at 1/2 is missed (kept as it was).
    start();
    const int32_t a[3] = {0, RIDGE_Z - 0x2000000, 100 * FOOT}, b[3] = {0, RIDGE_Z + 0x2000000, 100 * FOOT};
    EXPECT_EQ(terrain_los_linear(a, b, 3), 1);
    EXPECT_EQ(queries, 3);
    start();
    const int32_t near[3] = {0, RIDGE_Z - 0x800000, 100 * FOOT}, far[3] = {0, RIDGE_Z + 0x3800000, 100 * FOOT};
    int32_t point[3];
    EXPECT_EQ(terrain_los_linear_hit(near, far, point, 3), 0); // sample 2 of 3 falls on the ridge
    EXPECT_EQ(point[1], RIDGE_Z - 0x800000);
}

TEST(LineOfSight, DifferencesOfFarApartEndsDoNotWrap)
{
    start();
    // 0x7FFFFFFF - (-0x7FFFFFFF) does not fit a word: the steps still point
    // from a to b.
    const int32_t a[3] = {0, -0x7FFFFFFF, 100 * FOOT}, b[3] = {0, 0x7FFFFFFF, 100 * FOOT};
    EXPECT_EQ(terrain_los(a, b, 3), 1);
    ASSERT_EQ(sampled.size(), 15u);
    for (size_t i = 1; i < sampled.size(); i++)
        EXPECT_GT(sampled[i].second, sampled[i - 1].second) << i;
}

TEST(LineOfSight, AShiftOutsideItsRangeIsFatal)
{
    static const int32_t a[3] = {0, 0, 0}, b[3] = {0, 0x100000, 0};
    for (int32_t n : {-1, 16, 32}) {
        EXPECT_EXIT(
            {
                debug_init();
                terrain_los(a, b, n);
            },
            ExitedWithCode(EXIT_CODE_FATAL),
            "FATAL \\*\\*\\* Line of sight shift -?[0-9]+ lies outside 0\\.\\.15\\. \\(\\\\library\\\\3dvisual\\\\terrlos:[0-9]+\\)");
    }
}
