// The tick clock is read many times a frame: a read must stay one load.
#include <benchmark/benchmark.h>

#include "library/system/timer.h"
#include "library/system/window.h"

static void bench_ticks_now(benchmark::State &state)
{
    app_active = 1;
    timer_start();
    for (auto _ : state)
        benchmark::DoNotOptimize(ticks_now());
    timer_stop();
}
BENCHMARK(bench_ticks_now);

static void bench_ticks_frame_delta(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ticks_frame_delta());
}
BENCHMARK(bench_ticks_frame_delta);
