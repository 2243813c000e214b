// Air-drone target acquisition and the per-step engagement control.
#include "source/warmodel/atarget.h"

#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "source/avionics/msgpanel.h"
#include "source/drone/dweapon.h"
#include "source/drone/objtype.h"
#include "source/drone/waypoint.h"
#include "source/radar/radar.h"
#include "source/sound/soundev.h"
#include "source/sound/stepev.h"
#include "source/warmodel/cap.h"
#include "source/warmodel/dtarget.h"
#include "source/warmodel/war_p.h"
#include "source/warmodel/warsearch.h"
#include "source/weapons/winfo.h"

namespace {

// Passed to fatal_error together with __LINE__ when a task type has no case.
const char ATARGET_PATH[] = "\\source\\warmodel\\atarget";

// Task types the air targeting names.
enum : int32_t {
    TASK_SUPPRESSION = 4,       // "Suppression of Enemy Air Defence"
    TASK_STRIKE = 5,            // "Strike Operations"
    TASK_ESCORT_SUPPRESSION = 7,
    TASK_STRATEGIC = 13,
    TASK_TACTICAL = 14,
    TASK_EVACUATION_DEFENCE = 22
};

// AIR_PHASE_COMBAT is compared with d->air_phase. The two bombing values are the priority and the
// ticks given to message_panel_print. HIT_COUNTER_MARGIN is the lead war_counters[0] must exceed
// over war_counters[1] before the drone breaks off.
enum : int32_t {
    AIR_PHASE_COMBAT = 4,
    RADIO_BOMBING_START = 155,
    BOMBING_MESSAGE_PRIORITY = 2,
    BOMBING_MESSAGE_TICKS = 400,
    HIT_COUNTER_MARGIN = 10
};

// Ticks of the searches and the engagement control.
enum : int32_t {
    // Added to game_time to form busy_until. Where there is a spread, game_random() % spread is
    // added too; for example, the default search waits 12000-13999 ticks.
    DEFAULT_SEARCH_TICKS = 12000,
    DEFAULT_SEARCH_SPREAD = 2000,
    BOMBER_SEARCH_TICKS = 1000,
    SUPPRESSION_SEARCH_TICKS = 6000,
    BREAK_OFF_TICKS = 2000,
    TOO_FAR_TICKS = 400,
    TOO_FAR_SPREAD = 600,
    TOO_CLOSE_TICKS = 100,
    TOO_CLOSE_SPREAD = 400,
    HITS_TICKS = 600,
    RECHECK_TICKS = 3000
};

// The laser-guided bombs the wingman type may carry.
constexpr int32_t LASER_BOMBS[] = {36, 37, 38, 59};

int32_t atarget_state;

int32_t atarget_min(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

int32_t atarget_launch_class(int32_t weapon)
{
    // A weapon number outside 1..WEAPON_TYPE_COUNT-1 gives launch class 0, so an empty type 0
    // never matches a class test.
    return weapon > 0 && weapon < WEAPON_TYPE_COUNT ? weapon_info[weapon].launch_class : 0;
}

int32_t atarget_slot_weapon(const drone *d, int32_t slot)
{
    return objtype_weapon(drone_get_object_type(d), slot);
}

// 1 when one of the slots from..to (downward) has rounds of a weapon that
// passes the test.
template <typename Test> bool atarget_slot_with(const drone *d, int32_t from, int32_t to, Test test)
{
    // The search runs downward and includes both ends. For example, (4, 1) checks slots 4, 3, 2
    // and 1 but not slot 0, and a slot needs rounds > 0 to count.
    for (int32_t slot = from; slot >= to; slot--)
        if (d->weapon_slots[slot].rounds > 0 && test(atarget_slot_weapon(d, slot)))
            return true;
    return false;
}

bool atarget_is_surface(target_record *t)
{
    return t != nullptr && target_get_class(t) == TARGET_CLASS_SURFACE;
}

bool atarget_is_wingman(const drone *d)
{
    return drone_get_object_type(d) == ATARGET_WINGMAN_TYPE;
}

void atarget_drop_surface_target(drone *d)
{
    // Only a surface target is dropped; an air target is kept.
    if (atarget_is_surface(d->target))
        drone_clear_target(d);
}

// The current waypoint when it is a target waypoint.
const waypoint *atarget_target_waypoint(const drone *d)
{
    const waypoint *wp = d->current_waypoint;
    return wp != nullptr && wp->type == WAYPOINT_TARGET ? wp : nullptr;
}

target_record *atarget_waypoint_ground(const drone *d, const waypoint *wp)
{
    // Picks a random ground target of the other side in the sector that holds the waypoint's x and
    // z.
    return war_sector_random_ground(war_sector_of(wp->x), war_sector_of(wp->z), 0, war_other_side(d));
}

void atarget_take(drone *d, target_record *t, int32_t search_ticks)
{
    // busy_until holds off atarget_acquire and the engagement checks until the search time has
    // passed. Taking a target sets ENGAGING and clears REACTING.
    d->busy_until = game_time + search_ticks;
    d->flags |= DRONE_FLAG_ENGAGING;
    d->target = t;
    d->flags &= ~DRONE_FLAG_REACTING;
}

target_record *atarget_search_air(const drone *d)
{
    int32_t position[3];
    war_drone_position(d, position);
    // The search runs from the air minimum range out to the smaller of the air maximum range and
    // the attention range.
    return war_search_random_object(position, war_other_side(d), d->air_min_range,
                                    atarget_min(d->air_max_range, d->attention_range));
}

enum bomber_check { BOMBER_GO_ON, BOMBER_OUT_OF_BOMBS, BOMBER_DEFAULT_SEARCH };

// The bombers' stores: the wingman type without bombs turns to strike
// operations; others without surface-attack rounds search as fighters.
bomber_check atarget_bomber_check(drone *d)
{
    // A wingman with a bomb in slots 4-1 carries on. Without one, it is marked as having used its
    // surface stores and is switched to strike operations. Other bombers depend on slot 1 alone;
    // when it is empty they drop any surface target and search for aircraft.
    if (atarget_is_wingman(d)) {
        if (atarget_slot_with(d, 4, 1, [](int32_t w) { return atarget_launch_class(w) == LAUNCH_BOMB; }))
            return BOMBER_GO_ON;
        d->flags |= DRONE_FLAG_SURFACE_USED;
        task_set_type(d->task_of, TASK_STRIKE);
        return BOMBER_OUT_OF_BOMBS;
    }
    if (d->weapon_slots[1].rounds != 0)
        return BOMBER_GO_ON;
    atarget_drop_surface_target(d);
    atarget_default(d);
    return BOMBER_DEFAULT_SEARCH;
}

// Away from the target waypoint bombers look for aircraft in their way.
void atarget_bomber_en_route(drone *d)
{
    // When the busy time is over, the old target is cleared before the new search. A target found
    // ahead gets a short 1000-tick hold, with ENGAGING cleared. A target found behind is still
    // stored, but sets no hold.
    if (war_due(d->busy_until))
        drone_clear_target(d);
    dtarget_release_target(d);
    d->target = atarget_search_air(d);
    if (d->target != nullptr && !atarget_to_rear(d, d->target)) {
        d->busy_until = game_time + BOMBER_SEARCH_TICKS;
        d->flags &= ~DRONE_FLAG_ENGAGING;
    }
}

int32_t atarget_sign(int32_t v)
{
    return (v > 0) - (v < 0);
}

} // namespace

void atarget_reset()
{
    atarget_state = 0;
}

int32_t atarget_to_rear(const drone *d, const target_record *target)
{
    int32_t p[3];
    if (!target_get_position(target, p))
        return 0;
    // The target counts as behind only when, on both x and z, the offset's sign is opposite to the
    // sign of the matching forward-vector component. With forward (+,+), an offset of (-,-) gives
    // 1. A zero in either offset or forward component gives 0, as does a target with no position.
    int64_t dx = (int64_t)p[0] - d->position.x;
    int64_t dz = (int64_t)p[1] - d->position.z;
    const int32_t *forward = d->position.matrix.m[1];
    int32_t sx = (dx > 0) - (dx < 0);
    int32_t sz = (dz > 0) - (dz < 0);
    return sx * atarget_sign(forward[0]) < 0 && sz * atarget_sign(forward[1]) < 0;
}

int32_t atarget_path_distance(const drone *d, const target_record *target)
{
    const waypoint *cur = d->current_waypoint;
    const waypoint *prev = d->previous_waypoint;
    // INT32_MAX is returned without both waypoints or without the target's position; callers that
    // compare it with a range then treat the target as too far.
    if (cur == nullptr || prev == nullptr)
        return 0x7fffffff;
    int32_t q[3];
    if (!target_get_position(target, q))
        return 0x7fffffff;
    const int32_t a[3] = {prev->x, prev->z, prev->altitude};
    const int32_t b[3] = {cur->x, cur->z, cur->altitude};
    // The distance to the leg from the previous waypoint to the current one is tried first, then
    // the leg to the next waypoint. When both give INT32_MAX, the distance in x and z from the
    // current waypoint is used.
    int32_t distance = dist_point_to_segment(a, b, q);
    if (distance != 0x7fffffff)
        return distance;
    if (const waypoint *next = cur->next) {
        const int32_t c[3] = {next->x, next->z, next->altitude};
        distance = dist_point_to_segment(b, c, q);
        if (distance != 0x7fffffff)
            return distance;
    }
    return approx_dist2((int32_t)((int64_t)q[0] - b[0]), (int32_t)((int64_t)q[1] - b[1]));
}

void atarget_acquire(drone *d)
{
    // Nothing is acquired until busy_until is due.
    if (!war_due(d->busy_until))
        return;
    target_record *before = d->target;
    switch (war_task_type(d)) {
    case 1:
    case 2:
    case 3:
    case 6:
        atarget_default(d);
        break;
    case TASK_ESCORT_SUPPRESSION:
        atarget_default(d);
        // Escort suppression tries aircraft first and looks for air defences only when that search
        // finds nothing.
        if (d->target == nullptr)
            atarget_suppression(d);
        break;
    case TASK_SUPPRESSION:
    case TASK_STRIKE:
        atarget_suppression(d);
        break;
    case TASK_STRATEGIC:
        atarget_strategic(d);
        break;
    case TASK_TACTICAL:
        atarget_tactical(d);
        break;
    case TASK_COMBAT_AIR_PATROL:
        cap_get_target(d);
        break;
    case TASK_BOMBING_LASER:
        atarget_laser(d);
        break;
    default:
        fatal_error("Can't aquire target for air drone with unknown task type", ATARGET_PATH, __LINE__);
        return;
    }
    // The weapon pick and the reaction run only for a target that is new in this call, so keeping
    // the same target repeats neither. A new target with no usable weapon is cleared again.
    if (d->target == nullptr || d->target == before)
        return;
    if (drone_pick_weapon(d) == 0) {
        drone_clear_target(d);
        return;
    }
    dtarget_new_target_reaction(d);
}

void atarget_default(drone *d)
{
    // Runs only with no target and a non-zero attention range.
    if (d->target != nullptr || d->attention_range == 0)
        return;
    target_record *t = atarget_search_air(d);
    if (t == nullptr)
        return;
    // A target that is off the path by more than the attention range, or out of sight, is not
    // taken, and ENGAGING is cleared.
    if (atarget_path_distance(d, t) > d->attention_range || !target_line_of_sight(&d->own_target, t)) {
        d->flags &= ~DRONE_FLAG_ENGAGING;
        return;
    }
    const drone *aircraft = war_target_drone(t);
    // A helicopter takes no aircraft of a different drone class. A target that is not a drone
    // passes this test.
    if (d->drone_class == DRONE_CLASS_HELICOPTER && aircraft != nullptr && aircraft->drone_class != d->drone_class)
        return;
    atarget_take(d, t, DEFAULT_SEARCH_TICKS + game_random() % DEFAULT_SEARCH_SPREAD);
}

void atarget_strategic(drone *d)
{
    // Both non-go-on outcomes return, so a wingman switched to strike acquires nothing in this
    // call.
    if (atarget_bomber_check(d) != BOMBER_GO_ON)
        return;
    const waypoint *wp = atarget_target_waypoint(d);
    if (wp == nullptr) {
        atarget_bomber_en_route(d);
        return;
    }
    if (d->target != nullptr && !atarget_is_surface(d->target))
        drone_clear_target(d);
    if (d->target == nullptr) {
        // At the target waypoint a point target is made at the waypoint's x and z, at the terrain
        // height there, and kept in later calls.
        const int32_t point[3] = {wp->x, wp->z, target_world.terrain_height(wp->x, wp->z)};
        d->target = target_new_point(point);
    }
}

void atarget_tactical(drone *d)
{
    // Only the default-search outcome returns. After a wingman is switched to strike, this call
    // still goes on to pick a ground target.
    if (atarget_bomber_check(d) == BOMBER_DEFAULT_SEARCH)
        return;
    const waypoint *wp = atarget_target_waypoint(d);
    if (wp == nullptr) {
        atarget_bomber_en_route(d);
        return;
    }
    // A target behind the drone or off the surface is dropped. A new random ground target found
    // ahead clears ENGAGING.
    if (d->target != nullptr && (atarget_to_rear(d, d->target) || !atarget_is_surface(d->target)))
        drone_clear_target(d);
    if (d->target == nullptr) {
        d->target = atarget_waypoint_ground(d, wp);
        if (d->target != nullptr && !atarget_to_rear(d, d->target))
            d->flags &= ~DRONE_FLAG_ENGAGING;
    }
}

void atarget_laser(drone *d)
{
    if (atarget_is_wingman(d)) {
        auto laser_bomb = [](int32_t w) {
            for (int32_t bomb : LASER_BOMBS)
                if (w == bomb)
                    return true;
            return false;
        };
        // A wingman needs one of the listed laser bombs in slots 4-1, with rounds; without one it
        // turns to strike operations.
        if (!atarget_slot_with(d, 4, 1, laser_bomb)) {
            task_set_type(d->task_of, TASK_STRIKE);
            return;
        }
    } else if (d->weapon_slots[1].rounds == 0) {
        atarget_drop_surface_target(d);
        atarget_default(d);
        return;
    }
    // A target whose kind lies outside TARGET_GROUND..TARGET_POINT, or one behind the drone, is
    // dropped.
    if (d->target != nullptr && (d->target->kind < TARGET_GROUND || d->target->kind > TARGET_POINT ||
                                 atarget_to_rear(d, d->target)))
        drone_clear_target(d);
    const waypoint *wp = atarget_target_waypoint(d);
    if (wp == nullptr) {
        // Clearing the flag away from the target waypoint lets the bombing call sound again at the
        // next target waypoint.
        d->flags &= ~DRONE_FLAG_BOMBING_SAID;
        return;
    }
    if ((d->flags & DRONE_FLAG_BOMBING_SAID) == 0) {
        sound_play_radio(RADIO_BOMBING_START);
        message_panel_print("Bombing Start", BOMBING_MESSAGE_PRIORITY, BOMBING_MESSAGE_TICKS);
        d->flags |= DRONE_FLAG_BOMBING_SAID;
    }
    target_record *designated = &designated_target;
    // The player's designation is taken only when it is a ground target ahead of the drone and
    // lies in the same sector as the target waypoint.
    if (designated->kind != TARGET_GROUND || atarget_to_rear(d, designated))
        return;
    int32_t p[3];
    if (target_get_position(designated, p) && war_sector_of(p[0]) == war_sector_of(wp->x) &&
        war_sector_of(p[1]) == war_sector_of(wp->z))
        d->target = designated;
}

void atarget_suppression(drone *d)
{
    // Every due call clears the current target before searching again.
    if (!war_due(d->busy_until))
        return;
    if (d->target != nullptr)
        drone_clear_target(d);
    if (atarget_is_wingman(d)) {
        // A wingman counts as armed with air-to-ground rounds in slots 4-0, or with a gun-class
        // weapon type in any slot. Other drones need rounds in slot 0 or slot 1.
        bool armed = atarget_slot_with(d, 4, 0, [](int32_t w) { return atarget_launch_class(w) == LAUNCH_AIR_TO_GROUND; });
        for (int32_t slot = 0; slot < DRONE_WEAPON_SLOTS && !armed; slot++)
            armed = atarget_launch_class(atarget_slot_weapon(d, slot)) == LAUNCH_GUN;
        if (!armed)
            return;
    } else if (d->weapon_slots[0].rounds == 0 && d->weapon_slots[1].rounds == 0) {
        return;
    }
    target_record *t = nullptr;
    int32_t type = war_task_type(d);
    if (type == TASK_SUPPRESSION || type == TASK_ESCORT_SUPPRESSION) {
        int32_t position[3];
        war_drone_position(d, position);
        t = war_search_air_defence(position, war_other_side(d), d->surface_min_range,
                                   atarget_min(d->air_max_range, d->attention_range));
    } else if (const waypoint *wp = atarget_target_waypoint(d)) {
        t = atarget_waypoint_ground(d, wp);
    }
    // A suppression target must lie within a quarter of the attention range of the path. For
    // example, an attention range of 20000 allows at most 5000.
    if (t == nullptr || atarget_to_rear(d, t) || atarget_path_distance(d, t) > d->attention_range / 4 ||
        !target_line_of_sight(&d->own_target, t))
        return;
    atarget_take(d, t, SUPPRESSION_SEARCH_TICKS);
}

namespace {

// The keep distance of an engaged aircraft by its task; -1 when a surface
// target of a bomber or suppression flight only ends the check.
int32_t atarget_keep_distance(const drone *d, bool air_target)
{
    // For example, with an attention range of 16000: strike and escort suppression keep 2000; the
    // bombers keep 8000 from an aircraft; suppression keeps 1000 from an aircraft.
    int32_t range = d->attention_range;
    switch (war_task_type(d)) {
    case 1:
    case 2:
    case 3:
    case 6:
    case TASK_COMBAT_AIR_PATROL:
    case TASK_EVACUATION_DEFENCE:
        return range;
    case TASK_STRIKE:
    case TASK_ESCORT_SUPPRESSION:
        return range / 8;
    case TASK_STRATEGIC:
    case TASK_TACTICAL:
    case TASK_BOMBING_LASER:
        return air_target ? range / 2 : -1;
    case TASK_SUPPRESSION:
        return air_target ? range / 16 : -1;
    default:
        fatal_error("Air drone shouldn't have this task type", ATARGET_PATH, __LINE__);
        return range;
    }
}

bool atarget_known_kind(const target_record *t)
{
    return t != nullptr && t->kind >= TARGET_GROUND && t->kind <= TARGET_POINT;
}

// The engagement of a known-kind target.
void atarget_check_engagement(drone *d)
{
    int32_t keep = atarget_keep_distance(d, target_get_class(d->target) == TARGET_CLASS_AIR);
    // For a bomber or suppression flight on a surface target, only REACTING is cleared; the target
    // is kept.
    if (keep < 0) {
        d->flags &= ~DRONE_FLAG_REACTING;
        return;
    }
    bool engaging = (d->flags & DRONE_FLAG_ENGAGING) != 0;
    bool in_combat = d->air_phase == AIR_PHASE_COMBAT;
    // While both engaging and reacting, the drone waits out busy_until. It then gets a 2000-tick
    // break-off with REACTING cleared.
    if (engaging && (d->flags & DRONE_FLAG_REACTING) != 0) {
        if (war_due(d->busy_until)) {
            d->busy_until = game_time + BREAK_OFF_TICKS;
            d->flags &= ~DRONE_FLAG_REACTING;
        }
        return;
    }
    int32_t position[3];
    war_drone_position(d, position);
    // Once the search time is over outside combat, a target still within twice the drone's target
    // range is dropped; otherwise the drone starts reacting. Either way the next check comes
    // 400-999 ticks later.
    if (engaging && !in_combat && war_due(d->busy_until)) {
        if (target_within_sectors(d->target, position, 2 * drone_target_range(d)))
            drone_clear_target(d);
        else
            d->flags |= DRONE_FLAG_REACTING;
        d->busy_until = game_time + TOO_FAR_TICKS + game_random() % TOO_FAR_SPREAD;
        return;
    }
    if (engaging) {
        int32_t p[3];
        target_get_position(d->target, p);
        int32_t distance = approx_dist2((int32_t)((int64_t)p[0] - position[0]), (int32_t)((int64_t)p[1] - position[1]));
        // The close limit is the larger of twice the speed and the attack distance. Inside it the
        // drone reacts for 100-499 ticks.
        int64_t close = 2 * (int64_t)d->speed;
        if (close < drone_attack_distance(d))
            close = drone_attack_distance(d);
        if (distance < close) {
            d->flags |= DRONE_FLAG_REACTING;
            d->busy_until = game_time + TOO_CLOSE_TICKS + game_random() % TOO_CLOSE_SPREAD;
            return;
        }
    }
    if (engaging && !in_combat) {
        // For example, counters of 25 against 14 exceed the margin of 10, so the drone breaks off.
        // Copying 25 into war_counters[1] starts the next comparison from there.
        if (d->war_counters[0] > d->war_counters[1] + HIT_COUNTER_MARGIN) {
            drone_clear_target(d);
            d->busy_until = game_time + HITS_TICKS;
            d->flags |= DRONE_FLAG_REACTING;
            d->war_counters[1] = d->war_counters[0];
            return;
        }
        // A target more than the keep distance off the path is dropped, and the next check is set
        // 3000 ticks later.
        if (atarget_path_distance(d, d->target) > keep) {
            drone_clear_target(d);
            d->busy_until = game_time + RECHECK_TICKS;
            return;
        }
    }
    // With nothing else due, the engagement is renewed for another 3000 ticks with ENGAGING set.
    if (war_due(d->busy_until)) {
        d->busy_until = game_time + RECHECK_TICKS;
        d->flags |= DRONE_FLAG_ENGAGING;
        d->flags &= ~DRONE_FLAG_REACTING;
    }
}

} // namespace

void atarget_check_task(drone *d)
{
    if ((d->flags & DRONE_FLAG_GOING_HOME) != 0) {
        // A point the drone made is released, as drone_clear_target does;
        // others (a drone, the player's designation) are only let go.
        dtarget_release_target(d);
        d->flags &= ~(DRONE_FLAG_ENGAGING | DRONE_FLAG_HAS_TARGET);
    }
    // Targets of the known kinds get the full engagement check; for any other target, only
    // REACTING is cleared once the busy time is over.
    if (atarget_known_kind(d->target)) {
        atarget_check_engagement(d);
        return;
    }
    if (war_due(d->busy_until))
        d->flags &= ~DRONE_FLAG_REACTING;
    // The target is set to null only for a drone whose network_player is -1.
    if (d->network_player == -1)
        d->target = nullptr;
}
