// The war zone selection.
#include "source/menus/missions/warzone.h"

#include <cstdio>

#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/mapview.h"
#include "library/3dvisual/scene.h"
#include "library/config/prefs.h"
#include "library/gfxinit/fxinit.h"
#include "library/graphics/palette.h"
#include "library/system/mouse.h"
#include "source/avionics/ilsbeacn.h"

int32_t current_war_zone;

namespace {
const char *const zone_folders[WAR_ZONE_NEVADA + 1] = {nullptr, "israel.wz", "korea.wz", "cyprus.wz", "nevada.wz"};

int32_t reload_pending;

// The zone a selection of this value stands for: the value itself when it
// names a zone, else the current zone (the default before the first).
int32_t war_zone_valid(int32_t zone)
{
    if (zone >= WAR_ZONE_ISRAEL && zone <= WAR_ZONE_NEVADA)
        return zone;
    return current_war_zone != 0 ? current_war_zone : WAR_ZONE_DEFAULT;
}
} // namespace

int32_t get_war_zone()
{
    return current_war_zone;
}

const char *war_zone_folder(int32_t zone)
{
    return zone_folders[war_zone_valid(zone)];
}

void war_zone_reload_world()
{
    if (!reload_pending)
        return;
    game_world_setup.flags &= ~(WORLD3D_BUILD_PALETTES | WORLD3D_LOAD_DATA);
    game_world_setup.flags |= WORLD3D_LOAD_DATA;
    world3d_load(&game_world_setup);
    reload_pending = 0;
    game_world_setup.flags &= ~WORLD3D_LOAD_DATA;
}

void set_war_zone(int32_t zone)
{
    zone = war_zone_valid(zone);
    if (zone == current_war_zone)
        return;
    current_war_zone = zone;
    palette_zone_flag = zone == WAR_ZONE_KOREA ? 1 : 0;
    // The planner's relief map takes its wide ramp again for the new terrain.
    mapview_relief_base = MAPVIEW_RELIEF_BASE_WIDE;
    std::snprintf(game_world_setup.shapes_folder, sizeof game_world_setup.shapes_folder, "3ddata\\");
    std::snprintf(game_world_setup.world_folder, sizeof game_world_setup.world_folder, "%s\\", zone_folders[zone]);
    prefs_set_int("Set Map", zone);
    pointer_set_shape(pointer_wait_shape);
    reload_pending = 1;
    war_zone_reload_world();
    ils_build_beacon_table();
    terrain_reload_textures(&game_world_setup);
    terrain_compute_max_height();
}
