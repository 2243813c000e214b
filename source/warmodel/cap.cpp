// Combat air patrols: the side's radars list the enemy aircraft they see
// over the side's own ground; each patrol aircraft is handed the nearest
// one it can reach, follows it while the radars hold it, flies to where it
// was last seen when contact is lost, and gives up when nothing is left.
#include "source/warmodel/cap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "source/drone/drone.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/warmodel/atarget.h"
#include "source/warmodel/dtarget.h"
#include "source/warmodel/war.h"
#include "source/warmodel/wthreat.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

// Per-side patrol state, with index 0 for allied and 1 for enemy as side_index maps them. A count
// of -1 is used only during cap_initialise.
cap_side_state cap_sides[2];
// Per-side lists of enemy aircraft seen over own ground, emptied and refilled by cap_collect.
cap_list cap_lists[2];
// Game time of the last cap_collect. cap_get_candidate collects again once more than
// CAP_REFRESH_TICKS have passed since then.
int32_t cap_refresh_time;

namespace {

const char CAP_PATH[] = "\\source\\warmodel\\cap";

constexpr int32_t INT32_LIMIT = 0x7fffffff;

// Every side other than allied maps to 1, so callers check the side before indexing.
int32_t side_index(int32_t side)
{
    return side == SIDE_ALLIED ? 0 : 1;
}

// The side's threat height at the point. Aircraft above it count as seen; those at or below it are
// hidden.
int32_t own_threat_at(int32_t side, const int32_t p[3])
{
    return side == SIDE_ALLIED ? threat_allied_at(p[0], p[1]) : threat_enemy_at(p[0], p[1]);
}

int32_t own_radar_destroyed(int32_t side, const int32_t p[3])
{
    // Positions are shifted down to sector coordinates before the radar-destroyed lookup.
    const int32_t sx = p[0] >> GAMEPLAY_SECTOR_SHIFT, sz = p[1] >> GAMEPLAY_SECTOR_SHIFT;
    return side == SIDE_ALLIED ? threat_allied_destroyed(sx, sz) : threat_enemy_destroyed(sx, sz);
}

// 3D distance from the drone to a position.
int32_t distance_to(const drone *d, const int32_t p[3])
{
    // Unsigned subtraction keeps the differences from overflowing before approx_dist3.
    return approx_dist3((int32_t)((uint32_t)p[0] - (uint32_t)d->position.x),
                        (int32_t)((uint32_t)p[1] - (uint32_t)d->position.z),
                        (int32_t)((uint32_t)p[2] - (uint32_t)d->position.altitude));
}

// game time + distance / speed x 1000 ticks, held at the largest tick.
int32_t arrival_time(int32_t distance, int32_t speed)
{
    if (speed <= 0)
        return INT32_LIMIT;
    // Distance is divided by speed before scaling, so any remainder is dropped. For example,
    // distance 2500 at speed 1000 gives 2 seconds, which is 2000 ticks after game time.
    const int64_t t = (int64_t)game_time + (int64_t)(distance / speed) * 1000;
    return (int32_t)std::min<int64_t>(t, INT32_LIMIT);
}

// A sector whose own radar is destroyed adds nothing. At most WAR_SECTOR_TARGETS of the other
// side's air records are read, even when air_count is higher, and entries beyond
// CAP_MAX_CANDIDATES are dropped.
void collect_side(int32_t side, const war_sector_data *other, int32_t sx, int32_t sz)
{
    const int32_t radar_destroyed = side == SIDE_ALLIED ? threat_allied_destroyed(sx, sz) : threat_enemy_destroyed(sx, sz);
    if (radar_destroyed != 0)
        return;
    cap_list &list = cap_lists[side_index(side)];
    const int32_t stored = std::min<int32_t>(other->air_count, WAR_SECTOR_TARGETS);
    for (int32_t i = 0; i < stored; i++) {
        target_record *t = other->air[i];
        int32_t p[3];
        if (t == nullptr || target_get_position(t, p) == 0)
            continue;
        // An aircraft is listed only when it is above the own threat height and over ground held
        // by this side.
        if (p[2] <= own_threat_at(side, p) || gameplay_side_at(p[0], p[1]) != side)
            continue;
        if (list.count < CAP_MAX_CANDIDATES)
            list.entries[list.count++] = t;
    }
}

// A side's count of 0 or more means a patrol task has already started for it, so a second one is a
// fatal error. Each lead drone gets the next slot number in order, with its candidate and values
// cleared.
void start_task(const task *t)
{
    const char *side_name;
    if (t->side == SIDE_ALLIED)
        side_name = "allied";
    else if (t->side == SIDE_ENEMY)
        side_name = "enemy";
    else {
        fatal_error("Combat Air Patrol not on either side", CAP_PATH, __LINE__);
        return;
    }
    cap_side_state &state = cap_sides[side_index(t->side)];
    if (state.count >= 0) {
        fatal_error("More than one %s CAP task present", CAP_PATH, __LINE__, side_name);
        return;
    }
    state.count = 0;
    for (drone *d = t->first_drone; d != nullptr; d = d->next) {
        if (state.count >= CAP_MAX_DRONES) {
            fatal_error("Too many drones in %s CAP task, limit %d", CAP_PATH, __LINE__, side_name,
                        (int)CAP_MAX_DRONES);
            return;
        }
        const int32_t slot = state.count++;
        d->patrol_slot = (uint8_t)slot;
        state.candidate[slot] = nullptr;
        state.values[slot][0] = state.values[slot][1] = state.values[slot][2] = 0;
    }
}

} // namespace

// Sides without a patrol task are raised from -1 to 0 after the task scan. The lists are then
// filled once, so candidates exist from the first step.
void cap_initialise()
{
    // A count below 0 marks a side whose patrol task has not come yet.
    for (cap_side_state &s : cap_sides) {
        s = cap_side_state{};
        s.count = -1;
    }
    for (task *t = task_list; t != nullptr; t = t->next) {
        if (t->type == TASK_COMBAT_AIR_PATROL)
            start_task(t);
    }
    for (cap_side_state &s : cap_sides)
        s.count = std::max(s.count, 0);
    cap_lists[0].count = cap_lists[1].count = 0;
    cap_refresh_time = 0;
    cap_collect();
}

// Only sectors where both sides have a record are read. There, each side checks the other's
// aircraft.
void cap_collect()
{
    cap_lists[0].count = cap_lists[1].count = 0;
    for (int32_t sx = 0; sx < WAR_SECTORS; sx++) {
        for (int32_t sz = 0; sz < WAR_SECTORS; sz++) {
            war_sector_data *allied = war_sector_find(SIDE_ALLIED, sx, sz);
            war_sector_data *enemy = war_sector_find(SIDE_ENEMY, sx, sz);
            if (allied == nullptr || enemy == nullptr)
                continue;
            collect_side(SIDE_ALLIED, enemy, sx, sz);
            collect_side(SIDE_ENEMY, allied, sx, sz);
        }
    }
    cap_refresh_time = game_time;
}

// A drone with speed 0 or less gets no candidate. The result, null included, replaces the drone's
// entry in state->candidate on every call.
target_record *cap_get_candidate(drone *d, cap_side_state *state, cap_list *list)
{
    if ((int64_t)game_time - cap_refresh_time > CAP_REFRESH_TICKS)
        cap_collect();
    target_record *best = nullptr;
    int32_t best_distance = 0;
    if (d->speed > 0) {
        const int64_t reach = 2 * (int64_t)d->attention_range;
        for (int32_t i = 0; i < list->count; i++) {
            target_record *t = list->entries[i];
            int32_t p[3];
            if (t == nullptr || target_get_position(t, p) == 0)
                continue;
            const int32_t off_path = atarget_path_distance(d, t);
            // atarget_path_distance returns INT32_LIMIT when there is no path leg. Beyond twice
            // the attention range, the entry is too far off the path. The nearest remaining entry
            // by 3D distance wins.
            if (off_path == INT32_LIMIT || off_path > reach)
                continue; // no path leg, or too far off it
            const int32_t distance = distance_to(d, p);
            if (best == nullptr || distance < best_distance) {
                best = t;
                best_distance = distance;
            }
        }
    }
    if (d->patrol_slot < CAP_MAX_DRONES)
        state->candidate[d->patrol_slot] = best;
    return best;
}

// A drone with no target first tries the general air search and only then the patrol candidate. A
// target it holds from the patrol is followed, turned into a last-seen point when contact is lost,
// or dropped.
void cap_get_target(drone *d)
{
    if (d->patrol_slot == CAP_NO_SLOT) {
        fatal_error("Non-CAP drone trying to get target from CAP system", CAP_PATH, __LINE__);
        return;
    }
    const int32_t side = d->task_of->side;
    if ((side != SIDE_ALLIED && side != SIDE_ENEMY) || d->patrol_slot >= CAP_MAX_DRONES)
        return;
    cap_side_state &state = cap_sides[side_index(side)];
    target_record *candidate = cap_get_candidate(d, &state, &cap_lists[side_index(side)]);

    if (d->target == nullptr) {
        atarget_default(d);
        if (d->target != nullptr) {
            // A target found by the general search clears the patrol flag, so the patrol steps
            // below leave that target alone.
            d->flags &= ~(uint32_t)DRONE_FLAG_PATROL_TARGET;
            return;
        }
        if (candidate == nullptr)
            return;
        // A helicopter does not take a mobile candidate owned by a drone that is not a helicopter.
        // It stays without a target this step.
        if (d->drone_class == DRONE_CLASS_HELICOPTER && candidate->kind == TARGET_MOBILE) {
            const obj_instance *o = static_cast<const obj_instance *>(candidate->object);
            const drone *other = o != nullptr && o->owner_kind == OWNER_DRONE ? static_cast<const drone *>(o->owner) : nullptr;
            if (other != nullptr && other->drone_class != DRONE_CLASS_HELICOPTER) {
                d->target = nullptr;
                d->flags &= ~(uint32_t)DRONE_FLAG_PATROL_TARGET;
                return;
            }
        }
        int32_t p[3];
        if (target_get_position(candidate, p) == 0)
            return;
        // Reacting is cleared in favour of engaging. busy_until becomes the estimated arrival time
        // at the candidate.
        d->flags = (d->flags | DRONE_FLAG_ENGAGING | DRONE_FLAG_PATROL_TARGET) & ~(uint32_t)DRONE_FLAG_REACTING;
        d->target = candidate;
        d->busy_until = arrival_time(distance_to(d, p), d->speed);
        return;
    }
    if ((d->flags & DRONE_FLAG_PATROL_TARGET) == 0)
        return;

    // Reach is 1.5 times the current weapon's maximum range, or 0 without a valid weapon. For
    // example, a max range of 4000 gives 6000.
    const int64_t reach = std::llround(1.5 * (d->weapon_type > 0 && weapon_type_valid(d->weapon_type)
                                                  ? weapon_info[d->weapon_type].max_range
                                                  : 0));
    int32_t p[3];
    if (target_get_position(d->target, p) == 0)
        return;
    const int64_t distance = distance_to(d, p);
    if (d->target->kind == TARGET_MOBILE) {
        // A mobile target counts as lost when it is below the threat height beyond reach, or when
        // the radar over it is destroyed. It is then replaced by a new point at its position. If
        // making the point fails, the mobile record is kept.
        const bool hidden = p[2] < own_threat_at(side, p) && distance > reach;
        if (hidden || own_radar_destroyed(side, p) != 0) {
            target_record *point = target_new_point(p); // contact lost: fly to where it was
            if (point != nullptr)
                d->target = point;
        }
        return;
    }
    if (d->target->kind != TARGET_POINT)
        return;
    int32_t c[3];
    const bool have_candidate = candidate != nullptr && target_get_position(candidate, c) != 0;
    // While flying to a last sighting, any candidate the radars see above the threat height is
    // taken straight away.
    if (have_candidate && c[2] > own_threat_at(side, c)) {
        target_release(d->target);
        d->target = candidate;
        return;
    }
    if (distance >= reach)
        return; // still on the way to the last sighting
    // Once within reach of the sighting, a candidate within reach over an intact radar is taken.
    // Otherwise the target is cleared and the patrol gives up.
    if (have_candidate && distance_to(d, c) <= reach && own_radar_destroyed(side, c) == 0) {
        target_release(d->target);
        d->target = candidate;
        return;
    }
    drone_clear_target(d);
}
