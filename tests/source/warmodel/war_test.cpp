// The war model core: its random numbers, the record pool, and the sector
// records following the drones through the real mobile grid.
#include "war_fixture.h"

#include <algorithm>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/debug/fatal.h"
#include "library/maths/random.h"
#include "source/apnet/apnet.h"
#include "source/drone/movement.h"
#include "source/drone/waypoint.h"
#include "source/weapons/targets.h"

using testing::ExitedWithCode;

namespace {

// The C library formula, written apart.
uint32_t lcg(uint32_t s)
{
    return (uint32_t)(((uint64_t)s * 1103515245ull + 12345ull) & 0xffffffffull);
}

// a & 0x7fff0000 keeps bits 16 to 30 of the first step, and (b >> 16) & 0x7fff moves bits 16 to 30
// of the second step down to bits 0 to 14. So bits 15 and 31 are always zero.
uint32_t combine(uint32_t from)
{
    uint32_t a = lcg(from), b = lcg(a);
    return (a & 0x7fff0000u) | ((b >> 16) & 0x7fffu);
}

} // namespace

// war_random returns the current seed and then advances it to combine(seed), leaving the library's
// random_seed two plain steps on. This also holds for a seed of 0.
TEST_F(WarTest, RandomReturnsTheSeedThenTheCombinedSteps)
{
    for (uint32_t seed : {1u, 0x9e3779b9u, 0u}) {
        war_random_set_seed((int32_t)seed);
        EXPECT_EQ((uint32_t)war_random(), seed);
        uint32_t next = combine(seed);
        EXPECT_EQ(random_seed, lcg(lcg(seed))) << "random_seed is left at the second step";
        EXPECT_EQ((uint32_t)war_random(), next);
        EXPECT_EQ((uint32_t)war_random_get_seed(), combine(next));
    }
}

TEST_F(WarTest, InitialiseSeedsFromTheSharedSeedOrOneInALinkGame)
{
    // SetUp has already initialised the war, so it is released before being initialised again with
    // a new seed.
    war_release_all();
    random_seed = 12345;
    war_initialise();
    EXPECT_EQ((uint32_t)war_random_get_seed(), combine(12345));
    war_release_all();
    link_game = 1;
    war_initialise();
    // In a link game the seed is 1, so the first draw returns 1.
    EXPECT_EQ(war_random(), 1);
}

TEST_F(WarTest, RandomBelowUsesTheUnsignedValueAndNeverDividesByZero)
{
    war_random_set_seed(-7); // a link partner's seed may be negative
    // -7 is taken as 0xfffffff9 = 4294967289, and 4294967289 % 10 = 9.
    EXPECT_EQ(war_random_below(10), (int32_t)(0xfffffff9u % 10u));
    int32_t before = war_random_get_seed();
    // A zero or negative range returns 0 without advancing the seed.
    EXPECT_EQ(war_random_below(0), 0);
    EXPECT_EQ(war_random_below(-3), 0);
    EXPECT_EQ(war_random_get_seed(), before) << "no draw without a range";
}

// After every slot is taken, slots 5 and 9 are freed. The next allocation searches from the
// wrapped cursor, finds 5 and moves the cursor to 6; the one after finds 9.
TEST_F(WarTest, PoolIsNextFitAfterTheCursorWraps)
{
    war_sector_data *records[WAR_POOL_SLOTS];
    for (int32_t i = 0; i < WAR_POOL_SLOTS; i++)
        records[i] = war_pool_alloc();
    EXPECT_EQ(records[0], &war_pool[0]);
    EXPECT_EQ(records[WAR_POOL_SLOTS - 1], &war_pool[WAR_POOL_SLOTS - 1]);
    records[5]->air_count = 3;
    // The sector coordinates passed in are checked against the map (see the off-map case below).
    war_pool_free(records[5], 1, 1);
    war_pool_free(records[9], 1, 1);
    EXPECT_EQ(war_pool[5].in_use, 0);
    EXPECT_EQ(war_pool[5].air_count, 0) << "a released record is zeroed";
    EXPECT_EQ(war_pool_alloc(), &war_pool[5]);
    EXPECT_EQ(war_pool_cursor, 6);
    EXPECT_EQ(war_pool_alloc(), &war_pool[9]);
    EXPECT_EQ(war_pool_used, WAR_POOL_SLOTS);
}

// Allocating WAR_POOL_SLOTS + 1 records, one more than the pool holds, ends the program with this
// message.
TEST_F(WarTest, The2001stRecordIsFatal)
{
    EXPECT_EXIT(
        {
            debug_init();
            for (int32_t i = 0; i <= WAR_POOL_SLOTS; i++)
                war_pool_alloc();
        },
        ExitedWithCode(EXIT_CODE_FATAL), "War model: Out of storage space, need more that 2000 slots");
}

TEST_F(WarTest, ReleasingOffTheMapIsFatal)
{
    EXPECT_EXIT(
        {
            debug_init();
            war_pool_free(war_pool_alloc(), 64, 0);
        },
        ExitedWithCode(EXIT_CODE_FATAL), "War model: Trying to release sector data that's outside the map");
}

// war_sector_data_allied fetches the record or makes it, and each side keeps its own used count.
// The maximum is a high-water mark that neither a release nor war_release_all lowers.
TEST_F(WarTest, NewRecordsCarryNoThreatAndCountTheirSide)
{
    war_sector_data *a = war_sector_data_allied(3, 4);
    EXPECT_EQ(war_sector_data_allied(3, 4), a) << "fetched, not made again";
    war_sector_data_enemy(3, 4);
    war_sector_data_enemy(5, 4);
    for (int32_t v : a->threat)
        EXPECT_EQ(v, WAR_NO_THREAT);
    EXPECT_EQ(war_stats.allied_used, 1);
    EXPECT_EQ(war_stats.enemy_used, 2);
    war_sector_release(SIDE_ENEMY, 5, 4);
    EXPECT_EQ(war_stats.enemy_used, 1);
    EXPECT_EQ(war_stats.enemy_max, 2);
    war_release_all();
    EXPECT_EQ(war_stats.enemy_max, 2) << "the statistics outlive the release";
    EXPECT_EQ(war_pool_used, 0);
}

// Occupancy through the grid and the hooks.

TEST_F(WarTest, AircraftAreCountedPastEightButEightAreStored)
{
    // All nine planes are counted, but only the first eight inserted are stored, in order, in
    // air[0..7]. Aircraft do not touch ground_count.
    task *t = task_of(1, SIDE_ALLIED);
    war_point p = war_sector_centre(10, 12, 100000);
    drone *planes[9];
    for (drone *&d : planes)
        d = drone_in_grid(t, DRONE_CLASS_FIXED_WING, p);
    war_sector_data *r = war_sector_find(SIDE_ALLIED, 10, 12);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->air_count, 9);
    for (int32_t i = 0; i < 8; i++)
        EXPECT_EQ(r->air[i], &planes[i]->own_target);
    EXPECT_EQ(r->ground_count, 0);
}

TEST_F(WarTest, ThePlayerAsNinthTakesTheFirstPlace)
{
    task *t = task_of(1, SIDE_ENEMY);
    war_point p = war_sector_centre(2, 2, 100000);
    drone *first = drone_in_grid(t, DRONE_CLASS_FIXED_WING, p);
    for (int32_t i = 0; i < 7; i++)
        drone_in_grid(t, DRONE_CLASS_HELICOPTER, p);
    // user_drone is set before the insert so the enter hook sees this drone as the player. The
    // player then takes air[0] and the first plane loses that place.
    drone *player = drone_at(t, DRONE_CLASS_FIXED_WING, p);
    user_drone = player;
    mobobj_insert(&player->object);
    war_sector_data *r = war_sector_find(SIDE_ENEMY, 2, 2);
    EXPECT_EQ(r->air_count, 9);
    EXPECT_EQ(r->air[0], &player->own_target);
    EXPECT_NE(r->air[1], &first->own_target);
}

// Ten planes, with stored plane 3 leaving. More than eight remain, so the stored list is rebuilt
// from the grid cell. Since the cell lists newest first, planes 9 and 8 get in and plane 3 is
// gone.
TEST_F(WarTest, AStoredLeaverAboveEightRebuildsFromTheCell)
{
    task *t = task_of(1, SIDE_ALLIED);
    war_point p = war_sector_centre(20, 20, 100000);
    drone *planes[10];
    for (drone *&d : planes)
        d = drone_in_grid(t, DRONE_CLASS_FIXED_WING, p);
    move_to(planes[3], war_sector_centre(21, 20, 100000));
    war_sector_data *r = war_sector_find(SIDE_ALLIED, 20, 20);
    EXPECT_EQ(r->air_count, 9);
    // Rebuilt from the cell: the grid lists its newest first, so the two
    // that were never stored now are.
    std::vector<target_record *> stored(r->air, r->air + 8);
    EXPECT_NE(std::find(stored.begin(), stored.end(), &planes[9]->own_target), stored.end());
    EXPECT_NE(std::find(stored.begin(), stored.end(), &planes[8]->own_target), stored.end());
    EXPECT_EQ(std::find(stored.begin(), stored.end(), &planes[3]->own_target), stored.end());
    EXPECT_EQ(war_sector_find(SIDE_ALLIED, 21, 20)->air_count, 1);
}

TEST_F(WarTest, ALeaverAtEightOrFewerTakesTheLastPlace)
{
    task *t = task_of(8, SIDE_ENEMY);
    war_point p = war_sector_centre(30, 31);
    drone *tanks[3];
    for (drone *&d : tanks)
        d = drone_in_grid(t, DRONE_CLASS_TANK, p);
    // With eight or fewer left, the last stored record moves into the leaver's place. Removing
    // tanks[0] gives ground[0] = tanks[2], ground[1] = tanks[1] and ground[2] empty.
    mobobj_remove(&tanks[0]->object);
    war_sector_data *r = war_sector_find(SIDE_ENEMY, 30, 31);
    EXPECT_EQ(r->ground_count, 2);
    EXPECT_EQ(r->ground[0], &tanks[2]->own_target);
    EXPECT_EQ(r->ground[1], &tanks[1]->own_target);
    EXPECT_EQ(r->ground[2], nullptr);
}

TEST_F(WarTest, TheLastLeaverFreesTheRecordAndItsStatistic)
{
    task *t = task_of(8, SIDE_ALLIED);
    drone *d = drone_in_grid(t, DRONE_CLASS_SHIP, war_sector_centre(40, 40));
    EXPECT_EQ(war_stats.allied_used, 1);
    EXPECT_EQ(war_pool_used, 1);
    // The record at (40, 40) is freed before one is made at (41, 40), so used, maximum and pool
    // count all stay at 1.
    move_to(d, war_sector_centre(41, 40));
    EXPECT_EQ(war_sector_find(SIDE_ALLIED, 40, 40), nullptr);
    EXPECT_EQ(war_stats.allied_used, 1) << "left before entering the next";
    EXPECT_EQ(war_stats.allied_max, 1);
    EXPECT_EQ(war_pool_used, 1);
    mobobj_remove(&d->object);
    EXPECT_EQ(war_stats.allied_used, 0);
    EXPECT_EQ(war_pool_used, 0);
}

// A record holding a threat_target is kept when its last drone leaves, with its ground count at 0.
TEST_F(WarTest, ARecordRememberingAThreatStaysWhenEmptied)
{
    task *t = task_of(8, SIDE_ALLIED);
    drone *d = drone_in_grid(t, DRONE_CLASS_TANK, war_sector_centre(4, 4));
    target_record radar{};
    war_sector_find(SIDE_ALLIED, 4, 4)->threat_target = &radar;
    mobobj_remove(&d->object);
    ASSERT_NE(war_sector_find(SIDE_ALLIED, 4, 4), nullptr);
    EXPECT_EQ(war_sector_find(SIDE_ALLIED, 4, 4)->ground_count, 0);
}

// A fortifications task, a neutral side, side 3, the static class and hidden objects each get no
// record on either side, and removal leaves the pool empty.
TEST_F(WarTest, DronesTheWarLeavesOut)
{
    struct left_out {
        const char *why;
        int32_t task_type, side, drone_class;
        bool hidden;
    };
    const left_out cases[] = {
        {"fortifications", TASK_FORTIFICATIONS, SIDE_ALLIED, DRONE_CLASS_TANK, false},
        {"neutral", 8, SIDE_NEUTRAL, DRONE_CLASS_TANK, false},
        {"side 3", 8, 3, DRONE_CLASS_TANK, false},
        {"static object", 8, SIDE_ALLIED, DRONE_CLASS_STATIC, false},
        {"hidden", 8, SIDE_ENEMY, DRONE_CLASS_TANK, true},
    };
    for (const left_out &c : cases) {
        task *t = task_of(c.task_type, c.side);
        drone *d = drone_at(t, c.drone_class, war_sector_centre(9, 9));
        if (c.hidden)
            d->object.state |= DRONE_OBJECT_HIDDEN;
        mobobj_insert(&d->object);
        EXPECT_EQ(war_sector_find(SIDE_ALLIED, 9, 9), nullptr) << c.why;
        EXPECT_EQ(war_sector_find(SIDE_ENEMY, 9, 9), nullptr) << c.why;
        mobobj_remove(&d->object);
        EXPECT_EQ(war_pool_used, 0) << c.why;
    }
}

TEST_F(WarTest, EnteringOffTheMapDestroysTheDrone)
{
    task *t = task_of(8, SIDE_ALLIED);
    drone *d = drone_at(t, DRONE_CLASS_TANK, war_sector_centre(0, 0));
    war_drone_enter(&d->object);
    EXPECT_TRUE(war_log.of("destroyed").empty());
    d->position.x = -1;
    war_drone_enter(&d->object);
    ASSERT_EQ(war_log.of("destroyed").size(), 1u);
    // 0x10000000 is 64 << 22, the first x past the last sector, so entering there also destroys
    // the drone.
    d->position.x = 0x10000000;
    war_drone_enter(&d->object);
    EXPECT_EQ(war_log.of("destroyed").size(), 2u);
}

// Radar records: every one made at flight start is released once at its
// end, whether the threat grid remembers it in many sectors or in none.
TEST_F(WarTest, TenFlightsWithRadarsLeaveTheTargetPoolAsTheyFoundIt)
{
    // SetUp initialised the war before these radar cells existed, so it is released before the
    // loop.
    war_release_all();
    const int32_t radar = 46;
    gndobj_entry entries[3] = {};
    for (gndobj_entry &e : entries)
        e.shape = radar;
    entries[1].x = 100;
    gndobj_cells[5 * GNDOBJ_CELLS + 5] = {entries, 2};     // two radars in one sector
    gndobj_cells[6 * GNDOBJ_CELLS + 9] = {entries + 2, 1}; // one in a sector nobody remembers
    int32_t before = targets_in_use;
    for (int32_t flight = 0; flight < 10; flight++) {
        war_log.calls.clear();
        war_initialise();
        // There is one "threat" call per radar entry, and the first names sector (5, 5).
        auto threats = war_log.of("threat");
        ASSERT_EQ(threats.size(), 3u);
        EXPECT_EQ(threats[0].values, (std::vector<int32_t>{5, 5}));
        // The threat grid remembers the first radar in two sectors, the
        // second in none.
        target_record *first = (target_record *)threats[0].object;
        war_sector_data_allied(5, 5)->threat_target = first;
        war_sector_data_allied(4, 5)->threat_target = first;
        // Three target records are made per flight, and all three go back at release, however many
        // sectors remember each one.
        EXPECT_EQ(targets_in_use, before + 3);
        war_release_all();
        EXPECT_EQ(targets_in_use, before);
    }
    // The cells are emptied and the war is initialised again, so TearDown releases a world without
    // these radars.
    gndobj_cells[5 * GNDOBJ_CELLS + 5] = {};
    gndobj_cells[6 * GNDOBJ_CELLS + 9] = {};
    war_initialise();
}

// A static radar-shaped drone is filed in the sector of its first waypoint. (7 << 22) + 5 and (8
// << 22) + 5 give sector (7, 8). A drone with no waypoint, or with its first waypoint off the map,
// is not filed.
TEST_F(WarTest, RadarDronesFileAtTheirFirstWaypointOrNotAtAll)
{
    war_release_all();
    task *t = task_of(8, SIDE_ALLIED);
    drone *with = drone_at(t, DRONE_CLASS_STATIC, war_sector_centre(1, 1));
    drone *without = drone_at(t, DRONE_CLASS_STATIC, war_sector_centre(1, 1));
    drone *off_map = drone_at(t, DRONE_CLASS_STATIC, war_sector_centre(1, 1));
    for (drone *d : {with, without, off_map})
        d->object.shape = 46;
    waypoint *wp = waypoint_append(with);
    wp->x = (7 << 22) + 5;
    wp->z = (8 << 22) + 5;
    waypoint *far = waypoint_append(off_map);
    far->x = -100;
    far->z = 0;
    war_log.calls.clear();
    war_initialise();
    auto threats = war_log.of("threat");
    ASSERT_EQ(threats.size(), 1u);
    EXPECT_EQ(threats[0].object, &with->own_target);
    EXPECT_EQ(threats[0].values, (std::vector<int32_t>{7, 8}));
}
