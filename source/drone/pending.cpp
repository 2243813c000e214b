// Stand-ins for the drone parts that are not built yet: each does nothing
// and gives the neutral answer until its module replaces it.
#include "source/drone/drone.h"
#include "source/drone/manmanip.h"
#include "source/drone/dweapon.h"
#include "source/drone/human.h"
#include "source/drone/movement.h"
#include "source/drone/multidr.h"
#include "source/drone/ship.h"
#include "source/drone/skill.h"
#include "source/drone/wingman.h"

// The "Forces Type" preference, read at start-up.
int32_t forces_type;

// Drones of remote players.
const char *drone_player_name(const drone *)
{
    return nullptr;
}

// Drone weapons, targets and decoys.
void drone_weapons_init(drone *)
{
}

void drone_load_weapons(drone *)
{
}

void drone_destroyed(drone *)
{
}

target_record *drone_target_record(drone *)
{
    return nullptr;
}

target_record *drone_target(drone *)
{
    return nullptr;
}

void drone_weapon_gone(drone *, weapon_round *)
{
}

int32_t drone_is_live_target(drone *)
{
    return 0;
}

int32_t drone_chaff_active(drone *)
{
    return 0;
}

int32_t drone_pick_weapon(drone *)
{
    return 0;
}

int32_t drone_flares_active(drone *)
{
    return 0;
}

void drone_missile_warning(drone *, weapon_round *)
{
}

// Ships and carrier decks.
obj_position ship_player_placement;

void ship_reset()
{
}

void ship_register(drone *)
{
}

void ship_start_user()
{
}

int32_t ship_on_deck(drone *, obj_instance *, const int32_t *)
{
    return 0;
}

int32_t ship_park_user(obj_instance *)
{
    return 0;
}

drone *ship_carrier_of_user(drone *)
{
    return nullptr;
}

int32_t ship_park(drone *)
{
    return 0;
}

void ship_launch(drone *)
{
}

int32_t ship_carrier_speed(drone *)
{
    return 0;
}

int32_t ship_deck_height(drone *)
{
    return 0;
}

void ship_land(drone *)
{
}

int32_t ship_slot_world_position(drone *, int32_t *)
{
    return 0;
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

// Drone weapons at flight start.
int32_t dweapon_acquire_call_time;
int32_t dweapon_sighting_call_time[2];
void drones_load_weapons() {}
void dweapons_reset() {}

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

// Drone decoys and the reaction to a launch.
void drone_chaff_launch(drone *)
{
}

void drone_flare_launch(drone *)
{
}

void drone_acquire_reaction(drone *, target_record *)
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
// Drone weapon choice and fire.
void drone_fire(drone *)
{
}

void drone_target_seen(drone *, target_record *)
{
}

int32_t drone_target_range(drone *)
{
    return 0;
}

int32_t drone_attack_distance(drone *)
{
    return 0;
}

int32_t drone_next_fire_time(drone *)
{
    return 0;
}

void drone_set_next_fire_time(drone *, int32_t)
{
}
