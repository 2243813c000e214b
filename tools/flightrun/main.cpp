// flightrun: flies one quick-start flight without the front end and ends.
//   flightrun [--script FILE] [--hash] [--headless] [--window] [ZONE]
// ZONE is the world folder ("KOREA.WZ" by default). The flight ends as any
// flight does (Alt+X or Ctrl+Q, then Y); the program then ends with 0. A
// script's frame_ticks lines give the frames their time on the program's
// clock, so the same script gives the same frames and run hash anywhere.
#include <cstdio>
#include <string>

#include "library/config/libinit.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/window.h"
#include "source/fxgloop.h"
#include "source/menus/takeoff.h"
#include "tools/flightrun/quickflight.h"

namespace {

std::string zone = "KOREA.WZ";

int flightrun_game(int, char **)
{
    library_init("z44.rop");
    quickflight_open(zone.c_str());
    quickflight_mission();
    flight_thread();
    std::printf("flight ended: reason %d, game time %d, frames %d\n", flight_end_reason, game_time, frame_count);
    exit_process(0);
}

} // namespace

int main(int argc, char **argv)
{
    host_config config;
    for (int i = 1; i < argc; i++) {
        if (host_config_option(argc, argv, &i, &config))
            continue;
        zone = argv[i];
    }
    devices_install();
    window_game_main = flightrun_game;
    int32_t code = win_main(&config, nullptr, "", 1);
    if (!host_is_open())
        return 2;
    exit_process(code);
}
