// The gameplay sector grid: adding and removing objects, sides, models, the
// ground objects built from the grid, the distance to the front and the
// laser marks.
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "gameplay_fixture.h"
#include "library/debug/fatal.h"
#include "source/weapons/targets.h"
#include "support/case_name.h"

using testing::ExitedWithCode;

namespace {

// Counts pool records with a nonzero type; a type of 0 marks a free record.
int32_t objects_in_use()
{
    int32_t n = 0;
    for (const gameplay_object &o : gameplay_objects)
        n += o.type != 0;
    return n;
}

TEST_F(GameplayTest, AddingKeepsTheSlotsThePoolAndTheLowGround)
{
    // Two AAA slots: the third is dropped and leaves its pool record free.
    gameplay_add_object(GAMEPLAY_AAA, at(5, 10) + 77, at(6, 10) + 300);
    gameplay_add_object(GAMEPLAY_AAA, at(5, 20), at(6, 20));
    gameplay_add_object(GAMEPLAY_AAA, at(5, 30), at(6, 30));
    EXPECT_EQ(objects_in_use(), 2);
    // Slot 0 of sector (5, 6) is the first AAA added.
    const gameplay_object *first = gameplay_slot_object(5, 6, GAMEPLAY_AAA, 0);
    ASSERT_NE(first, nullptr);
    // Stored positions are rounded down to 256 units: x loses the +77, and z offset 2560 + 300 =
    // 2860 becomes 11 × 256.
    EXPECT_EQ(first->x, at(5, 10));
    EXPECT_EQ(first->z, at(6, 11));
    EXPECT_NE(gameplay_slot_object(5, 6, GAMEPLAY_AAA, 1), nullptr);
    // Raised ground drops the object; off the map nothing happens.
    test_world.hills.push_back({at(7, 0), at(7, 0), at(8, 0) - 1, at(8, 0) - 1, 1});
    // The hill covers all of sector (7, 7) at height 1, so this SAM is not stored.
    gameplay_add_object(GAMEPLAY_SAM, at(7, 100), at(7, 100));
    // 0x10000000 shifted right by 22 is sector 64, one past the grid, and z of -1 is negative;
    // neither call stores anything.
    gameplay_add_object(GAMEPLAY_SAM, 0x10000000, 0);
    gameplay_add_object(GAMEPLAY_SAM, 0, -1);
    EXPECT_EQ(objects_in_use(), 2);
    EXPECT_EQ(gameplay_slot_object(7, 7, GAMEPLAY_SAM, 0), nullptr);
    // A release frees the first record, and the next object takes it.
    gameplay_editor_reference[0] = at(5, 10);
    gameplay_editor_reference[1] = at(6, 10);
    gameplay_remove_nearest(GAMEPLAY_AAA, at(5, 0), at(6, 0));
    // Pool record 0 held the first AAA, and its type is now 0.
    EXPECT_EQ(gameplay_objects[0].type, 0);
    gameplay_add_object(GAMEPLAY_TANK, at(1, 1), at(1, 1));
    // The tank reuses the freed record 0 rather than a later one.
    EXPECT_EQ(gameplay_slot_object(1, 1, GAMEPLAY_TANK, 0), &gameplay_objects[0]);
}

TEST_F(GameplayTest, AFullPoolDropsTheObject)
{
    // i / 4 % 64 and i / 256 put four objects in each sector, moving along x and then along z.
    for (int32_t i = 0; i < GAMEPLAY_OBJECTS_MAX; i++)
        gameplay_add_object(GAMEPLAY_EXTRA, at(i / 4 % 64, 0), at(i / 256, 1));
    EXPECT_EQ(objects_in_use(), GAMEPLAY_OBJECTS_MAX);
    // With every record in use, the AAA finds no record and is not stored in any slot.
    gameplay_add_object(GAMEPLAY_AAA, at(63, 5), at(63, 5));
    EXPECT_EQ(gameplay_slot_object(63, 63, GAMEPLAY_AAA, 0), nullptr);
}

TEST_F(GameplayTest, AnUnknownTypeIsFatal)
{
    // Type 9 is past the eight known types. debug_init runs inside the death test's child before
    // the fatal exit with code 10.
    EXPECT_EXIT(
        {
            debug_init();
            gameplay_add_object(9, at(1, 1), at(1, 1));
        },
        ExitedWithCode(10), "Adding Unknown Gameplay Object");
}

TEST_F(GameplayTest, RemoveNearestTakesTheEarlierSlotOnTiesAndStopsAtAHole)
{
    // Three tanks in sector (3, 3) at x offsets 10, 30 and 50 take slots 0, 1 and 2.
    gameplay_add_object(GAMEPLAY_TANK, at(3, 10), at(3, 0));
    gameplay_add_object(GAMEPLAY_TANK, at(3, 30), at(3, 0));
    gameplay_add_object(GAMEPLAY_TANK, at(3, 50), at(3, 0));
    // Slots 0 and 1 lie equally far from the reference: slot 0 goes.
    gameplay_editor_reference[0] = at(3, 20);
    gameplay_editor_reference[1] = at(3, 0);
    gameplay_remove_nearest(GAMEPLAY_TANK, at(3, 0), at(3, 0));
    EXPECT_EQ(gameplay_slot_object(3, 3, GAMEPLAY_TANK, 0), nullptr) << "ties go to the earlier slot";
    ASSERT_NE(gameplay_slot_object(3, 3, GAMEPLAY_TANK, 1), nullptr);
    // Slot 0 is a hole now: the scan ends there and the others stay.
    gameplay_remove_nearest(GAMEPLAY_TANK, at(3, 0), at(3, 0));
    // The second removal took nothing: three added, one removed, two left.
    EXPECT_EQ(objects_in_use(), 2);
    // Types outside 1-8 do nothing.
    gameplay_remove_nearest(0, at(3, 0), at(3, 0));
    gameplay_remove_nearest(9, at(3, 0), at(3, 0));
    // clear_sector_type ignores type 9 in the same way remove_nearest does.
    gameplay_clear_sector_type(9, at(3, 0), at(3, 0));
    EXPECT_EQ(objects_in_use(), 2);
    // Clearing empties the tanks in slots 1 and 2, past the hole at slot 0.
    gameplay_clear_sector_type(GAMEPLAY_TANK, at(3, 0), at(3, 0));
    EXPECT_EQ(objects_in_use(), 0);
}

TEST_F(GameplayTest, SidesAreStoredSwappedAndReadOnlyOnTheMap)
{
    EXPECT_EQ(gameplay_side_at(0, 0), GAMEPLAY_SIDE_NEUTRAL) << "a reset makes every sector neutral";
    gameplay_set_side(1, at(2, 0), at(2, 0));
    gameplay_set_side(2 + 8, at(3, 0), at(3, 0)); // low three bits only
    gameplay_set_side(0, at(4, 0), at(4, 0));
    gameplay_set_side(1, 0x10000000, 0);
    // The swap trades sides 1 and 2 and leaves 0 alone. The sector set to 1 reads 2, the one set
    // to 10 reads 1, and the untouched (5, 5) reads 3.
    gameplay_swap_sides();
    EXPECT_EQ(gameplay_side_at(at(2, 5), at(2, 5)), 2);
    EXPECT_EQ(gameplay_side_at(at(3, 5), at(3, 5)), 1);
    EXPECT_EQ(gameplay_side_at(at(4, 5), at(4, 5)), 0);
    EXPECT_EQ(gameplay_side_at(at(5, 5), at(5, 5)), 3);
    // Reads off the map give side 0 and front distance -1.
    EXPECT_EQ(gameplay_side_at(0x10000000, 0), 0);
    EXPECT_EQ(gameplay_side_at(0, 0x10000000), 0);
    EXPECT_EQ(gameplay_front_distance_at(0x10000000, 0), -1);
    EXPECT_EQ(gameplay_front_distance_at(0, -1), -1);
}

// One row of the model table: the war zone and side set before the lookups, and the four model
// numbers expected for AAA, SAM, tank and APC.
struct model_case {
    const char *name;
    int32_t zone, side;
    int32_t aaa, sam, tank, apc;
};

class GameplayModels : public GameplayTest, public testing::WithParamInterface<model_case> {};

TEST_P(GameplayModels, BySideAndZone)
{
    const model_case &c = GetParam();
    // The model lookups read the war zone through the zone hook, so setting test_world is enough.
    test_world.war_zone = c.zone;
    EXPECT_EQ(gameplay_aaa_type(c.side), c.aaa);
    EXPECT_EQ(gameplay_sam_type(c.side), c.sam);
    EXPECT_EQ(gameplay_tank_type(c.side), c.tank);
    EXPECT_EQ(gameplay_apc_type(c.side), c.apc);
}

// Side 2 in zones 1 and 4 shares one set of models and in zone 3 gets another. Side 1 in zone 2
// and side 3 in zone 1 match. Side 1 in zone 3 takes zone 3's SAM and tank but keeps AAA 211.
INSTANTIATE_TEST_SUITE_P(Table, GameplayModels,
                         testing::Values(model_case{"enemy zone 1", 1, 2, 99, 84, 90, 54},
                                         model_case{"enemy zone 4", 4, 2, 99, 84, 90, 54},
                                         model_case{"enemy zone 3", 3, 2, 450, 469, 456, 208},
                                         model_case{"allied zone 2", 2, 1, 211, 80, 244, 208},
                                         model_case{"neutral zone 1", 1, 3, 211, 80, 244, 208},
                                         model_case{"allied zone 3", 3, 1, 211, 469, 456, 208}),
                         case_name());

TEST_F(GameplayTest, AWarZoneOutsideOneToFourIsFatal)
{
    // 0 and 5 sit just outside 1 to 4, and each runs its own death test.
    for (int32_t zone : {0, 5}) {
        test_world.war_zone = zone;
        EXPECT_EXIT(
            {
                debug_init();
                gameplay_sam_type(1);
            },
            ExitedWithCode(10), "Invalid map");
    }
}

TEST_F(GameplayTest, TheMapBuildsGroundObjectsOutsideRowSixtyThree)
{
    // Sector (10, 11) is made side 2, so in the default zone 1 its objects get models 99, 84 and
    // 54.
    gameplay_set_side(2, at(10, 0), at(11, 0));
    gameplay_add_object(GAMEPLAY_AAA, at(10, 5), at(11, 6));
    gameplay_add_object(GAMEPLAY_SAM, at(10, 7), at(11, 8));
    gameplay_add_object(GAMEPLAY_APC, at(10, 9), at(11, 9));
    gameplay_add_object(GAMEPLAY_RECON, at(10, 10), at(11, 10)); // no ground object
    gameplay_add_object(GAMEPLAY_TANK, at(20, 1), at(21, 2));     // side 3
    gameplay_add_object(GAMEPLAY_AAA, at(63, 1), at(5, 1));       // row 63: stored, not built
    gameplay_add_object(GAMEPLAY_SAM, at(5, 1), at(63, 1));
    // The build frees the mission lists once through the hook, then plays the objects into their
    // sectors' lists in AAA, SAM, APC order.
    gameplay_build_map();
    EXPECT_EQ(test_world.lists_freed, 1);
    const std::vector<gndobj_entry> &enemy = test_world.mission[10 * 64 + 11];
    ASSERT_EQ(enemy.size(), 3u);
    EXPECT_EQ(enemy[0].shape, 99);
    EXPECT_EQ(enemy[1].shape, 84);
    EXPECT_EQ(enemy[2].shape, 54);
    for (const gndobj_entry &e : enemy)
        EXPECT_EQ(e.heading, 0x8000) << "side 2 faces a half turn";
    const std::vector<gndobj_entry> &neutral = test_world.mission[20 * 64 + 21];
    ASSERT_EQ(neutral.size(), 1u);
    EXPECT_EQ(neutral[0].shape, 244);
    EXPECT_EQ(neutral[0].heading, 0);
    // An object in row 63 of either x or z is skipped by the build, though it stays stored.
    EXPECT_EQ(test_world.mission.count(63 * 64 + 5), 0u);
    EXPECT_EQ(test_world.mission.count(5 * 64 + 63), 0u);
    // The AAA and SAM objects of the built rows get ground targets.
    const gameplay_object *aaa = gameplay_slot_object(10, 11, GAMEPLAY_AAA, 0);
    // The AAA's target record names the entry the build played, which the find hook located again.
    ASSERT_NE(aaa->ground_target, nullptr);
    EXPECT_EQ(aaa->ground_target->object, &enemy[0]);
    EXPECT_NE(gameplay_slot_object(10, 11, GAMEPLAY_SAM, 0)->ground_target, nullptr);
    EXPECT_EQ(gameplay_slot_object(10, 11, GAMEPLAY_APC, 0)->ground_target, nullptr);
    EXPECT_EQ(gameplay_slot_object(63, 5, GAMEPLAY_AAA, 0)->ground_target, nullptr);
    // Only the AAA and the SAM of sector (10, 11) took target records.
    EXPECT_EQ(targets_in_use, 2);
}

TEST_F(GameplayTest, AHoleLeftBySlotZeroIsStillBuilt)
{
    // Removing the SAM nearest the reference at offset 1 empties slot 0 and leaves slot 1.
    gameplay_add_object(GAMEPLAY_SAM, at(4, 1), at(4, 1));
    gameplay_add_object(GAMEPLAY_SAM, at(4, 2), at(4, 2));
    gameplay_editor_reference[0] = at(4, 1);
    gameplay_editor_reference[1] = at(4, 1);
    gameplay_remove_nearest(GAMEPLAY_SAM, at(4, 0), at(4, 0));
    // The build passes over the hole at slot 0 and still builds slot 1, whereas remove_nearest's
    // scan stops there.
    gameplay_build_map();
    ASSERT_EQ(test_world.mission[4 * 64 + 4].size(), 1u);
    EXPECT_NE(gameplay_slot_object(4, 4, GAMEPLAY_SAM, 1)->ground_target, nullptr);
}

TEST_F(GameplayTest, RebuildsAndResetsGiveTheirTargetRecordsBack)
{
    gameplay_set_side(1, at(6, 0), at(6, 0));
    // Two AAA and two SAM on side-1 ground in sector (6, 6), each needing a target record.
    for (int32_t i = 0; i < 2; i++) {
        gameplay_add_object(GAMEPLAY_AAA, at(6, 10 + i), at(6, 10));
        gameplay_add_object(GAMEPLAY_SAM, at(6, 20 + i), at(6, 20));
    }
    const int32_t before = targets_in_use;
    gameplay_build_map();
    EXPECT_EQ(targets_in_use, before + 4);
    // Each rebuild gives back the four records of the last build before taking four, so the count
    // does not grow.
    for (int32_t i = 0; i < 5; i++)
        gameplay_build_map();
    EXPECT_EQ(targets_in_use, before + 4) << "each rebuild gives the last records back";
    const target_record *t = gameplay_slot_object(6, 6, GAMEPLAY_AAA, 1)->ground_target;
    // Entry 1 of the rebuilt list is AAA slot 1, with entries ordered by type and then by slot.
    EXPECT_EQ(t->object, &test_world.mission[6 * 64 + 6][1]) << "the record names the new list";
    // Clearing the sectors gives back all four records.
    gameplay_clear_sectors();
    EXPECT_EQ(targets_in_use, before);
}

TEST_F(GameplayTest, AnAirDefenceWithoutItsGroundObjectIsFatal)
{
    gameplay_add_object(GAMEPLAY_AAA, at(9, 1), at(9, 1));
    // With find_nothing set, the build's lookup for the AAA's played entry returns null, and the
    // build exits with code 10.
    test_world.find_nothing = true;
    EXPECT_EXIT(
        {
            debug_init();
            gameplay_build_map();
        },
        ExitedWithCode(10), "Couldn't find dynamic ground object's ground_object instance");
}

TEST_F(GameplayTest, SidesGoToTheMappedFixedObjects)
{
    gameplay_set_side(2, at(8, 0), at(8, 0));
    gndobj_entry mapped{}, plain{};
    mapped.shape = 500;
    mapped.flags = 0x0801; // destroyed and lased stay
    plain.shape = 501;
    // Two fixed entries in sector (8, 8), of which only shape 500 has a map symbol.
    test_world.fixed[8 * 64 + 8] = {mapped, plain};
    test_world.symbol_shapes = {500};
    // The side goes into bits 1 and 2 of symbol entries only, and flags 0x0801 outside those bits
    // are kept.
    gameplay_apply_sides();
    EXPECT_EQ(test_world.fixed[8 * 64 + 8][0].flags, 0x0801 | (2 << 1));
    EXPECT_EQ(test_world.fixed[8 * 64 + 8][1].flags, 0);
    // Applying again replaces the old side bits instead of adding to them, so side 2's bits are
    // gone.
    gameplay_set_side(1, at(8, 0), at(8, 0));
    gameplay_apply_sides();
    EXPECT_EQ(test_world.fixed[8 * 64 + 8][0].flags, 0x0801 | (1 << 1));
}

TEST_F(GameplayTest, FriendlyLandingNeedsOwnOrNeutralGroundAndARunway)
{
    waypoint *last = reinterpret_cast<waypoint *>(&test_world); // only tested for null
    gameplay_set_side(1, at(1, 0), at(1, 0));
    gameplay_set_side(2, at(2, 0), at(2, 0));
    // Feature type 6 counts as a runway and 5 does not.
    test_world.runway_surface = 6;
    EXPECT_EQ(gameplay_friendly_landing(at(1, 1), at(1, 1), last), 1);
    // Sector (5, 5) is still neutral from the reset, and neutral ground counts as friendly.
    EXPECT_EQ(gameplay_friendly_landing(at(5, 1), at(5, 1), last), 1);
    EXPECT_EQ(gameplay_friendly_landing(at(2, 1), at(2, 1), last), 0);
    test_world.runway_surface = 5;
    EXPECT_EQ(gameplay_friendly_landing(at(1, 1), at(1, 1), last), 0);
    EXPECT_EXIT(
        {
            debug_init();
            gameplay_friendly_landing(at(1, 1), at(1, 1), nullptr);
        },
        ExitedWithCode(10), "could not find last waypoint");
}

// An independent reference: breadth-first steps from every inner sector
// that borders another side.
std::vector<int32_t> front_reference(const std::vector<int32_t> &sides)
{
    // 255 marks a sector that is never reached, so a grid with no border between sides stays 255
    // everywhere.
    std::vector<int32_t> d(64 * 64, 255);
    std::deque<int32_t> queue;
    // Only inner sectors 1 to 62 become seeds, so their neighbour indices stay on the grid; edge
    // sectors get distances only by spreading.
    for (int32_t x = 1; x < 63; x++)
        for (int32_t z = 1; z < 63; z++) {
            const int32_t s = sides[x * 64 + z];
            if (s != sides[(x - 1) * 64 + z] || s != sides[(x + 1) * 64 + z] || s != sides[x * 64 + z - 1] ||
                s != sides[x * 64 + z + 1]) {
                d[x * 64 + z] = 0;
                queue.push_back(x * 64 + z);
            }
        }
    while (!queue.empty()) {
        const int32_t c = queue.front();
        queue.pop_front();
        const int32_t x = c / 64, z = c % 64;
        const int32_t next[4][2] = {{x - 1, z}, {x + 1, z}, {x, z - 1}, {x, z + 1}};
        for (const auto &n : next) {
            if (n[0] < 0 || n[0] > 63 || n[1] < 0 || n[1] > 63)
                continue;
            // From distance-0 seeds in breadth-first order, the first shorter step found is the
            // final one, so each sector is queued once at most.
            if (d[n[0] * 64 + n[1]] > d[c] + 1) {
                d[n[0] * 64 + n[1]] = d[c] + 1;
                queue.push_back(n[0] * 64 + n[1]);
            }
        }
    }
    return d;
}

void expect_front_matches(const std::vector<int32_t> &sides)
{
    // Every sector gets its side first, and only then is the distance map built from the whole
    // grid.
    for (int32_t x = 0; x < 64; x++)
        for (int32_t z = 0; z < 64; z++)
            gameplay_set_side(sides[x * 64 + z], at(x, 0), at(z, 0));
    gameplay_front_distance_build();
    const std::vector<int32_t> want = front_reference(sides);
    for (int32_t x = 0; x < 64; x++)
        for (int32_t z = 0; z < 64; z++)
            ASSERT_EQ(gameplay_front_distance_at(at(x, 3), at(z, 3)), want[x * 64 + z]) << x << "," << z;
}

TEST_F(GameplayTest, FrontDistanceMatchesABreadthFirstReference)
{
    std::vector<int32_t> sides(64 * 64, 1);
    expect_front_matches(sides); // no front: 255 everywhere
    EXPECT_EQ(gameplay_front_distance_at(at(30, 0), at(30, 0)), 255);
    // A lone side-2 sector at (20, 40): it and its four neighbours are seeds at 0, and (22, 40) is
    // one step away.
    sides[20 * 64 + 40] = 2; // an island
    expect_front_matches(sides);
    EXPECT_EQ(gameplay_front_distance_at(at(20, 0), at(40, 0)), 0);
    EXPECT_EQ(gameplay_front_distance_at(at(21, 0), at(40, 0)), 0);
    EXPECT_EQ(gameplay_front_distance_at(at(22, 0), at(40, 0)), 1);
    sides.assign(64 * 64, 1);
    for (int32_t z = 0; z < 64; z++)
        sides[0 * 64 + z] = 2; // an edge column is never a seed itself
    expect_front_matches(sides);
    // Column 0 borders column 1, but only column 1 is an inner seed, so (0, 10) reads 1.
    EXPECT_EQ(gameplay_front_distance_at(at(0, 0), at(10, 0)), 1);
    // A fixed seed gives the same three maps on every run.
    std::mt19937 random(44);
    for (int32_t round = 0; round < 3; round++) {
        for (int32_t &s : sides)
            s = 1;
        for (int32_t blob = 0; blob < 6; blob++) {
            // Six squares of radius 0 to 8 are filled with side 2, except that about one cell in
            // eight becomes side 3, so fronts form between three sides.
            const int32_t cx = (int32_t)(random() % 64), cz = (int32_t)(random() % 64), r = (int32_t)(random() % 9);
            for (int32_t x = std::max(0, cx - r); x <= std::min(63, cx + r); x++)
                for (int32_t z = std::max(0, cz - r); z <= std::min(63, cz + r); z++)
                    sides[x * 64 + z] = 2 + (int32_t)(random() % 8 == 0);
        }
        expect_front_matches(sides);
    }
}

TEST_F(GameplayTest, LaserMarksTheNearestUnmarkedObjectFixedFirst)
{
    gndobj_entry near_fixed{}, far_fixed{}, near_mission{};
    near_fixed.x = 100, near_fixed.z = 100;
    far_fixed.x = 3000, far_fixed.z = 3000;
    near_mission.x = 100, near_mission.z = 100; // as near: the fixed one comes first
    near_mission.flags = GNDOBJ_FLAG_LASED;      // an old mark is cleared
    test_world.fixed[7 * 64 + 7] = {far_fixed, near_fixed};
    test_world.mission[7 * 64 + 7] = {near_mission};
    // Both lasers sit at (110, 100) in sector (7, 7). The first marks near_fixed, 10 units away;
    // the second, finding it marked, takes the mission entry at the same distance.
    gameplay_add_object(GAMEPLAY_LASER, at(7, 110), at(7, 100));
    gameplay_add_object(GAMEPLAY_LASER, at(7, 110), at(7, 100));
    gameplay_add_object(GAMEPLAY_LASER, at(63, 1), at(63, 1)); // row 63 marks nothing
    gameplay_mark_ground_objects();
    EXPECT_EQ(test_world.fixed[7 * 64 + 7][1].flags & GNDOBJ_FLAG_LASED, GNDOBJ_FLAG_LASED);
    EXPECT_EQ(test_world.mission[7 * 64 + 7][0].flags & GNDOBJ_FLAG_LASED, GNDOBJ_FLAG_LASED)
        << "the second laser takes the next nearest unmarked";
    // far_fixed is never the nearest unmarked entry, so it stays clear.
    EXPECT_EQ(test_world.fixed[7 * 64 + 7][0].flags & GNDOBJ_FLAG_LASED, 0);
}

} // namespace
