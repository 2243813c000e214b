// The mission objective counter. It only tells the player, once, that the
// objectives are met; the debriefing judges the flight again afterwards.
#include "source/menus/debrief/objective.h"

#include "library/3dvisual/gndobjs.h"
#include "source/avionics/msgpanel.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/gameplay/dynamic.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/gameflow.h"
#include "source/menus/missions/mload.h"
#include "source/menus/takeoff.h"
#include "source/sound/soundev.h"
#include "source/weapons/decoys.h"
#include "source/weapons/impacts.h"
#include "source/weapons/targets.h"

int32_t objective_targets_left;
int32_t objective_success_left;
int32_t objective_accomplished;

namespace {

enum : int32_t { WAYPOINT_KIND_TARGET = 4 };

// A sector's side: the low three bits of its first word, signed.
int32_t sector_side(const gameplay_sector &s)
{
    // Sign-extends the three bits, so 3 stays 3, 5 becomes -3 and 7 becomes -1.
    int32_t v = (int32_t)(s.side_word & 7);
    return v >= 4 ? v - 8 : v;
}

bool destroyed(const gndobj_entry *g) { return (g->flags & TARGET_BIT_DESTROYED) != 0; }

} // namespace

waypoint *objective_route() { return user_drone != nullptr ? user_drone->first_waypoint : nullptr; }

int32_t objective_route_has_runway_target() { return route_has_runway_target(objective_route()); }

void objective_init()
{
    objective_targets_left = 0;
    objective_success_left = 0;
    objective_accomplished = 0;
    // Each target waypoint whose nearest ground object exists marks that object and adds one to
    // the count of targets left.
    for (waypoint *wp = objective_route(); wp != nullptr; wp = waypoint_next(wp)) {
        if (waypoint_type(wp) != WAYPOINT_KIND_TARGET)
            continue;
        if (gndobj_entry *g = ground_object_nearest(waypoint_x(wp), waypoint_y(wp))) {
            g->flags |= OBJECTIVE_MARK;
            objective_targets_left++;
        }
    }
    // Objects in the extra slots of every enemy-side sector are marked as objectives too, but they
    // do not add to the count of targets left.
    for (int32_t sx = 0; sx < GAMEPLAY_SECTORS; sx++)
        for (int32_t sz = 0; sz < GAMEPLAY_SECTORS; sz++) {
            if (sector_side(gameplay_sectors[sx * GAMEPLAY_SECTORS + sz]) != GAMEPLAY_SIDE_ENEMY)
                continue;
            for (int32_t slot = 0; slot < gameplay_type_slots[GAMEPLAY_EXTRA]; slot++) {
                const gameplay_object *o = gameplay_slot_object(sx, sz, GAMEPLAY_EXTRA, slot);
                if (o == nullptr)
                    continue;
                if (gndobj_entry *g = ground_object_nearest(o->x, o->z))
                    g->flags |= OBJECTIVE_MARK;
            }
        }
    // The success countdown starts from the mission's own success count and is decremented
    // independently of the target count.
    objective_success_left = mission_success_count;
}

void objective_target_destroyed(gndobj_entry *object)
{
    // Only marked objects count, so destroying any other object changes nothing. A marked object
    // lowers both counters, whether it was marked from a waypoint or from an enemy sector.
    if (object == nullptr || (object->flags & OBJECTIVE_MARK) == 0)
        return;
    objective_targets_left--;
    objective_success_left--;
    objective_check(0);
}

void objective_drone_destroyed(drone *d)
{
    // Only drones flagged as kill-success lower the success countdown.
    if (d == nullptr || (d->flags & DRONE_FLAG_KILL_SUCCESS) == 0)
        return;
    objective_success_left--;
    objective_check(0);
}

void objective_count_recon() { objective_check(0); }

void objective_check(int32_t)
{
    // The announcement happens at most once, because the flag latches at the end. Quick-start
    // flights never get it.
    if (objective_accomplished || gameflow_get() == GAMEFLOW_QUICK_START)
        return;
    const int32_t runway_target = objective_route_has_runway_target();
    // Without a runway target, any target waypoint whose nearest object still stands blocks the
    // announcement.
    if (!runway_target) {
        for (waypoint *wp = objective_route(); wp != nullptr; wp = waypoint_next(wp)) {
            if (waypoint_type(wp) != WAYPOINT_KIND_TARGET)
                continue;
            const gndobj_entry *g = ground_object_nearest(waypoint_x(wp), waypoint_y(wp));
            if (g != nullptr && !destroyed(g))
                return;
        }
    }
    // A runway target with the runway destroyed skips every count. Otherwise all counts must be
    // exhausted and runway_destroyed must also be set. For example, one target left or one recon
    // report unsent keeps the objectives unmet.
    if (!(runway_target && runway_destroyed)) {
        if (objective_targets_left > 0 || objective_success_left > 0 || recon_waypoint_count > recon_sent_count ||
            mine_waypoint_count > mines_good || !runway_destroyed)
            return;
    }
    sound_play_speech(OBJECTIVE_SPEECH);
    message_panel_print("  Mission", OBJECTIVE_COLOUR, OBJECTIVE_TICKS);
    message_panel_print("Accomplished", OBJECTIVE_COLOUR, OBJECTIVE_TICKS);
    // Set after the speech and the two message lines, so later checks return at once.
    objective_accomplished = 1;
}
