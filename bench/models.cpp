// The player's flight model runs ten sub-steps every simulation step, up to
// eight steps a frame with time acceleration: one step must stay within
// 10 us on one core. A step here is the whole of models_update (controls,
// the model's ten sub-steps, outputs, collision and ground checks) from the
// same state each time, over the world the program has (flat until the
// terrain is loaded).
#include <benchmark/benchmark.h>

#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/models/touchdown.h"

namespace {

constexpr int32_t FOOT = 256;
constexpr int32_t MIDDLE = 0x4000000;

// A flight state to step from: in the air (climbing turn in dry power) or
// rolling down the runway.
flight_model_state prepared(int32_t model, bool airborne)
{
    model_id = model;
    frame_dt = 0.05;
    game_time = 1000;
    gear_state = airborne ? GEAR_UP : GEAR_DOWN;
    player_position->x = MIDDLE;
    player_position->z = MIDDLE;
    player_position->altitude = airborne ? 10000 * FOOT : 0;
    models_initialise();
    const int32_t at[3] = {MIDDLE, MIDDLE, player_position->altitude};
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
