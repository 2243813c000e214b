// The round code's neighbours (see rworld.h).
#include "source/weapons/rworld.h"

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/mobobjs.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/msgpanel.h"
#include "source/drone/dweapon.h"
#include "source/models/models.h"
#include "source/menus/debrief/objective.h"
#include "source/sound/sound.h"
#include "source/sound/soundev.h"
#include "source/sound/stepev.h"
#include "source/weapons/damage.h"

// The entries are placed by position, so each must stay at the same place as the field it fills in
// round_world_routines. Entries whose signatures match, such as mobobj_insert and mobobj_remove,
// would still compile if swapped and would then call the wrong routine. player_world_velocity is
// filled by models_get_world_velocity.
const round_world_routines round_world_default = {
    obj3d_build_instance, obj3d_free_instance, mobobj_insert,        mobobj_move_to,
    mobobj_move_by,       mobobj_remove,
    mobobj_search,        feature_type_at,     sound_play,           sound_set_volume,
    sound_set_pan,        sound_explosions_saturated, message_panel_print, damage_mobile_hit,
    damage_ground_hit,    damage_blast,        objective_check,      lantirn_laser_spot,
    drone_chaff_active,   drone_flares_active, drone_missile_warning, game_random,
    models_get_world_velocity};

// The live table starts as a copy of the defaults. A test overwrites single entries here and
// copies round_world_default back afterwards.
round_world_routines round_world = round_world_default;
