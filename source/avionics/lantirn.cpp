// The targeting pod's state, keys and tracking: the line of sight over the
// terrain, the designate key and the laser spot, the per-frame update, and
// the acquisition of ground targets from the radar's ground contacts.
#include "source/avionics/lantirn.h"

#include <cstdlib>
#include <cstring>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/shapedb.h"
#include "library/3dvisual/terrlos.h"
#include "library/debug/fatal.h"
#include "library/maths/matrix.h"
#include "library/maths/vector.h"
#include "library/system/key.h"
#include "source/avionics/avionics.h"
#include "source/avionics/cockproj.h"
#include "source/avionics/lantirn_p.h"
#include "source/avionics/view.h"
#include "source/drone/drone.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/models/models.h"
#include "source/radar/mfd.h"
#include "source/radar/radar.h"
#include "source/radar/tarscan.h"
#include "source/radar/threat.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

// Holds the targeting pod's state as globals and keeps designated_target in step with it. The
// designate key builds the sight line from the aircraft's forward axis, its roll and the pod's
// azimuth and elevation, marches it over the terrain to where it meets the ground, and stores that
// spot. lantirn_laser_spot then hands out either that spot or the designated ground target's
// position. lantirn_update runs each frame: it drops the designation in air mode or above the
// ceiling, and in auto mode calls lantirn_acquire to choose a target from the ground radar's
// contacts. Every terrain height and line-of-sight query goes through the lantirn_world table.
int32_t lantirn_auto;
int32_t lantirn_azimuth, lantirn_elevation;
int32_t lantirn_slew_azimuth, lantirn_slew_elevation;
// The laser spot's ground position, meaningful only while lantirn_spot_valid is set; its height is
// looked up from the terrain when asked for.
int32_t lantirn_spot_valid, lantirn_spot_x, lantirn_spot_z;
int32_t lantirn_spot_hold;
int32_t lantirn_designating;
// Set by every designate key press, even one that is otherwise ignored.
int32_t lantirn_key_flag;
int32_t lantirn_rates[4];
// LANTIRN_STEP_NONE, NEXT or PREVIOUS; lantirn_acquire acts on it and sets it back to NONE.
int32_t lantirn_step_request;
int32_t lantirn_alt_was_held;
// The pod's own target, chosen among marked contacts; while set, it overrides the designation.
target_record lantirn_target;
const void *lantirn_watched_object;
int32_t lantirn_zoom;
int32_t lantirn_aim_point[3];
lantirn_world_routines lantirn_world = {terrain_height, terrain_los};

namespace {

const char LANTIRN_PATH[] = "\\source\\avionics\\lantirn";
constexpr int32_t REFINE_STOP = 100;
constexpr int32_t WAYPOINT_TARGET = 4;
constexpr int32_t NEAR_WAYPOINT = 1555457; // contacts strictly nearer than this to the waypoint
constexpr int64_t ONE = 0x80000000LL;      // 1.0 in 1.31

// Points are x, z, altitude, so the third coordinate is compared with the terrain height under the
// first two.
bool above_terrain(const int32_t p[3]) { return p[2] >= lantirn_world.terrain_height(p[0], p[1]); }

const int32_t *player_point()
{
    // One static buffer: each call overwrites the point that earlier callers may still hold.
    static int32_t p[3];
    p[0] = player_position->x;
    p[1] = player_position->z;
    p[2] = player_position->altitude;
    return p;
}

} // namespace

void lantirn_point_along(const int32_t start[3], const int32_t d[3], int64_t m, int32_t out[3])
{
    // Moves m units along d, whose components are 1.31 fractions: m = 1,000 with d = (0, ONE/2, 0)
    // adds 500 to the second coordinate. The add is unsigned, so it wraps.
    for (int32_t i = 0; i < 3; i++)
        out[i] = (int32_t)((uint32_t)start[i] + (uint32_t)(int32_t)(m * d[i] / ONE));
}

int64_t lantirn_distance3(const int32_t a[3], const int32_t b[3])
{
    // Euclidean distance: the squared differences are summed as 64-bit unsigned values, and
    // isqrt64 takes the root.
    uint64_t sum = 0;
    for (int32_t i = 0; i < 3; i++) {
        const int64_t d = (int64_t)a[i] - b[i];
        sum += (uint64_t)(d * d);
    }
    return (int64_t)isqrt64(sum);
}

bool lantirn_pod_failed() { return (failure_flags[LANTIRN_POD_BYTE] & LANTIRN_POD_BIT) != 0; }
bool lantirn_laser_failed() { return (failure_flags[LANTIRN_LASER_BYTE] & LANTIRN_LASER_BIT) != 0; }

int32_t lantirn_active_page()
{
    return mfd_get_active() == MFD_RIGHT ? mfd_get_right_page() : mfd_get_left_page();
}

bool lantirn_page_shown() { return mfd_get_left_page() == MFD_LANTIRN || mfd_get_right_page() == MFD_LANTIRN; }

int32_t lantirn_aircraft_size()
{
    if (player_object == nullptr)
        return 0;
    return lantirn_shape_size(player_object->shape);
}

int32_t lantirn_shape_size(int32_t shape)
{
    const shape_header *h = obj3d_shape(shape);
    if (h == nullptr)
        return 0;
    // The larger of radius and height stands for the shape's size; a missing shape gives 0.
    return h->radius > h->height ? h->radius : h->height;
}

void lantirn_sight_matrix(matrix3 *m)
{
    // Starts from the aircraft's forward axis (matrix row 1), adds the player's roll, then turns
    // by the pod's azimuth about z and its elevation about x; row 1 of the result is the line of
    // sight.
    const int32_t forward[3] = {player_position->matrix.m[1][0], player_position->matrix.m[1][1],
                                player_position->matrix.m[1][2]};
    matrix_from_forward(forward, m);
    matrix3 roll;
    matrix_from_angles_yx(0, (uint32_t)player_roll, &roll);
    matrix_multiply(&roll, m, m);
    matrix_premul_z(m, (uint32_t)lantirn_azimuth);
    matrix_premul_x(m, (uint32_t)lantirn_elevation);
}

int32_t lantirn_line_of_sight(int32_t range, const int32_t start[3], const matrix3 *direction, int32_t size)
{
    const int32_t *d = direction->m[1];
    const int32_t *player = player_point();
    // At or above the ray floor there is no marching: a level or climbing ray returns the full
    // range, and a falling one returns the slant distance down to the floor height.
    if (player[2] >= LANTIRN_RAY_FLOOR) {
        if (d[2] >= 0)
            return range;
        const uint64_t length = isqrt64((uint64_t)((int64_t)d[0] * d[0]) + (uint64_t)((int64_t)d[1] * d[1]) +
                                        (uint64_t)((int64_t)d[2] * d[2]));
        // Example: a ray twice as long as its downward part gives quotient 2, so 1,000 units above
        // the floor yields 2,000. The integer quotient truncates, and the result is capped at
        // range.
        const int64_t quotient = (int64_t)(length / (uint64_t)std::llabs((int64_t)d[2]));
        const int64_t result = quotient * ((int64_t)player[2] - LANTIRN_RAY_FLOOR);
        return result < range ? (int32_t)result : range;
    }
    // March in steps of 100 ft while the sample is above the ground and in range.
    int64_t m = 0, last_pass = -1;
    int32_t p[3];
    for (;;) {
        lantirn_point_along(start, d, m, p);
        // Stops at the first sample under the ground or farther from the player than range.
        if (!above_terrain(p) || lantirn_distance3(p, player) > range)
            break;
        last_pass = m;
        m += LANTIRN_RAY_STEP;
    }
    // If the stopping sample is within size of the player, the refinement carries on from it;
    // otherwise it backs up to the last good sample.
    if (lantirn_distance3(p, player) > size) {
        // A start already under the ground has nothing to go back to.
        if (last_pass < 0)
            return 0;
        m = last_pass;
    }
    // Then closer, halving the step.
    for (int64_t step = LANTIRN_RAY_STEP; step > REFINE_STOP;) {
        lantirn_point_along(start, d, m + step, p);
        if (above_terrain(p) && lantirn_distance3(p, player) < range)
            m += step;
        else
            step /= 2;
    }
    lantirn_point_along(start, d, m, p);
    // The distance is measured from start, not from the player, and capped to fit an int32.
    const int64_t result = lantirn_distance3(p, start);
    return result > INT32_MAX ? INT32_MAX : (int32_t)result;
}

void lantirn_reset()
{
    // Returns the pod to manual with no spot, rates, step request, pod target or watched object.
    lantirn_auto = 0;
    lantirn_azimuth = lantirn_elevation = 0;
    lantirn_slew_azimuth = lantirn_slew_elevation = 0;
    lantirn_spot_valid = lantirn_spot_x = lantirn_spot_z = 0;
    lantirn_spot_hold = 0;
    lantirn_designating = 0;
    lantirn_key_flag = 0;
    lantirn_clear_rates();
    lantirn_step_request = LANTIRN_STEP_NONE;
    lantirn_alt_was_held = 0;
    lantirn_target = {};
    lantirn_watched_object = nullptr;
}

void lantirn_register_keys() { key_add_handler(LANTIRN_KEY_DESIGNATE, lantirn_key_designate); }

void lantirn_clear_rates() { std::memset(lantirn_rates, 0, sizeof(lantirn_rates)); }

int32_t lantirn_key_designate(int32_t, key_handler *)
{
    // The flag is set before any check, and the handler returns 1 on every path, so the key counts
    // as handled even when ignored.
    lantirn_key_flag = 1;
    // Ignored unless the active display shows the pod page, the pod and laser work, and weapons
    // are not in air mode.
    if (lantirn_active_page() != MFD_LANTIRN || lantirn_pod_failed() || weapon_air_mode || lantirn_laser_failed())
        return 1;
    if (lantirn_spot_valid) {
        // A second press releases the spot.
        lantirn_spot_valid = 0;
        lantirn_spot_hold = 0;
        lantirn_clear_rates();
        return 1;
    }
    // In auto mode, with no player, or at the ceiling, the press does nothing more.
    if (lantirn_auto || player_position == nullptr || player_position->altitude >= LANTIRN_CEILING)
        return 1;
    // A new manual spot replaces any designated target.
    designated_target.kind = TARGET_NONE;
    matrix3 sight;
    lantirn_sight_matrix(&sight);
    int32_t start[3];
    // The ray starts the aircraft's size ahead along the sight line, so the march begins beyond
    // the larger of its radius and height.
    lantirn_point_along(player_point(), sight.m[1], lantirn_aircraft_size(), start);
    const int32_t distance = lantirn_line_of_sight(LANTIRN_RANGE, start, &sight, lantirn_aircraft_size());
    int32_t spot[3];
    lantirn_point_along(start, sight.m[1], distance, spot);
    // Only x and z are stored; lantirn_laser_spot reads the height from the terrain.
    lantirn_spot_x = spot[0];
    lantirn_spot_z = spot[1];
    lantirn_spot_valid = 1;
    lantirn_spot_hold = 1;
    lantirn_designating = 1;
    lantirn_clear_rates();
    return 1;
}

int32_t lantirn_laser_spot(int32_t *x, int32_t *z, int32_t *altitude)
{
    // Returns 0 with the position filled in, or -1 with the outputs untouched.
    if (lantirn_laser_failed())
        return -1;
    // While either display shows the pod page, only the manual spot counts, even with a designated
    // target.
    if (lantirn_page_shown()) {
        if (!lantirn_spot_valid)
            return -1;
        *x = lantirn_spot_x;
        *z = lantirn_spot_z;
        *altitude = lantirn_world.terrain_height(lantirn_spot_x, lantirn_spot_z);
        return 0;
    }
    // Otherwise a designated ground or surface target gives its position, provided
    // pod_targeting_fitted agrees.
    if (designated_target.kind != TARGET_NONE && lantirn_ground_target(&designated_target) && pod_targeting_fitted()) {
        int32_t p[3];
        if (!target_get_position(&designated_target, p))
            return -1;
        *x = p[0];
        *z = p[1];
        *altitude = lantirn_world.terrain_height(p[0], p[1]);
        return 0;
    }
    return -1;
}

bool lantirn_ground_target(target_record *t)
{
    // Ground targets, or mobile ones whose class is surface.
    return t->kind == TARGET_GROUND || (t->kind == TARGET_MOBILE && target_get_class(t) == TARGET_CLASS_SURFACE);
}

void lantirn_set_auto(int32_t flag)
{
    // Every call resets the zoom to 1.
    lantirn_zoom = 1;
    // With a laser-guided bomb type selected, leaving auto with a designation keeps the spot held,
    // and entering auto with none runs an acquisition first.
    if (weapon_current_type >= LANTIRN_LGB_FIRST && weapon_current_type <= LANTIRN_LGB_LAST) {
        if (!flag && designated_target.kind != TARGET_NONE)
            lantirn_spot_hold = 1;
        if (flag && !lantirn_auto && designated_target.kind == TARGET_NONE)
            lantirn_acquire();
        lantirn_auto = flag;
    } else {
        // For any other weapon the pod is forced to auto whatever the flag, and the hold is
        // released.
        lantirn_auto = 1;
        lantirn_spot_hold = 0;
    }
}

int32_t lantirn_get_auto() { return lantirn_auto; }
int32_t lantirn_get_designating() { return lantirn_designating; }

void lantirn_hold_spot(int32_t flag)
{
    // The hold changes only in manual; in auto it is left alone.
    if (!lantirn_auto)
        lantirn_spot_hold = flag;
}

void lantirn_drop_spot() { lantirn_spot_valid = 0; }

// ---- The update ----

namespace {

// True when a designation exists but is destroyed, has no position, lies beyond LANTIRN_RANGE in x
// and z from the aircraft, or has no terrain line of sight to it; false when there is none.
bool designation_lost()
{
    target_record &t = designated_target;
    if (t.kind == TARGET_NONE)
        return false;
    if (target_is_destroyed(&t))
        return true;
    int32_t p[3];
    if (!target_get_position(&t, p))
        return true;
    const int32_t *own = player_point();
    if (avionics_distance(own[0], own[1], p[0], p[1]) > LANTIRN_RANGE)
        return true;
    return lantirn_world.terrain_los(own, p, 3) == 0;
}

} // namespace

void lantirn_update()
{
    if (player_position == nullptr)
        return;
    // Loss is judged once, before this frame's changes, and only the auto acquisition below uses
    // it.
    const bool lost = designation_lost();
    // Air mode drops the spot and the step request, and the designation too while the pod page is
    // active.
    if (weapon_air_mode) {
        lantirn_spot_valid = 0;
        target_step_request = 0;
        if (lantirn_active_page() == MFD_LANTIRN)
            designated_target.kind = TARGET_NONE;
    }
    // Auto acquisition needs the pod page active, a working laser, and the radar off or weapons
    // out of air mode. It reruns when there is no designation, a step is asked for, the
    // designation was lost, or it is not a ground target.
    if (lantirn_auto && (!radar_on || !weapon_air_mode) && !lantirn_laser_failed() &&
        lantirn_active_page() == MFD_LANTIRN) {
        if (designated_target.kind == TARGET_NONE || lantirn_step_request != LANTIRN_STEP_NONE || lost ||
            !lantirn_ground_target(&designated_target))
            lantirn_acquire();
    }
    // At or above the ceiling the designation and the spot are both dropped.
    if (player_position->altitude >= LANTIRN_CEILING) {
        designated_target.kind = TARGET_NONE;
        lantirn_spot_valid = 0;
    }
    // Outside the cockpit view the spot follows the designated target, keeping its old place when
    // no position is available.
    if (view_mode != VIEW_COCKPIT && lantirn_page_shown() && lantirn_spot_valid && designated_target.kind != TARGET_NONE) {
        int32_t p[3];
        if (target_get_position(&designated_target, p)) {
            lantirn_spot_x = p[0];
            lantirn_spot_z = p[1];
        }
    }
}

// ---- Acquisition ----

namespace {

bool marked(const target_record *t) { return target_is_lased(t) != 0; }

// Linear search of the ground radar list by object; -1 when absent.
int32_t contact_index(const void *object)
{
    const int32_t n = gndradar_contact_count();
    for (int32_t i = 0; i < n; i++)
        if (gndradar_contact(i)->object == object)
            return i;
    return -1;
}

int32_t first_marked(int32_t from, int32_t to, int32_t step)
{
    // Scans from `from` toward `to`, which is excluded, so from == to finds nothing:
    // first_marked(-1, -1, -1) returns -1 at once.
    for (int32_t i = from; i != to; i += step)
        if (marked(gndradar_contact(i)))
            return i;
    return -1;
}

bool pod_target_dropped(target_record &t)
{
    // Any kind other than ground, mobile or none is a fatal error.
    if (t.kind != TARGET_GROUND && t.kind != TARGET_MOBILE && t.kind != TARGET_NONE) {
        fatal_error("unknown object type %d", LANTIRN_PATH, __LINE__, t.kind);
        return true;
    }
    if (t.kind == TARGET_NONE)
        return true;
    // Dropped once the radar shows no symbol for it or it is destroyed.
    if (!gndradar_object_symbol(&t) || target_is_destroyed(&t))
        return true;
    int32_t p[3];
    if (!target_get_position(&t, p))
        return true;
    int32_t bearing = 0, elevation = 0;
    const int32_t *own = player_point();
    vec_relative_angles(own, &player_position->matrix, p, &bearing, &elevation);
    // Dropped when its bearing from the nose is outside ±LANTIRN_FIELD or it is beyond
    // LANTIRN_RANGE.
    if (bearing > LANTIRN_FIELD || bearing < -LANTIRN_FIELD)
        return true;
    return avionics_distance(own[0], own[1], p[0], p[1]) > LANTIRN_RANGE;
}

void designate(int32_t i)
{
    // Copies contact i whole; both callers reach it only when the contact count is above zero.
    designated_target = *gndradar_contact(i);
}

// The nearest target waypoint's search (no pod target, the auto-target
// choice pending).
void acquire_by_waypoint(int32_t count)
{
    // The target waypoint is searched within the ground radar's range, starting from the head of
    // the current waypoint list.
    const int32_t range = gndradar_range();
    int32_t distance = 0;
    waypoint *w = user_drone != nullptr && user_drone->current_waypoint != nullptr
                      ? waypoint_nearest_of_type(waypoint_first(user_drone->current_waypoint), WAYPOINT_TARGET,
                                                 range, &distance)
                      : nullptr;
    // With no target waypoint, the first contact is taken if nothing is designated or a reselect
    // is pending.
    if (w == nullptr) {
        if (designated_target.kind == TARGET_NONE || target_reselect) {
            designate(0);
            target_reselect = 0;
        }
        return;
    }
    int32_t found = -1;
    // A new search runs when there is no designation, its position is unknown, or it is farther
    // than radar range from the waypoint.
    bool search = designated_target.kind == TARGET_NONE;
    if (!search) {
        int32_t p[3];
        search = !target_get_position(&designated_target, p) || avionics_distance(p[0], p[1], w->x, w->z) > range;
    }
    if (search) {
        // Only contacts strictly nearer the waypoint than NEAR_WAYPOINT qualify; the nearest wins,
        // and a tie keeps the earlier index.
        int64_t best = NEAR_WAYPOINT;
        for (int32_t i = 0; i < count; i++) {
            int32_t p[3];
            if (!target_get_position(gndradar_contact(i), p))
                continue;
            const int64_t d = avionics_distance(p[0], p[1], w->x, w->z);
            if (d < best) {
                best = d;
                found = i;
            }
        }
    }
    // A found contact that is already designated changes nothing; without a new find, contact 0 is
    // taken only when nothing is designated or a reselect is pending.
    if (found >= 0 && gndradar_contact(found)->object != designated_target.object) {
        designate(found);
        target_reselect = 0;
    } else if (designated_target.kind == TARGET_NONE || target_reselect) {
        designate(0);
    }
}

} // namespace

void lantirn_acquire()
{
    const int32_t count = gndradar_contact_count();
    // 1. The pod target, kept while the radar shows it ahead and in range.
    if (lantirn_target.kind != TARGET_NONE && pod_target_dropped(lantirn_target)) {
        lantirn_target.kind = TARGET_NONE;
        const int32_t i = first_marked(0, count, 1);
        if (i >= 0)
            lantirn_target = *gndradar_contact(i);
    }
    // 2. A step to the next or previous marked contact; from the head (next)
    // or the tail (previous) when none lies beyond the designation or the
    // designation is not in the list.
    if (lantirn_target.kind != TARGET_NONE && lantirn_step_request != LANTIRN_STEP_NONE && count > 0) {
        // Example with five contacts and the designation at 2: next tries 3 and 4, then wraps to
        // 0..2; previous tries 1 and 0, then 4 down to 2.
        const int32_t at = contact_index(designated_target.object);
        int32_t choice;
        if (lantirn_step_request == LANTIRN_STEP_NEXT) {
            // With the designation absent from the list (at = -1), next scans the whole list from
            // the head and previous from the tail.
            choice = at >= 0 ? first_marked(at + 1, count, 1) : -1;
            if (choice < 0)
                choice = first_marked(0, at >= 0 ? at + 1 : count, 1);
        } else {
            choice = at >= 0 ? first_marked(at - 1, -1, -1) : -1;
            if (choice < 0)
                choice = first_marked(count - 1, at >= 0 ? at - 1 : -1, -1);
        }
        if (choice >= 0)
            lantirn_target = *gndradar_contact(choice);
    }
    // A pod target always becomes the designation.
    if (lantirn_target.kind != TARGET_NONE) {
        designated_target = lantirn_target;
    } else if (!arm_threat_targeting) {
        if (count == 0) {
            designated_target.kind = TARGET_NONE;
            target_step_request = 0;
            if (lantirn_auto)
                lantirn_spot_valid = 0;
        } else if (target_auto_choose) {
            acquire_by_waypoint(count);
        } else {
            const int32_t at = designated_target.kind != TARGET_NONE ? contact_index(designated_target.object) : -1;
            // A designation missing from the list falls back to the first contact and turns auto
            // choice on.
            if (at < 0) {
                designate(0);
                target_auto_choose = 1;
            } else if (lantirn_step_request == LANTIRN_STEP_NEXT) {
                // Manual stepping wraps: with five contacts, next from 4 gives 0 and previous from
                // 0 gives 4; with no step, the same contact is designated again from its current
                // record.
                designate(at + 1 < count ? at + 1 : 0);
            } else if (lantirn_step_request == LANTIRN_STEP_PREVIOUS) {
                designate(at > 0 ? at - 1 : count - 1);
            } else {
                designate(at);
            }
        }
    }
    // Auto choice stays on only while auto targeting is enabled, and the step request is used up
    // on every call.
    if (!auto_target_enabled())
        target_auto_choose = 0;
    lantirn_step_request = LANTIRN_STEP_NONE;
}
