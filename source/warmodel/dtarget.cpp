// Ground and artillery drone targets, and the one routine every drone uses
// to drop its target.
#include "source/warmodel/dtarget.h"

#include <cmath>

#include "library/debug/fatal.h"
#include "source/drone/dweapon.h"
#include "source/drone/movement.h"
#include "source/drone/waypoint.h"
#include "source/radar/threat.h"
#include "source/warmodel/war_p.h"
#include "source/warmodel/warsearch.h"
#include "source/weapons/dfire.h"

namespace {

// Source identifier passed to fatal_error together with the line number.
const char DTARGET_PATH[] = "\\source\\warmodel\\dtarget";

// The flags a dropped target takes with it: engaging, breaking off, the
// patrol's target and having a target.
constexpr uint32_t DTARGET_TARGET_FLAGS =
    DRONE_FLAG_ENGAGING | DRONE_FLAG_REACTING | DRONE_FLAG_PATROL_TARGET | DRONE_FLAG_HAS_TARGET;

// True only for a point-kind record whose address lies inside target_pool, so only those records
// are handed back to the pool.
bool dtarget_pool_point(const target_record *t)
{
    return t != nullptr && t->kind == TARGET_POINT && t >= target_pool && t < target_pool + TARGET_POOL_SIZE;
}

// Artillery fire waits for the drone's fire delay.
void dtarget_fire_delay(drone *d)
{
    drone_set_next_fire_time(d, drone_get_fire_delay(d));
}

} // namespace

void dtarget_release_target(drone *d)
{
    // Records outside the pool, such as another drone's own_target, are only unlinked, never
    // released.
    if (dtarget_pool_point(d->target))
        target_release(d->target);
    d->target = nullptr;
}

void drone_clear_target(drone *d)
{
    dtarget_release_target(d);
    // Zeroing busy_until and the four target flags leaves the drone with no trace of the dropped
    // target.
    d->busy_until = 0;
    d->flags &= ~DTARGET_TARGET_FLAGS;
}

void dtarget_new_target_reaction(drone *d)
{
    target_record *t = d->target;
    // When the target is a drone, that drone is told it is seen, through d's own record.
    if (drone *seen = war_target_drone(t))
        drone_target_seen(seen, &d->own_target);
    if (user_drone != nullptr && t == &user_drone->own_target)
        threat_update_one(&d->own_target);
    // The next fire time is only ever pushed later. With game_time 1000 and a reaction delay of
    // 250, a next fire time of 1100 becomes 1250, while 1400 stays as it is.
    int32_t at = game_time + drone_reaction_delay(war_drone_side(d));
    if (drone_next_fire_time(d) < at)
        drone_set_next_fire_time(d, at);
}

void dtarget_acquire(drone *d)
{
    const waypoint *wp = d->current_waypoint;
    switch (war_task_type(d)) {
    case TASK_ARTILLERY_FIXED:
        // A fixed battery builds its point target once, from the waypoint's x, z and altitude, and
        // keeps it until it is cleared.
        if (d->target == nullptr && wp != nullptr) {
            const int32_t point[3] = {wp->x, wp->z, wp->altitude};
            d->target = target_new_point(point);
            dtarget_fire_delay(d);
        }
        break;
    case TASK_ARTILLERY_RECON:
        break;
    case TASK_ARTILLERY_SIGHT:
        // A sighting battery draws a fresh random ground target of the other side in the
        // waypoint's sector on every call; with no waypoint it has none.
        d->target = wp != nullptr ? war_sector_random_ground(war_sector_of(wp->x), war_sector_of(wp->z), 0,
                                                             war_other_side(d))
                                  : nullptr;
        // The fire delay is applied only when no fire time has been set yet.
        if (drone_next_fire_time(d) == 0)
            dtarget_fire_delay(d);
        break;
    default:
        fatal_error("Drone with task type %d, caught masquerading as artillery", DTARGET_PATH, __LINE__,
                    (int)war_task_type(d));
        break;
    }
}

void dtarget_ground(drone *d)
{
    int32_t range = d->air_max_range;
    // A drone with no air range never takes a target here.
    if (range == 0)
        return;
    int32_t position[3];
    war_drone_position(d, position);
    if (d->target != nullptr) {
        // The current target is kept out to 1.5 times the range, rounded and clamped to the int32
        // maximum. A range of 1000 gives 1500.
        double keep_units = std::rint(1.5 * range);
        int32_t keep = keep_units > 2147483647.0 ? 0x7fffffff : (int32_t)keep_units;
        if (target_within_sectors(d->target, position, keep))
            return;
        drone_clear_target(d);
    }
    // A new search runs between air_min_range and the smaller of the range and the attention
    // range.
    int32_t upper = range < d->attention_range ? range : d->attention_range;
    d->target = war_search_random_object(position, war_other_side(d), d->air_min_range, upper);
    if (d->target != nullptr)
        dtarget_new_target_reaction(d);
}
