// The step of aircraft and ships: where the drone flies (its target's lead
// point, its deck, the formation point or its waypoint), the steering step,
// and the waypoints on arrival - holding patterns, the route round again,
// landing at the end.
#include <cstdlib>

#include "library/debug/fatal.h"
#include "library/maths/fixed.h"
#include "source/avionics/autoland.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon.h"
#include "source/drone/dworld.h"
#include "source/drone/intercept.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/drone/ship.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/warmodel/atarget.h"
#include "source/warmodel/dronewar.h"
#include "source/warmodel/war.h"
#include "source/weapons/objtypes.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

namespace {
// The path reported by fatal_error from this file.
const char MOVEMENT_PATH[] = "\\source\\drone\\movement";

// Heights are in 256ths of a foot. Below 20 ft, autoland stage 4 hands over to stage 5.
constexpr int32_t TOUCHDOWN_HEIGHT = 20 * 256;
// A last waypoint more than 3 ft above the ground makes the drone fly its route again instead of
// stopping.
constexpr int32_t AIRBORNE_END = 3 * 256;
// Parking below 5 ft over the floor counts as landed.
constexpr int32_t PARK_HEIGHT = 5 * 256;
// Above 500 ft over the ground, evasion mirrors the height too; lower down it only adds a random
// climb.
constexpr int32_t EVASION_HIGH = 500 * 256;
constexpr int32_t EVASION_JINK = 64000;
constexpr int32_t EVASION_CLIMB = 128000;
// The lowest clearance above terrain for an attack aim point, 40 ft.
constexpr int32_t AIM_CLEARANCE = 40 * 256;
// Used as the CAP hold when the Cap Start waypoint's own hold time is 0.
constexpr int32_t CAP_HOLD_DEFAULT = 3600000; // five hours
enum : int32_t {
    // Compared with task_of->type.
    TASK_MOVE_FIRE = 12,
    TASK_BOMBING_STRATEGIC = 13,
    TASK_BOMBING_TACTICAL = 14
};

int32_t on_carrier(const drone *d)
{
    return d->carrier != DRONE_BYTE_NONE;
}

// The autoland flies the player's drone: it has no target then.
int32_t flown_by_autoland(const drone *d)
{
    // The player's drone has no target while the autoland flies it.
    return d == user_drone && autoland_active != 0;
}

target_record *target_of(drone *d)
{
    return movement_target(d);
}

int32_t outside_world(const int32_t p[3])
{
    // Only x and z are checked against the world; altitude is not.
    return p[0] < 0 || p[0] > MOVEMENT_WORLD_MAX || p[1] < 0 || p[1] > MOVEMENT_WORLD_MAX;
}

const winfo_row *picked_weapon(drone *d)
{
    int32_t type = drone_pick_weapon(d);
    // Null for type 0 or a type past the table, and callers treat null as no weapon.
    return type > 0 && type < WEAPON_TYPE_COUNT ? &weapon_info[type] : nullptr;
}


const char *type_name(int32_t type)
{
    return object_type_long_name(type);
}

// After its hold a drone at the waypoint after a "Cap Start" one stays on it
// when nothing follows: the arrival counts as handled each step.
int32_t hold_after_cap_without_successor()
{
    return 1;
}

// Stopped at the end of its route: on the last waypoint's altitude, or for
// a carrier's drone on its deck.
int32_t parked_at_end(const drone *d)
{
    // Parked only if it is stopped on the last waypoint and is either at that waypoint's altitude
    // or on its carrier's deck.
    const waypoint *c = d->current_waypoint;
    if (d->speed != 0 || c == nullptr || c->next != nullptr)
        return 0;
    return d->position.altitude == c->altitude || (on_carrier(d) && (d->flags & DRONE_FLAG_ON_DECK) != 0);
}
} // namespace

target_record *movement_target(drone *d)
{
    return flown_by_autoland(d) ? nullptr : d->target;
}

int32_t movement_arrival_distance(drone *d)
{
    // While engaging, arrival is a third of the picked weapon's range, or 0 with no weapon.
    // Otherwise the drone's speed is used as the distance.
    if ((d->flags & DRONE_FLAG_ENGAGING) != 0) {
        const winfo_row *w = picked_weapon(d);
        return w != nullptr ? w->max_range / 3 : 0;
    }
    return d->speed;
}

void movement_advance(drone *d, int32_t hold_time)
{
    // Precondition: current_waypoint is non-null. The callers here call it only when it has a next
    // waypoint.
    d->wait_until = game_time + hold_time;
    d->previous_waypoint = d->current_waypoint;
    d->current_waypoint = d->current_waypoint->next;
}

void movement_route_end(drone *d)
{
    const waypoint *c = d->current_waypoint;
    int32_t g = drone_world.terrain_height(d->position.x, d->position.z);
    // Example: on ground at 1000, a last waypoint at 1769 or higher restarts the route, while one
    // at 1768 parks the drone at ground or deck height.
    if ((int64_t)g + AIRBORNE_END < c->altitude) {
        route_restart(d);
        return;
    }
    int32_t altitude = on_carrier(d) ? ship_deck_height(d) : g;
    drone_world.mobobj_move_to(&d->object, d->position.x, d->position.z, altitude);
    drone_park(d);
}

void route_restart(drone *d)
{
    d->previous_waypoint = d->current_waypoint;
    // Goes back to the first Cap Start waypoint, or to the first waypoint if there is none. With
    // no first waypoint, the current waypoint becomes null.
    waypoint *cap = d->first_waypoint != nullptr ? waypoint_find_type(d->first_waypoint, WAYPOINT_CAP_START) : nullptr;
    d->current_waypoint = cap != nullptr ? cap : d->first_waypoint;
}

void drone_park(drone *d)
{
    d->speed = 0;
    d->pitch = d->roll = 0;
    movement_orient(d);
    int32_t floor = 0;
    if (on_carrier(d)) {
        ship_land(d);
        floor = ship_deck_height(d); // the deck is a carrier drone's ground
    }
    // A drone higher than this just stops in the air without landing.
    if ((int64_t)d->position.altitude < (int64_t)floor + PARK_HEIGHT)
        drone_level_landed(d);
}

// Returns 1 when it has dealt with the arrival itself and 0 when the caller should advance or end
// the route.
int32_t movement_hold_waypoint(drone *d)
{
    waypoint *c = d->current_waypoint;
    if (c == nullptr)
        return 0;
    if (c->type == WAYPOINT_CAP_START) {
        // hold_end of 0 means no hold has started. It is set once, and the drone goes straight on
        // to the next waypoint with no wait.
        if (d->hold_end == 0)
            d->hold_end = game_time + (c->hold_time != 0 ? c->hold_time : CAP_HOLD_DEFAULT);
        if (c->next != nullptr) {
            d->wait_until = game_time;
            d->previous_waypoint = c;
            d->current_waypoint = c->next;
        }
        return 1;
    }
    // Only the waypoint right after a Cap Start takes part in the hold.
    if (c->prev == nullptr || c->prev->type != WAYPOINT_CAP_START)
        return 0;
    d->previous_waypoint = c;
    // Until hold_end, each arrival sends the drone back to the Cap Start, so it flies the
    // two-waypoint circuit. After that it moves on with this waypoint's hold time.
    if (game_time < d->hold_end) {
        waypoint *cap = waypoint_find_type(d->first_waypoint, WAYPOINT_CAP_START);
        if (cap != nullptr)
            d->current_waypoint = cap;
    } else if (c->next != nullptr) {
        movement_advance(d, c->hold_time);
    } else {
        return hold_after_cap_without_successor();
    }
    return 1;
}

void evasion_point(drone *d, int32_t aim[3])
{
    int32_t at[3] = {d->position.x, d->position.z, d->position.altitude};
    for (int i = 0; i < 2; i++) {
        // The offset to the aim is halved and mirrored through the drone. An aim 1000 ahead in x
        // gives x - 500 - war_random() % 500, so the drone turns away. A zero half is skipped,
        // which avoids a modulo by zero.
        int64_t a = ((int64_t)aim[i] - at[i]) / 2;
        if (a != 0)
            aim[i] = (int32_t)((int64_t)at[i] - a - war_random() % a);
    }
    int32_t g = drone_world.terrain_height(at[0], at[1]);
    if ((int64_t)at[2] - g > EVASION_HIGH) {
        int64_t b = ((int64_t)aim[2] - at[2]) / 2;
        // High up, altitude is mirrored the same way. If the aim is level with the drone, a random
        // jink of war_random() % 64000 is used instead.
        aim[2] = b != 0 ? (int32_t)((int64_t)at[2] - b - war_random() % b) : at[2] + war_random() % EVASION_JINK;
    } else {
        aim[2] = at[2] + war_random() % EVASION_CLIMB;
    }
}

void drone_aim_point(drone *d, int32_t out[3])
{
    const waypoint *c = d->current_waypoint;
    target_record *target = target_of(d);
    // The order of choice is target, carrier deck slot, formation point, current waypoint, and
    // then the drone's own position.
    if (target != nullptr) {
        int32_t p[3];
        target_get_position(target, p);
        if ((d->flags & DRONE_FLAG_ENGAGING) != 0) {
            const winfo_row *w = picked_weapon(d);
            // Guided weapons aim at the target itself; anything else aims at a lead point.
            if (w != nullptr && w->round_class == ROUND_CLASS_GUIDED) {
                out[0] = p[0], out[1] = p[1], out[2] = p[2];
            } else {
                int32_t direction[3];
                target_get_direction(target, direction);
                int64_t s = target_get_speed(target);
                int64_t v = drone_get_speed(d);
                // A lead point needs more than 1.2 times the target's speed. With a target at 100,
                // a speed of 120 fails, so the weapon's top speed is tried instead.
                if (std::llabs(v) * 5 <= std::llabs(s) * 6)
                    v = w != nullptr ? w->max_speed : 0;
                if (std::llabs(v) * 5 > std::llabs(s) * 6) {
                    int32_t velocity[3];
                    for (int i = 0; i < 3; i++)
                        velocity[i] = fixed_mul(direction[i], (int32_t)s);
                    int32_t at[3] = {d->position.x, d->position.z, d->position.altitude};
                    intercept_point(at, (int32_t)v, p, velocity, 0x7FFFFFFF, 3, out);
                } else {
                    out[0] = p[0], out[1] = p[1], out[2] = p[2];
                }
            }
            // The aim is kept at least half the speed, and no less than 40 ft, above the terrain
            // under it.
            int32_t clearance = d->speed / 2 > AIM_CLEARANCE ? d->speed / 2 : AIM_CLEARANCE;
            int64_t floor = (int64_t)drone_world.terrain_height(out[0], out[1]) + clearance;
            if (out[2] < floor)
                out[2] = (int32_t)floor;
        } else {
            // Without an attack, the drone flies over the target at its waypoint's altitude.
            out[0] = p[0], out[1] = p[1];
            out[2] = c != nullptr ? c->altitude : d->position.altitude;
        }
    } else if (c != nullptr && c->next == nullptr && c->altitude == 0 &&
               drone_world.feature_type_at(c->x, c->z) == 3 && ship_slot_world_position(d, out) != 0) {
        // A last waypoint on the ground at feature type 3 aims at the ship slot. This path returns
        // before the world check.
        return;
    } else if ((d->flags & DRONE_FLAG_FOLLOW_LEAD) != 0) {
        movement_follow_point(d, out);
    } else if (c != nullptr) {
        movement_waypoint_point(c, out);
    } else {
        out[0] = d->position.x, out[1] = d->position.z, out[2] = d->position.altitude;
    }
    // An aim outside the world destroys the drone, and callers check destroyed before steering.
    if (outside_world(out))
        drone_destroyed(d);
}

void update_air_drone(drone *d)
{
    if (autoland_active != 0 && d == user_drone && autoland_stage == 4 && d->position.altitude < TOUCHDOWN_HEIGHT) {
        autoland_stage = 5;
        // No move happens in the step that advances the autoland stage.
        return;
    }
    if (d->destroyed != 0 || parked_at_end(d))
        return;
    // A drone on deck is launched before any steering.
    if ((d->flags & DRONE_FLAG_ON_DECK) != 0)
        ship_launch(d);
    int32_t type = d->object.shape;
    if (objtype_move_kind(type) == MOVE_KIND_OTHER) {
        fatal_error("Drone isn't an aircraft in update_air_drone, what're you doing, flying tanks or something?\n "
                    "Actually it's a %s(%d)",
                    MOVEMENT_PATH, __LINE__, type_name(type), (int)type);
        return;
    }
    if (!flown_by_autoland(d))
        atarget_check_task(d);
    if (d->drone_class == DRONE_CLASS_FIXED_WING) {
        // Fixed-wing aircraft are handled entirely by fixed_wing_update; the rest of this function
        // steers the other aircraft by table.
        fixed_wing_update(d);
        return;
    }
    waypoint *c = d->current_waypoint;
    if (c == nullptr)
        return;
    int32_t r = movement_arrival_distance(d);
    int32_t aim[3];
    // Precondition: task_of is non-null. Bombers fly straight to their waypoints until
    // DRONE_FLAG_SURFACE_USED is set.
    int32_t bombing = d->task_of->type == TASK_BOMBING_STRATEGIC || d->task_of->type == TASK_BOMBING_TACTICAL;
    if (bombing && (d->flags & DRONE_FLAG_SURFACE_USED) == 0)
        movement_waypoint_point(c, aim);
    else
        drone_aim_point(d, aim);
    if (d->destroyed != 0)
        return;
    if ((d->flags & DRONE_FLAG_REACTING) != 0)
        evasion_point(d, aim);
    int32_t arrived = steer_by_table(d, aim, r);
    if (d->destroyed != 0)
        return; // driven out of the world: removed, moved no further
    int32_t busy = (d->flags & DRONE_FLAG_ENGAGING) != 0 || target_of(d) != nullptr;
    // Drones busy with an attack or a target do not act on arrival, except strategic bombers. The
    // hold logic runs first; if it declines, the drone advances or ends its route.
    if ((!busy || d->task_of->type == TASK_BOMBING_STRATEGIC) && arrived && movement_hold_waypoint(d) == 0) {
        c = d->current_waypoint;
        if (c->next != nullptr)
            movement_advance(d, c->hold_time);
        else
            movement_route_end(d);
    }
    drone_update_gear_model(d);
}

void update_water_drone(drone *d)
{
    const waypoint *c = d->current_waypoint;
    // A stopped ship on its last waypoint is left alone.
    if (d->destroyed != 0 || c == nullptr || (d->speed == 0 && c->next == nullptr))
        return;
    int32_t type = d->object.shape;
    int32_t kind = objtype_ship_kind(type);
    if (kind < 0 || kind >= SHIP_KIND_NONE) {
        fatal_error("Drone isn't a ship in update_water_drone, what're you doing, drowning tanks or something? "
                    "Actually it's a %s(%d)",
                    MOVEMENT_PATH, __LINE__, type_name(type), (int)type);
        return;
    }
    int32_t r = movement_arrival_distance(d);
    int32_t aim[3];
    movement_waypoint_point(c, aim);
    if ((d->flags & DRONE_FLAG_REACTING) != 0)
        evasion_point(d, aim);
    int32_t arrived = steer_by_table(d, aim, r);
    // Evading ships steer but never take their waypoints.
    if (d->destroyed != 0 || (d->flags & DRONE_FLAG_REACTING) != 0 || !arrived)
        return;
    // A move-and-fire ship whose next waypoint is a target calls dronewar_water_drone when it
    // arrives.
    if (d->task_of->type == TASK_MOVE_FIRE && c->next != nullptr && c->next->type == WAYPOINT_TARGET)
        dronewar_water_drone(d);
    waypoint *now = d->current_waypoint;
    if (now->next != nullptr) {
        movement_advance(d, now->hold_time);
    } else if (d->first_waypoint != nullptr && d->first_waypoint->speed != 0) {
        d->previous_waypoint = now;
        d->current_waypoint = d->first_waypoint;
    }
}
