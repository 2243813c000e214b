// The player's flight model runs ten sub-steps every simulation step, up to
// eight steps a frame with time acceleration: one step must stay within
// 10 us on one core. A step here is the whole of models_update (controls,
// the model's ten sub-steps, outputs, collision and ground checks) from the
// same state each time, over the sample world of Korea: rolling down its
// first airfield's runway, and climbing in a turn over its hills.
#include <benchmark/benchmark.h>

#include "source/drone/userdr.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/models/touchdown.h"

namespace {

constexpr int32_t FOOT = 256;

// A flight state to step from: in the air (climbing turn in dry power, 3000
// ft above the hills) or rolling down the runway.
flight_model_state prepared(int32_t model, bool airborne)
{
    static bool opened;
    if (!opened) {
        terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
        opened = true;
    }
    const terrainshot_camera place = terrainshot_cameras(zone_layout::KOREA)[airborne ? 1 : 0];
    model_id = model;
    frame_dt = 0.05;
    game_time = 1000;
    gear_state = airborne ? GEAR_UP : GEAR_DOWN;
    player_position->x = place.x_ft * FOOT;
    player_position->z = place.z_ft * FOOT;
    player_position->altitude = airborne ? (place.altitude_ft + 3000) * FOOT : 0;
    models_initialise();
    const int32_t at[3] = {player_position->x, player_position->z, player_position->altitude};
    models_set_state(at, 0x12345678, airborne ? 0x02000000 : 0, airborne ? 0x10000000 : 0,
                     (airborne ? 700 : 150) * FOOT, 0, 0);
    flight_model.controls.power = 0.7;
    models_update();
    return flight_model;
}

void run(benchmark::State &state, int32_t model, bool airborne)
{
    const flight_model_state start = prepared(model, airborne);
    for (auto _ : state) {
        flight_model = start;
        models_update();
        benchmark::DoNotOptimize(flight_model.state.position[0]);
    }
    model_id = MODEL_ID_AERO;
}

void BM_model1_step_air(benchmark::State &state)
{
    run(state, MODEL_ID_AERO, true);
}
BENCHMARK(BM_model1_step_air);

void BM_model1_step_ground(benchmark::State &state)
{
    run(state, MODEL_ID_AERO, false);
}
BENCHMARK(BM_model1_step_ground);

void BM_model0_step(benchmark::State &state)
{
    run(state, MODEL_ID_DIRECT, true);
}
BENCHMARK(BM_model0_step);

} // namespace
