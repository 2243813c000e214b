// The damage code's neighbours, called through one table: the radius
// searches of the ground and mobile objects, the shapes, explosions, ground
// marks and sounds, the message panel and the radio, the random generator,
// the bridge search, the end of the flight and the drone and soldier events.
// A test may put its own routines in place.
#pragma once
#include <cstdint>

struct drone;
struct gndobj_entry;
struct matrix3;
struct obj_instance;
struct shape_header;

struct damage_world_routines {
    gndobj_entry *(*gndobj_search)(const int32_t centre[3], int32_t radius, int32_t hit[3], int32_t continue_flag);
    obj_instance *(*mobobj_search)(const int32_t centre[3], int32_t radius, int32_t continue_flag);
    shape_header *(*shape)(int32_t type);
    int32_t (*terrain_height)(int32_t x, int32_t z);
    int32_t (*feature_type_at)(int32_t x, int32_t z);
    void (*explosion)(const int32_t position[3], int32_t size);
    void (*explosion_moving)(const int32_t position[3], int32_t size, const int32_t *velocity, int32_t flag);
    void (*crater)(const int32_t position[3], int32_t size, int32_t kind);
    void (*scorch)(const int32_t position[3]);
    void (*oriented_mark)(const int32_t position[3], const matrix3 *orientation);
    void (*sound_explosion)(int32_t volume, int32_t pan);
    int32_t (*sound_explosions_saturated)();
    void (*sound_radio)(int32_t sample);
    void (*message_panel_print)(const char *text, int32_t priority, int32_t lifetime);
    int32_t (*game_random)();
    void (*set_damaged_shape)(gndobj_entry *entry);
    gndobj_entry *(*nearest_of_type)(int32_t x, int32_t z, int32_t type, int32_t *distance);
    void (*objective_check)(int32_t number);
    void (*flight_end_request)(int32_t reason);
    void (*drone_destroyed)(drone *d);
    void (*human_hit)(drone *soldier, int32_t damage);
};

extern damage_world_routines damage_world;
// The program's routines, to put back after a test.
extern const damage_world_routines damage_world_default;
