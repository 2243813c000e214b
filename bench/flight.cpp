// Frames of a quick-start flight, headless at 640 x 480 on one core: the
// whole frame loop (frame time, keys, one simulation step, the 3D view and
// the panning cockpit, swap)
// over the sample world of Korea, in the air above its first airfield, in
// clear weather and in thick fog. The goal is 300 frames a second.
#include <benchmark/benchmark.h>

#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/avionics/cockpits.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/daytime.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/menus/missions/mload.h"
#include "source/models/models.h"
#include "source/sound/stepev.h"
#include "tools/flightrun/quickflight.h"

namespace {

void flight_ready()
{
    static bool opened;
    if (!opened) {
        debug_init();
        trig_init();
        cd_find_drive("z44.rop");
        quickflight_open("KOREA.WZ");
        opened = true;
    }
    quickflight_mission();
    step_events_init();
    message_panel_init();
    control_init();
    view_init();
    userdr_init();
    models_initialise();
    view_set_mode(start_view_mode);
    daytime_init();
    cockpit_load();
    vcockpit_init();
    flight_running = 1;
}

void flight_frames(benchmark::State &state, int32_t weather)
{
    flight_ready();
    mission_weather = weather;
    fxgloop_start();
    for (auto _ : state) {
        fxgloop_frame();
        benchmark::DoNotOptimize(game_time);
    }
    fxgloop_end();
    mission_weather = 0;
    state.counters["frames_per_second"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_flight_frame(benchmark::State &state) { flight_frames(state, 0); }
BENCHMARK(BM_flight_frame)->Unit(benchmark::kMicrosecond);

// The same flight in thick fog (weather condition 3).
void BM_flight_frame_thick_fog(benchmark::State &state) { flight_frames(state, 3); }
BENCHMARK(BM_flight_frame_thick_fog)->Unit(benchmark::kMicrosecond);

} // namespace
