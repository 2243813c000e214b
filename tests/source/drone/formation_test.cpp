// Formations: a lead drone grown into its formation (train 58, soldiers,
// a change of formation, formation 0), the range and the pool's limit, and
// the whole table checked row by row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "drone_fixture.h"
#include "library/debug/fatal.h"
#include "source/drone/drone.h"
#include "source/drone/formation.h"
#include "source/drone/objtype.h"
#include "source/weapons/objtypes.h"

using testing::ExitedWithCode;

namespace {

class Formations : public DroneTest {
protected:
    void SetUp() override
    {
        DroneTest::SetUp();
        objtype_init();
    }
    // Types of the members in list order.
    static std::vector<int32_t> member_types(const drone *lead)
    {
        std::vector<int32_t> out;
        for (const drone *m = lead->first_member; m != nullptr; m = m->next)
            out.push_back(drone_get_object_type(m));
        return out;
    }
};

TEST_F(Formations, Formation58IsALocomotiveWithEightCarsBehind)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
    drone *d = t->first_drone;
    drone_set_formation(d, 58);
    EXPECT_EQ(d->formation, 58);
    EXPECT_EQ(drone_get_object_type(d), 523);
    EXPECT_EQ(d->drone_class, DRONE_CLASS_TRAIN);
    // Members are added at the head: the last row (the second locomotive)
    // leads the list.
    EXPECT_EQ(member_types(d), (std::vector<int32_t>{523, 559, 559, 559, 559, 559, 559, 559}));
    EXPECT_EQ(numbers_of(t), (std::vector<int32_t>{0, 108, 107, 106, 105, 104, 103, 102, 101}));
    EXPECT_EQ(t->live_count, 9);
    // The rows: every 16384 units further back, the second locomotive at
    // -131072.
    const formation &f = *formation_table[58];
    ASSERT_EQ(f.count, 9);
    for (int32_t r = 0; r < 9; r++) {
        EXPECT_EQ(f.rows[r].dx, 0) << r;
        EXPECT_EQ(f.rows[r].dz, -16384 * r) << r;
        EXPECT_EQ(f.rows[r].altitude, 0) << r;
        EXPECT_EQ(f.rows[r].object_type, r == 0 || r == 8 ? 523 : 559) << r;
    }
}

TEST_F(Formations, Formation1IsADiamondOfFourT80s)
{
    const formation &f = *formation_table[1];
    ASSERT_EQ(f.count, 4);
    const int32_t places[4][2] = {{0, 25600}, {25600, 0}, {-25600, 0}, {0, -25600}};
    for (int32_t r = 0; r < 4; r++) {
        EXPECT_EQ(f.rows[r].dx, places[r][0]) << r;
        EXPECT_EQ(f.rows[r].dz, places[r][1]) << r;
        EXPECT_EQ(f.rows[r].object_type, 93) << r;
    }
    EXPECT_STREQ(formation_names[1], "Diamond of T80's {Enemy}[Korea|Syria]");
    EXPECT_STREQ(formation_names[0], "NULL!!!");
}

TEST_F(Formations, SoldiersJoinTheirLeadersGroup)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ENEMY, 1);
    drone *d = t->first_drone;
    drone_set_formation(d, 90); // Four Russian Troops
    EXPECT_EQ(d->drone_class, DRONE_CLASS_SOLDIER);
    std::vector<drone_call> joins = world_log.of("join formation");
    ASSERT_EQ(joins.size(), 3u);
    for (const drone_call &c : joins)
        EXPECT_EQ(c.values, (std::vector<int32_t>{d->number}));
    // A gun and its crew: only the soldier joins; the gun is the leader.
    world_log.calls.clear();
    drone_set_formation(d, 133);
    EXPECT_EQ(drone_get_object_type(d), 852);
    EXPECT_EQ(world_log.of("join formation").size(), 1u);
    // No formation: the soldier is told so, and its members are gone.
    drone_set_formation(d, 0);
    EXPECT_EQ(d->first_member, nullptr);
    EXPECT_GE(world_log.index_of("no formation", d), 0);
}

TEST_F(Formations, ANewFormationFreesTheOldMembers)
{
    task *t = task_with(TASK_UNKNOWN, SIDE_ALLIED, 2);
    drone *d = t->first_drone;
    drone_set_formation(d, 16);
    EXPECT_EQ(t->live_count, 17);
    drone_set_formation(d, 85);
    EXPECT_EQ(numbers_of(t), (std::vector<int32_t>{0, 101, 1}));
    EXPECT_EQ(t->live_count, 3);
    int32_t in_use = 0;
    for (int32_t used : drone_in_use)
        in_use += used;
    EXPECT_EQ(in_use, 3);
    // Formation 0 keeps the lead drone's type and frees the members; a
    // vehicle is not told anything.
    drone_set_formation(d, 0);
    EXPECT_EQ(d->formation, 0);
    EXPECT_EQ(drone_get_object_type(d), 219);
    EXPECT_EQ(numbers_of(t), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(world_log.index_of("no formation", d), -1);
}

TEST_F(Formations, FormationsOutsideTheTableAreRefused)
{
    for (int32_t n : {(int32_t)FORMATION_COUNT + 1, -1}) {
        EXPECT_EXIT(
            {
                debug_init();
                drone_set_formation(task_with(TASK_UNKNOWN, SIDE_ENEMY, 1)->first_drone, n);
            },
            ExitedWithCode(10),
            "FATAL \\*\\*\\* Formation " + std::to_string(n) +
                " out of range \\(\\\\source\\\\drone\\\\formation:[0-9]+\\)")
            << n;
    }
}

TEST_F(Formations, AFormationNeverGrowsPastThePool)
{
    // 390 drones leave room for ten: formation 2's fifteen rows stop at the
    // pool's own fatal error.
    EXPECT_EXIT(
        {
            debug_init();
            task *t = task_alloc();
            for (int32_t i = 0; i < DRONES_MAX - 10; i++)
                task_add_drone(t);
            std::fprintf(stderr, "390 made\n");
            drone_set_formation(t->first_drone, 2);
        },
        ExitedWithCode(10), "390 made\n.*FATAL \\*\\*\\* Allocate Drone - too many drones used");
}

// The whole table.

double distance(int32_t dx, int32_t dz)
{
    return std::hypot((double)dx, (double)dz);
}

bool known_object_type(int32_t type)
{
    for (const object_type_row &row : object_type_table)
        if (row.key == type)
            return true;
    return false;
}

TEST_F(Formations, EveryFormationHasItsSizeKnownTypesAndRoom)
{
    // Formations of each size: 2 rows 8, 3 rows 7, and so on.
    const std::map<int32_t, int32_t> sizes = {{2, 8},  {3, 7},   {4, 24}, {5, 7},  {6, 12},  {7, 17},  {8, 25},
                                              {9, 3},  {10, 5},  {11, 5}, {12, 11}, {14, 3}, {15, 1}, {16, 35}};
    std::map<int32_t, int32_t> found;
    EXPECT_EQ(formation_table[0], nullptr);
    for (int32_t n = 1; n <= FORMATION_COUNT; n++) {
        const formation &f = *formation_table[n];
        ASSERT_NE(formation_table[n], nullptr) << n;
        found[f.count]++;
        EXPECT_NE(std::string(formation_names[n]).find('{'), std::string::npos) << n;
        for (int32_t r = 0; r < FORMATION_ROWS_MAX; r++) {
            const formation_row &row = f.rows[r];
            if (r >= f.count) {
                EXPECT_EQ(row.object_type, 0) << n << " row " << r;
                continue;
            }
            EXPECT_TRUE(known_object_type(row.object_type)) << n << " row " << r << ": " << row.object_type;
            // Moved members need a class; ground formations are flat.
            EXPECT_NE(objtype_class(row.object_type), DRONE_CLASS_UNDEFINED) << n << " row " << r;
            EXPECT_EQ(row.altitude, 0) << n << " row " << r;
            // The lead drone stands at its waypoint: no member on it.
            if (r > 0) {
                EXPECT_GE(distance(row.dx, row.dz), 2000.0) << n << " row " << r;
            }
            for (int32_t q = 0; q < r; q++)
                EXPECT_GE(distance(row.dx - f.rows[q].dx, row.dz - f.rows[q].dz), 2000.0)
                    << n << " rows " << q << " and " << r;
        }
    }
    EXPECT_EQ(found, sizes);
}

TEST_F(Formations, WhatTheNamesPromise)
{
    // Trains hold rail vehicles, troops soldiers, civilian traffic civilian
    // vehicles, squads and squadrons of tanks tanks.
    struct promise {
        const char *word;
        bool (*holds)(int32_t type);
    };
    const promise promises[] = {
        {"Train", [](int32_t type) { return objtype_class(type) == DRONE_CLASS_TRAIN; }},
        {"Troops", [](int32_t type) { return objtype_class(type) == DRONE_CLASS_SOLDIER; }},
        {"Tank Squad", [](int32_t type) { return objtype_class(type) == DRONE_CLASS_TANK; }},
        {"Civilian Traffic",
         [](int32_t type) {
             for (const object_type_row &row : object_type_table)
                 if (row.key == type)
                     return row.military == 0 && objtype_class(type) == DRONE_CLASS_VEHICLE;
             return false;
         }},
    };
    for (const promise &p : promises) {
        int32_t formations = 0;
        for (int32_t n = 1; n <= FORMATION_COUNT; n++) {
            if (std::string(formation_names[n]).find(p.word) == std::string::npos)
                continue;
            formations++;
            const formation &f = *formation_table[n];
            for (int32_t r = 0; r < f.count; r++)
                EXPECT_TRUE(p.holds(f.rows[r].object_type)) << formation_names[n] << " row " << r;
        }
        EXPECT_GT(formations, 0) << p.word;
    }
}

} // namespace
