// The threat grid: each radar's rings against an independent reference of
// the ring rule on a ridge, reach by radar class, two radars, neutral
// sectors, the map's edges and the queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "library/3dvisual/gndobjs.h"
#include "library/maths/distance.h"
#include "source/gameplay/gameplay.h"
#include "source/warmodel/wthreat.h"
#include "source/weapons/targets.h"
#include "war_fixture.h"

namespace {

constexpr int32_t CELL = THREAT_CELL_SIZE;
constexpr int32_t BIG_RADAR = 46;   // class 10, range 128000
constexpr int32_t SMALL_RADAR = 77; // class 5, range 12800

// A ridge running north-south at cells x 100-101, high enough to raise
// what lies behind it, and a gentle slope elsewhere.
int32_t ridge(int32_t x, int32_t z)
{
    const int32_t cx = x / CELL;
    if (cx == 100 || cx == 101)
        return 900000;
    return (z / CELL) * 1000;
}

class ThreatTest : public WarTest {
protected:
    std::vector<gndobj_entry> entries = std::vector<gndobj_entry>(8);
    int32_t used = 0;

    // A radar ground object at a cell's centre, plus an offset.
    target_record *radar_at(int32_t type, int32_t cx, int32_t cz)
    {
        gndobj_entry &e = entries[used++];
        e = gndobj_entry{};
        e.shape = (uint16_t)type;
        return target_new_ground_object(&e, cx * CELL + CELL / 2, cz * CELL + CELL / 2, 0);
    }

    static void sides(int32_t side, int32_t sx0, int32_t sx1)
    {
        for (int32_t sx = sx0; sx <= sx1; sx++)
            for (int32_t sz = 0; sz < 64; sz++)
                gameplay_set_side(side, sx << 22, sz << 22);
    }

    static void build(target_record *t)
    {
        int32_t p[3];
        target_get_position(t, p);
        threat_build(p[0] >> 22, p[1] >> 22, t);
    }

    static int32_t value(int32_t side, int32_t cx, int32_t cz)
    {
        const int32_t x = cx * CELL + CELL / 2, z = cz * CELL + CELL / 2;
        return side == 1 ? threat_allied_at(x, z) : threat_enemy_at(x, z);
    }
};

// The reference: cells by Chebyshev distance from the radar, each from its
// inner neighbour's value as it stands, into a store of its own.
struct reference_grid {
    std::map<std::pair<int32_t, int32_t>, int32_t> value;
    std::map<std::pair<int32_t, int32_t>, bool> remembered; // by sector

    int32_t at(int32_t cx, int32_t cz) const
    {
        auto it = value.find({cx, cz});
        return it == value.end() ? WAR_NO_THREAT : it->second;
    }

    static int32_t terrain(int32_t cx, int32_t cz)
    {
        return ridge(cx * CELL + 699050, cz * CELL + 699050);
    }

    void add(int32_t cx, int32_t cz, int32_t floor, int32_t rings)
    {
        for (int32_t k = 0; k <= rings; k++) {
            for (int32_t dx = cx - k; dx <= cx + k; dx++) {
                for (int32_t dz = cz - k; dz <= cz + k; dz++) {
                    if (std::max(std::abs(dx - cx), std::abs(dz - cz)) != k)
                        continue;
                    if (dx < 0 || dz < 0 || dx > 191 || dz > 191)
                        continue;
                    int64_t v = floor;
                    if (k > 0) {
                        const int32_t lx = dx + (cx > dx) - (cx < dx), lz = dz + (cz > dz) - (cz < dz);
                        int64_t g = at(lx, lz);
                        if (g == WAR_NO_THREAT)
                            g = terrain(lx, lz);
                        if (k > 1 && g != terrain(lx, lz) && g != floor)
                            g = (int64_t)approx_dist2(cx - dx, cz - dz) * (g / approx_dist2(cx - lx, cz - lz));
                        v = std::min<int64_t>(std::max({g, (int64_t)terrain(dx, dz), (int64_t)floor}), WAR_NO_THREAT);
                    }
                    const std::pair<int32_t, int32_t> sector{dx / 3, dz / 3};
                    if (!remembered[sector] || v < at(dx, dz)) {
                        value[{dx, dz}] = (int32_t)v;
                        remembered[sector] = true;
                    }
                }
            }
        }
    }
};

TEST_F(ThreatTest, RingsFollowTheReferenceOverARidge)
{
    war_world.terrain = ridge;
    sides(1, 0, 63);
    build(radar_at(BIG_RADAR, 90, 60));
    build(radar_at(SMALL_RADAR, 96, 64));
    reference_grid want;
    want.add(90, 60, 128000, 16);
    want.add(96, 64, 12800, 7);
    int32_t covered = 0, raised = 0;
    for (int32_t cx = 60; cx < 130; cx++)
        for (int32_t cz = 30; cz < 100; cz++) {
            ASSERT_EQ(value(1, cx, cz), want.at(cx, cz)) << cx << "," << cz;
            covered += want.at(cx, cz) != WAR_NO_THREAT;
            raised += want.at(cx, cz) > 900000;
        }
    EXPECT_EQ(covered, 33 * 33);
    EXPECT_GT(raised, 0) << "the ridge raises the cells behind it";
    EXPECT_EQ(value(2, 90, 60), WAR_NO_THREAT) << "the other side has nothing";
}

TEST_F(ThreatTest, ReachByRadarClassOnFlatGround)
{
    sides(2, 0, 63);
    build(radar_at(BIG_RADAR, 60, 60));
    build(radar_at(SMALL_RADAR, 120, 120));
    for (int32_t k : {0, 1, 8, 16})
        EXPECT_EQ(value(2, 60 + k, 60 - k), 128000) << "flat ground gives the floor at ring " << k;
    EXPECT_EQ(value(2, 77, 60), WAR_NO_THREAT);
    EXPECT_EQ(value(2, 60, 43), WAR_NO_THREAT);
    EXPECT_EQ(value(2, 127, 120), 12800);
    EXPECT_EQ(value(2, 128, 120), WAR_NO_THREAT);
}

TEST_F(ThreatTest, TwoRadarsLeaveTheLowerValueAndItsThreat)
{
    war_world.terrain = [](int32_t, int32_t) { return 50000; };
    sides(1, 0, 63);
    target_record *big = radar_at(BIG_RADAR, 30, 30);
    target_record *small = radar_at(SMALL_RADAR, 31, 30);
    build(big);
    // The small radar's own cell takes its floor; the cell beside it the
    // terrain, both below the big radar's 128000: the small one is
    // remembered.
    build(small);
    EXPECT_EQ(value(1, 31, 30), 12800);
    EXPECT_EQ(value(1, 32, 30), 50000);
    EXPECT_EQ(threat_allied_target_at(31 * CELL, 30 * CELL), small);
    // A later, higher radar changes nothing.
    target_record *late = radar_at(BIG_RADAR, 31, 31);
    build(late);
    EXPECT_EQ(value(1, 32, 30), 50000);
    EXPECT_EQ(threat_allied_target_at(31 * CELL, 30 * CELL), small);
    // A sector the big radar reached alone keeps it.
    EXPECT_EQ(threat_allied_target_at(45 * CELL, 30 * CELL), big);
}

TEST_F(ThreatTest, NeutralSectorsMakeNoThreat)
{
    build(radar_at(BIG_RADAR, 60, 60)); // every sector neutral after a reset
    sides(0, 0, 63);
    build(radar_at(BIG_RADAR, 60, 60));
    EXPECT_TRUE(war_world.records[1].empty());
    EXPECT_TRUE(war_world.records[2].empty());
}

TEST_F(ThreatTest, RingsStopAtTheMapEdgesAndTheLastUnitsCountAsCell191)
{
    sides(1, 0, 63);
    build(radar_at(BIG_RADAR, 1, 190));
    EXPECT_EQ(value(1, 0, 191), 128000);
    EXPECT_EQ(value(1, 17, 174), 128000);
    EXPECT_EQ(threat_allied_at(0x0fffffff, 0x0fffffff), WAR_NO_THREAT) << "cell 192 reads as 191: out of reach";
    EXPECT_EQ(threat_allied_at(0, 0x0fffffff), 128000);
    // Off the map: no threat, no threat target, the radar counts as gone.
    EXPECT_EQ(threat_allied_at(-1, 0), WAR_NO_THREAT);
    EXPECT_EQ(threat_allied_at(0x10000000, 0), WAR_NO_THREAT);
    EXPECT_EQ(threat_allied_target_at(0, 0x10000000), nullptr);
    EXPECT_EQ(threat_allied_destroyed(-1, 0), 1);
    EXPECT_EQ(threat_allied_destroyed(0, 64), 1);
    EXPECT_EQ(threat_allied_destroyed(0, 63), 0);
    EXPECT_EQ(threat_enemy_destroyed(0, 63), 1) << "no record of that side";
}

TEST_F(ThreatTest, ARadarOffItsSectorReadsOffGridNeighboursAsNoValue)
{
    // A radar drone at the map's east edge filed under the sector of its
    // first waypoint, sector x 0: its cell is x 192, off the grid. The
    // rings still cover the grid, reading the missing cell as no value.
    sides(2, 0, 0);
    sides(1, 1, 63);
    gndobj_entry e{};
    e.shape = BIG_RADAR;
    target_record *t = target_new_ground_object(&e, 0x0fffffff, 181 * CELL + CELL / 2, 0);
    threat_build(0, 60, t);
    EXPECT_EQ(value(2, 191, 181), 128000);
    EXPECT_EQ(value(2, 176, 181), 128000);
    EXPECT_EQ(value(2, 175, 181), WAR_NO_THREAT);
}

} // namespace
