// The Israel air quick start's traffic, loaded by the mission loader on the
// sample world and moved on the program's own clock: the enemy jet pair
// taxies out on Mafraq's runway, takes off, holds at its "Cap Start"
// waypoint, comes back by its "Approach" waypoint, lands and stops at its
// roll-out waypoint; four trucks drive the Jerusalem road over the Yarkon
// bridge in column; the train, the helicopter and the ship move. Every
// step's drone state goes into a hash: a second flight of the loaded
// mission gives the same hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/scene.h"
#include "library/maths/random.h"
#include "quick_start_fixture.h"
#include "source/drone/drone.h"
#include "source/drone/movement.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/missions/warzone.h"
#include "source/sound/stepev.h"
#include "source/warmodel/war.h"

namespace {

constexpr int32_t MIG29 = 234;
constexpr int32_t TRUCK = 219;
constexpr int32_t LOCOMOTIVE = 523;
constexpr int32_t MI24 = 222;
constexpr int32_t SHIP = 574;
constexpr int32_t ROAD_BRIDGE = 215;
constexpr int32_t ROAD = 5;
constexpr int32_t FOOT = 256;
constexpr int32_t TICKS_PER_SECOND = 200;
constexpr int32_t FLIGHT_SECONDS = 1200;  // twenty minutes
constexpr int32_t SEED = 12345;

struct jet_log {
    std::vector<int32_t> phases;
    int32_t hold_start = -1, hold_end = -1; // ticks: at the "Cap Start" first, leaving for the "Approach"
    bool parked = false;
    double from_rollout_ft = 0;
};

struct truck_log {
    int32_t off_road_steps = 0;
    double nearest_bridge_ft = 1e9;
    bool past_bridge = false; // more than 1,000 ft beyond it at the end
};

struct flight {
    uint64_t hash = QUICK_START_HASH_START;
    jet_log jets[2];
    std::vector<truck_log> trucks;
    double gap_min_ft = 1e9, gap_max_ft = 0; // between trucks next in the column
    bool column_in_order = true;
    double train_moved_ft = 0, ship_moved_ft = 0, helicopter_top_ft = 0;
    int32_t helicopter_waypoints = 0; // waypoints reached
};

double feet_between(int32_t ax, int32_t az, int32_t bx, int32_t bz)
{
    return std::hypot((double)ax - bx, (double)az - bz) / FOOT;
}

bool has_waypoint(const drone *d, int32_t type)
{
    for (const waypoint *wp = d->first_waypoint; wp != nullptr; wp = wp->next)
        if (wp->type == type)
            return true;
    return false;
}

double feet_to_leg(int32_t x, int32_t z, const waypoint *a, const waypoint *b)
{
    const double lx = (double)b->x - a->x, lz = (double)b->z - a->z;
    double t = ((x - (double)a->x) * lx + (z - (double)a->z) * lz) / (lx * lx + lz * lz);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a->x + t * lx - x, a->z + t * lz - z) / FOOT;
}

const waypoint *last_waypoint(const drone *d)
{
    const waypoint *wp = d->first_waypoint;
    while (wp != nullptr && wp->next != nullptr)
        wp = wp->next;
    return wp;
}

class TrafficMission : public QuickStartMission {
protected:
    drone *jets[2] = {};
    std::vector<drone *> trucks;
    drone *train = nullptr, *helicopter = nullptr, *ship = nullptr;
    int32_t bridge[2] = {};

    void SetUp() override
    {
        load_air_quick_start(WAR_ZONE_ISRAEL, "ISRAEL.WZ\\");
        int32_t pair = 0;
        for (int32_t n = 0; n < DRONES_MAX; n++) {
            if (!drone_in_use[n])
                continue;
            drone *d = &drone_pool[n];
            if (d->object.shape == MIG29 && has_waypoint(d, WAYPOINT_CAP_START) && pair < 2)
                jets[pair++] = d;
            else if (d->object.shape == TRUCK)
                trucks.push_back(d);
            else if (d->object.shape == LOCOMOTIVE)
                train = d;
            else if (d->object.shape == MI24)
                helicopter = d;
            else if (d->object.shape == SHIP)
                ship = d;
        }
    }

    // The road bridge nearest the column's route, from the world's ground
    // objects.
    void find_bridge()
    {
        double best = 1e18;
        for (const gndobj_list &cell : gndobj_cells)
            for (int32_t i = 0; i < cell.count; i++) {
                if (cell.entries[i].shape != ROAD_BRIDGE)
                    continue;
                const int32_t index = (int32_t)(&cell - gndobj_cells);
                const int32_t x = (index / GNDOBJ_CELLS << GNDOBJ_CELL_SHIFT) + cell.entries[i].x * FOOT;
                const int32_t z = (index % GNDOBJ_CELLS << GNDOBJ_CELL_SHIFT) + cell.entries[i].z * FOOT;
                for (const waypoint *a = trucks[0]->first_waypoint; a->next != nullptr; a = a->next) {
                    const double d = feet_to_leg(x, z, a, a->next);
                    if (d < best)
                        best = d, bridge[0] = x, bridge[1] = z;
                }
            }
    }

    // One flight of steps of the given ticks.
    flight fly(int32_t ticks_per_step)
    {
        world3d_load(&setup);
        find_bridge();
        frame_ticks = ticks_per_step;
        frame_time_set(ticks_per_step);
        game_time = 0;
        random_seed = SEED;
        game_random_set_seed(SEED);
        war_random_set_seed(SEED);
        movement_start();
        // The player's aircraft is the flight model's, not the drone code's
        // (the flight start names it after the drones' start): it stays out
        // of the way at the start of its route.
        user_drone = task_first_drone(task_user());
        flight f;
        f.trucks.resize(trucks.size());
        const int32_t train_x = train->position.x, train_z = train->position.z;
        const int32_t ship_x = ship->position.x, ship_z = ship->position.z;
        const waypoint *helicopter_at = helicopter->current_waypoint;
        for (int32_t i = 0; i < 2; i++)
            f.jets[i].phases.push_back(jets[i]->air_phase);
        for (int32_t step = 0; step < FLIGHT_SECONDS * TICKS_PER_SECOND / ticks_per_step; step++) {
            game_time_advance();
            movement_update();
            for (int32_t n = 0; n < DRONES_MAX; n++) {
                if (!drone_in_use[n])
                    continue;
                const drone &d = drone_pool[n];
                for (int32_t v : {d.position.x, d.position.z, d.position.altitude, d.heading, d.pitch, d.roll,
                                  d.speed, d.air_phase})
                    quick_start_mix(f.hash, v);
            }
            for (int32_t i = 0; i < 2; i++) {
                const drone *j = jets[i];
                jet_log &log = f.jets[i];
                if (j->air_phase != log.phases.back())
                    log.phases.push_back(j->air_phase);
                if (log.hold_start < 0 && j->hold_end != 0)
                    log.hold_start = game_time;
                if (log.hold_end < 0 && j->current_waypoint->type == WAYPOINT_APPROACH)
                    log.hold_end = game_time;
            }
            for (size_t i = 0; i < trucks.size(); i++) {
                const drone *t = trucks[i];
                truck_log &log = f.trucks[i];
                if (feature_type_at(t->position.x, t->position.z) != ROAD)
                    log.off_road_steps++;
                const double b = feet_between(t->position.x, t->position.z, bridge[0], bridge[1]);
                if (b < log.nearest_bridge_ft)
                    log.nearest_bridge_ft = b;
                if (i > 0 && t->speed > 0) {
                    const drone *ahead = trucks[i - 1];
                    const double gap = feet_between(t->position.x, t->position.z, ahead->position.x, ahead->position.z);
                    f.gap_min_ft = std::min(f.gap_min_ft, gap);
                    f.gap_max_ft = std::max(f.gap_max_ft, gap);
                }
            }
            if (helicopter->current_waypoint != helicopter_at) {
                helicopter_at = helicopter->current_waypoint;
                f.helicopter_waypoints++;
            }
            f.helicopter_top_ft = std::max(f.helicopter_top_ft, (double)helicopter->position.altitude / FOOT);
        }
        for (int32_t i = 0; i < 2; i++) {
            const drone *j = jets[i];
            const waypoint *rollout = last_waypoint(j);
            f.jets[i].from_rollout_ft = feet_between(j->position.x, j->position.z, rollout->x, rollout->z);
            f.jets[i].parked = j->destroyed == 0 && j->speed == 0 && j->position.altitude == 0 &&
                               j->current_waypoint == rollout;
        }
        for (size_t i = 0; i < trucks.size(); i++) {
            const drone *t = trucks[i];
            const waypoint *start = t->first_waypoint;
            f.trucks[i].past_bridge = feet_between(t->position.x, t->position.z, start->x, start->z) >
                                      feet_between(bridge[0], bridge[1], start->x, start->z) + 1000;
        }
        f.train_moved_ft = feet_between(train->position.x, train->position.z, train_x, train_z);
        f.ship_moved_ft = feet_between(ship->position.x, ship->position.z, ship_x, ship_z);
        world3d_free();
        return f;
    }
};

// Steps as long as the frames at 20 and at 10 frames a second (a frame at
// eight times speed runs eight steps of the frame's length).
TEST_F(TrafficMission, JetsFlyTheirRouteAndLandTheColumnDrivesItsRoadTheSameInTwoFlights)
{
    ASSERT_NE(jets[1], nullptr);
    ASSERT_EQ(trucks.size(), 4u);
    ASSERT_NE(train, nullptr);
    ASSERT_NE(helicopter, nullptr);
    ASSERT_NE(ship, nullptr);
    for (int32_t ticks : {10, 20}) {
        SCOPED_TRACE(ticks);
        const flight first = fly(ticks);
        const flight second = fly(ticks);
        for (int32_t i = 0; i < 2; i++) {
            SCOPED_TRACE(i);
            const jet_log &j = first.jets[i];
            EXPECT_EQ(j.phases, (std::vector<int32_t>{AIR_PHASE_NONE, AIR_PHASE_ROLLOUT, AIR_PHASE_TAKEOFF,
                                                      AIR_PHASE_CRUISE, AIR_PHASE_APPROACH, AIR_PHASE_ROLLOUT}));
            EXPECT_GE(j.hold_end - j.hold_start, 240 * TICKS_PER_SECOND);
            EXPECT_TRUE(j.parked);
            EXPECT_LT(j.from_rollout_ft, 300);
        }
        for (size_t i = 0; i < first.trucks.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(first.trucks[i].off_road_steps, 0);
            EXPECT_LT(first.trucks[i].nearest_bridge_ft, 30);
            EXPECT_TRUE(first.trucks[i].past_bridge);
        }
        // 300 ft apart in the column as they started.
        EXPECT_GT(first.gap_min_ft, 270);
        EXPECT_LT(first.gap_max_ft, 330);
        EXPECT_GT(first.train_moved_ft, 10000);
        EXPECT_GT(first.ship_moved_ft, 5000);
        EXPECT_GE(first.helicopter_waypoints, 3);
        EXPECT_GT(first.helicopter_top_ft, 400);
        EXPECT_EQ(first.hash, second.hash);
    }
}

} // namespace
