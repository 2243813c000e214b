// Ground vehicles and trains drive straight legs from waypoint to waypoint
// at the speed of the waypoint ahead. A group either keeps its formation
// slots around its leader or, on roads, bridges and uneven ground, follows
// its leader's waypoints in single file (column mode); a train is an engine
// with its cars in single file.
#include "library/maths/distance.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/dstep.h"
#include "source/drone/dworld.h"
#include "source/drone/movement.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"

namespace {
// Surface types under a waypoint that put a group into single file.
int32_t surface_needs_column(int32_t surface)
{
    return surface == 1 || surface == 4 || surface == 5;
}

int32_t clamp_int32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v;
}

void move_by_velocity(drone *d)
{
    drone_world.mobobj_move_by(&d->object, per_step(d->velocity[0]), per_step(d->velocity[1]),
                               per_step(d->velocity[2]));
}

// Velocity along the heading at a speed scaled by num / den (0 when den is
// 0), level.
void set_level_velocity(drone *d, int32_t speed, int64_t num, int64_t den)
{
    if (den == 0) {
        d->velocity[0] = d->velocity[1] = d->velocity[2] = 0;
        return;
    }
    d->velocity[0] = clamp_int32((int64_t)fixed_mul(trig_sine((uint32_t)d->heading), speed) * num / den);
    d->velocity[1] = clamp_int32((int64_t)fixed_mul(trig_cosine((uint32_t)d->heading), speed) * num / den);
    d->velocity[2] = 0;
}

// A live member of row `row` stands in its slot around the leader's
// position and heads for its slot around the leader's current waypoint;
// returns its distance to that slot.
int32_t member_to_slot(drone *leader, drone *m, int32_t row)
{
    int32_t at[3], slot[3], target[3];
    movement_position_of(leader, at);
    movement_slot_around(leader, row, at, leader->heading, slot);
    drone_world.mobobj_move_to(&m->object, slot[0], slot[1], slot[2]);
    formation_slot_point(leader, row, target);
    m->heading = movement_bearing(slot, target);
    return movement_distance2(slot, target);
}

void enter_column(drone *leader)
{
    const waypoint *c = leader->current_waypoint;
    int32_t to[3];
    movement_waypoint_point(c, to);
    for (drone *m = leader->first_member; m != nullptr; m = m->next) {
        if (m->destroyed != 0)
            continue;
        m->first_waypoint = leader->first_waypoint;
        m->current_waypoint = leader->current_waypoint;
        m->previous_waypoint = leader->previous_waypoint;
        int32_t at[3];
        movement_position_of(m, at);
        m->waypoint_distance = movement_distance2(at, to);
        m->speed = leader->speed;
        m->heading = movement_bearing(at, to);
        m->pitch = 0;
        // Each member drives its own leg to the leader's waypoint.
        set_level_velocity(m, m->speed, 1, 1);
        movement_orient(m);
    }
}

void re_form(drone *leader)
{
    int32_t k = 1;
    for (drone *m = leader->first_member; m != nullptr; m = m->next, k++) {
        int32_t row = movement_member_row(leader, k);
        if (m->destroyed != 0)
            continue;
        int32_t d = member_to_slot(leader, m, row);
        set_level_velocity(m, leader->speed, d, leader->waypoint_distance);
        m->speed = leader->speed;
        movement_orient(m);
    }
}
} // namespace

void formation_slot_point(const drone *leader, int32_t row, int32_t out[3])
{
    int32_t p[3];
    if (leader->current_waypoint != nullptr)
        movement_waypoint_point(leader->current_waypoint, p);
    else
        movement_position_of(leader, p);
    movement_slot_around(leader, row, p, leader->heading, out);
}

void ground_formation_mode(drone *leader)
{
    const waypoint *c = leader->current_waypoint;
    if (leader->first_member == nullptr || c == nullptr) {
        leader->flags &= ~DRONE_FLAG_COLUMN;
        return;
    }
    const waypoint *n = c->next;
    const waypoint *p = c->prev;
    const waypoint *pp = p != nullptr ? p->prev : nullptr;
    int32_t column = surface_needs_column(drone_world.feature_type_at(c->x, c->z)) || c->altitude != 0 ||
                     (n != nullptr && n->altitude != 0) || (p != nullptr && p->altitude != 0) ||
                     (pp != nullptr && pp->altitude != 0);
    // A train's cars always run on the engine's track.
    if (leader->drone_class == DRONE_CLASS_TRAIN)
        column = 1;
    if (column) {
        if ((leader->flags & DRONE_FLAG_COLUMN) == 0)
            enter_column(leader);
        leader->flags |= DRONE_FLAG_COLUMN;
        return;
    }
    if ((leader->flags & DRONE_FLAG_COLUMN) != 0)
        re_form(leader);
    leader->flags &= ~DRONE_FLAG_COLUMN;
}

void movement_keep_formation(drone *leader, int32_t step, int32_t old_distance)
{
    if (leader->formation == 0)
        return;
    int32_t leg = leader->waypoint_distance;
    int32_t k = 1;
    for (drone *m = leader->first_member; m != nullptr; m = m->next, k++) {
        int32_t row = movement_member_row(leader, k);
        if (m->destroyed != 0)
            continue;
        if (leader->speed != 0) {
            int32_t d = member_to_slot(leader, m, row);
            int32_t vertical = m->velocity[2];
            set_level_velocity(m, leader->speed, d, leg);
            m->velocity[2] = vertical;
            if (step != 0) {
                int64_t part = (int64_t)step - old_distance;
                drone_world.mobobj_move_by(&m->object, clamp_int32((int64_t)per_step(m->velocity[0]) * part / step),
                                           clamp_int32((int64_t)per_step(m->velocity[1]) * part / step), 0);
            }
            movement_orient(m);
            m->waypoint_distance = d;
        }
        m->speed = leader->speed;
    }
}

void ground_reach_waypoint(drone *d, int32_t step)
{
    waypoint *w = d->current_waypoint;
    if (d->destroyed != 0 || w == nullptr)
        return;
    int32_t old_speed = d->speed;
    int32_t old_distance = d->waypoint_distance;
    drone_world.mobobj_move_to(&d->object, w->x, w->z, w->altitude);
    if (d->task_of->battle_cell != 0 && w->type == WAYPOINT_TARGET) {
        d->flags &= ~(DRONE_FLAG_REACTING | DRONE_FLAG_ADVANCING);
        movement_halt(d, 1);
        return;
    }
    waypoint *c;
    if ((d->flags & DRONE_FLAG_REACTING) != 0) {
        c = w->prev;
    } else {
        d->wait_until = game_time + w->hold_time;
        c = w->next;
        if (c == nullptr && d->task_of->type == TASK_VEHICLE_LOOPING)
            c = waypoint_first(w);
    }
    if (c != nullptr && c != w) {
        d->previous_waypoint = w;
        d->current_waypoint = c;
        d->speed = movement_waypoint_speed(c);
        int32_t at[3], to[3];
        movement_position_of(d, at);
        movement_waypoint_point(c, to);
        d->heading = movement_bearing(at, to);
        int32_t level = d->position.altitude == c->altitude;
        d->pitch = level ? 0
                         : (int32_t)atan2_angle((int32_t)((uint32_t)c->altitude - (uint32_t)d->position.altitude),
                                                approx_dist2((int32_t)((uint32_t)to[0] - (uint32_t)at[0]),
                                                             (int32_t)((uint32_t)to[1] - (uint32_t)at[1])));
        int32_t leftover = (int32_t)((uint32_t)step - (uint32_t)old_distance);
        drone_world.mobobj_move_by(&d->object, fixed_mul(trig_sine((uint32_t)d->heading), leftover),
                                   fixed_mul(trig_cosine((uint32_t)d->heading), leftover),
                                   level ? 0 : fixed_mul(trig_sine((uint32_t)d->pitch), leftover));
        movement_position_of(d, at);
        d->waypoint_distance = movement_distance2(at, to);
    } else {
        d->waypoint_distance = 0;
        d->speed = 0;
    }
    d->velocity[0] = fixed_mul(trig_sine((uint32_t)d->heading), d->speed);
    d->velocity[1] = fixed_mul(trig_cosine((uint32_t)d->heading), d->speed);
    d->velocity[2] = fixed_mul(trig_sine((uint32_t)d->pitch), d->speed);
    movement_orient(d);
    if (d->speed != old_speed) {
        for (drone *m = d->first_member; m != nullptr; m = m->next) {
            if (m->destroyed != 0)
                continue;
            // A group starting from rest keeps the directions its members
            // were given; only a change of a running speed scales them.
            if (old_speed != 0)
                for (int32_t &v : m->velocity)
                    v = clamp_int32((int64_t)v * d->speed / old_speed);
            m->speed = d->speed;
        }
    }
    ground_formation_mode(d);
}

void ground_step(drone *d, drone *leader, int32_t with_members)
{
    if (d->destroyed != 0)
        return;
    if (leader->speed == 0 || d->current_waypoint == nullptr) {
        d->speed = 0;
        return;
    }
    int32_t step = per_step(leader->speed);
    if (step < d->waypoint_distance) {
        d->waypoint_distance -= per_step(d->speed);
        move_by_velocity(d);
        if (with_members)
            for (drone *m = d->first_member; m != nullptr; m = m->next)
                if (m->destroyed == 0)
                    move_by_velocity(m);
        return;
    }
    int32_t old_distance = d->waypoint_distance;
    ground_reach_waypoint(d, step);
    // A group that turned into a column here drives its members to the
    // leader's waypoint instead of their slots.
    if (with_members && (d->flags & DRONE_FLAG_COLUMN) == 0)
        movement_keep_formation(d, step, old_distance);
}

void ground_update(drone *leader)
{
    if ((leader->flags & DRONE_FLAG_COLUMN) == 0) {
        ground_step(leader, leader, 1);
        return;
    }
    ground_step(leader, leader, 0);
    // A group that re-formed at the leader's waypoint is in its slots.
    for (drone *m = leader->first_member; m != nullptr && (leader->flags & DRONE_FLAG_COLUMN) != 0; m = m->next)
        ground_step(m, leader, 0);
}

void train_update(drone *engine)
{
    if (engine->destroyed != 0)
        return;
    ground_step(engine, engine, 0);
    drone *car = engine->first_member;
    while (car != nullptr && car->next != nullptr)
        car = car->next;
    for (; car != nullptr && car->destroyed == 0; car = car->prev)
        ground_step(car, engine, 0);
}
