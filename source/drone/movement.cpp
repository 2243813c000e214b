// Drone movement: the start of every drone on its start waypoint and the
// step that moves each lead drone by its class.
#include "source/drone/movement.h"

#include <cstddef>

#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "library/maths/matrix.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "source/avionics/autoland.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/dworld.h"
#include "source/drone/formation.h"
#include "source/drone/human.h"
#include "source/drone/ship.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"

namespace {
const char MOVEMENT_PATH[] = "\\source\\drone\\movement";

// The message fatal_error gets when a route has no waypoint after the start waypoint.
const char TWO_WAYPOINTS[] =
    "OK, now then, all drones must have two, (thats 2, II) waypoints each, otherwise they will lose they're way "
    "won't they? So be a good girl and give that nice drone another waypoint.";

// The chosen spacing of drones that follow the task's formation: 400 ft.
constexpr int32_t FOLLOW_SPACING = 400 * 256;

// What a drone of an earlier flight of the mission kept and a new flight
// starts without: its place in the air phases, holds, the movement work
// area and the deck, hard-manoeuvre, formation and going-home bits.
constexpr uint32_t MOVEMENT_RESET_FLAGS =
    DRONE_FLAG_ON_DECK | DRONE_FLAG_HARD_MANOEUVRE | DRONE_FLAG_FOLLOW_LEAD | DRONE_FLAG_GOING_HOME;

// The leader's formation, null for none.
const formation *formation_of(const drone *leader)
{
    // Valid formations are 1..FORMATION_COUNT, read straight from the table; 0 or any other value
    // means none.
    if (leader->formation <= 0 || leader->formation > FORMATION_COUNT)
        return nullptr;
    return formation_table[(std::size_t)leader->formation];
}

int32_t is_aircraft(const drone *d)
{
    return d->drone_class == DRONE_CLASS_HELICOPTER || d->drone_class == DRONE_CLASS_FIXED_WING;
}

// Ground vehicles and trains: they drive their legs by velocity.
int32_t drives_on_ground(const drone *d)
{
    return d->drone_class == DRONE_CLASS_TANK || d->drone_class == DRONE_CLASS_VEHICLE ||
           d->drone_class == DRONE_CLASS_TRAIN;
}

void drone_reseed(drone *d)
{
    // Advances the shared random seed twice. The new seed takes bits 16-30 of the first result
    // and, shifted down to bits 0-14, bits 16-30 of the second, so bits 15 and 31 are always
    // clear.
    uint32_t first = random_seed_step();
    uint32_t second = random_seed_step();
    d->random_seed = (first & 0x7FFF0000u) | ((second >> 16) & 0x7FFFu);
}

void revive(drone *d)
{
    // Unhides and undestroys the drone and clears its air phase, landing, hold, work area and the
    // reset flags, ready for a fresh start.
    d->object.state &= ~DRONE_OBJECT_HIDDEN;
    d->destroyed = 0;
    d->air_phase = 0;
    d->landing_committed = 0;
    d->hold_end = 0;
    d->movement = drone_movement_work{};
    d->flags &= ~MOVEMENT_RESET_FLAGS;
}

void insert_unless_riding(drone *d)
{
    // A riding drone stays out of the world's moving-object list.
    if ((d->flags & DRONE_FLAG_RIDING) == 0)
        drone_world.mobobj_insert(&d->object);
}

// The current waypoint is the start waypoint: walk there from the first.
void find_start_waypoint(drone *d)
{
    waypoint *wp = d->first_waypoint;
    // start_waypoint counts links from the first waypoint, so 0 is the first itself; a route too
    // short is fatal.
    for (int32_t i = 0; wp != nullptr && i < d->start_waypoint; i++)
        wp = wp->next;
    if (wp == nullptr) {
        fatal_error("Drone does not have enough waypoints for start waypoint number", MOVEMENT_PATH, __LINE__);
        return;
    }
    d->current_waypoint = wp;
}

// A helicopter standing on a ground waypoint over water parks on a carrier
// deck; one whose route ends on such a point keeps a slot for its landing.
int32_t place_on_carrier(drone *d)
{
    const waypoint *c = d->current_waypoint;
    // ship_park runs only after the altitude and feature tests pass; a parked drone is moved onto
    // the waypoint and the caller skips its normal placement.
    if (c->altitude == 0 && drone_world.feature_type_at(c->x, c->z) == 3 && ship_park(d) != 0) {
        drone_world.mobobj_move_to(&d->object, c->x, c->z, c->altitude);
        return 1;
    }
    const waypoint *last = waypoint_last(d->current_waypoint);
    if (last->altitude == 0 && drone_world.feature_type_at(last->x, last->z) == 3 && ship_park(d) != 0)
        ship_launch(d);
    return 0;
}

// A leader heads along its waypoints' first leg wherever row 0 puts it.
int32_t leader_heads_along_the_leg(const int32_t at[3], const int32_t next[3])
{
    return movement_bearing(at, next);
}

void movement_place_leader(drone *d)
{
    // A helicopter parked on a deck keeps that spot and gets no heading or slot here.
    if (d->drone_class == DRONE_CLASS_HELICOPTER && place_on_carrier(d) != 0)
        return;
    const waypoint *c = d->current_waypoint;
    int32_t at[3];
    movement_waypoint_point(c, at);
    if (c->next != nullptr) {
        int32_t next[3];
        movement_waypoint_point(c->next, next);
        d->heading = leader_heads_along_the_leg(at, next);
    }
    // A drone without members stands on the waypoint itself; one with members needs a second
    // waypoint and stands at row 0's slot around it.
    if (d->first_member == nullptr) {
        d->position.x = at[0];
        d->position.z = at[1];
        d->position.altitude = at[2];
        return;
    }
    if (c->next == nullptr) {
        fatal_error(TWO_WAYPOINTS, MOVEMENT_PATH, __LINE__);
        return;
    }
    int32_t slot[3];
    movement_slot_around(d, 0, at, d->heading, slot);
    d->position.x = slot[0];
    d->position.z = slot[1];
    d->position.altitude = slot[2];
}

void set_velocity_level(drone *d, int32_t heading, int32_t speed)
{
    d->velocity[0] = fixed_mul(trig_sine((uint32_t)heading), speed);
    d->velocity[1] = fixed_mul(trig_cosine((uint32_t)heading), speed);
    d->velocity[2] = 0;
}

void movement_first_leg(drone *d)
{
    d->pitch = d->roll = 0;
    // Any drone other than an aircraft, and any aircraft below the terrain, is set onto the
    // terrain height.
    int32_t g = drone_world.terrain_height(d->position.x, d->position.z);
    d->speed = movement_task_is_static(d->task_of->type) ? 0 : movement_waypoint_speed(d->current_waypoint);
    if (!is_aircraft(d) || d->position.altitude < g)
        d->position.altitude = g;
    // The drone waits until the start waypoint's hold time; skipped tests game_time against it.
    d->wait_until = d->current_waypoint->hold_time;
    if (d->current_waypoint->next == nullptr) {
        fatal_error(TWO_WAYPOINTS, MOVEMENT_PATH, __LINE__);
        return;
    }
    d->previous_waypoint = d->current_waypoint;
    d->current_waypoint = d->current_waypoint->next;
    // A vehicle drives its first leg at the speed of the waypoint it heads
    // for, as on every later leg: the velocities built now (its own, its
    // members', a column's) must match the speed the first step gives it,
    // also when its start waypoint has none (a planner's departure point).
    if (drives_on_ground(d) && !movement_task_is_static(d->task_of->type))
        d->speed = movement_waypoint_speed(d->current_waypoint);
    int32_t at[3], to[3];
    movement_position_of(d, at);
    movement_waypoint_point(d->current_waypoint, to);
    // The distance is horizontal only: movement_distance2 ignores altitude.
    d->waypoint_distance = movement_distance2(at, to);
    set_velocity_level(d, d->heading, d->speed);
    matrix_rotation_z((uint32_t)d->heading, &d->position.matrix);
    if (d->drone_class == DRONE_CLASS_HELICOPTER) {
        // A helicopter on the ground or on deck starts at zero speed; an airborne one records its
        // speed for later speed changes.
        if (d->position.altitude == 0 || (d->flags & DRONE_FLAG_ON_DECK) != 0)
            d->speed = 0;
        else
            d->movement.helicopter_speed_at_change = d->speed;
    }
}

void start_members(drone *d)
{
    // Members are set up only under a formation.
    if (d->formation == 0 || d->first_member == nullptr)
        return;
    int32_t start[3], next[3];
    movement_waypoint_point(d->previous_waypoint, start);
    movement_waypoint_point(d->current_waypoint, next);
    int32_t k = 1;
    for (drone *m = d->first_member; m != nullptr; m = m->next, k++) {
        // Member k takes the row from movement_member_row. It stands at that row's slot around the
        // start waypoint and heads for the same slot at the next waypoint, so each member drives a
        // leg parallel to the leader's.
        int32_t row = movement_member_row(d, k);
        revive(m);
        m->pitch = m->roll = 0;
        int32_t slot[3], ahead[3];
        movement_slot_around(d, row, start, d->heading, slot);
        m->position.x = slot[0];
        m->position.z = slot[1];
        m->position.altitude = slot[2];
        movement_slot_around(d, row, next, d->heading, ahead);
        m->heading = movement_bearing(slot, ahead);
        set_velocity_level(m, m->heading, d->speed);
        movement_orient(m);
        insert_unless_riding(m);
        // Artillery members go to the second waypoint of the leader's route.
        if (m->drone_class == DRONE_CLASS_ARTILLERY && d->first_waypoint != nullptr)
            m->current_waypoint = d->first_waypoint->next;
        drone_reseed(m);
        if (m->drone_class == DRONE_CLASS_SOLDIER)
            human_set_start_slot(m, row & 15, d->drone_class == DRONE_CLASS_ARTILLERY);
    }
}

void start_lead(drone *d)
{
    // A null current waypoint means find_start_waypoint failed, so the start is abandoned.
    if (d->current_waypoint == nullptr)
        return; // only when a fatal error returned
    revive(d);
    // The player's aircraft keeps the place and heading the mission gave
    // it (on the runway, at the flight model's ground height); only its
    // route is set up here.
    int32_t player = d->task_of == user_task && d == d->task_of->first_drone;
    // Saved before placement and the first leg overwrite them, then put back for the player's
    // aircraft.
    obj_position placed = d->position;
    int32_t heading = d->heading;
    movement_place_leader(d);
    movement_first_leg(d);
    if (player) {
        d->position = placed;
        d->heading = heading;
    }
    // A drone on deck is neither marked for deployment nor put in the moving-object list.
    if ((d->flags & DRONE_FLAG_ON_DECK) == 0) {
        if (d->first_waypoint->type == WAYPOINT_DEPLOY)
            human_mark_deploy(d);
        insert_unless_riding(d);
    }
    // A tank formation whose route opens on a target waypoint goes back to that waypoint and stops
    // advancing.
    if (d->task_of->type == TASK_TANK_FORMATION && d->first_waypoint->type == WAYPOINT_TARGET) {
        d->current_waypoint = d->first_waypoint;
        d->flags &= ~DRONE_FLAG_ADVANCING;
    }
    drone_reseed(d);
    start_members(d);
    ground_formation_mode(d);
    // Non-static drones leave with MOVING clear and zero speed, so their first movement_update
    // calls movement_set_going; static ones keep MOVING set.
    movement_halt(d, movement_task_is_static(d->task_of->type));
    // A drone flagged to explode is destroyed at once, its fragments spawned from its object tree.
    if ((d->flags & DRONE_FLAG_EXPLODE) != 0) {
        drone_world.update_tree(&d->object);
        drone_destroyed(d);
        drone_world.fragment_spawn_tree(&d->object);
    }
}

int32_t skipped(const drone *d)
{
    // Non-soldiers are skipped while hidden or holding; soldiers step regardless.
    if (!drone_is_soldier(d) && ((d->object.state & DRONE_OBJECT_HIDDEN) != 0 || game_time < d->wait_until))
        return 1;
    // The user's drone is skipped unless model_frozen is set, and any drone with a network player
    // is always skipped.
    if (d == user_drone && model_frozen == 0)
        return 1;
    return d->network_player != -1;
}

void step_drone(drone *d)
{
    switch (d->drone_class) {
    case DRONE_CLASS_UNDEFINED:
        fatal_error("Drone has not had its class defined", MOVEMENT_PATH, __LINE__);
        return;
    case DRONE_CLASS_HELICOPTER:
    case DRONE_CLASS_FIXED_WING:
        update_air_drone(d);
        return;
    case DRONE_CLASS_TANK:
    case DRONE_CLASS_VEHICLE:
        // Tanks and vehicles in a battle cell move only while advancing or reacting.
        if (d->task_of->battle_cell != 0 && (d->flags & (DRONE_FLAG_ADVANCING | DRONE_FLAG_REACTING)) == 0)
            return;
        ground_update(d);
        return;
    case DRONE_CLASS_ARTILLERY:
    case DRONE_CLASS_STATIC:
        return;
    case DRONE_CLASS_SHIP:
        update_water_drone(d);
        return;
    case DRONE_CLASS_TRAIN:
        train_update(d);
        return;
    case DRONE_CLASS_SOLDIER:
        human_update(d);
        return;
    default:
        fatal_error("Drone has illegal class", MOVEMENT_PATH, __LINE__);
        return;
    }
}
} // namespace

void movement_position_of(const drone *d, int32_t out[3])
{
    out[0] = d->position.x;
    out[1] = d->position.z;
    out[2] = d->position.altitude;
}

void movement_waypoint_point(const waypoint *wp, int32_t out[3])
{
    out[0] = wp->x;
    out[1] = wp->z;
    out[2] = wp->altitude;
}

int32_t movement_waypoint_speed(const waypoint *wp)
{
    return wp != nullptr && wp->speed > 0 ? wp->speed : 0;
}

int32_t movement_task_is_static(int32_t type)
{
    return type == TASK_ARTILLERY_FIXED || type == TASK_ARTILLERY_RECON || type == TASK_ARTILLERY_SIGHT ||
           type == TASK_FORTIFICATIONS;
}

int32_t drone_is_soldier(const drone *d)
{
    return d->drone_class == DRONE_CLASS_SOLDIER;
}

// Member k, counted from 1, takes row count - k, so with 4 rows members 1, 2 and 3 take rows 3, 2
// and 1, leaving row 0 for the leader. A k of 0 or of count and above is fatal.
int32_t movement_member_row(const drone *leader, int32_t k)
{
    const formation *f = formation_of(leader);
    if (f == nullptr)
        return 0;
    int32_t row = f->count - k;
    if (row < 1 || row >= f->count) {
        fatal_error("Formation member has no row in its formation", MOVEMENT_PATH, __LINE__);
        return 0;
    }
    return row;
}

void movement_slot_around(const drone *leader, int32_t row, const int32_t p[3], int32_t heading, int32_t out[3])
{
    const formation *f = formation_of(leader);
    if (f == nullptr) {
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        return;
    }
    // The row's offset is turned by the heading's sine and cosine and added to p; sums are taken
    // unsigned so they wrap instead of overflowing.
    const formation_row &r = f->rows[row];
    int32_t s = trig_sine((uint32_t)heading);
    int32_t c = trig_cosine((uint32_t)heading);
    out[0] = (int32_t)((uint32_t)p[0] + (uint32_t)fixed_dot2(r.dx, c, r.dz, s));
    out[1] = (int32_t)((uint32_t)p[1] + (uint32_t)fixed_dot2(r.dz, c, fixed_neg(r.dx), s));
    out[2] = (int32_t)((uint32_t)p[2] + (uint32_t)r.altitude);
}

int32_t movement_bearing(const int32_t a[3], const int32_t b[3])
{
    // The bearing is atan2_angle of the x and z differences, which are taken unsigned so they
    // wrap.
    return (int32_t)atan2_angle((int32_t)((uint32_t)b[0] - (uint32_t)a[0]), (int32_t)((uint32_t)b[1] - (uint32_t)a[1]));
}

int32_t movement_distance2(const int32_t a[3], const int32_t b[3])
{
    int64_t dx = (int64_t)b[0] - a[0];
    int64_t dz = (int64_t)b[1] - a[1];
    // Squares are taken in 64 bits and the root is clamped to INT32_MAX; from (0, 0) to (3, 4) the
    // result is 5.
    uint64_t r = isqrt64((uint64_t)(dx * dx) + (uint64_t)(dz * dz));
    return r > (uint64_t)INT32_MAX ? INT32_MAX : (int32_t)r;
}

void movement_orient(drone *d)
{
    matrix_from_angles((uint32_t)d->heading, (uint32_t)d->pitch, (uint32_t)d->roll, &d->position.matrix);
}

void movement_follow_point(const drone *d, int32_t out[3])
{
    // k is d's place in its task's drone list, counted from 0, so the third drone (k = 2) stands 2
    // * 102400 = 204800 units right of and behind the first drone.
    const drone *first = d->task_of->first_drone;
    int32_t k = 0;
    for (const drone *lead = first; lead != nullptr && lead != d; lead = lead->next)
        k++;
    int32_t offset = k * FOLLOW_SPACING;
    int32_t s = trig_sine((uint32_t)first->heading);
    int32_t c = trig_cosine((uint32_t)first->heading);
    // Right is (cos, -sin), behind is -(sin, cos).
    out[0] = (int32_t)((uint32_t)first->position.x + (uint32_t)fixed_dot2(offset, c, fixed_neg(offset), s));
    out[1] = (int32_t)((uint32_t)first->position.z + (uint32_t)fixed_dot2(fixed_neg(offset), c, fixed_neg(offset), s));
    out[2] = first->position.altitude;
}

void movement_set_going(drone *d)
{
    d->flags |= DRONE_FLAG_MOVING;
    // An aircraft takes the speed of the waypoint it left, or zero while at altitude 0 or without
    // a current waypoint; members are left alone.
    if (is_aircraft(d)) {
        const waypoint *c = d->current_waypoint;
        d->speed = d->position.altitude != 0 && c != nullptr ? movement_waypoint_speed(c->prev) : 0;
        return;
    }
    // A surface drone takes its current waypoint's speed and passes it, with MOVING, to every
    // member.
    d->speed = movement_waypoint_speed(d->current_waypoint);
    for (drone *m = d->first_member; m != nullptr; m = m->next) {
        m->speed = d->speed;
        m->flags |= DRONE_FLAG_MOVING;
    }
}

void movement_halt(drone *d, int32_t keep)
{
    auto halt = [keep](drone *x) {
        x->speed = 0;
        // Bit 0 of keep sets or clears MOVING; with it clear, movement_update restarts the drone
        // through movement_set_going.
        if ((keep & 1) != 0)
            x->flags |= DRONE_FLAG_MOVING;
        else
            x->flags &= ~DRONE_FLAG_MOVING;
    };
    halt(d);
    for (drone *m = d->first_member; m != nullptr; m = m->next)
        halt(m);
}

void movement_start()
{
    // Every drone finds its start waypoint before any lead is started.
    for (task *t = task_list; t != nullptr; t = t->next)
        for (drone *d = t->first_drone; d != nullptr; d = d->next)
            find_start_waypoint(d);
    user_drone = nullptr;
    for (task *t = task_list; t != nullptr; t = t->next)
        for (drone *d = t->first_drone; d != nullptr; d = d->next)
            start_lead(d);
}

void movement_update()
{
    for (task *t = task_list; t != nullptr; t = t->next) {
        if (movement_task_is_static(t->type))
            continue;
        for (drone *d = t->first_drone; d != nullptr; d = d->next) {
            if (skipped(d))
                continue;
            // A drone not moving is started again; tank formations then give it and its members
            // one velocity, whose vertical part comes from the pitch.
            if ((d->flags & DRONE_FLAG_MOVING) == 0) {
                movement_set_going(d);
                if (t->type == TASK_TANK_FORMATION) {
                    int32_t speed = d->speed;
                    d->velocity[0] = fixed_mul(trig_sine((uint32_t)d->heading), speed);
                    d->velocity[1] = fixed_mul(trig_cosine((uint32_t)d->heading), speed);
                    d->velocity[2] = fixed_mul(trig_sine((uint32_t)d->pitch), speed);
                    for (drone *m = d->first_member; m != nullptr; m = m->next)
                        for (int i = 0; i < 3; i++)
                            m->velocity[i] = d->velocity[i];
                }
            }
            // Every drone not skipped is stepped by its class, including one just started.
            step_drone(d);
        }
    }
}
