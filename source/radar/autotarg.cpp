// The designated target: kept, stepped or replaced every step from the
// radar's contact lists, with the automatic choice (the route's target
// waypoint on the ground map), laser-marked ground targets preferred for
// the guided weapons, the targeting pod and the anti-radiation missile's
// threat selection owning it while they work, and the stick's steps between
// neighbouring contacts on the picture.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "library/system/key.h"
#include "source/apnet/apnet.h"
#include "source/avionics/lantirn.h"
#include "source/avionics/msgpanel.h"
#include "source/avionics/view.h"
#include "source/control.h"
#include "source/drone/drone.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/radar/mfd.h"
#include "source/radar/radar_p.h"
#include "source/radar/threat.h"
#include "source/weapons/apweapon.h"

// The current designation, copied in by radar_designate. Kind TARGET_NONE means nothing is
// designated, and designated() and same_object() then ignore the other fields.
target_record designated_target;
// The laser-marked ground contact kept between updates, also held as a copy; it is cleared by
// setting its kind to TARGET_NONE.
target_record radar_laser_target;
// auto_target_on is the player's switch. target_auto_choose asks the ground update for the
// automatic choice. target_reselect forces a fresh choice even over an existing designation.
// target_step_request holds one pending next or previous step until an update consumes it.
int32_t auto_target_on = 1, target_auto_choose = 1, target_reselect = 1, target_step_request;
// The designation's position in radar_air_visible after the air update, or -1 when it was not
// found there.
int32_t target_visible_index = -1;
// Starts full, so the first radar_stick_select reads the stick at once.
int32_t radar_stick_timer = RADAR_STICK_PERIOD;

namespace {

// The automatic choice takes the contact nearest the target waypoint within
// a mile of it; waypoint type 4 is a target.
enum : int32_t { WAYPOINT_TARGET = 4, CHOICE_RADIUS = RADAR_NM, TARGETS_STEPPED = 10 };
enum : int32_t { LOS_SHIFT = 3 };
// The stick counts from half scale with a joystick.
enum : int32_t { STICK_HALF = 0x3fffffff };

// Returned by target_priority_default, in the order listed.
const int32_t DEFAULT_TARGET_CLASSES[] = {2, 3, 1, 4, 5, 6, 7, 8, 0};

void designation_clear()
{
    // A pending step is dropped along with the designation, so it cannot apply to the next choice.
    designated_target.kind = TARGET_NONE;
    target_step_request = TARGET_STEP_NONE;
}

bool designated() { return designated_target.kind != TARGET_NONE; }

// Returns false while nothing is designated, so a contact is never matched against an object
// pointer left in an empty designation.
bool same_object(const target_record &r) { return designated() && r.object == designated_target.object; }

int32_t angle_magnitude_degrees_ok(int32_t lateral, int32_t forward, int32_t limit)
{
    const int32_t a = (int32_t)atan2_angle(lateral, forward);
    // The magnitude is taken in unsigned arithmetic, so the most negative angle gives 0x80000000
    // instead of overflowing. limit is in atan2_angle's units.
    const uint32_t m = a < 0 ? 0u - (uint32_t)a : (uint32_t)a;
    return m <= (uint32_t)limit;
}

void relative_to_own(const target_record *record, int32_t rel[3])
{
    int32_t own[3], at[3];
    radar_own_point(own);
    radar_target_position(record, at);
    // The subtraction is unsigned and wraps, so coordinates far apart give a two's-complement
    // difference without signed overflow.
    for (int i = 0; i < 3; i++)
        rel[i] = (int32_t)((uint32_t)at[i] - (uint32_t)own[i]);
}

// The kept laser target is dropped when the map would not show it, its
// object is gone, (with the air test) the radar is in air mode, or it left
// the map's cover.
void laser_validate(bool air_test)
{
    target_record &l = radar_laser_target;
    if (l.kind == TARGET_NONE)
        return;
    int32_t rel[3];
    relative_to_own(&l, rel);
    // Any one of these tests drops the target. Only the kind is reset; the rest of the record
    // stays as it was.
    if (!gndradar_object_symbol(&l) || radar_object_destroyed(&l) || (air_test && radar_air_mode) ||
        !gndradar_point_in_cover(rel))
        l.kind = TARGET_NONE;
}

target_record *first_marked()
{
    // Walks from head to tail, so the earliest marked contact in list order is taken.
    for (target_record *c = radar_ground_list.head; c != nullptr; c = c->next)
        if (radar_laser_marked(c))
            return c;
    return nullptr;
}

target_record *ground_contact_of_designation()
{
    for (target_record *c = radar_ground_list.head; c != nullptr; c = c->next)
        if (same_object(*c))
            return c;
    return nullptr;
}

// A step among the marked contacts: from the designated one on, else round
// from the head (the tail going back) up to it. A designated object no
// longer listed steps from the head or the tail; with no marked contact the
// laser target stays.
void laser_step()
{
    if (target_step_request == TARGET_STEP_NONE)
        return;
    const bool next = target_step_request == TARGET_STEP_NEXT;
    // Where the step starts is decided by the designated object's place in the ground list, not by
    // the laser target.
    target_record *current = ground_contact_of_designation();
    target_record *choice = nullptr;
    if (current != nullptr)
        choice = gndradar_marked_from(next ? current->next : current->prev, next ? 1 : 0);
    // Wrap-around example: in list A B C D with C designated and only A and C marked, a next step
    // finds nothing after C, restarts at A and takes A. With only C marked, it reaches C and takes
    // C again.
    if (choice == nullptr) {
        for (target_record *c = next ? radar_ground_list.head : radar_ground_list.tail; c != nullptr;
             c = next ? c->next : c->prev) {
            if (radar_laser_marked(c)) {
                choice = c;
                break;
            }
            // Stops at the current contact so the wrap never passes it; with no current contact
            // the whole list is searched.
            if (c == current)
                break;
        }
    }
    if (choice != nullptr)
        radar_laser_target = *choice;
    // The request is consumed even when no marked contact was found.
    target_step_request = TARGET_STEP_NONE;
}

// The laser target kept or found, stepped when asked.
void laser_choose(bool air_test)
{
    laser_validate(air_test);
    if (radar_laser_target.kind == TARGET_NONE) {
        target_record *m = first_marked();
        // Returning here skips laser_step, so a pending step request stays set.
        if (m == nullptr)
            return;
        radar_laser_target = *m;
    }
    laser_step();
}

// The designation fails a test: a fresh choice is due.
void designation_invalid()
{
    // Only the flags change; the stale designation stays until air_choice or ground_choice
    // replaces it.
    target_reselect = 1;
    target_auto_choose = 1;
}

void designation_validate()
{
    if (!designated())
        return;
    target_record &t = designated_target;
    // A fixed point is not a radar contact: it is replaced.
    if (t.kind == TARGET_POINT || t.object == nullptr) {
        designation_invalid();
        return;
    }
    // Every later test still runs after one fails. Each only sets the same two flags, so their
    // order does not change the outcome.
    if (!radar_air_mode && !gndradar_object_symbol(&t))
        designation_invalid();
    if (radar_object_destroyed(&t))
        designation_invalid();
    int32_t rel[3];
    relative_to_own(&t, rel);
    // In air mode the offset is turned into the radar's axes. s[0] across and s[1] ahead give the
    // azimuth checked against radar_scan_az, and the horizontal distance, height ignored, is
    // checked against radar_range_units.
    if (radar_air_mode) {
        matrix3 axes;
        airradar_axes(&axes);
        int32_t s[3];
        matrix_apply(&axes, rel, s);
        if (!angle_magnitude_degrees_ok(s[0], s[1], radar_scan_az) ||
            radar_length(rel[0], rel[1], 0) > radar_range_units)
            designation_invalid();
    } else if (!gndradar_point_in_cover(rel)) {
        designation_invalid();
    }
    int32_t own[3], at[3];
    radar_own_point(own);
    radar_target_position(&t, at);
    // Terrain between the target and the aircraft invalidates the designation in either mode.
    if (!radar_world.terrain_los(at, own, LOS_SHIFT))
        designation_invalid();
}

int64_t distance_to_designation_of(const radar_air_contact *c)
{
    // The 3D length of the contact's own relative vector.
    return radar_length(c->target.relative[0], c->target.relative[1], c->target.relative[2]);
}

// Air mode; false when the update ends here (step 8 skipped).
bool air_choice()
{
    // radar_air_group returns how many contacts it placed in radar_air_visible; only the first
    // TARGETS_STEPPED of them are used below.
    int32_t n = radar_air_group(radar_air_list.head);
    if (radar_air_list.head == nullptr || n == 0) {
        designated_target.kind = TARGET_NONE;
        // With no air contact, the ACM range is set back to 10 if it was changed.
        if (radar_mode == RADAR_ACM && radar_range_nm != 10)
            radar_set_acm_range(10);
        return false;
    }
    if (n > TARGETS_STEPPED)
        n = TARGETS_STEPPED;
    if (radar_mode == RADAR_ACM) {
        // Coming from TWS with a live designation inside radar range, ACM keeps that object if it
        // is among the visible contacts. If it is in range but not visible, the designation is
        // cleared and the update ends.
        if (radar_previous_mode == RADAR_TWS && designated() && !radar_object_destroyed(&designated_target)) {
            int32_t rel[3];
            relative_to_own(&designated_target, rel);
            if (radar_length(rel[0], rel[1], rel[2]) < radar_range_units) {
                for (int32_t i = 0; i < n; i++)
                    if (same_object(radar_air_visible[i]->target)) {
                        radar_designate(&radar_air_visible[i]->target);
                        return true;
                    }
                designated_target.kind = TARGET_NONE;
                if (radar_range_nm != 10)
                    radar_set_acm_range(10);
                return false;
            }
        }
        // Otherwise ACM takes the first visible contact whose relative distance is inside radar
        // range.
        for (int32_t i = 0; i < n; i++)
            if (distance_to_designation_of(radar_air_visible[i]) < radar_range_units) {
                radar_designate(&radar_air_visible[i]->target);
                return true;
            }
        designated_target.kind = TARGET_NONE;
        radar_set_acm_range(10);
        return true;
    }
    // Keeping a designation, a step wraps at both ends. For example, with n = 3, a next step from
    // index 2 gives 0 and a previous step from 0 gives 2.
    if (!target_reselect && designated()) {
        int32_t found = -1;
        for (int32_t i = 0; i < n && found < 0; i++)
            if (same_object(radar_air_visible[i]->target))
                found = i;
        target_visible_index = found;
        // The designated object is no longer visible, so the first contact replaces it and
        // automatic choice is turned back on.
        if (found < 0) {
            radar_designate(&radar_air_visible[0]->target);
            target_auto_choose = 1;
            target_visible_index = 0;
            return true;
        }
        if (target_step_request == TARGET_STEP_NEXT)
            found = found + 1 >= n ? 0 : found + 1;
        else if (target_step_request == TARGET_STEP_PREVIOUS)
            found = found - 1 < 0 ? n - 1 : found - 1;
        target_visible_index = found;
        radar_designate(&radar_air_visible[found]->target);
        return true;
    }
    // When a reselect was asked or nothing is designated, the first visible contact is taken and
    // the reselect flag is consumed.
    radar_designate(&radar_air_visible[0]->target);
    target_visible_index = 0;
    target_reselect = 0;
    return true;
}

int64_t horizontal_between(const int32_t a[3], const int32_t b[3])
{
    // Horizontal distance only; the differences are taken in 64 bits so they cannot overflow.
    return radar_length((int64_t)a[0] - b[0], (int64_t)a[1] - b[1], 0);
}

// The automatic ground choice near the route's target waypoint.
void ground_auto_choice()
{
    target_record *head = radar_ground_list.head;
    const drone *self = user_drone;
    int32_t distance = 0;
    // Looks along the user's route for a target-type waypoint within ground radar range; the
    // distance it writes back is not used here.
    waypoint *w = self != nullptr ? waypoint_nearest_of_type(self->first_waypoint, WAYPOINT_TARGET,
                                                             radar_ground_range_units, &distance)
                                  : nullptr;
    // With no target waypoint, the list head is taken, but only when nothing is designated or a
    // reselect was asked.
    if (w == nullptr) {
        if (!designated() || target_reselect) {
            radar_designate(head);
            target_reselect = 0;
        }
        return;
    }
    const int32_t wp[3] = {w->x, w->z, 0};
    int32_t at[3];
    radar_target_position(&designated_target, at);
    // A designation still within ground radar range of the waypoint, measured horizontally, is
    // kept unless a reselect was asked.
    if (designated() && !target_reselect && horizontal_between(at, wp) <= radar_ground_range_units)
        return;
    target_record *candidate = nullptr;
    int64_t best = 0;
    // Finds the nearest contact within CHOICE_RADIUS of the waypoint; the strict comparison keeps
    // the earlier contact on a tie. For example, contacts at 0.5 and 0.8 of the radius give the
    // first, and one at 1.2 is never taken.
    for (target_record *c = head; c != nullptr; c = c->next) {
        int32_t p[3];
        radar_target_position(c, p);
        const int64_t d = horizontal_between(p, wp);
        if (d <= CHOICE_RADIUS && (candidate == nullptr || d < best)) {
            candidate = c;
            best = d;
        }
    }
    // A candidate that is already designated is left alone unless a reselect was asked.
    if (candidate != nullptr && (!same_object(*candidate) || target_reselect || !designated())) {
        radar_designate(candidate);
        target_reselect = 0;
        return;
    }
    // With no candidate near the waypoint, this falls back to the head under the same condition as
    // when there is no route.
    if (!designated() || target_reselect)
        radar_designate(head);
    target_reselect = 0;
}

// Ground-map mode; false when the update ends here.
bool ground_choice(int32_t pod_auto)
{
    // The pod holds its spot on the current designation before this mode can change it.
    if (designated() && pod_targeting_fitted())
        lantirn_hold_spot(1);
    // An air-class mobile target at or above RADAR_AIRBORNE is dropped from the ground
    // designation.
    if (designated_target.kind == TARGET_MOBILE && designated_target.target_class == TARGET_CLASS_AIR) {
        int32_t at[3];
        radar_target_position(&designated_target, at);
        if (at[2] >= RADAR_AIRBORNE)
            designation_clear();
    }
    laser_choose(false);
    // A laser-marked target overrides every other ground choice.
    if (radar_laser_target.kind != TARGET_NONE) {
        radar_designate(&radar_laser_target);
        return true;
    }
    // While the anti-radiation missile's threat selection is active, the designation is left
    // untouched.
    if (arm_threat_targeting)
        return true;
    target_record *head = radar_ground_list.head;
    // An empty map clears the designation, releases the pod's spot when the pod is on automatic
    // and restores the symbol size. The false return skips the end-of-update steps.
    if (head == nullptr) {
        designated_target.kind = TARGET_NONE;
        if (pod_auto)
            lantirn_drop_spot();
        radar_ground_symbol_size = RADAR_GROUND_SYMBOL_SIZE;
        return false;
    }
    if (target_auto_choose) {
        ground_auto_choice();
        return true;
    }
    // Manual mode: a designation no longer listed falls back to the head with automatic choice
    // restored. Steps wrap from tail to head and from head to tail.
    target_record *current = ground_contact_of_designation();
    if (current == nullptr) {
        radar_designate(head);
        target_auto_choose = 1;
    } else if (target_step_request == TARGET_STEP_NEXT) {
        radar_designate(current->next != nullptr ? current->next : head);
    } else if (target_step_request == TARGET_STEP_PREVIOUS) {
        radar_designate(current->prev != nullptr ? current->prev : radar_ground_list.tail);
    } else {
        radar_designate(current);
    }
    return true;
}

// The stick past its threshold: -1, 0 or 1.
int32_t stick_direction(int32_t value, bool pitch)
{
    // The keyboard gives only a sign, so any nonzero value steps.
    if (control_type == CONTROL_KEYBOARD)
        return value > 0 ? 1 : value < 0 ? -1 : 0;
    // A joystick must reach half scale: 0x3fffffff steps and 0x3ffffffe does not, and the negative
    // side mirrors this.
    if (pitch ? value > STICK_HALF - 1 : value >= STICK_HALF)
        return 1;
    return value < -(STICK_HALF - 1) ? -1 : 0;
}

// The neighbour nearest on one side: axis 0 lateral, 1 forward; side +1
// beyond the current value, -1 below it. Ties: the later contact when
// stepping farther, the earlier otherwise.
struct step_pick {
    // The smallest positive difference taken so far, or -1 while nothing has been taken.
    int64_t best = -1;
    bool later_wins = false;
    // Only contacts strictly on the chosen side count. For example, stepping up from 100 with
    // later_wins, contacts at 130, 120 and 120 are taken in turn, ending on the second 120;
    // without later_wins the first 120 stays.
    void consider(int64_t difference, bool *take)
    {
        *take = difference > 0 && (best < 0 || difference < best || (later_wins && difference == best));
        if (*take)
            best = difference;
    }
};

void air_stick_step(int32_t axis, int32_t side)
{
    const int32_t i = radar_air_designated_index;
    // Needs a valid index into radar_air_visible; otherwise nothing changes.
    if (radar_air_list.head == nullptr || i < 0 || i >= radar_air_visible_count)
        return;
    const radar_air_contact *current = radar_air_visible[i];
    auto value = [axis](const radar_air_contact *c) { return (int64_t)(axis == 0 ? c->display_x : c->display_y); };
    step_pick pick;
    pick.later_wins = axis == 1 && side > 0;
    int32_t winner = i;
    for (int32_t k = 0; k < radar_air_visible_count; k++) {
        if (k == i)
            continue;
        bool take;
        pick.consider((value(radar_air_visible[k]) - value(current)) * side, &take);
        if (take)
            winner = k;
    }
    // Moving to another contact turns automatic choice off. The current contact is designated
    // again even when nothing better is found.
    if (winner != i)
        target_auto_choose = 0;
    radar_air_designated_index = winner;
    radar_designate(&radar_air_visible[winner]->target);
}

void ground_stick_step(int32_t axis, int32_t side)
{
    target_record *current = radar_ground_designated;
    // The designated contact's index in radar_ground_contacts is found by pointer difference; a
    // pointer outside that array makes the step do nothing.
    const ptrdiff_t index = current != nullptr ? current - radar_ground_contacts : -1;
    if (radar_ground_list.head == nullptr || index < 0 || index >= radar_ground_contact_count)
        return;
    // When the designation is laser-marked, only other marked contacts are candidates.
    const bool marked_only = radar_laser_marked(&designated_target) != 0;
    step_pick pick;
    pick.later_wins = axis == 1 && side > 0;
    target_record *winner = current;
    for (target_record *c = radar_ground_list.head; c != nullptr; c = c->next) {
        if (c == current || (marked_only && !radar_laser_marked(c)))
            continue;
        bool take;
        // Sensor-coordinate differences are taken in 64 bits and multiplied by side, so the wanted
        // side is positive.
        pick.consider(((int64_t)c->sensor[axis] - current->sensor[axis]) * side, &take);
        if (take)
            winner = c;
    }
    if (winner != current)
        target_auto_choose = 0;
    radar_ground_designated = winner;
    radar_designate(winner);
}

void target_step(int32_t request)
{
    // With the anti-radiation missile selected, the step goes to the threat selection and
    // automatic choice is left as it is.
    if (weapon_current_type == WEAPON_ANTI_RADIATION) {
        threat_step_request = request;
        return;
    }
    target_auto_choose = 0;
    // On the targeting pod page in ground mode, the pod takes the step and acquires at once.
    if (radar_active_page() == MFD_LANTIRN && !radar_air_mode) {
        lantirn_step_request = request;
        lantirn_acquire();
        return;
    }
    // In pilot control mode the request is dropped, although automatic choice was already turned
    // off above.
    if (control_mode != CONTROL_PILOT)
        target_step_request = request;
}

} // namespace

void radar_designate(const target_record *record)
{
    // A null record is ignored, and designating the designation itself skips a self-copy.
    if (record != nullptr && record != &designated_target)
        designated_target = *record;
}

int32_t gndradar_point_in_cover(const int32_t relative[3])
{
    // Lateral and forward components come from rows 0 and 1 of the ground radar axes. The point
    // must lie inside the half angle and, horizontally, inside the ground range.
    const int32_t lateral = fixed_dot3(radar_ground_axes.m[0], relative);
    const int32_t forward = fixed_dot3(radar_ground_axes.m[1], relative);
    return angle_magnitude_degrees_ok(lateral, forward, radar_ground_half_angle) &&
           radar_length(relative[0], relative[1], 0) <= radar_ground_range_units;
}

target_record *gndradar_marked_from(target_record *from, int32_t forward)
{
    // The search includes from itself; a nonzero forward walks next, zero walks prev.
    for (target_record *c = from; c != nullptr; c = forward ? c->next : c->prev)
        if (radar_laser_marked(c))
            return c;
    return nullptr;
}

void auto_target_reset()
{
    // Back to the start state: automatic choice on, nothing designated, no laser target, a fresh
    // choice due and no pending step.
    target_auto_choose = 1;
    designated_target.kind = TARGET_NONE;
    auto_target_on = 1;
    target_reselect = 1;
    radar_laser_target.kind = TARGET_NONE;
    target_step_request = TARGET_STEP_NONE;
}

int32_t auto_target_enabled() { return auto_target_on; }

void auto_target_update()
{
    // The radar lamp bit follows radar_on on every update; the other lamp bits are kept.
    avionics_lamps = (avionics_lamps & ~AVIONICS_LAMP_RADAR) | (radar_on ? AVIONICS_LAMP_RADAR : 0);
    const bool pod_page = radar_active_page() == MFD_LANTIRN;
    const int32_t pod_auto = lantirn_get_auto();
    const bool pod = pod_targeting_fitted() != 0;
    bool finish = true;
    // With the radar off, and neither the threat selection nor the pod page active, only the laser
    // target can designate, and only for a guided ground weapon.
    if (!radar_on && !arm_threat_targeting && !(pod && pod_page)) {
        laser_choose(true);
        if (radar_laser_target.kind == TARGET_NONE)
            designation_clear();
        else if (radar_guided_ground_weapon())
            radar_designate(&radar_laser_target);
    }
    // The pod on automatic owns the designation, either with the radar on and the pod page shown
    // or with the radar off and a pod fitted. In air mode the contacts are still grouped.
    if (pod_auto && ((radar_on && pod_page) || (!radar_on && pod))) {
        if (radar_air_mode)
            radar_air_group(radar_air_list.head);
    } else {
        // Validation is skipped only for the threat selection in ground mode.
        if (!arm_threat_targeting || radar_air_mode)
            designation_validate();
        // On the pod page with the pod in manual, nothing is designated.
        if (pod_page && !pod_auto) {
            designation_clear();
            return;
        }
        // With the radar off, a shown Maverick page keeps the current designation; otherwise the
        // laser rules apply again. These early returns skip the final clearing of the step
        // request.
        if (!radar_on && !arm_threat_targeting) {
            if (radar_page_shown(MFD_MAVERICK))
                return;
            if (radar_laser_target.kind == TARGET_NONE)
                designation_clear();
            else if (radar_guided_ground_weapon())
                radar_designate(&radar_laser_target);
            return;
        }
        finish = radar_air_mode ? air_choice() : ground_choice(pod_auto);
    }
    // A false choice ends the update early, leaving target_step_request and target_auto_choose as
    // they are.
    if (!finish)
        return;
    // With the switch off, automatic choice never stays on past an update.
    if (!auto_target_on)
        target_auto_choose = 0;
    // The step request is consumed once per update.
    target_step_request = TARGET_STEP_NONE;
}

void radar_stick_select()
{
    if (view_mode != VIEW_COCKPIT)
        return;
    // The timer gains the rounded value of 200 * frame_dt on each call, and the stick is read only
    // once it reaches RADAR_STICK_PERIOD; it then restarts at 0.
    if (radar_stick_timer < RADAR_STICK_PERIOD) {
        radar_stick_timer += (int32_t)std::llround(200.0 * frame_dt);
        return;
    }
    radar_stick_timer = 0;
    int32_t pitch, roll;
    control_get_stick(&pitch, &roll);
    const int32_t p = stick_direction(pitch, true), r = stick_direction(roll, false);
    // In neither air nor ground mode the stick does nothing, though the timer was already
    // restarted.
    auto step = radar_air_mode ? air_stick_step : radar_ground_mode ? ground_stick_step : nullptr;
    if (step == nullptr)
        return;
    // Stick forward (pitch negative) looks farther.
    if (p != 0)
        step(1, -p);
    // Roll steps after pitch and starts from the contact pitch chose, so both can move in one
    // call.
    if (r != 0)
        step(0, r);
}

void target_next() { target_step(TARGET_STEP_NEXT); }
void target_previous() { target_step(TARGET_STEP_PREVIOUS); }

// The key handlers here ignore their arguments and return 1.
int32_t target_next_key(int32_t, key_handler *)
{
    target_next();
    return 1;
}

int32_t target_previous_key(int32_t, key_handler *)
{
    target_previous();
    return 1;
}

int32_t auto_target_toggle(int32_t, key_handler *)
{
    // Ignored in pilot control mode. Either way, a pending step is dropped.
    if (control_mode == CONTROL_PILOT)
        return 1;
    if (auto_target_on) {
        auto_target_on = 0;
        message_panel_print("AUTO TARGET OFF", RADAR_MESSAGE_COLOUR, RADAR_MESSAGE_TICKS);
        target_auto_choose = 0;
        target_step_request = TARGET_STEP_NONE;
    } else {
        auto_target_on = 1;
        message_panel_print("AUTO TARGET ON", RADAR_MESSAGE_COLOUR, RADAR_MESSAGE_TICKS);
        target_step_request = TARGET_STEP_NONE;
        target_auto_choose = 1;
    }
    return 1;
}

// The lock functions are stubs: reset and clear both clear the designation, and the two queries
// always return 0.
void target_lock_reset() { designated_target.kind = TARGET_NONE; }
void target_lock_clear() { designated_target.kind = TARGET_NONE; }
int32_t target_lock_pending() { return 0; }
int32_t target_lock_in_window() { return 0; }
void target_lock_noop(int32_t) {}
const int32_t *target_priority_default() { return DEFAULT_TARGET_CLASSES; }
