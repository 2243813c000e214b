// The damage code's neighbours (see damworld.h).
#include "source/weapons/damworld.h"

#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fxexplod.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/3dvisual/shapedb.h"
#include "source/avionics/msgpanel.h"
#include "source/drone/dweapon.h"
#include "source/drone/human.h"
#include "source/fxgloop.h"
#include "source/gameplay/dynamic.h"
#include "source/menus/debrief/objective.h"
#include "source/sound/soundev.h"
#include "source/sound/stepev.h"
#include "source/weapons/targets.h"

namespace {

// Wraps target_world's terrain height so it fits a plain function pointer in the table.
int32_t terrain_height_now(int32_t x, int32_t z) { return target_world.terrain_height(x, z); }

} // namespace

// The entries are matched to the struct's fields by position. Any two routines with the same
// signature that are swapped would still compile, so the order here must follow the field order in
// damworld.h.
const damage_world_routines damage_world_default = {
    gndobj_search,         mobobj_search,       obj3d_shape,           terrain_height_now,
    feature_type_at,       explosion_spawn,     explosion_spawn_moving, groundmark_add_crater,
    groundmark_add_scorch, groundmark_add_oriented, sound_play_explosion, sound_explosions_saturated,
    sound_play_radio,      message_panel_print, game_random,           gndobj_set_damaged_shape,
    ground_object_nearest_of_type, objective_check, flight_end_request, drone_destroyed,
    human_hit};

// The damage code calls through this copy; a test overwrites entries and restores them from
// damage_world_default.
damage_world_routines damage_world = damage_world_default;
