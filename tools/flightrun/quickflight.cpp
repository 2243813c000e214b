#include "tools/flightrun/quickflight.h"

#include <cstdio>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/scene.h"
#include "library/gfxinit/fxinit.h"
#include "source/daytime.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/menus/gameflow.h"
#include "source/models/models.h"
#include "source/initgame.h"
#include "tools/datakit/zone_layout.h"

namespace {

constexpr int32_t FEET = 256;
constexpr int32_t KNOTS = 432;
// Where the flight starts: above the zone's first airfield, heading north.
constexpr int32_t START_ALTITUDE_FT = 5000;
constexpr int32_t START_SPEED_KNOTS = 400;
constexpr int32_t LEG_FT = 60000;
constexpr int32_t USER_SHAPE = 606;
constexpr int32_t SCORED_QUICK_START = 1;

} // namespace

void quickflight_open(const char *zone_folder)
{
    game_world_setup = {WORLD3D_LOAD_DATA | WORLD3D_BUILD_PALETTES, "3DDATA\\", "", nullptr};
    std::snprintf(game_world_setup.world_folder, WORLD3D_FOLDER_SIZE, "%s\\", zone_folder);
    world3d_load(&game_world_setup);
    terrain_compute_max_height();
    glide_init();
    game_view_settings = view3d_default_settings;
    models_prefs_read();
}

void quickflight_mission()
{
    gameflow_state = GAMEFLOW_QUICK_START;
    quickstart_mode = SCORED_QUICK_START;
    mission_start_time = 12 * HOUR_TICKS;
    tasks_free_all();
    task *t = task_alloc();
    task_set_side(t, SIDE_ALLIED);
    task_set_user(t);
    drone *d = task_add_drone(t);
    drone_set_object_type(d, USER_SHAPE);
    const zone_layout::point base = zone_layout::zones[0].airfields[0].centre;
    int32_t x = base.x * FEET, z = base.z * FEET, altitude = START_ALTITUDE_FT * FEET;
    drone_set_position(d, x, z, altitude);
    drone_set_speed(d, START_SPEED_KNOTS * KNOTS);
    for (int32_t leg = 0; leg < 2; leg++) {
        waypoint *wp = waypoint_append(d);
        waypoint_set_position(wp, x, z + leg * LEG_FT * FEET, altitude);
        waypoint_set_speed(wp, START_SPEED_KNOTS * KNOTS);
    }
}
