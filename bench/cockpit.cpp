// The cockpit view's frame of the sample world (Korea) at 640x480 on one
// core: the cockpit camera turned by the pan, the world rendered on the 3D
// board, then the head-up display and the cockpit panels laid over it.
// Frames per second in the counter "fps", for the window straight ahead,
// looking right over the side console, and looking up through the canopy.
#include <benchmark/benchmark.h>

#include "library/3dvisual/view.h"
#include "library/graphics/screen.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/models/models.h"
#include "tools/datakit/zone_layout.h"
#include "tools/terrainshot/shot.h"

namespace {

obj_position aircraft;

void open_cockpit()
{
    static bool opened;
    if (opened)
        return;
    terrainshot_open(zone_layout::zones[zone_layout::KOREA].folder);
    static screen_record *screen = screen_create(640, 480);
    screen_select(screen);
    aircraft = {0x6000000, 0x6000000, 300000, {}};
    matrix_from_angles(0x20000000, 0x02000000, 0, &aircraft.matrix);
    player_position = &aircraft;
    view_init();
    vcockpit_init();
    view_set_mode(VIEW_COCKPIT);
    opened = true;
}

void BM_CockpitFrame(benchmark::State &state)
{
    open_cockpit();
    const int32_t pans[][2] = {{0, 0}, {600, 61}, {0, -640}};
    vcockpit.pan_x = pans[state.range(0)][0];
    vcockpit.pan_y = pans[state.range(0)][1];
    for (auto _ : state) {
        view_update_camera();
        vcockpit_draw();
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_CockpitFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
