// The fixed-point maths and the input ring run many times per frame: a post
// or take is a 20-byte copy under a lock, a matrix a few dozen multiplies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "library/maths/distance.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "library/system/input.h"

namespace {

void bench_trig_tables()
{
    static bool ready = false;
    if (ready)
        return;
    // The tables are built in a folder of their own, not in the caller's.
    char folder[] = "/tmp/z44-bench-XXXXXX";
    if (mkdtemp(folder) != nullptr && chdir(folder) == 0)
        trig_init();
    ready = true;
}

void BM_matrix_from_angles(benchmark::State &state)
{
    bench_trig_tables();
    uint32_t h = 0x12345678;
    matrix3 m;
    for (auto _ : state) {
        matrix_from_angles(h, h >> 3, h << 2, &m);
        benchmark::DoNotOptimize(m);
        h += 0x01000193;
    }
}
BENCHMARK(BM_matrix_from_angles);

void BM_atan2_angle(benchmark::State &state)
{
    bench_trig_tables();
    int32_t x = 12345, y = -6789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(atan2_angle(x, y));
        x = x * 3 + 7;
        y = y * 5 + 11;
    }
}
BENCHMARK(BM_atan2_angle);

void BM_dist_point_to_segment(benchmark::State &state)
{
    bench_trig_tables();
    const int32_t p0[3] = {0, 0, 0}, p1[3] = {1000000, 0, 0};
    int32_t q[3] = {500000, 300000, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(dist_point_to_segment(p0, p1, q));
        q[1] += 17;
    }
}
BENCHMARK(BM_dist_point_to_segment);

void BM_event_post_and_get(benchmark::State &state)
{
    input_event event = {EV_KEY, 0x1E, 0, 0, 0}, out;
    for (auto _ : state) {
        event_post(&event);
        event_get(&out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_event_post_and_get);

} // namespace
