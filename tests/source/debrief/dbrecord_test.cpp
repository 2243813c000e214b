// The debriefing's journal and the mission objective counter.
#include <gtest/gtest.h>

#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "source/drone/drone.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/debrief/debrief.h"
#include "source/menus/debrief/objective.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/weapons/decoys.h"
#include "source/weapons/impacts.h"
#include "source/weapons/targets.h"

namespace {

// clear() runs before and after each test and at the start of every table row. It resets the
// journal, the last recorded spot, the objective counters, the mission tallies and the game flow,
// all of which are globals. runway_destroyed starts at 1, so the runway blocks an announcement
// only in the row that sets it to 0.
struct Records : ::testing::Test {
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear()
    {
        debrief_free_records();
        dbrecord_last_x = dbrecord_last_z = 0;
        user_drone = nullptr;
        gameflow_set(GAMEFLOW_SINGLE);
        objective_targets_left = objective_success_left = objective_accomplished = 0;
        mission_success_count = 0;
        recon_waypoint_count = recon_sent_count = 0;
        mine_waypoint_count = mines_good = 0;
        runway_destroyed = 1;
    }
};

// Walks the journal from dbrecord_first through dbrecord_next, across every block, and collects
// the records in the order they were written.
std::vector<const dbrecord *> all()
{
    std::vector<const dbrecord *> v;
    for (const dbrecord *r = dbrecord_first(); r != nullptr; r = dbrecord_next(r))
        v.push_back(r);
    return v;
}

TEST_F(Records, TimeRecordsInARowMergeButNotAcrossABlock)
{
    // Two time records in a row fold into one record worth 12, and dbrecord_count stays at 1.
    dbrecord_time(5);
    dbrecord_time(7);
    ASSERT_EQ(all().size(), 1u);
    EXPECT_EQ(all()[0]->value, 12);
    EXPECT_EQ(dbrecord_count, 1);
    // Fill the first block up to its last slot with landings, then time.
    for (int32_t i = 1; i < DBRECORD_BLOCK_SLOTS - 1; i++)
        dbrecord_landing(1, i, 0);
    // Landings sit between the merged time and this one, so time(3) cannot merge and takes the
    // block's last slot. With v[999] last in the first block and v[1000] first in the next, a
    // block holds 1000 records.
    dbrecord_time(3);
    EXPECT_EQ(dbrecord_last_block, dbrecord_first_block);
    dbrecord_time(4); // the 1001st record starts a block and is not merged
    ASSERT_NE(dbrecord_last_block, dbrecord_first_block);
    std::vector<const dbrecord *> v = all();
    ASSERT_EQ(v.size(), 1001u);
    EXPECT_EQ(v[999]->value, 3);
    EXPECT_EQ(v[1000]->value, 4);
    for (int32_t i = 1; i < DBRECORD_BLOCK_SLOTS - 1; i++)
        ASSERT_EQ(v[i]->value, i) << "records in the order written";
    // The merge adds 1 to the 4 already in the new block's first record, giving 5, and the count
    // stays at 1001.
    dbrecord_time(1); // merges within the new block
    EXPECT_EQ(all().back()->value, 5);
    EXPECT_EQ(dbrecord_count, 1001);
}

TEST_F(Records, PositionsAreThinnedByTheDistanceFilter)
{
    struct step {
        int32_t x, z;
        bool recorded;
    };
    // The rows sit on either side of 128000: a move of 127999 along an axis from the last recorded
    // spot is dropped, and 128000 is kept. The repeated (-128000, 5) row shows that distance is
    // measured from the last recorded spot, not from the last call.
    const step steps[] = {
        {127999, 0, false}, {128000, 0, true},   {128000, -127999, false}, {0, 0, true},
        {-128000, 5, true}, {-128000, 5, false}, {-200, 128005, true},
    };
    int32_t expected = 0;
    for (const step &s : steps) {
        dbrecord_position(s.x, s.z);
        expected += s.recorded ? 1 : 0;
        EXPECT_EQ(dbrecord_position_count, expected) << s.x << "," << s.z;
    }
    // A new flight starts where the last ended: the spot survives the free.
    debrief_free_records();
    dbrecord_position(-200 + 1000, 128005);
    EXPECT_EQ(dbrecord_position_count, 0);
    dbrecord_position(-200 + 128000, 128005);
    EXPECT_EQ(dbrecord_position_count, 1);
}

TEST_F(Records, KillsKeepTheirShooterAndRestoreGivesTheObjectsBack)
{
    gndobj_entry target{120, 5, 6, 0, 0, 0x0004};
    gndobj_entry gun{7, 0, 0, 0, 0, 0};
    // The kill record saves the object's state at the moment of the kill. The test then changes
    // shape, x and flags the way the game would. debrief_restore_objects writes the saved values
    // back, which also drops TARGET_BIT_DESTROYED.
    dbrecord_ground_object_killed(&target, &gun, nullptr);
    target.shape = 121; // the damaged shape
    target.x = 99;
    target.flags |= TARGET_BIT_DESTROYED;
    drone victim{};
    drone shooter{};
    // A drone kill keeps its shooter in shooter_drone. The player's death by a drone keeps 42 in
    // extra.
    dbrecord_drone_killed(&victim, nullptr, &shooter);
    dbrecord_player_killed_by_drone(&shooter, 42);
    std::vector<const dbrecord *> v = all();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0]->type, DBRECORD_OBJECT_DESTROYED);
    EXPECT_EQ(v[0]->shooter_object, &gun);
    EXPECT_EQ(v[0]->shooter_drone, nullptr);
    EXPECT_EQ(v[1]->shooter_drone, &shooter);
    EXPECT_EQ(v[2]->extra, 42);
    debrief_restore_objects();
    EXPECT_EQ(target.shape, 120);
    EXPECT_EQ(target.x, 5);
    EXPECT_EQ(target.flags, 0x0004) << "no longer destroyed, side kept";
}

// The check's rules without target waypoints (no player's route).
TEST_F(Records, TheAnnouncementComesOnceWhenEveryCountIsMet)
{
    struct row {
        const char *what;
        int32_t flow, success_left, recon_wanted, recon_sent, mines_wanted, mines_laid, runway;
        bool announced;
    };
    // Going by the rows, the announcement comes only outside quick start, with success_left at or
    // below zero, recon sent at least as often as wanted, mines laid at least as often as wanted,
    // and the runway destroyed. Negative counts count as met.
    const row rows[] = {
        {"nothing to do", GAMEFLOW_SINGLE, 0, 0, 0, 0, 0, 1, true},
        {"quick start", GAMEFLOW_QUICK_START, 0, 0, 0, 0, 0, 1, false},
        {"a kill still needed", GAMEFLOW_SINGLE, 1, 0, 0, 0, 0, 1, false},
        {"counts below zero", GAMEFLOW_CAMPAIGN, -2, 0, 0, 0, 0, 1, true},
        {"recon not sent", GAMEFLOW_SINGLE, 0, 2, 1, 0, 0, 1, false},
        {"recon sent", GAMEFLOW_SINGLE, 0, 2, 2, 0, 0, 1, true},
        {"mines short", GAMEFLOW_SINGLE, 0, 0, 0, 3, 2, 1, false},
        {"runway standing", GAMEFLOW_SINGLE, 0, 0, 0, 0, 0, 0, false},
    };
    for (const row &r : rows) {
        clear();
        gameflow_set(r.flow);
        objective_init();
        objective_success_left = r.success_left;
        recon_waypoint_count = r.recon_wanted;
        recon_sent_count = r.recon_sent;
        mine_waypoint_count = r.mines_wanted;
        mines_good = r.mines_laid;
        runway_destroyed = r.runway;
        objective_check(0);
        EXPECT_EQ(objective_accomplished, r.announced ? 1 : 0) << r.what;
    }
}

TEST_F(Records, MarkedObjectsAndKillSuccessDronesLowerTheCounts)
{
    mission_success_count = 2;
    // objective_init copies mission_success_count into objective_success_left.
    objective_init();
    EXPECT_EQ(objective_success_left, 2);
    gndobj_entry plain{10, 0, 0, 0, 0, 0};
    gndobj_entry marked{10, 0, 0, 0, 0, OBJECTIVE_MARK};
    // An unmarked object changes no count.
    dbrecord_ground_object_destroyed(&plain, DBRECORD_CAUSE_PLAYER);
    EXPECT_EQ(objective_success_left, 2);
    // An object with OBJECTIVE_MARK lowers objective_targets_left from 0 to -1 and
    // objective_success_left from 2 to 1.
    dbrecord_ground_object_destroyed(&marked, DBRECORD_CAUSE_PLAYER);
    EXPECT_EQ(objective_targets_left, -1);
    EXPECT_EQ(objective_success_left, 1);
    EXPECT_EQ(objective_accomplished, 0);
    drone escort{};
    // A drone without DRONE_FLAG_KILL_SUCCESS lowers nothing. A drone with it brings success_left
    // to 0, and the destruction call itself then announces the objective.
    dbrecord_drone_destroyed(&escort, DBRECORD_CAUSE_PLAYER);
    EXPECT_EQ(objective_accomplished, 0);
    drone wanted{};
    wanted.flags = DRONE_FLAG_KILL_SUCCESS;
    dbrecord_drone_destroyed(&wanted, DBRECORD_CAUSE_PLAYER);
    EXPECT_EQ(objective_success_left, 0);
    EXPECT_EQ(objective_accomplished, 1);
}

} // namespace
