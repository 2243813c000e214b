// The cockpit view's frame with its two displays painted (Korea's sample
// world, 640x480, one core): the instruments and both displays drawn into
// the cockpit picture, then the world, the head-up display and the panels.
// Frames per second in the counter "fps" (goal 200) for the map beside the
// stores, and the map beside the targeting pod's picture of the ground.
#include <benchmark/benchmark.h>

#include "library/3dvisual/view.h"
#include "library/graphics/screen.h"
#include "source/avionics/avionics.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/vcockpit.h"
#include "source/avionics/view.h"
#include "source/initgame.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/weapons/apweapon.h"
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
    game_view_settings = view3d_default_settings;
    view_init();
    vcockpit_init();
    view_set_mode(VIEW_COCKPIT);
    pod_targeting_flag = 1;
    mfd_init();
    opened = true;
}

void BM_CockpitWithDisplays(benchmark::State &state)
{
    open_cockpit();
    mfd_left_page = MFD_MAP;
    mfd_right_page = state.range(0) == 0 ? MFD_WEAPONS : MFD_LANTIRN;
    mfd_active = MFD_RIGHT;
    lantirn_zoom = 8;
    for (auto _ : state) {
        avionics_cockpit_draw();
        view_update_camera();
        vcockpit_draw();
    }
    state.counters["fps"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_CockpitWithDisplays)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
