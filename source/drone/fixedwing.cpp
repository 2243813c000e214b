// The fixed-wing flight phases: each step the handlers are asked in a fixed
// order - pull-up, landing roll, take-off, approach, air combat, cruise -
// and the first that takes the step flies it. A jet starting on a runway
// taxies (phase 7), takes off (2), cruises its route (1), fights (4, 5),
// approaches its landing waypoint (3), rolls out (7) and parks at its last
// waypoint.
#include <cmath>
#include <cstdlib>

#include "library/maths/distance.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/dstep.h"
#include "source/drone/dworld.h"
#include "source/drone/movement.h"
#include "source/drone/ship.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/truncate.h"

namespace {
// Angles take 0x7FFFFFFF as a half turn (the pi in within_angle), so one degree is 2^32 / 360,
// rounded.
constexpr int32_t ONE_DEGREE = 11930465;
// deg(10) is 119304650; the product overflows int32 from 180 degrees up, and this file only asks
// for 2, 5 and 10.
constexpr int32_t deg(int32_t degrees)
{
    return degrees * ONE_DEGREE;
}
constexpr int32_t TAXI_SPEED = 8640;        // 20 knots
// On the ground below this speed the take-off phase keeps taxiing; at or above it, or once
// airborne, it steers the climb with this as the minimum speed.
constexpr int32_t ROTATE_SPEED = 60480;     // 140 knots
// The landing roll takes over an aircraft this low over a ground waypoint:
// from this height (5 ft) the steering already counts it as at that
// waypoint, and left to the approach it would float on at the flare's pitch.
constexpr int32_t ON_GROUND = 1280;         // 5 ft
// An approach below this height flies on to the touchdown waypoint whatever approach_aligned says,
// so a low aircraft is never sent back to the approach waypoint.
constexpr int32_t APPROACH_LOW = 2560;      // 10 ft
// approach_aligned judges the heading only between these two distances from the touchdown
// waypoint; nearer or farther it reports aligned.
constexpr int32_t ALIGN_NEAR = 256000;      // 1000 ft
constexpr int32_t ALIGN_FAR = 3072000;      // 12000 ft
// approach_speed rises linearly from APPROACH_FLOOR at distance 0 to APPROACH_FLOOR +
// APPROACH_RISE = 156160 at this range, which equals APPROACH_FAR, so the speed has no jump at the
// boundary.
constexpr int32_t APPROACH_RANGE = 4055040; // 3 statute miles
constexpr int32_t APPROACH_FLOOR = 30720;   // 71 knots at the threshold
constexpr int32_t APPROACH_RISE = 125440;   // 290 knots over the 3 miles
constexpr int32_t APPROACH_FAR = 156160;    // 361 knots
// The pull-up starts when the terrain under the predicted point plus this clearance is higher than
// the predicted altitude.
constexpr int32_t PULL_UP_CLEARANCE = 76800; // 300 ft
// fixed_wing_taxi's arrival radius: the larger of this and one step's travel at the current speed.
constexpr int32_t TAXI_ARRIVAL = 7680;      // 30 ft
// The cruise arrival radius, to which movement_arrival_distance adds its own share.
constexpr int32_t CRUISE_ARRIVAL = 153600;  // 600 ft
// Task types read from task_of: a bomber of either kind keeps aiming at its waypoints until
// DRONE_FLAG_SURFACE_USED is set, and a strategic bomber may advance along its route even while
// engaging.
enum : int32_t { TASK_BOMBING_STRATEGIC = 13, TASK_BOMBING_TACTICAL = 14 };

// The drone's row of drone_performance_table, indexed by the PERF_* constants.
const int32_t *performance_of(const drone *d)
{
    return drone_performance_table[drone_performance_row(d)];
}

// A waypoint counts as on the ground only at altitude 0; a null waypoint does not.
int32_t on_ground(const waypoint *w)
{
    return w != nullptr && w->altitude == 0;
}

// The signed, wrapped angle of the aim off the heading, using only x and z; an aim at the drone's
// own point gives 0.
int32_t bearing_error(const drone *d, const int32_t aim[3])
{
    int32_t dx = wrap_sub(aim[0], d->position.x);
    int32_t dz = wrap_sub(aim[1], d->position.z);
    int32_t b = dx == 0 && dz == 0 ? d->heading : (int32_t)atan2_angle(dx, dz);
    return wrap_sub(b, d->heading);
}

// The angle between two horizontal directions is under the limit (the
// arc-cosine table; directions of no length never are).
int32_t within_angle(double ax, double az, double bx, double bz, int32_t limit)
{
    double al = std::hypot(ax, az), bl = std::hypot(bx, bz);
    if (al == 0 || bl == 0)
        return 0;
    double c = (ax * bx + az * bz) / (al * bl);
    // The cosine is mapped to 0..2^31-1 for the arccos table: c = 0.5 gives 1073741823; the sign
    // is dealt with afterwards.
    uint32_t magnitude = (uint32_t)truncate_int32(std::fabs(c) * 2147483647.0);
    uint32_t angle = trig_arccos(magnitude);
    if (c < 0)
        angle = 0x7FFFFFFFu - angle; // acos(-x) = pi - acos(x)
    return angle < (uint32_t)limit;
}

// The route advances only for a live drone that arrived; the gear model is updated every step
// either way.
void finish_step(drone *d, int32_t arrived)
{
    if (arrived && d->destroyed == 0)
        fixed_wing_next_waypoint(d);
    drone_update_gear_model(d);
}
} // namespace

// Example: half the range, 2027520, gives 30720 + 125440 * 2027520 / 4055040 = 93440. The product
// is taken in 64 bits; a negative distance gets APPROACH_FAR.
int32_t approach_speed(int32_t distance)
{
    if (distance >= APPROACH_RANGE || distance < 0)
        return APPROACH_FAR;
    return (int32_t)(APPROACH_FLOOR + (int64_t)APPROACH_RISE * distance / APPROACH_RANGE);
}

// Returns 1 when there is nothing to judge: no current or next waypoint, or the drone outside
// 1000..12000 ft of the current waypoint. Otherwise it returns 1 only if the horizontal velocity
// lies within 10 degrees of the direction from the current waypoint to the next; a zero velocity
// fails.
int32_t approach_aligned(const drone *d)
{
    const waypoint *c = d->current_waypoint;
    if (c == nullptr || c->next == nullptr)
        return 1;
    int32_t at[3], here[3], there[3];
    movement_position_of(d, at);
    movement_waypoint_point(c, here);
    movement_waypoint_point(c->next, there);
    int32_t r = movement_distance2(at, here);
    if (r < ALIGN_NEAR || r > ALIGN_FAR)
        return 1;
    return within_angle(d->velocity[0], d->velocity[1], (double)there[0] - here[0], (double)there[1] - here[1],
                        deg(10));
}

// A held waypoint keeps the drone where it is. Advancing uses the current waypoint's hold time,
// and landing on an approach waypoint sets DRONE_FLAG_GOING_HOME, which makes cruise aim at the
// waypoints; at the last waypoint movement_route_end takes over.
void fixed_wing_next_waypoint(drone *d)
{
    if (movement_hold_waypoint(d) != 0)
        return;
    waypoint *c = d->current_waypoint;
    if (c == nullptr)
        return;
    if (c->next != nullptr) {
        movement_advance(d, c->hold_time);
        if (d->current_waypoint->type == WAYPOINT_APPROACH)
            d->flags |= DRONE_FLAG_GOING_HOME;
        return;
    }
    movement_route_end(d);
}

// Returns 1 without moving when the drone is stopped and the waypoint's speed is 0. Otherwise the
// wanted speed is capped, and the throttle is the speed error times 2^31 / k, clamped to plus or
// minus acceleration * 2^31 / (k + 1) and to INT32_MAX; a k of 0 or less leaves the throttle at 0.
int32_t fixed_wing_taxi(drone *d, const int32_t aim[3], int32_t acceleration, int32_t speed_cap)
{
    if (d->speed == 0 && movement_waypoint_speed(d->current_waypoint) == 0)
        return 1;
    int32_t e = bearing_error(d, aim);
    d->flags &= ~DRONE_FLAG_HARD_MANOEUVRE;
    int32_t d3 = approx_dist3(wrap_sub(aim[0], d->position.x), wrap_sub(aim[1], d->position.z),
                              wrap_sub(aim[2], d->position.altitude));
    // More than 2 degrees off the aim quarters the cap, so a taxi cap of 8640 becomes 2160 while
    // the aircraft turns.
    if (abs32(e) > deg(2))
        speed_cap /= 4;
    int32_t wanted = drone_desired_speed(d, aim, 0, d3);
    if (wanted > speed_cap)
        wanted = speed_cap;
    int64_t k = performance_of(d)[PERF_ACCELERATION];
    int32_t throttle = 0;
    if (k > 0) {
        int64_t limit = ((int64_t)acceleration << 31) / (k + 1);
        int64_t t = ((int64_t)wanted - d->speed) * 2147483648LL / k;
        if (limit > INT32_MAX)
            limit = INT32_MAX;
        throttle = (int32_t)(t < -limit ? -limit : t > limit ? limit : t);
    }
    // On a committed rollout the aircraft brakes above taxi speed with the same throttle magnitude
    // made negative, and at or below taxi speed it coasts with throttle 0.
    if (d->air_phase == AIR_PHASE_ROLLOUT && d->landing_committed != 0)
        throttle = d->speed > TAXI_SPEED ? -abs32(throttle) : 0; // a landed aircraft only brakes
    int32_t step = per_step(d->speed);
    // Arrival is judged against the distance before this step's move.
    int32_t arrived = (step > TAXI_ARRIVAL ? step : TAXI_ARRIVAL) > d3;
    airframe_ground_roll(d, throttle, e);
    airframe_move(d);
    return arrived;
}

// Only asked in combat or pull-up toward an airborne waypoint. It can switch combat into pull-up,
// and it gives the step back to the combat handler once the nose is up.
int32_t phase_pull_up(drone *d)
{
    if (d->air_phase != AIR_PHASE_COMBAT && d->air_phase != AIR_PHASE_PULL_UP)
        return 0;
    const waypoint *c = d->current_waypoint;
    if (c == nullptr || c->altitude == 0)
        return 0;
    int32_t v[3];
    velocity_per_second(d, v);
    // The predicted point is six times velocity_per_second's vector ahead, in 64 bits, and it is
    // clamped into the world before the terrain lookup.
    int64_t px = (int64_t)d->position.x + 6LL * v[0], pz = (int64_t)d->position.z + 6LL * v[1];
    int64_t pa = (int64_t)d->position.altitude + 6LL * v[2];
    auto inside = [](int64_t a) { return (int32_t)(a < 0 ? 0 : a > (int64_t)MOVEMENT_WORLD_MAX ? (int64_t)MOVEMENT_WORLD_MAX : a); };
    if ((int64_t)drone_world.terrain_height(inside(px), inside(pz)) + PULL_UP_CLEARANCE > pa)
        d->air_phase = AIR_PHASE_PULL_UP;
    if (d->air_phase != AIR_PHASE_PULL_UP)
        return 0;
    // With the nose above the horizon the phase returns to combat, and the later handlers fly this
    // step.
    if (d->pitch > 0) {
        d->air_phase = AIR_PHASE_COMBAT; // nose up: the combat flies again
        return 0;
    }
    // The pitch request aims at 5 degrees nose up, limited to per_step of 10 degrees; the roll
    // request levels the wings.
    int32_t up = per_step(wrap_sub(deg(5), d->pitch));
    int32_t most = per_step(deg(10));
    int32_t pitch_request = up < most ? up : most;
    int32_t roll_request = per_step(fixed_neg(d->roll));
    int32_t throttle = d->position.matrix.m[1][2]; // the sine of the pitch: it slows in the dive
    airframe_manoeuvre(d, throttle, 0, pitch_request, roll_request, performance_of(d)[PERF_MIN_SPEED]);
    airframe_move(d);
    return 1;
}

// Takes rollout steps, and approach or phase-none steps near a ground waypoint; the handler also
// taxis an aircraft along ground waypoints before take-off.
int32_t phase_landing_roll(drone *d)
{
    int32_t phase = d->air_phase;
    if (phase != AIR_PHASE_APPROACH && phase != AIR_PHASE_ROLLOUT && phase != AIR_PHASE_NONE)
        return 0;
    waypoint *c = d->current_waypoint;
    // Declines away from a ground waypoint, above 5 ft, or when fast without a landing commitment,
    // so an uncommitted aircraft only taxis here at TAXI_SPEED or less.
    if (!on_ground(c) || d->position.altitude > ON_GROUND ||
        (d->speed > TAXI_SPEED && d->landing_committed == 0))
        return 0;
    d->air_phase = AIR_PHASE_ROLLOUT;
    int32_t aim[3];
    movement_waypoint_point(c, aim);
    const int32_t *perf = performance_of(d);
    int32_t arrived;
    // A committed aircraft that is still fast brakes toward taxi speed at a quarter of its
    // acceleration; otherwise it taxis gently at an eighth, capped at taxi speed if committed or
    // at its maximum speed if not.
    if (d->landing_committed != 0 && d->speed > TAXI_SPEED)
        arrived = fixed_wing_taxi(d, aim, perf[PERF_ACCELERATION] / 4, TAXI_SPEED);
    else
        arrived = fixed_wing_taxi(d, aim, perf[PERF_ACCELERATION] / 8,
                                  d->landing_committed != 0 ? TAXI_SPEED : perf[PERF_MAX_SPEED]);
    finish_step(d, arrived);
    return 1;
}

// Asked after the landing roll, so a slow rollout toward a ground waypoint stays there; take-off
// needs a current waypoint and a previous one that is absent or on the ground.
int32_t phase_takeoff(drone *d)
{
    if (d->air_phase != AIR_PHASE_ROLLOUT && d->air_phase != AIR_PHASE_TAKEOFF)
        return 0;
    waypoint *c = d->current_waypoint;
    const waypoint *p = d->previous_waypoint;
    if (c == nullptr || (p != nullptr && p->altitude > 0))
        return 0;
    int32_t aim[3];
    movement_waypoint_point(c, aim);
    d->air_phase = AIR_PHASE_TAKEOFF;
    d->flags &= ~DRONE_FLAG_GOING_HOME;
    const int32_t *perf = performance_of(d);
    int32_t arrived;
    // On the runway below rotate speed, more than 2 degrees off means turning slowly at taxi speed
    // and aligned means the full roll. Past that the drone steers its climb with ROTATE_SPEED as
    // the minimum speed and its own speed as the arrival radius.
    if (d->position.altitude == 0 && d->speed < ROTATE_SPEED) {
        if (abs32(bearing_error(d, aim)) > deg(2))
            arrived = fixed_wing_taxi(d, aim, perf[PERF_ACCELERATION] / 8, TAXI_SPEED); // turning on the spot
        else
            arrived = fixed_wing_taxi(d, aim, perf[PERF_ACCELERATION] / 4, perf[PERF_MAX_SPEED]); // the roll
    } else {
        arrived = fixed_wing_steer(d, aim, perf[PERF_PITCH_RATE], perf[PERF_TURN_RATE], ROTATE_SPEED, d->speed);
    }
    finish_step(d, arrived);
    return 1;
}

int32_t phase_landing_approach(drone *d)
{
    if (d->air_phase != AIR_PHASE_CRUISE && d->air_phase != AIR_PHASE_APPROACH)
        return 0;
    waypoint *c = d->current_waypoint;
    if (!on_ground(c))
        return 0;
    // This is set before the alignment test, so even a redirected aircraft brakes after touchdown
    // in the landing roll.
    d->landing_committed = 1;
    // High and misaligned: the current waypoint becomes the route's first approach waypoint, if
    // there is one, and the step is left to combat or cruise.
    if (d->position.altitude > APPROACH_LOW && approach_aligned(d) == 0) {
        waypoint *approach = waypoint_find_type(d->first_waypoint, WAYPOINT_APPROACH);
        if (approach != nullptr)
            d->current_waypoint = approach;
        return 0; // the later handlers fly toward it
    }
    int32_t aim[3], at[3];
    movement_waypoint_point(c, aim);
    movement_position_of(d, at);
    const int32_t *perf = performance_of(d);
    // The floor is the lower of approach_speed and the airframe's minimum speed; the approach
    // speed shrinks toward APPROACH_FLOOR as the distance to touchdown closes.
    int32_t floor = approach_speed(movement_distance2(at, aim));
    if (floor > perf[PERF_MIN_SPEED])
        floor = perf[PERF_MIN_SPEED];
    d->air_phase = AIR_PHASE_APPROACH;
    int32_t arrived = fixed_wing_steer(d, aim, perf[PERF_PITCH_RATE], perf[PERF_TURN_RATE], floor, d->speed);
    finish_step(d, arrived);
    return 1;
}

int32_t phase_cruise(drone *d)
{
    int32_t engaging = (d->flags & DRONE_FLAG_ENGAGING) != 0;
    int32_t r = CRUISE_ARRIVAL + movement_arrival_distance(d);
    int32_t aim[3];
    int32_t bombing = d->task_of != nullptr &&
                      (d->task_of->type == TASK_BOMBING_STRATEGIC || d->task_of->type == TASK_BOMBING_TACTICAL);
    // The drone aims at its route waypoint when going home, or when bombing before
    // DRONE_FLAG_SURFACE_USED is set; otherwise drone_aim_point chooses the point.
    if (d->current_waypoint != nullptr &&
        ((d->flags & DRONE_FLAG_GOING_HOME) != 0 || (bombing && (d->flags & DRONE_FLAG_SURFACE_USED) == 0)))
        movement_waypoint_point(d->current_waypoint, aim);
    else
        drone_aim_point(d, aim);
    // A destroyed drone claims the step without steering, so no later handler runs for it.
    if (d->destroyed != 0)
        return 1;
    d->air_phase = AIR_PHASE_CRUISE;
    const int32_t *perf = performance_of(d);
    int32_t arrived =
        fixed_wing_steer(d, aim, perf[PERF_PITCH_RATE], perf[PERF_TURN_RATE], perf[PERF_MIN_SPEED], r);
    // Arrival counts only for a free drone: one not engaging and without a target, or one on a
    // strategic bombing task, which keeps to its route regardless.
    int32_t free_to_advance = (!engaging && movement_target(d) == nullptr) ||
                              (d->task_of != nullptr && d->task_of->type == TASK_BOMBING_STRATEGIC);
    finish_step(d, arrived && free_to_advance);
    return 1;
}

// Combat is asked only while engaging or already in combat. Cruise always returns 1, so every step
// ends with 1 from some handler.
int32_t fixed_wing_update(drone *d)
{
    if (phase_pull_up(d) || phase_landing_roll(d) || phase_takeoff(d) || phase_landing_approach(d))
        return 1;
    if (((d->flags & DRONE_FLAG_ENGAGING) != 0 || d->air_phase == AIR_PHASE_COMBAT) && phase_air_combat(d))
        return 1;
    return phase_cruise(d);
}
