// Helpers the war model's modules share (private to source/warmodel).
#pragma once

#include <cstdint>

#include "library/3dvisual/3dbuild.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/warmodel/war.h"
#include "source/weapons/targets.h"

// The drone's side: bits 1-2 of its object's state word.
inline int32_t war_drone_side(const drone *d)
{
    return (int32_t)((d->object.state & DRONE_OBJECT_SIDE_MASK) >> DRONE_OBJECT_SIDE_SHIFT);
}

// The side a drone searches: the enemy of the allied side and the allies of
// any other.
inline int32_t war_other_side(const drone *d)
{
    return war_drone_side(d) == SIDE_ALLIED ? SIDE_ENEMY : SIDE_ALLIED;
}

inline void war_drone_position(const drone *d, int32_t out[3])
{
    out[0] = d->position.x;
    out[1] = d->position.z;
    out[2] = d->position.altitude;
}

// The task type of a drone, 0 without a task.
inline int32_t war_task_type(const drone *d)
{
    return d->task_of != nullptr ? d->task_of->type : 0;
}

// The drone a target record names, or null.
inline drone *war_target_drone(const target_record *t)
{
    if (t == nullptr || t->kind != TARGET_MOBILE || t->object == nullptr)
        return nullptr;
    const obj_instance *o = static_cast<const obj_instance *>(t->object);
    return o->owner_kind == OWNER_DRONE ? static_cast<drone *>(o->owner) : nullptr;
}

// 1 once game time has reached the tick.
inline bool war_due(int32_t tick)
{
    return game_time >= tick;
}


// The drone lets its target go: a fixed point of the target pool is
// released; the flags stay.
void dtarget_release_target(drone *d);
// A new target's reactions: a drone targeted sees the drone, the player's
// threat display files it, and the weapon waits the reaction delay.
void dtarget_new_target_reaction(drone *d);
