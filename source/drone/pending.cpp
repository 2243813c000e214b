// Stand-ins for the drone parts that are not built yet: each does nothing
// and gives the neutral answer until its module replaces it.
#include "source/drone/drone.h"
#include "source/drone/manmanip.h"
#include "source/drone/human.h"
#include "source/drone/movement.h"
#include "source/drone/multidr.h"
#include "source/drone/skill.h"
#include "source/drone/wingman.h"

// The "Forces Type" preference, read at start-up.
int32_t forces_type;

// Drones of remote players.
const char *drone_player_name(const drone *)
{
    return nullptr;
}

// Soldier groups.
void human_update(drone *)
{
}

void human_mark_deploy(drone *)
{
}

void human_set_start_slot(drone *, int32_t, int32_t)
{
}

void human_vehicle_event(drone *, drone *)
{
}

drone *human_group_next(drone *)
{
    return nullptr;
}

void human_state_free(human_state *)
{
}

void human_state_create_soldier(drone *)
{
}

void human_state_create_crew(drone *)
{
}

void human_state_create_plain(drone *)
{
}

void human_state_no_formation(drone *)
{
}

void human_state_join_formation(drone *, drone *)
{
}

// Soldier figures.
void manmanip_load_all() {}

// Soldier animation and groups.
int32_t human_counters[2];
void human_draw_hook(obj_instance *, int32_t) {}
void human_reset() {}

// Wingman commands.
void wingman_bind_keys() {}


// Soldier groups: a soldier hit.
void human_hit(drone *, int32_t)
{
}

// Drones of remote players.
void multidr_kill(drone *)
{
}

void multidr_send_launch(weapon_round *)
{
}

void multidr_send_chaff() {}
void multidr_send_flare() {}
