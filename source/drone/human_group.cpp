// Soldier groups: orders, the leader's waypoints, boarding and riding, hits
// and the crewed heavy machine guns.
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/formation.h"
#include "source/drone/human.h"
#include "source/drone/human_p.h"
#include "source/drone/manmanip.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/menus/debrief/objective.h"
#include "source/models/models.h"
#include "source/weapons/damage.h"

int32_t humans_picked_up;
int32_t humans_dropped_off;
// Each change to the rider count is paired with the same change to the models' mass count.
int32_t human_riders;
// Objectives are rechecked through this pointer with number 0; it defaults to objective_check.
void (*human_objective_check)(int32_t number) = objective_check;

namespace {
const char GROUP_PATH[] = "\\source\\drone\\human";

constexpr int32_t ENGAGE_SPEED = 5184;     // units a second
constexpr int32_t PLACE_FORWARD = 12800;   // the leader's place ahead of the waypoint
// A formation row offset of 10 becomes 40 units.
constexpr int32_t PLACE_SCALE = 4;         // formation offsets to soldier places
constexpr int32_t VEHICLE_RANGE = 256000;  // a vehicle farther off is ignored
constexpr int32_t DROP_STAGGER = 30;       // ticks between soldiers leaving
// LEADER_DROP_HOLD is the number of ticks a leader delays its next decision after being let out,
// or when it has no route.
constexpr int32_t LEADER_DROP_HOLD = 1000;
constexpr int32_t GUN_LOOK = 1000;         // ticks between a gun's target looks
constexpr int32_t CREW_MEMBERS = 2;

waypoint *next_waypoint(drone *d)
{
    waypoint *wp = d->current_waypoint;
    if (wp == nullptr)
        return d->first_waypoint;
    // Routes loop: after the last waypoint, and before any current one, the first comes next. The
    // result is null only when there is no first waypoint.
    return wp->next != nullptr ? wp->next : d->first_waypoint;
}

bool alive(const drone *d)
{
    // human_kill hides the object, so a hidden drone counts as dead.
    return d != nullptr && (d->object.state & DRONE_OBJECT_HIDDEN) == 0;
}

// The gun-crew step of a crewed heavy machine gun.
void gun_crew_update(drone *gun)
{
    human_state *s = gun->soldier;
    if (s == nullptr)
        return;
    drone *crew = gun->first_member;
    human_state *cs = human_of(crew);
    // On the first step only, the crewman (the gun's first member) is stopped, set riding the gun
    // and given the crew animation, "dshk" for shape 852. The mount is posed, and the first target
    // look waits the first waypoint's hold time.
    if ((s->flags & HUMAN_GUN_STARTED) == 0) {
        s->flags |= HUMAN_GUN_STARTED;
        if (cs != nullptr) {
            crew->speed = 0;
            cs->flags |= HUMAN_RIDING;
            cs->vehicle = gun;
            cs->anim = manmanip_find(gun->object.shape == 852 ? "dshk" : "hmg");
            cs->clock = 0;
        }
        s->clock = 0;
        human_gun_mount(gun);
        s->general_timer = game_time + (gun->first_waypoint != nullptr ? gun->first_waypoint->hold_time : 0);
    }
    // A requested detach is done on the gun's next step; a weapon already detached makes it a
    // no-op.
    if ((s->flags & HUMAN_DETACH_PENDING) != 0) {
        s->flags &= ~HUMAN_DETACH_PENDING;
        human_weapon_detach(s);
    }
    // A hit gun stops looking and aiming. Its crewman is killed once, then stepped each call until
    // manmanip_step_time returns 2; after that, DEATH_FINISHED ends the stepping.
    if ((s->flags & HUMAN_HIT) != 0) {
        if (cs != nullptr && (cs->flags & HUMAN_DEATH_FINISHED) == 0) {
            if (cs->body != BODY_DYING)
                human_kill(crew);
            if (manmanip_step_time(crew) == 2)
                cs->flags |= HUMAN_DEATH_FINISHED;
        }
        return;
    }
    // Targets are looked for at most every GUN_LOOK ticks: a look at 5000 means the next one comes
    // at 6000 or later.
    if (game_time - s->general_timer >= GUN_LOOK) {
        s->general_timer = game_time;
        brain_target_step(gun);
    }
    if (gun->target != nullptr)
        body_crew_aim(gun);
}
} // namespace

void human_formation_place(const drone *soldier, int32_t *side, int32_t *forward)
{
    *side = 0;
    *forward = PLACE_FORWARD;
    const human_state *s = human_of(soldier);
    // A leader, or a soldier whose leader's formation is outside 1..FORMATION_COUNT, missing or
    // too short for its slot, gets side 0 and forward 12800.
    if (s == nullptr || s->leader == nullptr || s->leader == soldier)
        return;
    int32_t f = s->leader->formation;
    if (f <= 0 || f > FORMATION_COUNT || formation_table[f] == nullptr || s->slot >= formation_table[f]->count)
        return;
    // A row with dx 10 and dz -5 gives side 40 and forward 12780.
    const formation_row &row = formation_table[f]->rows[s->slot];
    *side = row.dx * PLACE_SCALE;
    *forward = PLACE_FORWARD + row.dz * PLACE_SCALE;
}

void human_place_about(const drone *soldier, const waypoint *wp, int32_t side, int32_t forward, int32_t out[3])
{
    // Subtracting as unsigned gives the wrapped difference without signed overflow.
    int32_t dx = (int32_t)((uint32_t)wp->x - (uint32_t)soldier->position.x);
    int32_t dz = (int32_t)((uint32_t)wp->z - (uint32_t)soldier->position.z);
    // The point is placed in the frame of a scratch drone that stands on the waypoint and faces
    // along the soldier-to-waypoint bearing. A soldier standing exactly on the waypoint has no
    // bearing, so its own heading is used.
    drone at{};
    at.position.x = wp->x;
    at.position.z = wp->z;
    at.heading = dx == 0 && dz == 0 ? soldier->heading : (int32_t)atan2_angle(dx, dz);
    human_offset_point(&at, side, forward, out);
}

void human_group_order(drone *soldier, int32_t action)
{
    // The leader is read once, from the soldier passed in. Every member from that soldier onward
    // gets the action.
    drone *leader = human_of(soldier) != nullptr ? soldier->soldier->leader : nullptr;
    for (drone *m = soldier; m != nullptr; m = human_group_next(m)) {
        human_state *s = human_of(m);
        if (s == nullptr)
            continue;
        s->action = action;
        // Only ENGAGE from a leader that has a current waypoint also sends each member to its
        // formation place about that waypoint. Clearing the arrival and in-position flags restarts
        // the move.
        if (action != ACTION_ENGAGE || leader == nullptr || leader->current_waypoint == nullptr)
            continue;
        int32_t side = 0, forward = 0;
        human_formation_place(m, &side, &forward);
        human_place_about(m, leader->current_waypoint, side, forward, s->move_target);
        s->move_speed = ENGAGE_SPEED;
        s->move_mode = MOVE_TAKE_POSITION;
        s->flags &= ~(HUMAN_ARRIVE_WANTED | HUMAN_IN_POSITION);
    }
}

void human_leader_at_waypoint(drone *leader)
{
    human_state *s = human_of(leader);
    waypoint *wp = leader->current_waypoint;
    if (s == nullptr || wp == nullptr)
        return;
    // The group's next decision waits the waypoint's hold time. A waypoint type not listed below
    // is fatal.
    s->next_decision = game_time + wp->hold_time;
    switch (wp->type) {
    case 1: case 2: case 7: case 10: case 15:
        human_group_order(leader, ACTION_IDLE);
        break;
    case 11: case 12: case 13:
        human_group_order(leader, ACTION_HOLD);
        break;
    case 14:
        for (drone *m = leader; m != nullptr; m = human_group_next(m))
            if (human_state *ms = human_of(m))
                ms->flags |= HUMAN_STAY;
        human_group_order(leader, ACTION_STAY);
        break;
    default:
        fatal_error("Leader reached NON-HUMAN waypoint! (%d)", GROUP_PATH, __LINE__, wp->type);
    }
}

void human_leader_next_waypoint(drone *leader)
{
    waypoint *wp = next_waypoint(leader);
    // A leader with no route waits LEADER_DROP_HOLD ticks and keeps its waypoints.
    if (wp == nullptr) {
        // A leader without a route stands where it is.
        if (human_state *s = human_of(leader))
            s->next_decision = game_time + LEADER_DROP_HOLD;
        return;
    }
    leader->previous_waypoint = leader->current_waypoint;
    leader->current_waypoint = wp;
    // Every member of the group is ordered to advance toward the new waypoint.
    human_group_order(leader, ACTION_ADVANCE);
}

void human_board_all(drone *soldier)
{
    // The whole group is marked riding and mounted, but stays in the mobile grid and is not
    // counted as riders.
    for (drone *m = soldier; m != nullptr; m = human_group_next(m)) {
        m->flags |= DRONE_FLAG_RIDING;
        if (human_state *s = human_of(m))
            s->flags |= HUMAN_MOUNTED;
    }
}

void human_mark_deploy(drone *d)
{
    if (d == nullptr || d->drone_class != DRONE_CLASS_SOLDIER)
        return;
    // Only soldier-class drones are marked. The HUMAN_RIDING set here is what human_aboard and
    // human_vehicle_event use to pick who gets set down.
    for (drone *m = d; m != nullptr; m = human_group_next(m))
        if (human_state *s = human_of(m))
            s->flags |= HUMAN_RIDING;
}

void human_aboard(drone *soldier, drone *carrier)
{
    if (soldier == nullptr || carrier == nullptr)
        return;
    for (drone *m = soldier; m != nullptr; m = human_group_next(m)) {
        human_state *s = human_of(m);
        // Only a group waiting to be set down; a gun's crewman stays on it.
        if (s == nullptr || (s->flags & HUMAN_RIDING) == 0 ||
            (s->vehicle != nullptr && human_is_gun(s->vehicle->object.shape)))
            continue;
        s->vehicle = carrier;
        // Out of the mobile grid, the soldier gets the carrier's position once, at this call.
        drone_world.mobobj_remove(&m->object);
        m->position.x = carrier->position.x;
        m->position.z = carrier->position.z;
        m->position.altitude = carrier->position.altitude;
    }
}

bool human_aboard_carrier(const human_state *s)
{
    return (s->flags & HUMAN_RIDING) != 0 && s->vehicle != nullptr && !human_is_gun(s->vehicle->object.shape);
}

void human_rider_count_up()
{
    human_riders++;
    models_mass_count_up();
}

void human_rider_count_down()
{
    human_riders--;
    models_mass_count_down();
}

void human_board(drone *d)
{
    // The drone must have a state, because s is used unchecked.
    human_state *s = d->soldier;
    d->flags |= DRONE_FLAG_RIDING;
    s->flags |= HUMAN_RIDING | HUMAN_MOUNTED;
    drone_world.mobobj_remove(&d->object);
    s->action = ACTION_NO_MORE;
    // Only boarding the player's aircraft counts. The rider and mass counts rise, and COUNTED_IN
    // lets the later drop-off count the soldier out.
    bool player = s->vehicle != nullptr && s->vehicle == user_drone;
    if (player) {
        human_rider_count_up();
        s->flags |= HUMAN_COUNTED_IN;
        humans_picked_up++;
        human_objective_check(0);
    }
    if ((s->flags & HUMAN_CREWING) != 0) {
        drone *c = d->first_member;
        // A crewing soldier takes along up to two drones, starting from its first member. They
        // leave the grid in every case but are counted only for the player's aircraft, with one
        // objective check for all of them.
        for (int32_t i = 0; i < CREW_MEMBERS && c != nullptr; i++, c = c->next) {
            drone_world.mobobj_remove(&c->object);
            if (!player)
                continue;
            human_rider_count_up();
            if (human_state *cs = human_of(c))
                cs->flags |= HUMAN_COUNTED_IN;
            humans_picked_up++;
        }
        if (player)
            human_objective_check(0);
    }
}

void human_vehicle_event(drone *soldier, drone *vehicle)
{
    human_state *s = human_of(soldier);
    if (s == nullptr || vehicle == nullptr)
        return;
    // The arrival flag is set even for a soldier that is walking and ignores the event.
    s->flags |= HUMAN_VEHICLE_ARRIVED;
    if (s->action == ACTION_WALK)
        return;
    // A soldier aboard the vehicle is where it is, wherever it landed.
    bool aboard = human_aboard_carrier(s) && s->vehicle == vehicle;
    // Distances are compared squared in 64 bits, because 256000 squared is 65,536,000,000, beyond
    // 32 bits.
    int64_t dx = (int64_t)vehicle->position.x - soldier->position.x;
    int64_t dz = (int64_t)vehicle->position.z - soldier->position.z;
    if (!aboard && dx * dx + dz * dz > (int64_t)VEHICLE_RANGE * VEHICLE_RANGE)
        return;
    s->vehicle = vehicle;
    // A soldier waiting to board walks to the door, and a riding soldier is let out. Any other
    // soldier only records the vehicle.
    if ((s->flags & HUMAN_TO_BOARD) != 0) {
        s->move_mode = MOVE_TO_DOOR;
        s->move_speed = ENGAGE_SPEED;
        s->action = ACTION_WALK;
        return;
    }
    if ((s->flags & HUMAN_RIDING) == 0)
        return;
    // The leader leaves at once and holds the group's next decision. Members leave staggered by
    // slot: slot 3 waits 90 ticks.
    if (s->leader == soldier) {
        s->idle_timer = game_time;
        s->next_decision = game_time + LEADER_DROP_HOLD;
    } else {
        s->idle_timer = game_time + DROP_STAGGER * s->slot;
    }
    s->action = ACTION_LEAVE_VEHICLE;
    soldier->flags &= ~DRONE_FLAG_RIDING;
    s->flags &= ~(HUMAN_RIDING | HUMAN_MOUNTED);
    if (vehicle == user_drone) {
        // Only a soldier counted in on boarding is counted out: riders
        // aboard since the mission start never raised the count.
        if ((s->flags & HUMAN_COUNTED_IN) != 0) {
            s->flags &= ~HUMAN_COUNTED_IN;
            human_rider_count_down();
        }
        // Every soldier let out of the player's aircraft adds to humans_dropped_off, whether it
        // was counted in or not.
        humans_dropped_off++;
        human_objective_check(0);
    }
}

void human_hit(drone *soldier, int32_t /*damage*/)
{
    human_state *s = human_of(soldier);
    if (s == nullptr)
        return;
    // The damage amount is unused: any hit kills.
    human_kill(soldier);
    if ((s->flags & HUMAN_JUMP_TO_END) != 0)
        manmanip_step_end(soldier);
    // The kill is then passed on. A gun's crewman marks the gun hit for gun_crew_update. A mounted
    // soldier damages the drone after it and its vehicle, and a crewing soldier damages up to two
    // crew drones, all with damage 0.
    if ((s->flags & HUMAN_RIDING) != 0 && s->vehicle != nullptr && human_of(s->vehicle) != nullptr &&
        human_is_gun(s->vehicle->object.shape)) {
        s->vehicle->soldier->flags |= HUMAN_HIT;
    } else if ((s->flags & HUMAN_MOUNTED) != 0) {
        if (soldier->next != nullptr)
            damage_drone(soldier->next, 0);
        if (s->vehicle != nullptr)
            damage_drone(s->vehicle, 0);
    } else if ((s->flags & HUMAN_CREWING) != 0) {
        drone *c = soldier->first_member;
        for (int32_t i = 0; i < CREW_MEMBERS && c != nullptr; i++, c = c->next)
            damage_drone(c, 0);
    } else if (s->leader == soldier) {
        // The first living member after the dead leader becomes the heir.
        drone *heir = nullptr;
        for (drone *m = human_group_next(soldier); m != nullptr; m = human_group_next(m))
            if (alive(m)) {
                heir = m;
                break;
            }
        if (heir != nullptr) {
            // Every member after the dead leader, dead or not, gets the heir as leader, so the
            // heir leads itself. The heir takes over the leader's timers and current waypoint, but
            // takes the route only if it has none.
            for (drone *m = human_group_next(soldier); m != nullptr; m = human_group_next(m))
                if (human_state *ms = human_of(m))
                    ms->leader = heir;
            heir->soldier->next_decision = s->next_decision;
            heir->soldier->general_timer = s->general_timer;
            heir->current_waypoint = soldier->current_waypoint;
            heir->first_waypoint = heir->first_waypoint != nullptr ? heir->first_waypoint : soldier->first_waypoint;
        }
    }
}

void human_gun_mount(drone *gun)
{
    human_state *s = human_of(gun);
    if (s == nullptr || s->joints[0] == nullptr)
        return;
    // The mount joint's matrix is rebuilt from the gun's heading and the crew clock scaled by a
    // fixed factor.
    matrix_from_angles_yx((uint32_t)gun->heading, (uint32_t)((int64_t)s->clock * 536870), &s->joints[0]->matrix);
}

void human_update(drone *d)
{
    if (human_of(d) == nullptr)
        return;
    // A crewed gun runs only its crew step and never takes the group walk.
    if (human_is_gun(d->object.shape)) {
        gun_crew_update(d);
        return;
    }
    // The drone steps first, then each member in turn.
    brain_update(d);
    drone *m = d;
    for (;;) {
        drone *n = human_group_next(m);
        // A follower that took over a dead leader's group leads the rest of
        // the member list: it and its followers walk on from it.
        if (n == nullptr && m != d && m->next != nullptr && human_of(m->next) != nullptr &&
            m->next->soldier->leader == m->next)
            n = m->next;
        // The walk ends at a drone without a state. It also ends after a riding member, so members
        // after it are not stepped here.
        if (n == nullptr || human_of(n) == nullptr)
            break;
        brain_update(n);
        if ((n->soldier->flags & HUMAN_RIDING) != 0)
            break;
        m = n;
    }
}
