/*
 * Tests the depth list that orders entries for drawing: first a bucket function that splits
 * distances into three bands, then the order in which a flush hands entries to the per-type drawer
 * callbacks. The fixture swaps every drawer for a recorder that appends to a shared vector. It
 * turns the scene fakes on so that shape 77 counts as flat, and it resets the list. Each test then
 * lists entries, flushes, and compares the recorded order; tear-down puts the real drawers back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "library/3dvisual/fx3dobbf.h"
#include "library/debug/fatal.h"
#include "scene_fakes.h"

using ::testing::ExitedWithCode;

namespace {
// Entries in the order the flush passed them to a drawer, cleared before each test.
std::vector<const depth_entry *> drawn;
void record(depth_entry *entry) { drawn.push_back(entry); }

class DepthListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int t = 0; t < DEPTH_TYPE_COUNT; t++) {
            saved[t] = depthlist_drawers[t];
            depthlist_drawers[t] = record;
        }
        drawn.clear();
        scene_fakes = {};
        scene_fakes.on = true;
        scene_fakes.flat_shapes = {77}; // the shape database's answer
        depthlist_reset();
    }
    void TearDown() override
    {
        scene_fakes.on = false;
        for (int t = 0; t < DEPTH_TYPE_COUNT; t++)
            depthlist_drawers[t] = saved[t];
    }
    depth_drawer saved[DEPTH_TYPE_COUNT];
};

// Allocates, fills and inserts one entry without checking the allocation for null, so a test that
// fills the list checks the result itself. The tie key is the word that orders terrain entries of
// equal distance.
depth_entry *list(int32_t type, int32_t distance, int32_t object = 0, int32_t tie = 0)
{
    depth_entry *e = depthlist_alloc();
    e->type = type;
    e->distance = distance;
    e->object.value = object;
    e->words[DEPTH_TIE_KEY].value = tie;
    depthlist_insert(e);
    return e;
}
} // namespace

TEST(DepthListBucket, BoundariesOfTheThreeBands)
{
    // The cases trace three bands. Below 0x100000 the bucket is the distance shifted right by 12,
    // so 0xFFFFF gives 255. Up to 0xFFFFFF it is the distance shifted by 16 plus 256, so 0x110000
    // gives 17 + 256 = 273. Above that it is the distance shifted by 18 plus 512, so 0x1000000
    // gives 576, capped at 767.
    const int32_t cases[][2] = {{0, 0},           {0xFFF, 0},       {0x1000, 1},       {0xFFFFF, 255},
                                {0x100000, 272},  {0x10FFFF, 272},  {0x110000, 273},   {0xFFFFFF, 511},
                                {0x1000000, 576}, {0x103FFFF, 576}, {0x3FFFFFF, 767},  {0x4000000, 767},
                                {INT_MAX, 767}};
    for (auto [distance, bucket] : cases)
        EXPECT_EQ(depthlist_bucket(distance), bucket) << std::hex << distance;
}

TEST_F(DepthListTest, DrawnFromFarToNearWithFlatFirstAndTheNearListLast)
{
    depth_entry *near1 = list(DEPTH_SMOKE, -1);
    depth_entry *mid = list(DEPTH_MOBILE_OBJECT, 0x200000);
    depth_entry *flat1 = list(DEPTH_GROUND_OBJECT, 0x5000000, 77);
    depth_entry *near2 = list(DEPTH_EXPLOSION, -2);
    depth_entry *far = list(DEPTH_CLOUD, 0x5000000);
    depth_entry *standing = list(DEPTH_GROUND_OBJECT, 0x100, 78); // not flat: by distance
    depth_entry *flat2 = list(DEPTH_GROUND_OBJECT, 0x10, 77);
    // 0x200001 - 0x10000 + 0xFFFF is 0x200000, the same distance as mid, and both share bucket 288
    // with 0x20FFFF. Mid, listed first, is expected before this entry, so within a bucket farther
    // comes first and equal distances keep their listed order.
    depth_entry *same_bucket_nearer = list(DEPTH_HAZE, 0x200001 - 0x10000 + 0xFFFF);
    depth_entry *same_bucket_farther = list(DEPTH_HAZE, 0x20FFFF);
    depthlist_flush();
    const std::vector<const depth_entry *> expected = {flat2, flat1, far, same_bucket_farther, mid,
                                                       same_bucket_nearer, standing, near2, near1};
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(depthlist_counts.used, 9);
    EXPECT_EQ(depthlist_counts.near, 2);
}

TEST_F(DepthListTest, TiesKeepTheListedOrderExceptForTerrain)
{
    depth_entry *smoke1 = list(DEPTH_SMOKE, 5000);
    depth_entry *smoke2 = list(DEPTH_SMOKE, 5000);
    depth_entry *terrain_low = list(DEPTH_TERRAIN, 5000, 0, 10);
    depth_entry *terrain_high = list(DEPTH_TERRAIN, 5000, 0, 30);
    depth_entry *terrain_mid = list(DEPTH_TERRAIN, 5000, 0, 20);
    depth_entry *smoke3 = list(DEPTH_SMOKE, 5000);
    depthlist_flush();
    // Terrain triangles of equal distance: the larger tie key first, but only
    // among triangles; everything else after the entries of equal distance.
    const std::vector<const depth_entry *> expected = {smoke1, smoke2, terrain_high, terrain_mid, terrain_low,
                                                       smoke3};
    EXPECT_EQ(drawn, expected);
}

TEST_F(DepthListTest, The7201stEntryIsRefused)
{
    // Distances run from 0 to DEPTH_MAX_ENTRIES - 1, so the last entry listed is the farthest and
    // must be drawn first.
    for (int i = 0; i < DEPTH_MAX_ENTRIES; i++)
        ASSERT_NE(list(DEPTH_SMOKE, i), nullptr);
    EXPECT_EQ(depthlist_alloc(), nullptr);
    EXPECT_EQ(depthlist_counts.used, DEPTH_MAX_ENTRIES);
    depthlist_flush();
    EXPECT_EQ(drawn.size(), (size_t)DEPTH_MAX_ENTRIES); // what was listed is drawn
    EXPECT_EQ(drawn.front()->distance, DEPTH_MAX_ENTRIES - 1);
    depthlist_reset();
    EXPECT_NE(depthlist_alloc(), nullptr);
    EXPECT_EQ(depthlist_counts.used, 1);
    drawn.clear();
    depthlist_flush();
    EXPECT_TRUE(drawn.empty()); // an empty list draws nothing
}

TEST_F(DepthListTest, EachTypeGoesToItsDrawer)
{
    // The drawers the list starts with, one per type; terrain goes by target.
    for (int t = 0; t < DEPTH_TYPE_COUNT; t++)
        EXPECT_NE(saved[t], nullptr) << t;
    int counts[DEPTH_TYPE_COUNT] = {};
    // A lambda without captures is needed to convert to the depth_drawer function pointer, so the
    // counts are reached through a static pointer instead of a capture.
    static int *the_counts;
    the_counts = counts;
    for (int t = 0; t < DEPTH_TYPE_COUNT; t++)
        depthlist_drawers[t] = [](depth_entry *e) { the_counts[e->type]++; };
    for (int t = 0; t < DEPTH_TYPE_COUNT; t++)
        list(t, 1000 * t, 1000 + t);
    list(DEPTH_GROUND_OBJECT, 50, 77); // flat: through the ground-object drawer too
    depthlist_flush();
    for (int t = 0; t < DEPTH_TYPE_COUNT; t++)
        EXPECT_EQ(counts[t], t == DEPTH_GROUND_OBJECT ? 2 : 1) << t;
}

TEST_F(DepthListTest, AnUnknownTypeIsFatalInEitherPass)
{
    struct {
        int32_t type, distance, line;
    } cases[] = {{DEPTH_TYPE_COUNT, 100, 348}, {-1, 0x5000000, 348}, {99, -5, 447}};
    for (auto &c : cases) {
        const std::string expected = "FATAL \\*\\*\\* Unknown object type\\. \\(\\\\library\\\\3dvisual\\\\fx3dobbf:" +
                                     std::to_string(c.line) + "\\)";
        EXPECT_EXIT(
            {
                debug_init();
                list(DEPTH_SMOKE, 7);
                list(c.type, c.distance);
                depthlist_flush();
            },
            ExitedWithCode(EXIT_CODE_FATAL), expected);
    }
}
