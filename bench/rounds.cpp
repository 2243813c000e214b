// One step of the weapon-round pool with 1,024 live rounds of mixed classes
// (guns, rockets, tracking missiles, staged bombs, decoys, shells) over the
// sample world of Korea; the pool is restored before every step so each
// iteration does the same work. The crowded case adds 400 solid objects to
// the rounds' grid cell (beside their paths, so nothing is hit and every
// step stays the same): each round's segment test meets them all.
// Goals on one core: the step at most 0.25 ms, the crowded step at most 1 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/maths/matrix.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/weapons/launch.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

constexpr int32_t FOOT = 256;

struct pool_copy {
    std::vector<weapon_round> rounds;
    int32_t in_use;
};

drone target_drone;

// Launches the mix once; every round high over the hills, all heading north.
pool_copy prepared()
{
    terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
    const terrainshot_camera place = terrainshot_cameras(zone_layout::KOREA)[1];
    winfo_init();
    rounds_init();
    frame_dt = 0.05;
    frame_dt_fixed = 107374182;
    game_time = 1000;
    int32_t x = place.x_ft * FOOT, z = place.z_ft * FOOT, altitude = (place.altitude_ft + 5000) * FOOT;
    target_drone.position = {x, z + 3000000, altitude, {}};
    matrix_identity(&target_drone.position.matrix);
    target_drone.object.position = &target_drone.position;
    target_drone.object.owner_kind = OWNER_DRONE;
    target_drone.object.owner = &target_drone;
    target_drone.own_target.kind = TARGET_MOBILE;
    target_drone.own_target.object = &target_drone.object;
    target_drone.own_target.target_class = TARGET_CLASS_AIR;
    for (int32_t n = 0; n < ROUND_POOL_SIZE; n++) {
        obj_position at{x + (n % 32) * 2000, z + (n / 32) * 2000, altitude + (n % 7) * 1000, {}};
        matrix_identity(&at.matrix);
        weapon_round *r = nullptr;
        switch (n % 6) {
        case 0: r = round_launch_ballistic(WEAPON_GUN, &at, nullptr, nullptr); break;
        case 1: r = round_launch_ballistic(4, &at, nullptr, nullptr); break;
        case 2: r = round_launch_guided(23, &at, nullptr, nullptr, &target_drone.own_target, nullptr); break;
        case 3: r = round_launch_drop(n % 12 == 3 ? 33 : 39, &at, nullptr, 0, nullptr); break;
        case 4: r = round_launch_drop(WEAPON_FLARE, &at, nullptr, 2560, nullptr); break;
        default: {
            int32_t aim[3] = {at.x, at.z, 0};
            r = round_launch_shell(57, aim, nullptr);
            break;
        }
        }
        round_launched(r);
    }
    // One step first: the cluster bombs take their stage-1 shape, so the
    // measured steps rebuild no object.
    rounds_update();
    return {std::vector<weapon_round>(round_pool, round_pool + ROUND_POOL_SIZE), rounds_in_use};
}

const pool_copy &start_pool()
{
    static const pool_copy start = prepared();
    return start;
}

// The crowd: 400 instances of a solid shape in a 20 x 20 block of the
// rounds' cell, at their altitude, 150,000 units (about 600 ft) and more
// beside them.
constexpr int32_t CROWD = 400;
obj_instance crowd[CROWD];
obj_position crowd_positions[CROWD];

int32_t crowd_shape()
{
    for (int32_t s = 1; s < obj3d_radius_slots; s++) {
        const shape_header *shape = obj3d_shape(s);
        if (shape != nullptr && (shape->flags & SHAPE_SOLID) && shape->radius > 1000 && shape->radius < 20000)
            return s;
    }
    return 0;
}

void crowd_add(const pool_copy &start)
{
    const int32_t shape = crowd_shape();
    const obj_position &first = start.rounds[0].position;
    const int32_t cell_x = first.x & ~((1 << MOBOBJ_CELL_SHIFT) - 1);
    const int32_t beside = (first.x - cell_x) > (1 << (MOBOBJ_CELL_SHIFT - 1)) ? first.x - 400000 : first.x + 214000;
    for (int32_t n = 0; n < CROWD; n++) {
        obj_position &p = crowd_positions[n];
        p = {beside + (n % 20) * 8000, first.z + (n / 20) * 8000, first.altitude + (n % 7) * 1000, {}};
        matrix_identity(&p.matrix);
        crowd[n] = obj_instance{};
        crowd[n].shape = shape;
        crowd[n].position = &p;
        mobobj_insert(&crowd[n]);
    }
}

void restore_pool(const pool_copy &start)
{
    for (int32_t i = 0; i < ROUND_POOL_SIZE; i++) {
        round_pool[i] = start.rounds[i];
        round_pool[i].mobile.position = &round_pool[i].position;
    }
    rounds_in_use = start.in_use;
}

// Steps the pool from the same start in every iteration.
void step_from(benchmark::State &state, const pool_copy &start)
{
    for (auto _ : state) {
        state.PauseTiming();
        restore_pool(start);
        state.ResumeTiming();
        rounds_update();
        benchmark::DoNotOptimize(round_pool[0].distance);
    }
}

void BM_rounds_update_1024(benchmark::State &state) { step_from(state, start_pool()); }
BENCHMARK(BM_rounds_update_1024);

// The pool taken again once the crowd is in the cell (the rounds' links
// then lead to it).
const pool_copy &crowded_pool()
{
    static const pool_copy crowded = [] {
        restore_pool(start_pool());
        crowd_add(start_pool());
        return pool_copy{std::vector<weapon_round>(round_pool, round_pool + ROUND_POOL_SIZE), rounds_in_use};
    }();
    return crowded;
}

void BM_rounds_update_1024_crowded(benchmark::State &state)
{
    const pool_copy &start = crowded_pool();
    if (crowd[0].shape == 0) {
        state.SkipWithError("no solid shape in the sample data");
        return;
    }
    step_from(state, start);
}
BENCHMARK(BM_rounds_update_1024_crowded);

} // namespace
