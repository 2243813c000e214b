// Inside drone weapon firing: the aim step and the shape lookup a test may
// replace.
#pragma once
#include <cstdint>

struct target_record;

struct dfire_world_routines {
    int32_t (*shape_height)(int32_t shape); // above the shape's origin
};
extern dfire_world_routines dfire_world;

// Steps 1-5 of a shot: the reach and floor rules, the launch point and the
// aim point (led unless guided). DRONE_FIRE_LAUNCHED when a shot may be
// aimed, else the result the shot gives.
int32_t drone_fire_aim(target_record *shooter, target_record *target, int32_t type, int32_t launch[3],
                       int32_t aim[3]);
