// A 640x480 terrain frame of the sample world on the software 3D board, on
// one core: frames per second from a low camera (over an airfield, down the
// runway) and a high one (15,000 ft, looking down across the land), at the
// highest terrain detail and the default visual range.
#include <benchmark/benchmark.h>

#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

void terrain_frames(benchmark::State &state, int camera)
{
    static bool opened;
    if (!opened) {
        terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
        opened = true;
    }
    const terrainshot_camera c = terrainshot_cameras(zone_layout::KOREA)[(size_t)camera];
    const terrainshot_view view;
    for (auto _ : state)
        terrainshot_render(c, view);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_TerrainFrameLow(benchmark::State &state) { terrain_frames(state, 0); }
void BM_TerrainFrameHigh(benchmark::State &state) { terrain_frames(state, 2); }

} // namespace

BENCHMARK(BM_TerrainFrameLow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerrainFrameHigh)->Unit(benchmark::kMillisecond);
