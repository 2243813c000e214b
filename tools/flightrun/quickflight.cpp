/*
 * Sets up a quick-start flight without the front end. quickflight_start_up reads the preferences
 * and sound, and quickflight_open loads the zone's world and the ILS, glide, payload and
 * object-type tables. After these, one mission builder runs: quickflight_mission,
 * quickflight_approach_mission (which calls quickflight_mission and then replaces its task) or
 * quickflight_quick_start. Each builder leaves a single allied player task or has the mission
 * loader build it. quickflight_main parses the command line and runs the caller's game function as
 * the game thread's main.
 */
#include "tools/flightrun/quickflight.h"

#include <cmath>
#include <cstdio>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/gfxinit/fxinit.h"
#include "source/avionics/ilsbeacn.h"
#include "source/daytime.h"
#include "source/drone/drone.h"
#include "source/drone/objtype.h"
#include "source/drone/waypoint.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"
#include "source/models/models.h"
#include "source/initgame.h"
#include "source/prefload.h"
#include "source/sound/sound.h"
#include "source/weapons/damage.h"
#include "library/system/devices.h"
#include "library/system/exit.h"
#include "library/system/window.h"
#include "tools/datakit/zone_layout.h"

namespace {

// World units per foot: positions below are feet times 256.
constexpr int32_t FEET = 256;
constexpr int32_t KNOTS = 432;
// Where the flight starts: above the zone's first airfield, heading north.
constexpr int32_t START_ALTITUDE_FT = 5000;
constexpr int32_t START_SPEED_KNOTS = 400;
// The route's second waypoint lies this far north of the start.
constexpr int32_t LEG_FT = 60000;
constexpr int32_t USER_SHAPE = 606;
constexpr int32_t SCORED_QUICK_START = 1;

// The air quick start's stores (payload ids: 1 AIM-9L, 2 AMRAAM, the centre
// fuel tank), one each, as its mission file loads them.
struct quick_store {
    int32_t pylon, payload;
};
// Pylons 0 and 5 carry the AIM-9Ls, 1 and 6 the AMRAAMs, and 10 the centre tank.
constexpr quick_store air_stores[] = {{0, PAYLOAD_AIM9L}, {5, PAYLOAD_AIM9L}, {1, PAYLOAD_AMRAAM},
                                      {6, PAYLOAD_AMRAAM}, {10, PAYLOAD_CENTRE_TANK}};

} // namespace

void quickflight_start_up()
{
    prefs_load_all();
    sound_initialise();
}

void quickflight_open(const char *zone_folder)
{
    game_world_setup = {WORLD3D_LOAD_DATA | WORLD3D_BUILD_PALETTES, "3DDATA\\", "", nullptr};
    // The folder gets a trailing backslash, cut to WORLD3D_FOLDER_SIZE with the terminator.
    std::snprintf(game_world_setup.world_folder, WORLD3D_FOLDER_SIZE, "%s\\", zone_folder);
    world3d_load(&game_world_setup);
    terrain_compute_max_height();
    ils_build_beacon_table(); // as the war-zone selection does after loading the world
    glide_init();
    // The weapon, pylon and pod tables and the payload files, then the object
    // types' classes, as the game's start-up sets them: without them a flight
    // has no stores to fire.
    payload_tables_load();
    objtype_init();
    game_view_settings = view3d_default_settings;
    models_prefs_read();
}

void quickflight_mission(int32_t height_ft)
{
    gameflow_state = GAMEFLOW_QUICK_START;
    quickstart_mode = SCORED_QUICK_START;
    // The flight starts at noon on the mission clock.
    mission_start_time = 12 * HOUR_TICKS;
    tasks_free_all();
    task *t = task_alloc();
    task_set_side(t, SIDE_ALLIED);
    task_set_user(t);
    drone *d = task_add_drone(t);
    drone_set_object_type(d, USER_SHAPE);
    // For zones[0]'s first airfield at (330,000, 580,000) ft, x is 330,000 × 256 = 84,480,000
    // units.
    const zone_layout::point base = zone_layout::zones[0].airfields[0].centre;
    int32_t x = base.x * FEET, z = base.z * FEET, altitude = START_ALTITUDE_FT * FEET;
    // A positive height is measured above the ground at the start point; otherwise the aircraft
    // starts at a fixed 5,000 ft (1,280,000 units).
    if (height_ft > 0)
        altitude = terrain_height(x, z) + height_ft * FEET;
    drone_set_position(d, x, z, altitude);
    drone_set_speed(d, START_SPEED_KNOTS * KNOTS);
    // Leg 0 puts a waypoint on the start point and leg 1 puts one 60,000 ft north of it (z +
    // 15,360,000 units), both at the start altitude.
    for (int32_t leg = 0; leg < 2; leg++) {
        waypoint *wp = waypoint_append(d);
        waypoint_set_position(wp, x, z + leg * LEG_FT * FEET, altitude);
        waypoint_set_speed(wp, START_SPEED_KNOTS * KNOTS);
    }
}

void quickflight_air_stores()
{
    // Clearing first leaves only the five listed pylons loaded. The weight is set after the count,
    // so payload_count reads the count just set.
    payload_reset_loads();
    for (const quick_store &store : air_stores) {
        payload_set_count(store.pylon, 1, store.payload);
        payload_set_type(store.pylon, store.payload);
        payload_set_weight(store.pylon, payload_count(store.pylon), store.payload);
    }
}

void quickflight_quick_start(int32_t war_zone, int32_t kind)
{
    current_war_zone = war_zone;
    gameflow_state = GAMEFLOW_QUICK_START;
    quickstart_type = kind;
    quickstart_mode = QUICKSTART_INVINCIBLE;
    mission_load_quick_start();
    player_invulnerable = 1;
}

void quickflight_approach_mission()
{
    constexpr int32_t OUT_FT = 20000, GLIDE_FT = 1048; // 20,000 ft x tan 3 degrees
    constexpr int32_t APPROACH_KNOTS = 160;
    // About 2^32 / 360 per degree, so heading 90 gives 1,073,741,850.
    constexpr int32_t ROUTE_BINARY_DEGREE = 11930465;
    quickflight_mission();
    // Osan has heading 90 and centre (390,000, 540,000). Beacon 0 lies 4,000 ft before the centre
    // at (386,000, 540,000), so the jet starts at (366,000, 540,000) and 1,048 ft.
    const zone_layout::airfield &field = zone_layout::zones[zone_layout::KOREA].airfields[0]; // Osan
    zone_layout::ils_beacon beacons[zone_layout::ILS_BEACONS_PER_AIRFIELD];
    zone_layout::zone_ils_beacons(field, beacons);
    const double h = field.heading_deg * 3.14159265358979323846 / 180.0;
    const double sx = std::sin(h), sz = std::cos(h);
    // The wind down the runway picks the beacon at its near threshold.
    mission_wind_direction = field.heading_deg * ROUTE_BINARY_DEGREE;
    // This drops the task quickflight_mission built, while its game-flow state, mode and start
    // time stay set.
    tasks_free_all();
    task *t = task_alloc();
    task_set_side(t, SIDE_ALLIED);
    task_set_user(t);
    drone *d = task_add_drone(t);
    drone_set_object_type(d, USER_SHAPE);
    const double bx = beacons[0].at.x, bz = beacons[0].at.z;
    drone_set_position(d, (int32_t)std::lround((bx - sx * OUT_FT) * FEET), (int32_t)std::lround((bz - sz * OUT_FT) * FEET),
                       GLIDE_FT * FEET);
    drone_set_speed(d, APPROACH_KNOTS * KNOTS);
    const double far_ft = zone_layout::RUNWAY_LENGTH_FT / 2.0;
    // The first waypoint is halfway to the beacon at half the height: (376,000, 540,000, 524 ft)
    // for Osan. The second is the far runway end, (395,000, 540,000) at 0.
    const double ends[2][3] = {{bx - sx * OUT_FT / 2, bz - sz * OUT_FT / 2, GLIDE_FT / 2.0},
                               {field.centre.x + sx * far_ft, field.centre.z + sz * far_ft, 0}};
    for (const auto &e : ends) {
        waypoint *wp = waypoint_append(d);
        waypoint_set_position(wp, (int32_t)std::lround(e[0] * FEET), (int32_t)std::lround(e[1] * FEET),
                              (int32_t)std::lround(e[2] * FEET));
        waypoint_set_speed(wp, APPROACH_KNOTS * KNOTS);
    }
}

int quickflight_main(int argc, char **argv, int (*game)(int, char **), const char *name,
                     bool (*option)(int argc, char **argv, int *i))
{
    host_config config;
    for (int i = 1; i < argc; i++) {
        // Host options are tried first. An option either handler accepts has already moved i past
        // its value.
        if (host_config_option(argc, argv, &i, &config) || (option != nullptr && option(argc, argv, &i)))
            continue;
        std::fprintf(stderr, "%s: unknown option %s\n", name, argv[i]);
        return 2;
    }
    devices_install();
    window_game_main = game;
    int32_t code = win_main(&config, nullptr, "", 1);
    // Without an open host window, the program returns 2 instead of calling exit_process.
    if (!host_is_open())
        return 2;
    exit_process(code);
}
