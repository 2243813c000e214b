// weaponflight: the quick-start flight of flightrun with two enemy fighters
// ahead and a stand-in radar (tests/support/radar_standin.cpp) designating
// them in turn; the run prints what the player's weapons did.
//   weaponflight --script FILE --hash
#include <cstdio>
#include <string>
#include <utility>

#include "library/config/libinit.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/window.h"
#include "source/drone/drone.h"
#include "source/drone/objtype.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/payload.h"
#include "source/menus/takeoff.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/winfo.h"
#include "support/radar_standin.h"
#include "tools/datakit/zone_layout.h"
#include "tools/flightrun/quickflight.h"

namespace {

constexpr int32_t FEET = 256;
constexpr int32_t KNOTS = 432;
constexpr int32_t MIG29 = 234;
constexpr int32_t ALTITUDE_FT = 5000;
constexpr int32_t SPEED_KNOTS = 400;
// The gun's fighter flies just ahead of the player, the missile's further on.
constexpr int32_t GUN_AHEAD_FT = 1200;
constexpr int32_t MISSILE_AHEAD_FT = 24000;

drone *enemy_ahead(task *t, int32_t ahead_ft)
{
    const zone_layout::point base = zone_layout::zones[0].airfields[0].centre;
    int32_t x = base.x * FEET, z = (base.z + ahead_ft) * FEET, altitude = ALTITUDE_FT * FEET;
    drone *d = task_add_drone(t);
    drone_set_object_type(d, MIG29);
    drone_set_class(d, MIG29);
    drone_set_position(d, x, z, altitude);
    drone_set_speed(d, SPEED_KNOTS * KNOTS);
    drone_set_unarmed(d, 1);
    for (int32_t leg = 0; leg < 2; leg++) {
        waypoint *wp = waypoint_append(d);
        waypoint_set_position(wp, x, z + leg * 200000 * FEET, altitude);
        waypoint_set_speed(wp, SPEED_KNOTS * KNOTS);
    }
    return d;
}

int weaponflight_game(int, char **)
{
    library_init("z44.rop");
    quickflight_open("KOREA.WZ");
    quickflight_mission();
    // The object types give the fighters their class; the flight set-up
    // builds the table again.
    objtype_init();
    task *t = task_alloc();
    task_set_side(t, SIDE_ENEMY);
    drone *gun_target = enemy_ahead(t, GUN_AHEAD_FT);
    drone *missile_target = enemy_ahead(t, MISSILE_AHEAD_FT);
    radar_standin_designate(gun_target, missile_target);
    // The player's stores as the air quick start plans them: a gun pod and
    // two AMRAAMs (payload ids 0 and 2).
    winfo_init();
    pylon_types_init();
    pod_types_init();
    pylon_load();
    wpn_load();
    payload_reset_loads();
    for (const auto &[pylon, weapon] : {std::pair{5, 0}, std::pair{1, 2}, std::pair{6, 2}}) {
        payload_set_type(pylon, weapon);
        payload_set_count(pylon, 1, weapon);
        payload_set_weight(pylon, 1, weapon);
    }
    int32_t score_before = quickstart_score;
    flight_thread();
    radar_standin_report(stdout);
    std::printf("score %d -> %d\n", score_before, quickstart_score);
    std::printf("flight ended: reason %d, game time %d, frames %d\n", flight_end_reason, game_time, frame_count);
    exit_process(0);
}

} // namespace

int main(int argc, char **argv)
{
    host_config config;
    for (int i = 1; i < argc; i++)
        host_config_option(argc, argv, &i, &config);
    devices_install();
    window_game_main = weaponflight_game;
    int32_t code = win_main(&config, nullptr, "", 1);
    if (!host_is_open())
        return 2;
    exit_process(code);
}

// The stand-in radar's hooks (linked with --wrap, see tests/CMakeLists.txt).
extern "C" {
void __real__Z22weapon_in_range_updatev();
void __real__Z15drone_destroyedP5drone(drone *d);
void __real__Z16sound_play_radioi(int32_t sample);

void __wrap__Z22weapon_in_range_updatev()
{
    radar_standin_step();
    __real__Z22weapon_in_range_updatev();
}

void __wrap__Z15drone_destroyedP5drone(drone *d)
{
    radar_standin().destroyed[d]++;
    __real__Z15drone_destroyedP5drone(d);
}

void __wrap__Z16sound_play_radioi(int32_t sample)
{
    radar_standin().radio_calls.push_back(sample);
    __real__Z16sound_play_radioi(sample);
}
}
