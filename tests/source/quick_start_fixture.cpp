/*
 * Loads an air quick start the way the front end does. It finds the sample data and builds the
 * trig, object type, shape and payload tables. It clears the tasks and the player's drone and
 * loads the zone's world, then sets the game flow to an air quick start and runs the mission
 * loader. TearDown frees the tasks again. quick_start_mix folds 32-bit words, low byte first, into
 * a running 64-bit hash.
 */
#include "quick_start_fixture.h"

#include <cstdio>

#include "library/3dvisual/shapedb.h"
#include "library/maths/trig.h"
#include "library/os/file.h"
#include "source/drone/drone.h"
#include "source/drone/objtype.h"
#include "source/initgame.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/missions/payload.h"
#include "source/menus/missions/warzone.h"

void QuickStartMission::load_air_quick_start(int32_t war_zone, const char *world_folder)
{
    cd_find_drive("z44.rop");
    ASSERT_NE(cd_root, nullptr) << "the sample data set is missing";
    trig_init();
    objtype_init();
    // Shapes load only while the table is still null, so later tests in the same process reuse the
    // first load.
    if (obj3d_shape_table == nullptr)
        obj3d_load_shapes_from("3ddata\\");
    payload_tables_load();
    tasks_free_all();
    user_drone = nullptr;
    setup = {WORLD3D_LOAD_DATA, "3DDATA\\", "", nullptr};
    std::snprintf(setup.world_folder, sizeof setup.world_folder, "%s", world_folder);
    // The zone's world is in place before its mission loads, as the war
    // zone's selection leaves it: the waypoints stand on its ground.
    world3d_load(&setup);
    current_war_zone = war_zone;
    gameflow_state = GAMEFLOW_QUICK_START;
    quickstart_type = QUICKSTART_AIR;
    mission_load_quick_start();
}

void QuickStartMission::TearDown() { tasks_free_all(); }

void quick_start_mix(uint64_t &h, int32_t v)
{
    for (int i = 0; i < 4; i++) {
        // The cast to uint32_t keeps a negative v from sign-extending in the shift; v = 0x01020304
        // mixes the bytes 0x04, 0x03, 0x02, 0x01 in that order.
        h ^= (uint32_t)v >> (8 * i) & 0xFF;
        h *= 1099511628211ull;
    }
}
