// The mission's ground-object lists and the nearest-object searches, over a
// small table of shapes whose heights the tests choose.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/gfxinit/fxinit.h"
#include "source/gameplay/dynamic.h"

using testing::ExitedWithCode;

namespace {

// One sector's width: x >> 22 gives the sector, so 0x0fffffff is sector 63 and 0x10000000 is off
// the map. Offsets of 256 units count as one step of distance.
constexpr int32_t SECTOR = 1 << 22;

class Dynamic : public testing::Test {
protected:
    // One shape per type, with its height equal to its type number; type 7 is left without a
    // shape.
    std::vector<shape_header> shapes = std::vector<shape_header>(OBJ3D_SHAPE_SLOTS);
    std::vector<shape_header *> table = std::vector<shape_header *>(OBJ3D_SHAPE_SLOTS, nullptr);
    shape_header **saved_table = nullptr;
    int32_t saved_count = 0;

    void SetUp() override
    {
        // The global shape table is swapped for the fixture's and restored in TearDown.
        saved_table = obj3d_shape_table;
        saved_count = obj3d_shape_count;
        // Every type but 7 has a shape; type t stands t units high, 100 as
        // tall as 99's twin.
        for (int32_t t = 0; t < OBJ3D_SHAPE_SLOTS; t++)
            if (t != 7) {
                shapes[t].height = t;
                table[t] = &shapes[t];
            }
        obj3d_shape_table = table.data();
        obj3d_shape_count = OBJ3D_SHAPE_SLOTS;
        // Frees lists left by an earlier test so every sector starts empty.
        dynamic_free_lists();
    }
    void TearDown() override
    {
        dynamic_free_lists();
        obj3d_shape_table = saved_table;
        obj3d_shape_count = saved_count;
    }
    static std::vector<int32_t> types_in(int32_t sector)
    {
        std::vector<int32_t> out;
        // A sector's list is a 2-byte count followed by gndobj_entry records; memcpy reads the
        // count without an aligned access.
        const uint8_t *list = static_cast<const uint8_t *>(dynamic_lists[sector]);
        int16_t count;
        std::memcpy(&count, list, 2);
        const gndobj_entry *e = reinterpret_cast<const gndobj_entry *>(list + 2);
        for (int32_t i = 0; i < count; i++)
            out.push_back(e[i].shape);
        return out;
    }
};

TEST_F(Dynamic, TallestFirstAndTheTwinGun)
{
    EXPECT_EQ(game_world_setup.mission_layer, dynamic_lists);
    dynamic_play_object(100, 200, 50, 0, 1);
    dynamic_play_object(300, 200, 20, 0, 1);  // lower: appended
    dynamic_play_object(500, 200, 80, 0, 1);  // taller: in front
    gndobj_entry *gun = dynamic_play_object(700, 200, 99, 0x12345678, 2);
    // Taller objects go in front and lower ones are appended. The type-99 gun is listed as type
    // 100.
    EXPECT_EQ(types_in(0), (std::vector<int32_t>{100, 80, 50, 20}));
    // The heading is the upper 16 bits of 0x12345678, and the last argument, 2, lands in flag bits
    // 1 and 2.
    EXPECT_EQ(gun->heading, 0x1234);
    EXPECT_EQ(gun->flags & 0x0006, 2 << 1);
    const int32_t at[3] = {700, 200, 0};
    EXPECT_EQ(dynamic_find_exact(at), gun);
}

TEST_F(Dynamic, The33rdObjectGrowsTheListKeepingItsOrder)
{
    // Thirty-three objects in sector (1, 0), each lower than the last, are each appended. The 33rd
    // raises the capacity to 48 and the order is kept.
    for (int32_t i = 0; i < 33; i++)
        dynamic_play_object(SECTOR + i * 256, 0, 200 - i, 0, 1);
    EXPECT_EQ(dynamic_capacity[1 * DYNAMIC_SECTORS + 0], 48);
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 33; i++)
        expected.push_back(200 - i);
    EXPECT_EQ(types_in(1 * DYNAMIC_SECTORS), expected);
}

TEST_F(Dynamic, PlacingFaults)
{
    // Each EXPECT_EXIT runs in a child process, so debug_init is called inside it.
    EXPECT_EXIT({ debug_init(); dynamic_play_object(0x10000000, 0, 50, 0, 1); }, ExitedWithCode(EXIT_CODE_FATAL),
                "Cannot play dynamic ground object outside map");
    EXPECT_EXIT({ debug_init(); dynamic_play_object(0, 0, 7, 0, 1); }, ExitedWithCode(EXIT_CODE_FATAL),
                "Dynamic ground object of type 7 has no shape");
}

TEST_F(Dynamic, NearestSkipsTreesAndStaysInItsSector)
{
    // Type 13, though nearer, is passed over as a tree, and the hut is returned.
    dynamic_play_object(SECTOR + 10 * 256, SECTOR, 13, 0, 1); // a tree, nearest
    gndobj_entry *hut = dynamic_play_object(SECTOR + 50 * 256, SECTOR, 60, 0, 1);
    EXPECT_EQ(ground_object_nearest(SECTOR, SECTOR), hut);
    // Across the boundary, 1 step away: not seen from this sector.
    dynamic_play_object(SECTOR - 256, SECTOR, 60, 0, 1);
    EXPECT_EQ(ground_object_nearest(SECTOR, SECTOR), hut);
    // At 200 steps away the search, which reaches 100 steps, finds nothing.
    EXPECT_EQ(ground_object_nearest(SECTOR, SECTOR + 200 * 256), nullptr) << "nothing within 100 steps";
}

TEST_F(Dynamic, NearestOfTypeLooksAcrossSectorsAndSkipsDestroyed)
{
    gndobj_entry *near = dynamic_play_object(SECTOR - 256, SECTOR, 60, 0, 1);
    gndobj_entry *far = dynamic_play_object(SECTOR + 900 * 256, SECTOR, 60, 0, 1);
    int32_t distance = -1;
    // Distance is counted in steps of 256, so SECTOR - 256 is 1 away. Setting bit 0 marks the
    // object destroyed, so the search moves on to the one 900 steps away.
    EXPECT_EQ(ground_object_nearest_of_type(SECTOR, SECTOR, 60, &distance), near);
    EXPECT_EQ(distance, 1);
    near->flags |= 1;
    EXPECT_EQ(ground_object_nearest_of_type(SECTOR, SECTOR, 60, &distance), far);
    EXPECT_EQ(distance, 900);
    // At sector 63 only sectors 62 and 63 are scanned on that axis.
    gndobj_entry *edge = dynamic_play_object(0x0fffffff, 0x0fffffff, 61, 0, 1);
    // At sector 63 on both axes the search still finds the object at the map's edge.
    EXPECT_EQ(ground_object_nearest_of_type(0x0fffffff, 0x0fffffff, 61, &distance), edge);
}

} // namespace
