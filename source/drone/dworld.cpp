// The drone code's neighbours, as the program calls them.
#include "source/drone/dworld.h"

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fx3dobj1.h"
#include "library/3dvisual/fxhaze.h"
#include "library/3dvisual/fxsmoke.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/fragment.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/drone/human.h"
#include "source/drone/ship.h"
#include "source/menus/maps/mapview.h"
#include "source/sound/sound.h"
#include "source/warmodel/dtarget.h"

// Each entry binds by position to the field in the same place in drone_world_routines, so adding,
// removing or reordering a field there needs the same change here; a routine with the wrong
// signature will not compile, but two routines of the same type swapped would.
const drone_world_routines drone_world_default = {
    obj3d_build_instance,
    obj3d_free_instance,
    obj3d_update_tree,
    mobobj_remove,
    terrain_height,
    smoke_trail,
    haze_trail,
    obj3d_set_glow_level,
    obj3d_set_glow_on,
    view_get_watched_object,
    view_set_watched_object,
    view_watch_object,
    view_forget_object,
    message_panel_print,
    sound_play,
    drone_clear_target,
    human_vehicle_event,
    human_group_next,
    human_state_free,
    map_world_to_screen,
    human_state_create_soldier,
    human_state_create_crew,
    human_state_create_plain,
    human_state_no_formation,
    human_state_join_formation,
    ship_register,
    mobobj_insert,
    mobobj_move_by,
    mobobj_move_to,
    feature_type_at,
    gndobj_segment_hit,
    fragment_spawn_tree,
    human_aboard,
};

// The drone code calls its neighbours through this copy; it starts equal to drone_world_default,
// and a test that overwrites entries copies that constant back afterwards to restore the program's
// routines.
drone_world_routines drone_world = drone_world_default;
