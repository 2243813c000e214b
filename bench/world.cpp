// The whole 3D world frame of the sample world (Korea) at 640x480 on one
// core, from three cameras (low down an airfield's runway, among the hills,
// high over the land), on the 3D board and on the 8-bit screen: frames per
// second in the counter "fps". The goal on the board is at least 300 frames
// per second with the best span routines the processor has (the board picks
// them when it opens).
//
// The frame is world3d_render with the default settings' clouds and shadows
// (a clear sky, so the high camera sees the ground), at terrain detail 3 and
// visual range 6: terrain, features, ground and mobile objects, sky and
// clouds, as a flight draws them.
#include <benchmark/benchmark.h>

#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

void world_frames(benchmark::State &state, bool software)
{
    static bool opened;
    if (!opened) {
        terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
        opened = true;
    }
    const terrainshot_camera c = terrainshot_cameras(zone_layout::KOREA)[(size_t)state.range(0)];
    terrainshot_view view;
    view.software = software;
    view.whole_world = true;
    for (auto _ : state)
        terrainshot_render(c, view);
    state.SetLabel(c.name);
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_WorldFrameBoard(benchmark::State &state) { world_frames(state, false); }
void BM_WorldFrameScreen(benchmark::State &state) { world_frames(state, true); }

} // namespace

BENCHMARK(BM_WorldFrameBoard)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldFrameScreen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
