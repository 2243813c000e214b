// Stand-ins for the war model's parts not built yet: each does nothing and
// gives the neutral answer until its module replaces it.
#include "source/warmodel/atarget.h"
#include "source/warmodel/battle.h"
#include "source/warmodel/dronewar.h"
#include "source/warmodel/dtarget.h"
#include "source/warmodel/war.h"
#include "source/warmodel/warsearch.h"
#include "source/warmodel/wthreat.h"

// The war model core (being built).
war_sector_pair war_sector_map[WAR_SECTORS][WAR_SECTORS];
war_sector_data war_pool[WAR_POOL_SLOTS];
int32_t war_pool_cursor;
int32_t war_pool_used;
war_statistics war_stats;
void war_initialise() {}
void war_update() {}
void war_release_all() {}
war_sector_data *war_sector_data_allied(int32_t, int32_t) { return nullptr; }
war_sector_data *war_sector_data_enemy(int32_t, int32_t) { return nullptr; }
war_sector_data *war_sector_data_side(int32_t, int32_t, int32_t) { return nullptr; }
war_sector_data *war_sector_find(int32_t, int32_t, int32_t) { return nullptr; }
war_sector_data *war_pool_alloc() { return nullptr; }
void war_pool_free(war_sector_data *, int32_t, int32_t) {}
int32_t war_sector_empty(const war_sector_data *) { return 0; }
void war_sector_release(int32_t, int32_t, int32_t) {}
int32_t war_random() { return 0; }
int32_t war_random_get_seed() { return 0; }
void war_random_set_seed(int32_t) {}
int32_t war_random_below(int32_t) { return 0; }
obj_instance *war_drone_enter(obj_instance *o) { return o; }
obj_instance *war_drone_leave(obj_instance *o) { return o; }
int32_t war_sector_of(int32_t) { return -1; }
target_record *war_search(war_pick_routine, const int32_t *, int32_t, int32_t, int32_t) { return nullptr; }
target_record *war_search_random_object(const int32_t *, int32_t, int32_t, int32_t) { return nullptr; }
target_record *war_search_visible_ground(const int32_t *, int32_t, int32_t, int32_t) { return nullptr; }
target_record *war_search_air_defence(const int32_t *, int32_t, int32_t, int32_t) { return nullptr; }
target_record *war_pick_random_object(const int32_t *, int32_t, int32_t, int32_t) { return nullptr; }
target_record *war_pick_visible_ground(const int32_t *, int32_t, int32_t, int32_t) { return nullptr; }
target_record *war_pick_air_defence(const int32_t *, int32_t, int32_t, int32_t) { return nullptr; }
target_record *war_sector_random_ground(int32_t, int32_t, int32_t, int32_t) { return nullptr; }
void atarget_reset() {}
void atarget_acquire(drone *) {}
void atarget_default(drone *) {}
void atarget_strategic(drone *) {}
void atarget_tactical(drone *) {}
void atarget_laser(drone *) {}
void atarget_suppression(drone *) {}
void atarget_check_task(drone *) {}
int32_t atarget_to_rear(const drone *, const target_record *) { return 0; }
int32_t atarget_path_distance(const drone *, const target_record *) { return 0; }
void dronewar_enter(drone *, int32_t, int32_t) {}
void dronewar_leave(drone *, int32_t, int32_t) {}
void dronewar_update() {}
int32_t dronewar_fire(drone *) { return 0; }
void dronewar_water_drone(drone *) {}
double dronewar_fall_time(int32_t) { return 0; }
void dtarget_acquire(drone *) {}
void dtarget_ground(drone *) {}
void drone_clear_target(drone *) {}
