// The ring search and its picks.
#include "war_fixture.h"

#include "library/3dvisual/mobobjs.h"

#include <map>
#include <utility>

#include "source/drone/movement.h"
#include "source/warmodel/warsearch.h"

namespace {

// A scripted pick: records the sectors asked and answers from a table.
std::vector<std::pair<int32_t, int32_t>> asked;
std::map<std::pair<int32_t, int32_t>, target_record *> offered;

target_record *scripted(const int32_t *, int32_t sx, int32_t sz, int32_t)
{
    asked.emplace_back(sx, sz);
    auto it = offered.find({sx, sz});
    return it == offered.end() ? nullptr : it->second;
}

constexpr int32_t SECTOR = 1 << 22;

} // namespace

class Search : public WarTest {
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        asked.clear();
        offered.clear();
    }
};

TEST_F(Search, RingLimitsFromTheDistances)
{
    struct ring_case {
        int32_t minimum, maximum;
        size_t asked; // sectors asked from the middle of the map, nothing offered
    };
    const ring_case cases[] = {
        {0, 0, 1},                      // the own sector alone
        {0, 0x200000, 1},               // half a sector rounds down
        {0, 0x200001, 1 + 12},          // just past half rounds up: ring 1, corners twice (4 x 3)
        {0x200001, SECTOR, 4 * 3},      // the own sector skipped
        {0, 5 * SECTOR, 1 + 12 + 20 + 28}, // at most three rings
        {2 * SECTOR, SECTOR, 0},        // an empty window
    };
    for (const ring_case &c : cases) {
        asked.clear();
        const int32_t at[3] = {32 * SECTOR + 5, 32 * SECTOR + 5, 0};
        EXPECT_EQ(war_search(scripted, at, SIDE_ENEMY, c.minimum, c.maximum), nullptr);
        EXPECT_EQ(asked.size(), c.asked) << c.minimum << " " << c.maximum;
    }
}

TEST_F(Search, RingOrderWithCornersTwice)
{
    const int32_t at[3] = {10 * SECTOR, 20 * SECTOR, 0};
    war_search(scripted, at, SIDE_ENEMY, SECTOR, SECTOR);
    const std::vector<std::pair<int32_t, int32_t>> ring1 = {
        {9, 19}, {9, 21}, {11, 21}, {11, 19},  // i = 0: the corners
        {9, 20}, {10, 21}, {11, 20}, {10, 19}, // i = 1: the edges
        {9, 21}, {11, 21}, {11, 19}, {9, 19},  // i = 2: the corners again
    };
    EXPECT_EQ(asked, ring1);
}

TEST_F(Search, MapEdgesCutTheRing)
{
    const int32_t at[3] = {0, 63 * SECTOR, 0};
    war_search(scripted, at, SIDE_ENEMY, 0, SECTOR);
    for (auto s : asked) {
        EXPECT_GE(s.first, 0);
        EXPECT_LE(s.second, 63);
    }
    // Ring 1 keeps (1,62) twice (a corner), (1,63) and (0,62): the own
    // sector, then four tries inside the map.
    const std::vector<std::pair<int32_t, int32_t>> inside = {{0, 63}, {1, 62}, {1, 63}, {0, 62}, {1, 62}};
    EXPECT_EQ(asked, inside);
}

TEST_F(Search, TheOwnSectorAnswersAtOnceAndARingDrawsAmongItsCandidates)
{
    target_record a{}, b{}, c{};
    offered[{5, 5}] = &a;
    offered[{6, 6}] = &b; // a corner: tried twice
    offered[{5, 6}] = &c;
    const int32_t at[3] = {5 * SECTOR, 5 * SECTOR, 0};
    EXPECT_EQ(war_search(scripted, at, SIDE_ALLIED, 0, 3 * SECTOR), &a);
    EXPECT_EQ(asked.size(), 1u);
    // Ring 1 gives b, c, b (the corner twice): the draw is war_random % 3.
    asked.clear();
    // The ring's order: (4,4) (4,6) (6,6) (6,4) | (4,5) (5,6) (6,5) (5,4) |
    // (4,6) (6,6) (6,4) (4,4): the list is b, c, b.
    int32_t draw = (int32_t)((uint32_t)war_random_get_seed() % 3u);
    target_record *expected = draw == 1 ? &c : &b;
    EXPECT_EQ(war_search(scripted, at, SIDE_ALLIED, 0x200001, SECTOR), expected);
}

// The picks, on real records.

TEST_F(Search, AircraftBelowThirtyFeetAreNotPicked)
{
    task *t = task_of(1, SIDE_ENEMY);
    drone *low = drone_in_grid(t, DRONE_CLASS_HELICOPTER, war_sector_centre(8, 8, 7679));
    const int32_t at[3] = {8 * SECTOR, 8 * SECTOR, 0};
    EXPECT_EQ(war_search_random_object(at, SIDE_ENEMY, 0, 0), nullptr);
    low->position.altitude = 7680;
    EXPECT_EQ(war_search_random_object(at, SIDE_ENEMY, 0, 0), &low->own_target);
    EXPECT_EQ(war_search_random_object(at, SIDE_ALLIED, 0, 0), nullptr) << "the other side's record";
}

TEST_F(Search, HiddenGroundTargetsAreSeenOnlyBySectorPicks)
{
    task *t = task_of(8, SIDE_ALLIED);
    drone *d = drone_in_grid(t, DRONE_CLASS_TANK, war_sector_centre(8, 9));
    d->object.state |= DRONE_OBJECT_HIDDEN;
    const int32_t at[3] = {8 * SECTOR, 9 * SECTOR, 0};
    EXPECT_EQ(war_search_visible_ground(at, SIDE_ALLIED, 0, 0), nullptr);
    EXPECT_EQ(war_sector_random_ground(8, 9, 0, SIDE_ALLIED), &d->own_target);
    EXPECT_EQ(war_sector_random_ground(-1, 9, 0, SIDE_ALLIED), nullptr);
    EXPECT_EQ(war_sector_random_ground(8, 64, 0, SIDE_ALLIED), nullptr);
}

TEST_F(Search, AirDefencePrefersTaskNineteen)
{
    task *tanks = task_of(8, SIDE_ENEMY);
    task *guns = task_of(19, SIDE_ENEMY);
    drone_in_grid(tanks, DRONE_CLASS_TANK, war_sector_centre(3, 3));
    drone *gun = drone_in_grid(guns, DRONE_CLASS_ARTILLERY, war_sector_centre(3, 3));
    drone_in_grid(tanks, DRONE_CLASS_TANK, war_sector_centre(3, 3));
    const int32_t at[3] = {3 * SECTOR, 3 * SECTOR, 0};
    for (int32_t i = 0; i < 5; i++)
        EXPECT_EQ(war_search_air_defence(at, SIDE_ENEMY, 0, 0), &gun->own_target);
    // Without one, and without gameplay objects of the sector, none.
    mobobj_remove(&gun->object);
    EXPECT_EQ(war_search_air_defence(at, SIDE_ENEMY, 0, 0), nullptr);
}
