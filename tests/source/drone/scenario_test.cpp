// Whole drone scenarios on the program's clock, as the Israel quick start's
// traffic has them: an enemy jet pair taxies out on its runway, takes off,
// holds at its "Cap Start" waypoint, comes back by its "Approach" waypoint,
// lands and stops; four trucks drive a road (surface 5) over a bridge.
// Every step's drone state goes into a hash: two runs from the same start
// give the same hash.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "movement_fixture.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"

namespace {

constexpr int32_t BASE = 100000000;
constexpr int32_t FOOT = 256;
constexpr int32_t KNOT = 432;
constexpr int32_t MIG29 = 234;
constexpr int32_t TRUCK = 219;
constexpr int32_t ROAD = 5;

struct outcome {
    uint64_t hash = 14695981039346656037ull;
    std::vector<int32_t> jet_phases[2];
    bool jets_stopped = false, column_arrived = false;
};

void mix(uint64_t &h, int32_t v)
{
    for (int i = 0; i < 4; i++) {
        h ^= (uint32_t)v >> (8 * i) & 0xFF;
        h *= 1099511628211ull;
    }
}

class DroneScenario : public MovementTest {
protected:
    // The runway along +z from BASE: start 400 ft in (the second jet 400 ft
    // further back), the take-off point 1000 ft on, the climb-out beyond the
    // far end, a two-minute hold, the "Approach" waypoint 6 miles out on the
    // centreline, touchdown 1000 ft in and the roll-out at 8000 ft.
    std::vector<route_point> jet_route(int32_t start_ft)
    {
        const int32_t mile = 5280 * FOOT;
        return {{BASE, BASE + start_ft * FOOT, 0, 0, 0, 1},
                {BASE, BASE + (start_ft + 1000) * FOOT, 0, 20 * KNOT},
                {BASE, BASE + 3 * mile, 3000 * FOOT, 380 * KNOT},
                {BASE + 4 * mile, BASE + 7 * mile, 12000 * FOOT, 420 * KNOT, 2400, 3},
                {BASE + 4 * mile, BASE - 4 * mile, 12000 * FOOT, 420 * KNOT},
                {BASE, BASE - 6 * mile, 2000 * FOOT, 380 * KNOT, 0, 8},
                {BASE, BASE + 1000 * FOOT, 0, 160 * KNOT, 0, 7},
                {BASE, BASE + 8000 * FOOT, 0, 20 * KNOT}};
    }

    outcome run()
    {
        objtype_init();
        game_time = 0;
        task *jets = task_with(TASK_COUNTER_AIR, SIDE_ENEMY, 0);
        drone *jet[2];
        for (int32_t i = 0; i < 2; i++) {
            jet[i] = task_add_drone(jets);
            jet[i]->drone_class = DRONE_CLASS_FIXED_WING;
            jet[i]->object.shape = MIG29;
            std::vector<route_point> r = jet_route(800 - 400 * i);
            for (const route_point &p : r)
                give_route(jet[i], {p});
        }
        // The road runs east from BASE + 2 miles north; a bridge in its middle.
        const int32_t road_z = BASE + 10560 * FOOT, road_end = BASE + 30000 * FOOT;
        world_log.surfaces.push_back({BASE - 200 * FOOT, road_z - 30 * FOOT, road_end + 200 * FOOT, road_z + 30 * FOOT, ROAD});
        task *column = task_with(9, SIDE_ALLIED, 0);
        std::vector<drone *> trucks;
        for (int32_t i = 0; i < 4; i++) {
            drone *d = task_add_drone(column);
            d->drone_class = DRONE_CLASS_VEHICLE;
            d->object.shape = TRUCK;
            give_route(d, {{BASE + (900 - 300 * i) * FOOT, road_z, 0, 0, 0, 1},
                           {BASE + 15000 * FOOT, road_z, 0, 25 * KNOT},
                           {road_end, road_z, 0, 25 * KNOT}});
            trucks.push_back(d);
        }
        movement_start();
        outcome o;
        for (int32_t i = 0; i < 2; i++)
            o.jet_phases[i].push_back(jet[i]->air_phase);
        for (int32_t step = 0; step < 30000; step++) {
            steps(1);
            for (int32_t n = 0; n < DRONES_MAX; n++) {
                if (!drone_in_use[n])
                    continue;
                const drone &d = drone_pool[n];
                for (int32_t v : {d.position.x, d.position.z, d.position.altitude, d.heading, d.pitch, d.roll,
                                  d.speed, d.air_phase})
                    mix(o.hash, v);
            }
            for (int32_t i = 0; i < 2; i++)
                if (jet[i]->air_phase != o.jet_phases[i].back())
                    o.jet_phases[i].push_back(jet[i]->air_phase);
        }
        o.jets_stopped = true;
        for (drone *j : jet)
            o.jets_stopped = o.jets_stopped && j->destroyed == 0 && j->speed == 0 && j->position.altitude == 0 &&
                             j->current_waypoint->next == nullptr &&
                             std::abs(j->position.z - (BASE + 8000 * FOOT)) < 200 * FOOT;
        o.column_arrived = true;
        for (drone *t : trucks)
            o.column_arrived = o.column_arrived && t->current_waypoint->next == nullptr && t->position.x > BASE + 25000 * FOOT &&
                               std::abs(t->position.z - road_z) < 30 * FOOT;
        tasks_free_all();
        world_log.surfaces.clear();
        return o;
    }
};

TEST_F(DroneScenario, TheJetPairFliesItsRouteAndLandsAndTheColumnDrivesItsRoadTheSameTwice)
{
    outcome first = run();
    outcome second = run();
    for (int32_t i = 0; i < 2; i++) {
        EXPECT_EQ(first.jet_phases[i], (std::vector<int32_t>{0, 7, 2, 1, 3, 7})) << "jet " << i;
    }
    EXPECT_TRUE(first.jets_stopped);
    EXPECT_TRUE(first.column_arrived);
    EXPECT_EQ(first.hash, second.hash);
}

} // namespace
