// flightrun: flies one quick-start flight without the front end and ends.
//   flightrun [--script FILE] [--hash] [--headless] [--window] [--approach | --traffic] [ZONE]
// ZONE is the world folder ("KOREA.WZ" by default). The start-up reads the
// working folder's prefs.cfg and the sound as the game's does, and the quick
// flight carries the air quick start's stores. The flight ends as any
// flight does (Alt+X or Ctrl+Q, then Y); the program then ends with 0. A
// script's frame_ticks lines give the frames their time on the program's
// clock, so the same script gives the same frames and run hash anywhere.
// --approach starts 20,000 ft out on Osan's glide path (Korea) and
// ends with a line on the landing: autoland, touchdown, outcome, speed and
// the surface the aircraft stands on. --traffic flies Israel's air quick
// start as the front end loads it (mission loader, invulnerable player) and
// ends with a line on each drone of its traffic (traffic.h).
#include <cstdio>
#include <string>

#include "library/config/libinit.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/window.h"
#include "library/3dvisual/fxfeatur.h"
#include "source/avionics/autoland.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/menus/gameflow.h"
#include "source/menus/takeoff.h"
#include "tools/flightrun/quickflight.h"
#include "tools/flightrun/traffic.h"

namespace {

std::string zone = "KOREA.WZ";
bool approach = false;
bool traffic = false;

int flightrun_game(int, char **)
{
    library_init("z44.rop");
    quickflight_start_up();
    quickflight_open(zone.c_str());
    if (approach) {
        quickflight_approach_mission();
    } else if (traffic) {
        quickflight_quick_start(TRAFFIC_WAR_ZONE, QUICKSTART_AIR);
    } else {
        quickflight_mission();
        quickflight_air_stores();
    }
    flight_thread();
    if (traffic)
        traffic_report();
    if (approach)
        std::printf("landing: autoland %d stage %d, landed %d, outcome %d, fail bits %d, speed %.1f ft/s, "
                    "altitude %d, surface %d, object hit %d\n",
                    autoland_active, autoland_stage, player_landed, flight_model.landing_outcome,
                    flight_model.landing_fail_bits, flight_model.air.vt, player_position->altitude,
                    feature_type_at(player_position->x, player_position->z), flight_end_object);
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
        if (std::string(argv[i]) == "--approach") {
            approach = true;
            continue;
        }
        if (std::string(argv[i]) == "--traffic") {
            traffic = true;
            zone = TRAFFIC_ZONE_FOLDER;
            continue;
        }
        zone = argv[i];
    }
    devices_install();
    window_game_main = flightrun_game;
    int32_t code = win_main(&config, nullptr, "", 1);
    if (!host_is_open())
        return 2;
    exit_process(code);
}
