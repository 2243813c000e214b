// One step of the weapon-round pool with 1,024 live rounds of mixed classes
// (guns, rockets, tracking missiles, staged bombs, decoys, shells) over the
// sample world of Korea; the pool is restored before every step so each
// iteration does the same work.
#include <benchmark/benchmark.h>

#include <vector>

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

void BM_rounds_update_1024(benchmark::State &state)
{
    static const pool_copy start = prepared();
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < ROUND_POOL_SIZE; i++) {
            round_pool[i] = start.rounds[i];
            round_pool[i].mobile.position = &round_pool[i].position;
        }
        rounds_in_use = start.in_use;
        state.ResumeTiming();
        rounds_update();
        benchmark::DoNotOptimize(round_pool[0].distance);
    }
}
BENCHMARK(BM_rounds_update_1024);

} // namespace
