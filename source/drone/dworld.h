// The neighbours the drone code calls through one table: the 3D objects and
// the mobile grid, the views, the message panel and sounds, the soldiers,
// the war model's target release, the planner's map and the ships' carrier
// decks. A test may put its own routines in place.
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct human_state;
struct obj3d_part_list;
struct obj_instance;
struct obj_position;

struct drone_world_routines {
    obj_instance *(*build_instance)(int32_t shape, obj_instance *node, obj_position *position,
                                    const obj3d_part_list *list);
    void (*free_instance)(obj_instance *root);
    void (*update_tree)(obj_instance *root);
    obj_instance *(*mobobj_remove)(obj_instance *instance); // the remove hook's result
    int32_t (*terrain_height)(int32_t x, int32_t z);
    void (*smoke_trail)(const int32_t from[3], const int32_t to[3], int32_t size, int32_t life, int32_t n);
    void (*haze_trail)(const int32_t position[3], int32_t size, int32_t n, const obj_position *block);
    void (*set_glow_level)(int32_t level);
    void (*set_glow_on)(int32_t on);
    obj_instance *(*view_get_watched_object)();
    void (*view_set_watched_object)(obj_instance *object);
    void (*view_watch_object)();
    void (*view_forget_object)(obj_instance *object);
    void (*message_panel_print)(const char *text, int32_t priority, int32_t lifetime);
    int32_t (*sound_play)(int32_t sample, int32_t channel_class, int32_t volume, int32_t pan);
    void (*drone_clear_target)(drone *d);
    void (*human_vehicle_event)(drone *soldier, drone *vehicle);
    drone *(*human_group_next)(drone *soldier);
    void (*human_state_free)(human_state *state);
    int32_t (*map_world_to_screen)(int32_t x, int32_t z, int32_t screen[2]);
    void (*human_state_create_soldier)(drone *d);
    void (*human_state_create_crew)(drone *d);
    void (*human_state_create_plain)(drone *d);
    void (*human_state_no_formation)(drone *soldier);
    void (*human_state_join_formation)(drone *soldier, drone *leader);
    void (*ship_register)(drone *ship);
    // Drone movement.
    obj_instance *(*mobobj_insert)(obj_instance *instance);
    void (*mobobj_move_by)(obj_instance *instance, int32_t dx, int32_t dz, int32_t daltitude);
    void (*mobobj_move_to)(obj_instance *instance, int32_t x, int32_t z, int32_t altitude);
    int32_t (*feature_type_at)(int32_t x, int32_t z);
    gndobj_entry *(*gndobj_segment_hit)(const int32_t a[3], const int32_t b[3], int32_t hit[3],
                                        const gndobj_entry *skip);
    void (*fragment_spawn_tree)(const obj_instance *instance);
    // Riders linked to their carrier at flight start.
    void (*human_aboard)(drone *soldier, drone *carrier);
};

extern drone_world_routines drone_world;
// The program's routines, to put back after a test.
extern const drone_world_routines drone_world_default;
