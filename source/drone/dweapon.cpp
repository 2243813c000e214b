// Drone weapons: the weapon slots a drone loads from its object type, the
// slot it picks for a target, its attack ranges, its own target record and
// its destruction.
#include "source/drone/dweapon.h"

#include <algorithm>
#include <initializer_list>

#include "library/3dvisual/3dbuild.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "source/drone/drone.h"
#include "source/drone/dweapon_p.h"
#include "source/drone/dworld.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/drone/userdr.h"
#include "source/fxgloop.h"
#include "source/weapons/rounds.h"
#include "source/weapons/winfo.h"

// Fills each drone's weapon slots from its object type's loadout and derives, from the slots that
// still hold rounds, an air and a surface range window. drone_load_weapons sets the rounds and the
// ARMED and ONE_SLOT flags, then calls drone_compute_ranges. drone_pick_weapon chooses a slot for
// the target's class whenever it is asked, and the round and fire-time accessors re-run that pick
// through selected_slot. The AIR_WEAPON and SURFACE_WEAPON flags both ask the range code to
// examine a class and report whether it found a weapon. The flag declared here is set by
// drone_bomb_release and cleared by dweapons_reset.
int32_t dweapon_bombs_away_said;

namespace {
const char DWEAPON_PATH[] = "\\source\\drone\\dweapon";

// Start value of both minimum ranges: any weapon's min_range lowers it through std::min, and
// drone_compute_ranges turns it back to 0 when the class found no weapon.
constexpr int32_t RANGE_NONE = 0x7FFFFFFF;
// Slot 1 rounds that every drone of a laser bombing task gets, whatever its object type loads
// there.
constexpr int32_t LASER_BOMBER_ROUNDS = 10;

// Weapon table row for a type, or one shared default row when weapon_type_valid rejects it, so
// callers can read the ranges of slot type 0 without an index check.
const winfo_row &info(int32_t type)
{
    static const winfo_row none{};
    return weapon_type_valid(type) ? weapon_info[type] : none;
}

int32_t loadout(const drone *d, int32_t slot)
{
    return objtype_weapon(d->object.shape, slot);
}

bool has_rounds(const drone *d, int32_t slot)
{
    return d->weapon_slots[slot].rounds > 0;
}

bool anti_air(int32_t weapon)
{
    return weapon == DRONE_WEAPON_WINGMAN_AAM_A || weapon == DRONE_WEAPON_WINGMAN_AAM_B;
}

int32_t task_type(const drone *d)
{
    return d->task_of != nullptr ? d->task_of->type : 0;
}

// Approximate 3D distance from the drone to its target.
int32_t target_distance(drone *d)
{
    int32_t at[3] = {};
    target_get_position(d->target, at);
    return approx_dist3(at[0] - d->position.x, at[1] - d->position.z, at[2] - d->position.altitude);
}

// Strict on both ends: with min_range 500 and max_range 8000, distance 500 fails and 501 passes
// (dwfire's window_holds is inclusive instead).
bool window_holds(int32_t weapon, int32_t distance)
{
    const winfo_row &w = info(weapon);
    return w.min_range < distance && distance < w.max_range;
}

void select_slot(drone *d, int32_t slot)
{
    d->weapon_slot = (uint8_t)slot;
    d->weapon_type = loadout(d, slot);
}

// The wingman type's ranges: its stores by weapon kind.
void wingman_ranges(drone *d)
{
    // A class is only examined while its flag is set, and the flag comes back only when some
    // weapon contributes. Once a class comes up empty it stays empty until drone_weapons_init or
    // drones_rearm_for_flight sets the flag again.
    if (d->flags & DRONE_FLAG_AIR_WEAPON) {
        d->flags &= ~(uint32_t)DRONE_FLAG_AIR_WEAPON;
        // Air: anti-air stores in slots 4 to 1 widen the window, then a gun with rounds in slot 0
        // widens it with WEAPON_GUN's ranges.
        for (int32_t s = 4; s >= 1; s--) {
            int32_t w = loadout(d, s);
            if (!anti_air(w))
                continue;
            d->air_max_range = std::max(d->air_max_range, info(w).max_range);
            d->air_min_range = std::min(d->air_min_range, info(w).min_range);
            d->flags |= DRONE_FLAG_AIR_WEAPON;
        }
        if (has_rounds(d, 0)) {
            d->air_max_range = std::max(d->air_max_range, info(WEAPON_GUN).max_range);
            d->air_min_range = std::min(d->air_min_range, info(WEAPON_GUN).min_range);
            d->flags |= DRONE_FLAG_AIR_WEAPON;
        }
    }
    if (d->flags & DRONE_FLAG_SURFACE_WEAPON) {
        d->flags &= ~(uint32_t)DRONE_FLAG_SURFACE_WEAPON;
        // Surface: stores with rounds that are not anti-air count, plus the slot 0 gun.
        for (int32_t s = 4; s >= 1; s--) {
            int32_t w = loadout(d, s);
            if (!has_rounds(d, s) || anti_air(w))
                continue;
            d->surface_max_range = std::max(d->surface_max_range, info(w).max_range);
            d->surface_min_range = std::min(d->surface_min_range, info(w).min_range);
            d->flags |= DRONE_FLAG_SURFACE_WEAPON;
        }
        if (has_rounds(d, 0)) {
            d->surface_max_range = std::max(d->surface_max_range, info(WEAPON_GUN).max_range);
            d->surface_min_range = std::min(d->surface_min_range, info(WEAPON_GUN).min_range);
            d->flags |= DRONE_FLAG_SURFACE_WEAPON;
        }
    }
}

// Air max is assigned, not widened, from the highest slot 4 to 2 with rounds. Air min comes from
// the lowest slot 2 to 4 with rounds, and its scan stops at the first empty loadout. With rounds
// in slots 2 and 3 and nothing loaded in 4, max is slot 3's and min is slot 2's.
void standard_ranges(drone *d)
{
    if (d->flags & DRONE_FLAG_AIR_WEAPON) {
        d->flags &= ~(uint32_t)DRONE_FLAG_AIR_WEAPON;
        for (int32_t s = 4; s >= 2; s--) {
            if (has_rounds(d, s)) {
                d->air_max_range = info(loadout(d, s)).max_range;
                d->flags |= DRONE_FLAG_AIR_WEAPON;
                break;
            }
        }
        for (int32_t s = 2; s <= 4; s++) {
            if (loadout(d, s) == 0)
                break;
            if (has_rounds(d, s)) {
                d->air_min_range = info(loadout(d, s)).min_range;
                d->flags |= DRONE_FLAG_AIR_WEAPON;
                break;
            }
        }
        if (has_rounds(d, 0)) {
            d->air_max_range = std::max(d->air_max_range, info(loadout(d, 0)).max_range);
            d->air_min_range = std::min(d->air_min_range, info(loadout(d, 0)).min_range);
            d->flags |= DRONE_FLAG_AIR_WEAPON;
        }
    }
    if (d->flags & DRONE_FLAG_SURFACE_WEAPON) {
        d->flags &= ~(uint32_t)DRONE_FLAG_SURFACE_WEAPON;
        for (int32_t s : {1, 0}) {
            if (!has_rounds(d, s))
                continue;
            d->surface_max_range = std::max(d->surface_max_range, info(loadout(d, s)).max_range);
            d->surface_min_range = std::min(d->surface_min_range, info(loadout(d, s)).min_range);
            d->flags |= DRONE_FLAG_SURFACE_WEAPON;
        }
    }
}

int32_t surface_pick(drone *d)
{
    // With no surface weapon it returns 0 and leaves the slot choice as it was.
    if ((d->flags & DRONE_FLAG_SURFACE_WEAPON) == 0)
        return 0;
    int32_t distance = target_distance(d);
    int32_t type = task_type(d);
    // SURFACE_USED is set by slots_run_dry once the bombs are spent; until then tactical bombing
    // keeps to its bombs.
    bool stores_left = (d->flags & DRONE_FLAG_SURFACE_USED) == 0;
    // Wingman: scanning 4 down to 1 leaves chosen at the lowest slot that qualifies, or slot 0
    // when none does. A bombing-only task takes LAUNCH_BOMB stores whatever the distance. Any
    // other task needs a store that is neither anti-air nor a bomb, with the target inside its
    // window.
    if (d->object.shape == DRONE_TYPE_WINGMAN) {
        bool laser_only = type == TASK_PRECISION_BOMBING || type == TASK_BOMBING_LASER ||
                          (type == TASK_BOMBING_TACTICAL && stores_left);
        int32_t chosen = 0;
        for (int32_t s = 4; s >= 1; s--) {
            if (!has_rounds(d, s))
                continue;
            int32_t w = loadout(d, s);
            bool laser = info(w).launch_class == LAUNCH_BOMB;
            bool ok = laser_only ? laser : !anti_air(w) && !laser && window_holds(w, distance);
            if (ok)
                chosen = s;
        }
        select_slot(d, chosen);
        return d->weapon_type;
    }
    // Other types on a strategic bombing task, or on a tactical one with bombs left, use slot 1
    // regardless of distance.
    if (type == TASK_PRECISION_BOMBING || (type == TASK_BOMBING_TACTICAL && stores_left)) {
        select_slot(d, 1);
        return d->weapon_type;
    }
    // Two loaded slots: slot 0 wins when the target is inside its window, slot 1 next; outside
    // both, type 0 means no weapon for now.
    if ((d->flags & DRONE_FLAG_ONE_SLOT) == 0 && has_rounds(d, 0) && has_rounds(d, 1)) {
        if (window_holds(loadout(d, 0), distance)) {
            select_slot(d, 0);
        } else if (window_holds(loadout(d, 1), distance)) {
            select_slot(d, 1);
            if (type == TASK_BOMBING_LASER)
                d->weapon_type = DRONE_WEAPON_LASER_BOMB;
        } else {
            d->weapon_slot = 0;
            d->weapon_type = 0;
        }
        return d->weapon_type;
    }
    // Reached with slot 0 or slot 1 out of rounds: slot 1 while it has rounds, else slot 0.
    select_slot(d, has_rounds(d, 1) ? 1 : 0);
    return d->weapon_type;
}

int32_t air_pick(drone *d)
{
    if ((d->flags & DRONE_FLAG_AIR_WEAPON) == 0) {
        d->weapon_slot = 0;
        d->weapon_type = 0;
        return 0;
    }
    int32_t distance = target_distance(d);
    bool wingman = d->object.shape == DRONE_TYPE_WINGMAN;
    int32_t chosen = -1;
    // The lowest slot with rounds whose window holds the target wins (on the wingman only anti-air
    // stores, from slot 1). Slot 0 then overrides when its window holds, and is also the fallback.
    // At distance 3000, with slot 3 ranging 1000 to 6000, slot 2 ranging 200 to 2500 and the gun 0
    // to 1500, slot 3 is chosen.
    for (int32_t s = 4; s >= (wingman ? 1 : 2); s--) {
        int32_t w = loadout(d, s);
        if (has_rounds(d, s) && (!wingman || anti_air(w)) && window_holds(w, distance))
            chosen = s;
    }
    if (chosen < 0 || (has_rounds(d, 0) && window_holds(loadout(d, 0), distance)))
        chosen = 0;
    select_slot(d, chosen);
    return d->weapon_type;
}

// The selected slot when the drone is armed and picks a weapon, else -1.
int32_t selected_slot(drone *d)
{
    // Running drone_pick_weapon here makes every accessor below re-pick first. The slot they read
    // or write therefore follows the target's class and distance at the moment of the call.
    if ((d->flags & DRONE_FLAG_ARMED) == 0 || drone_pick_weapon(d) == 0 || d->weapon_slot >= DRONE_WEAPON_SLOTS)
        return -1;
    return d->weapon_slot;
}

void disarm(drone *d)
{
    d->weapon_type = 0;
    d->weapon_slot = DRONE_BYTE_NONE;
    d->flags &= ~(uint32_t)(DRONE_FLAG_ARMED | DRONE_FLAG_ONE_SLOT);
}
} // namespace

// own_target points at the drone's own object, so records that aim at this drone refer to it. Both
// range flags are set so that the first drone_compute_ranges examines both classes.
void drone_weapons_init(drone *d)
{
    d->war_counters[0] = d->war_counters[1] = 0;
    d->patrol_slot = DRONE_BYTE_NONE;
    d->busy_until = 0;
    d->own_target = target_record{};
    d->own_target.kind = TARGET_MOBILE;
    d->own_target.object = &d->object;
    d->target = nullptr;
    d->chaff_decoy = target_record{};
    d->flare_decoy = target_record{};
    d->own_missile = nullptr;
    d->attention_range = 0;
    d->weapon_type = 0;
    d->weapon_slot = DRONE_BYTE_NONE;
    for (drone_weapon_slot &s : d->weapon_slots)
        s = drone_weapon_slot{};
    d->surface_max_range = d->surface_min_range = d->air_max_range = d->air_min_range = 0;
    d->flags |= DRONE_FLAG_AIR_WEAPON | DRONE_FLAG_SURFACE_WEAPON;
    d->flags &= ~(uint32_t)(DRONE_FLAG_ENGAGING | DRONE_FLAG_SURFACE_USED | DRONE_FLAG_ARMED | DRONE_FLAG_ONE_SLOT);
}

void drone_load_weapons(drone *d)
{
    // Counts the slots whose loadout is non-zero and fills each with the object type's rounds;
    // last is the highest such slot.
    int32_t n = 0, last = -1;
    for (int32_t s = 0; s < DRONE_WEAPON_SLOTS; s++) {
        d->weapon_slots[s].rounds = 0;
        if (loadout(d, s) == 0)
            continue;
        d->weapon_slots[s].rounds = objtype_rounds(d->object.shape, s);
        n++;
        last = s;
    }
    // A laser bombing task adds slot 1 to the count when it held no rounds. With only slot 0
    // loaded that gives n = 2. With nothing loaded it gives n = 1 with last still -1, which falls
    // to the general armed case with slot 0.
    if (task_type(d) == TASK_BOMBING_LASER) {
        if (d->weapon_slots[1].rounds == 0)
            n++;
        d->weapon_slots[1].rounds = LASER_BOMBER_ROUNDS;
    }
    if (n == 0) {
        disarm(d);
    } else if (n == 1 && last >= 0) {
        d->flags |= DRONE_FLAG_ARMED | DRONE_FLAG_ONE_SLOT;
        select_slot(d, last);
    } else {
        d->flags |= DRONE_FLAG_ARMED;
        d->flags &= ~(uint32_t)DRONE_FLAG_ONE_SLOT;
        d->weapon_slot = 0;
    }
    if (d->flags & DRONE_FLAG_UNARMED)
        disarm(d);
    if (d->object.shape == DRONE_TYPE_WINGMAN)
        d->weapon_type = loadout(d, 0);
    drone_compute_ranges(d);
}

void drone_compute_ranges(drone *d)
{
    // Max starts at 0 and min at RANGE_NONE so that std::max and std::min can widen both. A class
    // that found nothing is reset to 0 and 0.
    d->air_max_range = d->surface_max_range = 0;
    d->air_min_range = d->surface_min_range = RANGE_NONE;
    if (d->object.shape == DRONE_TYPE_WINGMAN)
        wingman_ranges(d);
    else
        standard_ranges(d);
    if ((d->flags & DRONE_FLAG_AIR_WEAPON) == 0)
        d->air_max_range = d->air_min_range = 0;
    if ((d->flags & DRONE_FLAG_SURFACE_WEAPON) == 0)
        d->surface_max_range = d->surface_min_range = 0;
}

void drones_load_weapons()
{
    if (user_drone == nullptr || user_drone->task_of == nullptr) {
        fatal_error("no user drone set!!", DWEAPON_PATH, __LINE__);
        return;
    }
    // A second flight of the mission starts as the first: every drone but
    // the player's comes back loaded and without a target.
    drones_rearm_for_flight();
    for (drone *d = user_drone->next; d != nullptr; d = d->next)
        d->flags &= ~(uint32_t)(DRONE_FLAG_FOLLOW_LEAD | DRONE_FLAG_GOING_HOME);
}

void drones_rearm_for_flight()
{
    for (int32_t i = 0; i < DRONES_MAX; i++) {
        drone *d = &drone_pool[i];
        if (!drone_in_use[i] || d == user_drone || d->task_of == nullptr)
            continue;
        // The records of the last flight are gone: the target is dropped
        // without asking them.
        d->target = nullptr;
        d->own_missile = nullptr;
        d->chaff_decoy = target_record{};
        d->flare_decoy = target_record{};
        d->next_chaff_tick = d->next_flare_tick = 0;
        d->busy_until = 0;
        d->war_counters[0] = d->war_counters[1] = 0;
        // The patrol slot stays: the war model's start, earlier in the
        // flight start, has just given it.
        for (drone_weapon_slot &s : d->weapon_slots)
            s = drone_weapon_slot{};
        // The range flags go back on before drone_load_weapons, so that its range pass examines
        // both classes again.
        d->flags |= DRONE_FLAG_AIR_WEAPON | DRONE_FLAG_SURFACE_WEAPON;
        d->flags &= ~(uint32_t)(DRONE_FLAG_ENGAGING | DRONE_FLAG_HAS_TARGET | DRONE_FLAG_REACTING |
                                DRONE_FLAG_SURFACE_USED | DRONE_FLAG_PATROL_TARGET);
        drone_load_weapons(d);
    }
}

int32_t drone_pick_weapon(drone *d)
{
    if ((d->flags & DRONE_FLAG_ARMED) == 0 || d->target == nullptr)
        return 0;
    // A one-slot drone keeps its fixed type for any target. Otherwise the class decides, and an
    // unknown class is a fatal error that returns 0.
    if (d->flags & DRONE_FLAG_ONE_SLOT)
        return d->weapon_type;
    int32_t c = target_get_class(d->target);
    switch (c) {
    case TARGET_CLASS_SURFACE:
        return surface_pick(d);
    case TARGET_CLASS_AIR:
        return air_pick(d);
    default:
        fatal_error("Drone doesn't know what weapon to use for a target of classification %d", DWEAPON_PATH, __LINE__,
                    (int)c);
        return 0;
    }
}

int32_t drone_rounds(drone *d)
{
    int32_t s = selected_slot(d);
    return s < 0 ? 0 : d->weapon_slots[s].rounds;
}

void drone_set_rounds(drone *d, int32_t rounds)
{
    int32_t s = selected_slot(d);
    if (s >= 0)
        d->weapon_slots[s].rounds = rounds;
}

int32_t drone_use_round(drone *d)
{
    int32_t s = selected_slot(d);
    if (s < 0)
        return 0;
    int32_t &r = d->weapon_slots[s].rounds;
    // A slot holding OBJTYPE_UNLIMITED is never decremented; the value returned is the count after
    // the use.
    if (r != OBJTYPE_UNLIMITED && r > 0)
        r--;
    return r;
}

int32_t drone_next_fire_time(drone *d)
{
    int32_t s = selected_slot(d);
    return s < 0 ? 0x7FFFFFFF : d->weapon_slots[s].next_fire;
}

void drone_set_next_fire_time(drone *d, int32_t tick)
{
    int32_t s = selected_slot(d);
    if (s >= 0)
        d->weapon_slots[s].next_fire = tick;
}

int32_t drone_target_range(drone *d)
{
    if (d->target == nullptr)
        return 0;
    switch (target_get_class(d->target)) {
    case TARGET_CLASS_SURFACE:
        return d->surface_max_range;
    case TARGET_CLASS_AIR:
        return d->air_max_range;
    default:
        return 0;
    }
}

int32_t drone_attack_distance(drone *d)
{
    if (d->target == nullptr)
        return 0;
    switch (target_get_class(d->target)) {
    case TARGET_CLASS_SURFACE:
        return d->surface_min_range;
    case TARGET_CLASS_AIR:
        return d->air_min_range;
    default:
        return 0;
    }
}

target_record *drone_target_record(drone *d)
{
    return &d->own_target;
}

target_record *drone_target(drone *d)
{
    return d->target;
}

// Aircraft always count as live, even when destroyed or hidden; other drones count only while
// visible and not destroyed.
int32_t drone_is_live_target(drone *d)
{
    if (d->drone_class == DRONE_CLASS_HELICOPTER || d->drone_class == DRONE_CLASS_FIXED_WING)
        return 1;
    return (d->object.state & DRONE_OBJECT_HIDDEN) == 0 && d->destroyed == 0;
}

void drone_destroyed(drone *d)
{
    // The destroyed flag makes a second call do nothing, so the task's live count drops only once.
    if (d->destroyed != 0)
        return;
    if ((d->object.state & DRONE_OBJECT_HIDDEN) == 0 && d->object.grid_cell != 0)
        drone_world.mobobj_remove(&d->object);
    d->destroyed = 1;
    d->object.state |= DRONE_OBJECT_HIDDEN;
    if (d->task_of != nullptr)
        d->task_of->live_count--;
    d->speed = 0;
    for (drone *m = d->first_member; m != nullptr; m = m->next)
        m->speed = 0;
    if ((d->flags & DRONE_FLAG_COLUMN) == 0)
        movement_halt(d, 1);
    if (d->target != nullptr)
        drone_world.drone_clear_target(d);
    d->target = nullptr;
}

void drone_weapon_gone(drone *d, weapon_round *round)
{
    // A null drone or round is ignored. A decoy round is matched by its type and by the object its
    // record points at; a missile is matched by pointer alone.
    if (d == nullptr || round == nullptr)
        return;
    if (d == user_drone)
        drone_world.view_forget_object(&round->mobile);
    if (round->type == WEAPON_FLARE && d->flare_decoy.kind != TARGET_NONE && d->flare_decoy.object == &round->mobile) {
        // Resetting the tick to 0 makes the next decoy check find it already passed.
        d->flare_decoy = target_record{};
        d->next_flare_tick = 0;
    } else if (round->type == WEAPON_CHAFF && d->chaff_decoy.kind != TARGET_NONE &&
               d->chaff_decoy.object == &round->mobile) {
        d->chaff_decoy = target_record{};
        d->next_chaff_tick = 0;
    } else if (d->own_missile == round) {
        d->own_missile = nullptr;
    }
}

void dweapons_reset()
{
    dweapon_bombs_away_said = 0;
}
