// The drone war: sector occupancy of the drones and their firing pass.
#include "source/warmodel/dronewar.h"

#include <cmath>

#include "library/3dvisual/mobobjs.h"
#include "library/debug/fatal.h"
#include "source/drone/dweapon.h"
#include "source/drone/movement.h"
#include "source/drone/waypoint.h"
#include "source/warmodel/atarget.h"
#include "source/warmodel/dtarget.h"
#include "source/warmodel/war_p.h"
#include "source/warmodel/warsearch.h"
#include "source/weapons/winfo.h"

namespace {

// Source path passed to fatal_error together with __LINE__.
const char DRONEWAR_PATH[] = "\\source\\warmodel\\dronewar";

// Task numbers read through war_task_type. Drones of the evacuation-defence task never fire here,
// and strategic and tactical bombers make the bomb run.
enum : int32_t { TASK_EVACUATION_DEFENCE = 22, TASK_STRATEGIC = 13, TASK_TACTICAL = 14 };

// The bomb run's release window around the time to the target, seconds.
constexpr double BOMB_WINDOW = 0.1;
// Time to target used when speed is 0. It is far above any fall time, so the release window never
// opens.
constexpr double BOMB_NO_SPEED_TIME = 2147483647.0;

bool dronewar_is_aircraft(int32_t drone_class)
{
    return drone_class == DRONE_CLASS_HELICOPTER || drone_class == DRONE_CLASS_FIXED_WING;
}

bool dronewar_is_ground(int32_t drone_class)
{
    // Ground classes run from tank to soldier, with static drones left out, so they are never
    // stored in sector lists.
    return drone_class >= DRONE_CLASS_TANK && drone_class <= DRONE_CLASS_SOLDIER &&
           drone_class != DRONE_CLASS_STATIC;
}

// Drones of fortification tasks, and drones on neither side, stay out of the sector records.
bool dronewar_takes_part(const drone *d, int32_t side)
{
    return war_task_type(d) != TASK_FORTIFICATIONS && (side == SIDE_ALLIED || side == SIDE_ENEMY);
}

// Stores the drone in one list of a record: at the next place while fewer
// than 8 are stored, else only the player's drone, in place of the first.
// The count goes up in every case.
void dronewar_store(target_record **list, uint16_t *count, drone *d, bool player_first)
{
    if (*count < WAR_SECTOR_TARGETS)
        list[*count] = &d->own_target;
    else if (player_first && d == user_drone)
        list[0] = &d->own_target;
    // The count keeps rising past the stored entries, so it tells how many drones of that kind the
    // sector holds. It stops at 0xffff instead of wrapping.
    if (*count < 0xffff)
        (*count)++;
}

// Only aircraft lists give the player's drone the first place once the list is full.
void dronewar_store_in(war_sector_data *record, drone *d)
{
    if (dronewar_is_aircraft(d->drone_class))
        dronewar_store(record->air, &record->air_count, d, true);
    else
        dronewar_store(record->ground, &record->ground_count, d, false);
}

// After a stored drone left a sector that counted more than 8 of its kind,
// the list is made again from the drones of the side in the sector's grid
// cell.
void dronewar_rebuild(war_sector_data *record, bool aircraft, int32_t side, int32_t sector_x, int32_t sector_z)
{
    target_record **list = aircraft ? record->air : record->ground;
    uint16_t *count = aircraft ? &record->air_count : &record->ground_count;
    *count = 0;
    for (int32_t i = 0; i < WAR_SECTOR_TARGETS; i++)
        list[i] = nullptr;
    // Mobile-object cells are indexed by sector_x * MOBOBJ_CELLS + sector_z. The count is rebuilt
    // from every matching drone found, so it can again exceed the eight stored.
    for (obj_instance *o = mobobj_cells[sector_x * MOBOBJ_CELLS + sector_z]; o != nullptr; o = o->cell_next) {
        if (o->owner_kind != OWNER_DRONE)
            continue;
        drone *other = static_cast<drone *>(o->owner);
        if (war_drone_side(other) != side)
            continue;
        if (aircraft ? dronewar_is_aircraft(other->drone_class) : dronewar_is_ground(other->drone_class))
            dronewar_store(list, count, other, aircraft);
    }
}

// Takes the drone out of one list; 1 when it was stored there.
bool dronewar_unstore(target_record **list, uint16_t *count, drone *d)
{
    // Only stored entries are searched. The last stored entry fills the gap, so stored entries
    // stay packed at the front.
    int32_t stored = *count < WAR_SECTOR_TARGETS ? (int32_t)*count : (int32_t)WAR_SECTOR_TARGETS;
    bool found = false;
    for (int32_t i = 0; i < stored; i++)
        if (list[i] == &d->own_target) {
            list[i] = list[stored - 1];
            list[stored - 1] = nullptr;
            found = true;
            break;
        }
    (*count)--;
    return found;
}

// The aircraft's firing step: the bombers' bomb run first.
void dronewar_aircraft_fire(drone *d)
{
    int32_t type = war_task_type(d);
    bool has_bombs = (d->flags & DRONE_FLAG_SURFACE_USED) == 0;
    if ((type == TASK_STRATEGIC || type == TASK_TACTICAL) && has_bombs) {
        int32_t weapon = drone_pick_weapon(d);
        // A picked weapon that is not a bomb ends the step with no firing at all.
        if (weapon < 0 || weapon >= WEAPON_TYPE_COUNT || weapon_info[weapon].launch_class != LAUNCH_BOMB)
            return;
        int32_t p[3];
        if (!target_get_position(d->target, p))
            return;
        double dx = (double)p[0] - d->position.x;
        double dz = (double)p[1] - d->position.z;
        double speed = drone_get_speed(d);
        double t = speed != 0 ? std::sqrt(dx * dx + dz * dz) / speed : BOMB_NO_SPEED_TIME;
        double fall = dronewar_fall_time(d->position.altitude);
        double &previous = d->movement.last_bomb_run_time;
        if (t - BOMB_WINDOW < fall && fall < t + BOMB_WINDOW) {
            if (t < previous) {
                previous = t;
                drone_fire(d);
                drone_clear_target(d);
                return;
            }
            drone_clear_target(d);
        } else {
            // Outside the window the time is recorded, so the next step can tell whether the
            // bomber is closing in.
            previous = t;
        }
    }
    // Laser bombers fire whenever bombs remain. Every other aircraft, including a bomber still
    // outside its window, fires only while the engaging flag is set.
    if (type == TASK_BOMBING_LASER && has_bombs)
        drone_fire(d);
    else if ((d->flags & DRONE_FLAG_ENGAGING) != 0)
        drone_fire(d);
}

} // namespace

// Altitude / 256, held at 0 or more, gives feet. sqrt(64 x feet) x 0.03125 equals sqrt(feet) / 4.
// For example, 400 feet gives 160 x 0.03125 = 5 seconds.
double dronewar_fall_time(int32_t altitude)
{
    int32_t feet = altitude / 256;
    if (feet < 0)
        feet = 0;
    return std::sqrt(64.0 * feet) * 0.03125;
}

void dronewar_enter(drone *d, int32_t sector_x, int32_t sector_z)
{
    // A drone entering a sector outside the grid is destroyed rather than stored.
    if (sector_x < 0 || sector_x >= WAR_SECTORS || sector_z < 0 || sector_z >= WAR_SECTORS) {
        drone_destroyed(d);
        return;
    }
    int32_t side = war_drone_side(d);
    if (!dronewar_takes_part(d, side))
        return;
    if (!dronewar_is_aircraft(d->drone_class) && !dronewar_is_ground(d->drone_class))
        return;
    // A null record leaves the drone unstored.
    war_sector_data *record = war_sector_data_side(side, sector_x, sector_z);
    if (record != nullptr)
        dronewar_store_in(record, d);
}

// Ignores the same cases that dronewar_enter never stores. Classes outside helicopter to soldier,
// and an empty list, are dumped for debugging.
void dronewar_leave(drone *d, int32_t sector_x, int32_t sector_z)
{
    if (sector_x < 0 || sector_x >= WAR_SECTORS || sector_z < 0 || sector_z >= WAR_SECTORS)
        return;
    int32_t side = war_drone_side(d);
    if (!dronewar_takes_part(d, side) || d->drone_class == DRONE_CLASS_STATIC)
        return;
    war_sector_data *record = war_sector_find(side, sector_x, sector_z);
    if (record == nullptr || d->drone_class < DRONE_CLASS_HELICOPTER || d->drone_class > DRONE_CLASS_SOLDIER) {
        waydebug_dump_drone_target(d);
        return;
    }
    bool aircraft = dronewar_is_aircraft(d->drone_class);
    target_record **list = aircraft ? record->air : record->ground;
    uint16_t *count = aircraft ? &record->air_count : &record->ground_count;
    if (*count == 0) {
        waydebug_dump_drone_target(d);
    } else {
        // A rebuild is needed only when the drone was found and more than eight had been counted.
        // Only then can a drone counted beyond the eight take the freed place.
        bool counted_more = *count > WAR_SECTOR_TARGETS;
        if (dronewar_unstore(list, count, d) && counted_more)
            dronewar_rebuild(record, aircraft, side, sector_x, sector_z);
    }
    // The record is released once it holds no drones.
    if (war_sector_empty(record))
        war_sector_release(side, sector_x, sector_z);
}

// Returns nothing, no target or fired. A destroyed target is cleared first. The target search runs
// only on the drone's frame of four, and off-frame a drone fires only with a target it already
// holds.
int32_t dronewar_fire(drone *d)
{
    if ((d->flags & DRONE_FLAG_ARMED) == 0 || d->destroyed)
        return DRONEWAR_NOTHING;
    int32_t side = war_drone_side(d);
    if ((side != SIDE_ALLIED && side != SIDE_ENEMY) || war_task_type(d) == TASK_EVACUATION_DEFENCE)
        return DRONEWAR_NOTHING;
    if (d->target != nullptr && target_is_destroyed(d->target)) {
        drone_clear_target(d);
        return DRONEWAR_NOTHING;
    }
    if ((uint32_t)d->number % 4 == (uint32_t)frame_count % 4) {
        switch (d->drone_class) {
        case DRONE_CLASS_UNDEFINED:
            waydebug_dump_drone_target(d);
            fatal_error("Drone has not had its class defined", DRONEWAR_PATH, __LINE__);
            return DRONEWAR_NOTHING;
        case DRONE_CLASS_HELICOPTER:
        case DRONE_CLASS_FIXED_WING:
            // Aircraft at altitude 0 neither search nor fire.
            if (d->position.altitude == 0)
                return DRONEWAR_NOTHING;
            atarget_acquire(d);
            break;
        case DRONE_CLASS_VEHICLE:
        case DRONE_CLASS_SHIP:
            dtarget_ground(d);
            break;
        case DRONE_CLASS_ARTILLERY:
            dtarget_acquire(d);
            break;
        default:
            return DRONEWAR_NOTHING;
        }
        if (d->target == nullptr)
            return DRONEWAR_NO_TARGET;
    } else if (d->target == nullptr) {
        return DRONEWAR_NOTHING;
    }
    switch (d->drone_class) {
    case DRONE_CLASS_TANK:
    case DRONE_CLASS_VEHICLE:
    case DRONE_CLASS_ARTILLERY:
    case DRONE_CLASS_SHIP:
    case DRONE_CLASS_TRAIN:
        drone_fire(d);
        break;
    // Soldiers never call drone_fire, yet still report fired, so their group carries on.
    case DRONE_CLASS_SOLDIER:
        break;
    case DRONE_CLASS_HELICOPTER:
    case DRONE_CLASS_FIXED_WING:
        dronewar_aircraft_fire(d);
        break;
    default:
        fatal_error("Drone with illegal class trying to fire.", DRONEWAR_PATH, __LINE__);
        break;
    }
    return DRONEWAR_FIRED;
}

// The player's drone, network players, leads that are not moving and leads not yet due are
// skipped. A lead that finds no target skips its members, and a member without one stops the
// members after it.
void dronewar_update()
{
    for (task *t = task_first(); t != nullptr; t = task_next(t)) {
        if (t->type == TASK_FORTIFICATIONS)
            continue;
        for (drone *lead = task_first_drone(t); lead != nullptr; lead = lead->next) {
            if (lead == user_drone || lead->network_player != -1 || (lead->flags & DRONE_FLAG_MOVING) == 0 ||
                !war_due(lead->wait_until))
                continue;
            if (dronewar_fire(lead) == DRONEWAR_NO_TARGET)
                continue;
            for (drone *m = lead->first_member; m != nullptr; m = m->next)
                if (dronewar_fire(m) == DRONEWAR_NO_TARGET)
                    break;
        }
    }
}

// A ship is moved on one waypoint and fires once at a random ground target of the other side in
// the sector of its new waypoint. Its own target is then put back, with the borrowed record left
// unreleased.
void dronewar_water_drone(drone *ship)
{
    waypoint *next = ship->current_waypoint != nullptr ? ship->current_waypoint->next : nullptr;
    if (next == nullptr)
        return;
    ship->previous_waypoint = ship->current_waypoint;
    ship->current_waypoint = next;
    target_record *kept = ship->target;
    ship->target = war_sector_random_ground(war_sector_of(next->x), war_sector_of(next->z), 0, war_other_side(ship));
    if (ship->target != nullptr)
        drone_fire(ship);
    ship->target = kept;
}
