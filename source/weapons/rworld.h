// The neighbours the round code calls through one table: the 3D objects and
// the mobile grid, ground features, sounds and the message panel, the
// damage rules, the targeting pod's laser spot, the objective counter and
// the drones' decoys and missile warnings. The terrain height, line of sight
// and segment hits are those of target_world (targets.h). A test may put its
// own routines in place.
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct obj3d_part_list;
struct obj_instance;
struct obj_position;
struct weapon_round;

struct round_world_routines {
    obj_instance *(*build_instance)(int32_t shape, obj_instance *node, obj_position *position,
                                    const obj3d_part_list *list);
    void (*free_instance)(obj_instance *root);
    obj_instance *(*mobobj_insert)(obj_instance *instance);
    void (*mobobj_move_to)(obj_instance *instance, int32_t x, int32_t z, int32_t altitude);
    void (*mobobj_move_by)(obj_instance *instance, int32_t dx, int32_t dz, int32_t daltitude);
    obj_instance *(*mobobj_remove)(obj_instance *instance);
    obj_instance *(*mobobj_search)(const int32_t centre[3], int32_t radius, int32_t continue_flag);
    int32_t (*feature_type_at)(int32_t x, int32_t z);
    int32_t (*sound_play)(int32_t sample, int32_t channel_class, int32_t volume, int32_t pan);
    void (*sound_set_volume)(int32_t channel, int32_t volume);
    void (*sound_set_pan)(int32_t channel, int32_t pan);
    int32_t (*sound_explosions_saturated)();
    void (*message_panel_print)(const char *text, int32_t priority, int32_t lifetime);
    void (*damage_mobile_hit)(obj_instance *object, weapon_round *round, const int32_t centre[3]);
    void (*damage_ground_hit)(gndobj_entry *object, const int32_t point[3], weapon_round *round,
                              const int32_t centre[3]);
    void (*damage_blast)(const int32_t point[3], weapon_round *round);
    void (*objective_check)(int32_t number);
    int32_t (*lantirn_laser_spot)(int32_t *x, int32_t *z, int32_t *altitude);
    int32_t (*drone_chaff_active)(drone *d);
    int32_t (*drone_flares_active)(drone *d);
    void (*drone_missile_warning)(drone *d, weapon_round *round);
    int32_t (*game_random)();
    void (*player_world_velocity)(int32_t out[3]);
};

extern round_world_routines round_world;
// The program's routines, to put back after a test.
extern const round_world_routines round_world_default;
