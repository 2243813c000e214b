// Helicopter and ship steering: one step that banks, climbs and speeds the
// drone toward an aim point within the limits of its row of the drone
// performance table, and the speed a drone wants, which the fixed-wing
// steering shares.
#include <cstdlib>

#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/shapedb.h"
#include "library/maths/distance.h"
#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "source/drone/dgeom.h"
#include "source/drone/drone.h"
#include "source/drone/dstep.h"
#include "source/drone/dweapon.h"
#include "source/drone/dworld.h"
#include "source/drone/movement.h"
#include "source/drone/notify.h"
#include "source/drone/objtype.h"
#include "source/drone/ship.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/models/models.h"
#include "source/truncate.h"
#include "source/weapons/targets.h"

namespace {
// A binary angle of the degrees, rounded to the nearest unit.
constexpr int32_t deg(double degrees)
{
    // The double product is rounded half up before truncating, so deg(30) gives 357913941 and
    // deg(90) gives 1073741824 of the 2^32 units in a turn.
    return (int32_t)(degrees * 4294967296.0 / 360.0 + 0.5);
}

constexpr double TWO_DEGREES = 2.0 * 4294967296.0 / 360.0;
// At 256 units per foot (see MIN_CLEARANCE), 432 units per second is close to one knot.
constexpr int32_t KNOT = 432;                  // units per second
constexpr int32_t SLOW_SPEED = 10 * KNOT;      // no terrain clearance at or below
constexpr int32_t MIN_CLEARANCE = 40 * 256;    // 40 ft
constexpr int32_t NEAR_GROUND = 5 * 256;       // 5 ft
constexpr int32_t MAX_ALTITUDE = 50000 * 256;  // 50,000 ft
// At or above this altitude a helicopter's drawn nose follows its speed change even when its
// waypoint is on the ground.
constexpr int32_t HELI_ATTITUDE_FLOOR = 50 * 256;
// The nose drops 20 degrees at the helicopter row's full acceleration.
constexpr int32_t HELI_ATTITUDE_FACTOR = -238609294 / 4320;
constexpr int32_t LIFT_OFF_STRAIGHT = 256;     // 1 ft
constexpr int32_t LANDING_NEAR = 25920;        // 101.25 ft
constexpr int32_t LANDING_SLOWING = 77760;     // 303.75 ft
constexpr int32_t LANDING_LOW = 30 * 256;
constexpr int32_t FOLLOW_NEAR = 2703360;       // 2 statute miles
constexpr int32_t FOLLOW_FAR = 5406720;        // 4 statute miles
constexpr int32_t FOLLOW_TOP_KNOTS = 800;
constexpr int32_t ENGAGE_MATCH = 204800;       // 800 ft
constexpr int32_t ENGAGE_ATTACK = 2027520;     // 1.5 statute miles

// A 64-bit amount per second times the step, saturated.
int32_t per_step64(int64_t value)
{
    // The 128-bit product cannot overflow for any 64-bit value; adding 2^30 before the 31-bit
    // shift rounds to nearest, and the result saturates to the int32 range.
    __int128 p = (__int128)value * frame_dt_fixed + ((__int128)1 << 30);
    p >>= 31;
    return p > INT32_MAX ? INT32_MAX : p < INT32_MIN ? INT32_MIN : (int32_t)p;
}

// A speed change for this step: a change under 10 units per second rounds
// to nothing in a 50 ms step, so a drone can settle short of the speed it
// wants.
int32_t speed_change_rounds_to_nothing(int32_t change)
{
    return per_step(change);
}

int32_t on_carrier(const drone *d)
{
    // DRONE_BYTE_NONE in the carrier field means the drone belongs to no carrier.
    return d->carrier != DRONE_BYTE_NONE;
}

int32_t outside_world(int64_t x, int64_t z)
{
    // Takes 64-bit sums, so a position plus an offset past the world edge is caught instead of
    // wrapping.
    return x < 0 || x > MOVEMENT_WORLD_MAX || z < 0 || z > MOVEMENT_WORLD_MAX;
}

// The helicopter speed profile: the change eases in from the speed at which
// the wanted speed last changed and out toward the wanted speed.
int32_t heli_profile(drone *d, int32_t wanted, int32_t change, int32_t limit)
{
    // Changes up to e, a tenth of the limit, pass unchanged. When the wanted speed changes, the
    // current speed is recorded, and the first step from it is held to plus or minus e.
    int32_t e = truncate_int32(0.1 * limit);
    if (std::llabs((int64_t)change) <= e)
        return change;
    drone_movement_work &w = d->movement;
    if (wanted != w.helicopter_target_speed) {
        w.helicopter_target_speed = wanted;
        w.helicopter_speed_at_change = d->speed;
    }
    if (w.helicopter_speed_at_change == d->speed)
        return clamp32(change, -(int64_t)e, e);
    // Near either end of the range between the recorded start and the target, the change is scaled
    // by the distance to the nearer end over s/8. Example: start 0, target 86400, change 4320: s/8
    // is 10800 and the threshold is 32400. At speed 5000, the distance from the midpoint is 38200,
    // so c becomes 4320*5000/10800 = 2000. At speed 20000 it stays 4320.
    int64_t s = (int64_t)w.helicopter_speed_at_change + w.helicopter_target_speed;
    int64_t f = s / 8 > 1 ? s / 8 : 1;
    int64_t c = change;
    if (std::llabs(s / 2 - d->speed) > s / 4 + f) {
        int64_t to_start = std::llabs((int64_t)w.helicopter_speed_at_change - d->speed);
        int64_t to_target = std::llabs((int64_t)w.helicopter_target_speed - d->speed);
        int64_t g = to_start <= to_target ? to_start : to_target;
        c = c * g / f;
    }
    // A negative scaled change becomes no more than -e, and any other becomes at least e, so the
    // speed never stalls between the ends.
    c = c < 0 ? (c < -e ? c : -e) : (c > e ? c : e);
    return clamp32(c, INT32_MIN, INT32_MAX);
}

// The drawn attitude comes from the per-second speed change, not the flight pitch. Example: a
// change of +4320 times -55233 is about -238.6 million units, a 20 degree nose drop.
int32_t heli_pitch_attitude(const drone *d, int32_t change)
{
    if (change == 0)
        return 0;
    const waypoint *c = d->current_waypoint;
    if ((c != nullptr && c->altitude != 0) || d->position.altitude >= HELI_ATTITUDE_FLOOR)
        return clamp32((int64_t)change * HELI_ATTITUDE_FACTOR, INT32_MIN, INT32_MAX);
    return 0;
}

// With a target, only a reacting drone's drawn pitch is levelled. Otherwise this overrides the
// velocities that steer_to_point has just set, so it must run after them.
void heli_vertical_control(drone *d, int32_t climb, const int32_t aim[3], int32_t *drawn_pitch)
{
    if (d->target != nullptr) {
        if ((d->flags & DRONE_FLAG_REACTING) != 0)
            *drawn_pitch = 0;
        return;
    }
    int32_t dx = wrap_sub(aim[0], d->position.x);
    int32_t dz = wrap_sub(aim[1], d->position.z);
    int32_t dalt = wrap_sub(aim[2], d->position.altitude);
    int64_t adalt = std::llabs((int64_t)dalt);
    const waypoint *c = d->current_waypoint;
    // Take-off from a ground waypoint: climb equals the absolute height gap only when the climb
    // was not replaced by terrain or obstacle clearance. The helicopter then rises straight, at 5
    // ft/s down to 15 ft/s up, drawn level while at least 1 ft remains.
    if (c != nullptr && c->prev != nullptr && c->prev->altitude == 0 && climb == adalt) {
        d->velocity[2] = clamp32(dalt, -(int64_t)per_step(1280), per_step(3840));
        if (adalt >= LIFT_OFF_STRAIGHT)
            *drawn_pitch = 0;
    }
    // Landing: within 101.25 ft it descends at no more than 5 ft/s, or 2.5 ft/s below 30 ft, and
    // each horizontal component is capped at the remaining gap so the point is not overshot.
    // Within 303.75 ft it holds its altitude while it slows.
    if (c != nullptr && c->altitude == 0) {
        int32_t h = approx_dist2(dx, dz);
        if (h < LANDING_NEAR) {
            int32_t down = adalt > LANDING_LOW ? 1280 : 640;
            int32_t up = adalt > LANDING_LOW ? 3840 : 1920;
            d->velocity[2] = clamp32(dalt, -(int64_t)per_step(down), per_step(up));
            int64_t adx = std::llabs((int64_t)dx), adz = std::llabs((int64_t)dz);
            d->velocity[0] = clamp32(d->velocity[0], -adx, adx);
            d->velocity[1] = clamp32(d->velocity[1], -adz, adz);
        } else if (h < LANDING_SLOWING && climb == dalt) {
            d->velocity[2] = 0;
        }
    }
}
} // namespace

// clang-format off
const int32_t drone_performance_table[PERF_ROWS][PERF_COLUMNS] = {
    {deg(30), deg(30), deg(50), 4320, 151200, 56160, 86400, 129600},     // transport
    {deg(30), deg(30), deg(50), 4320, 216000, 56160, 151200, 194400},    // large jet
    {deg(40), deg(40), deg(65), 6480, 151200, 120960, 129600, 129600},   // ground attack
    {deg(50), deg(50), deg(80), 12960, 259200, 151200, 151200, 237600},  // fighter
    {deg(70), deg(80), deg(80), 4320, 86400, -21600, 21600, 64800},      // helicopter
    {0, 0, 0, 0, 0, 0, 0, 0},
    {deg(0.2), deg(2), 0, 0, 4320, 0, 0, 0},                             // ship kinds 0-5
    {deg(1), deg(2), 0, 8, 8640, 0, 0, 0},
    {deg(0.5), deg(2), 0, 4, 6480, 0, 0, 0},
    {deg(2), deg(2), 0, 12, 15120, 0, 0, 0},
    {deg(1), deg(3), 0, 21, 4320, 0, 0, 0},
    {deg(4), deg(5), 0, 43, 15120, 0, 0, 0},
};
// clang-format on

int32_t drone_performance_row(const drone *d)
{
    // Aircraft take their movement kind's row, with out-of-range kinds read as MOVE_KIND_OTHER.
    // Ships take row 6 plus their ship kind, so kind 2 reads row 8. Every other class reads
    // MOVE_KIND_OTHER.
    int32_t type = d->object.shape;
    if (d->drone_class == DRONE_CLASS_HELICOPTER || d->drone_class == DRONE_CLASS_FIXED_WING) {
        int32_t kind = objtype_move_kind(type);
        return kind >= 0 && kind <= MOVE_KIND_OTHER ? kind : MOVE_KIND_OTHER;
    }
    if (d->drone_class == DRONE_CLASS_SHIP) {
        int32_t kind = objtype_ship_kind(type);
        return kind >= 0 && kind < SHIP_KIND_NONE ? 6 + kind : MOVE_KIND_OTHER;
    }
    return MOVE_KIND_OTHER;
}

int32_t steer_ground_level(const drone *d)
{
    // For a drone bound for a ground waypoint on a carrier, the deck counts as ground when it is
    // higher than the terrain, so arrival and landing treat the deck as the surface.
    int32_t g = drone_world.terrain_height(d->position.x, d->position.z);
    const waypoint *c = d->current_waypoint;
    if (on_carrier(d) && c != nullptr && c->altitude == 0) {
        int32_t deck = ship_deck_height(const_cast<drone *>(d));
        if (deck > g)
            g = deck;
    }
    return g;
}

// Called on arrival at a ground waypoint: the object is levelled and re-oriented before the landed
// notice goes out.
void drone_level_landed(drone *d)
{
    d->pitch = d->roll = 0;
    movement_orient(d);
    notify_send(d, NOTIFY_LANDED);
}

int32_t steer_obstacle_ahead(drone *d, int32_t *top, int32_t *distance)
{
    int32_t altitude = d->position.altitude;
    // Looks 4 seconds ahead at the current speed, shortened by the cosine of the pitch. A
    // look-ahead point outside the world destroys the drone and returns -1, which the caller turns
    // into 0.
    int32_t span = clamp32(4 * (int64_t)d->speed, INT32_MIN, INT32_MAX);
    int32_t cp = trig_cosine((uint32_t)d->pitch);
    int64_t ax = (int64_t)d->position.x + fixed_mul(span, fixed_mul(trig_sine((uint32_t)d->heading), cp));
    int64_t az = (int64_t)d->position.z + fixed_mul(span, fixed_mul(trig_cosine((uint32_t)d->heading), cp));
    if (outside_world(ax, az)) {
        drone_destroyed(d);
        return -1;
    }
    int32_t from[3] = {d->position.x, d->position.z, altitude};
    int32_t to[3] = {(int32_t)ax, (int32_t)az, altitude};
    int32_t hit[3] = {0, 0, 0};
    const gndobj_entry *object = drone_world.gndobj_segment_hit(from, to, hit, nullptr);
    const shape_header *shape = object != nullptr ? obj3d_shape(object->shape) : nullptr;
    // Only a ground object whose shape reaches the current altitude counts. Its top and the
    // horizontal distance to the hit are then reported.
    if (shape == nullptr || shape->height < altitude)
        return 0;
    *top = shape->height;
    *distance = approx_dist2(wrap_sub(hit[0], from[0]), wrap_sub(hit[1], from[1]));
    return 1;
}

int32_t steer_by_table(drone *d, const int32_t aim[3], int32_t arrival_distance)
{
    const int32_t *row = drone_performance_table[drone_performance_row(d)];
    return steer_to_point(d, aim, row[PERF_PITCH_RATE], row[PERF_TURN_RATE], row[PERF_BANK_LIMIT],
                          row[PERF_ACCELERATION], row[PERF_MIN_SPEED], row[PERF_MAX_SPEED], arrival_distance);
}

// The fourth parameter is unused.
int32_t drone_desired_speed(drone *d, const int32_t aim[3], int32_t climb, int32_t)
{
    int32_t at[3] = {d->position.x, d->position.z, d->position.altitude};
    // Following the lead: beyond 4 miles, or once the player is at 800 knots, it flies at 800
    // knots. Within 2 miles it matches the player's airspeed, and between the two it interpolates.
    // Example: player at 400 knots and the lead 3 miles off gives 400 + 400*1351680/2703360 = 600
    // knots, which is 259200.
    if ((d->flags & DRONE_FLAG_FOLLOW_LEAD) != 0) {
        int64_t r = movement_distance2(at, aim);
        int64_t v = player_airspeed;
        if (r > FOLLOW_FAR || v >= FOLLOW_TOP_KNOTS)
            return FOLLOW_TOP_KNOTS * KNOT;
        if (r < FOLLOW_NEAR)
            return clamp32(v * KNOT, INT32_MIN, INT32_MAX);
        return clamp32(KNOT * (v + (FOLLOW_TOP_KNOTS - v) * (r - FOLLOW_NEAR) / FOLLOW_NEAR), INT32_MIN, INT32_MAX);
    }
    if ((d->flags & DRONE_FLAG_ENGAGING) != 0 && d->target != nullptr &&
        (d->drone_class == DRONE_CLASS_HELICOPTER || d->drone_class == DRONE_CLASS_FIXED_WING)) {
        int32_t there[3];
        if (target_get_position(d->target, there) != 0) {
            int64_t r = drone_distance(at, there);
            const obj_instance *object =
                d->target->kind == TARGET_MOBILE ? static_cast<const obj_instance *>(d->target->object) : nullptr;
            // Within 800 ft it matches a drone-owned mobile target's speed. From 800 ft to 1.5
            // miles it uses its row's attack speed for surface or air targets. Other cases fall
            // through to the waypoint speed.
            if (r < ENGAGE_MATCH) {
                if (object != nullptr && object->owner_kind == OWNER_DRONE && object->owner != nullptr)
                    return drone_get_speed(static_cast<const drone *>(object->owner));
            } else if (r <= ENGAGE_ATTACK) {
                int32_t cls = target_get_class(d->target);
                const int32_t *row = drone_performance_table[drone_performance_row(d)];
                if (cls == TARGET_CLASS_SURFACE)
                    return row[PERF_ATTACK_SURFACE];
                if (cls == TARGET_CLASS_AIR)
                    return row[PERF_ATTACK_AIR];
            }
        }
    }
    const waypoint *c = d->current_waypoint;
    if (c == nullptr)
        return 0;
    if (d->drone_class == DRONE_CLASS_HELICOPTER && d->target == nullptr) {
        int32_t dx = wrap_sub(aim[0], at[0]);
        int32_t dz = wrap_sub(aim[1], at[1]);
        int64_t adalt = std::llabs((int64_t)wrap_sub(aim[2], at[2]));
        // A helicopter climbing straight off a ground waypoint moves only with its carrier, or not
        // at all. Near a ground waypoint it slows to at most 10 knots, plus the carrier's speed.
        if (c->prev != nullptr && c->prev->altitude == 0) {
            if (climb == adalt && adalt > LIFT_OFF_STRAIGHT)
                return on_carrier(d) ? ship_carrier_speed(d) : 0;
            return movement_waypoint_speed(c);
        }
        if (c->altitude == 0 && approx_dist2(dx, dz) <= LANDING_SLOWING) {
            int32_t slow = d->speed < SLOW_SPEED ? d->speed : SLOW_SPEED;
            return slow + (on_carrier(d) ? ship_carrier_speed(d) : 0);
        }
    }
    return movement_waypoint_speed(c);
}

int32_t steer_to_point(drone *d, const int32_t aim[3], int32_t pitch_rate, int32_t turn_rate, int32_t bank_limit,
                       int32_t acceleration, int32_t minimum_speed, int32_t maximum_speed, int32_t arrival_distance)
{
    const waypoint *cw = d->current_waypoint;
    // A drone that is stopped, with a zero waypoint speed, counts as arrived and does not move.
    if (d->speed == 0 && movement_waypoint_speed(cw) == 0)
        return 1;
    // The step is taken from the speed before this step's change, so the displacement at the end
    // uses the old speed.
    int32_t step = per_step(d->speed);
    int32_t altitude = d->position.altitude;
    int32_t dx = wrap_sub(aim[0], d->position.x);
    int32_t dz = wrap_sub(aim[1], d->position.z);
    int32_t dist = approx_dist2(dx, dz);
    int32_t g = steer_ground_level(d);

    // Arrival: a ground waypoint counts only once the drone stands on the
    // ground (a carrier's drone on its deck).
    int32_t arrived = 0;
    if (dist <= arrival_distance) {
        if (cw == nullptr || cw->altitude != 0) {
            arrived = 1;
        } else if (altitude == 0 || (on_carrier(d) && altitude <= g)) {
            arrived = 1;
            drone_level_landed(d);
        }
    }

    // Turning: in the air the drone banks toward the turn and turns at its
    // bank rate; on the ground a helicopter turns flat.
    int32_t desired = dx == 0 && dz == 0 ? d->heading : (int32_t)atan2_angle(dx, dz);
    int32_t w = 0;
    if (desired == d->heading) {
        d->roll = 0;
    } else if (g < altitude || d->drone_class == DRONE_CLASS_SHIP) {
        // The allowed turn grows with the bank, as the current roll plus 2 degrees, capped at the
        // turn rate. Roll moves toward it at twice the error per second, computed in 64 bits, and
        // the heading then turns by the roll per second, so a 30 degree bank turns 30 degrees a
        // second.
        int32_t v = truncate_int32(std::llabs((int64_t)d->roll) + TWO_DEGREES);
        if (v > turn_rate)
            v = turn_rate;
        w = clamp32(wrap_sub(desired, d->heading), -(int64_t)v, v);
        int32_t roll = (int32_t)((uint32_t)d->roll + (uint32_t)per_step64(2 * ((int64_t)w - d->roll)));
        d->roll = clamp32(roll, -(int64_t)bank_limit, bank_limit);
        d->heading = (int32_t)((uint32_t)d->heading + (uint32_t)per_step(d->roll));
    } else {
        d->roll = 0;
        w = clamp32(wrap_sub(desired, d->heading), -(int64_t)turn_rate, turn_rate);
        d->heading = (int32_t)((uint32_t)d->heading + (uint32_t)per_step(w));
    }

    // Climbing: toward the aim's altitude, or over the terrain ahead, or
    // over a ground object in the way.
    int32_t t = wrap_sub(aim[2], altitude);
    int32_t h = dist;
    int32_t change = 0;
    if (pitch_rate != 0) {
        // Terrain following: the clearance is half a second of travel, at least 40 ft, or none at
        // 10 knots or below. Terrain is sampled one step ahead, using the previous step's
        // velocity. Below that top, the climb aims over a quarter of a step's distance, which
        // makes it steep.
        if (g != 0 || altitude >= obj3d_max_height) {
            int32_t clearance = d->speed <= SLOW_SPEED ? 0 : (d->speed / 2 > MIN_CLEARANCE ? d->speed / 2 : MIN_CLEARANCE);
            int32_t ahead = drone_world.terrain_height((int32_t)((uint32_t)d->position.x + (uint32_t)d->velocity[0]),
                                                       (int32_t)((uint32_t)d->position.z + (uint32_t)d->velocity[1]));
            int64_t top = (int64_t)(ahead > g ? ahead : g) + clearance;
            if (g != 0 && altitude < top) {
                t = clamp32(top - altitude, INT32_MIN, INT32_MAX);
                h = approx_dist2(d->velocity[0], d->velocity[1]) / 4;
            }
        } else {
            // Over zero ground and below the tallest object height, ground objects in the path are
            // checked instead.
            int32_t top = 0, distance = 0;
            int32_t ahead = steer_obstacle_ahead(d, &top, &distance);
            if (ahead < 0)
                return 0;
            if (ahead > 0) {
                t = top - altitude;
                h = distance;
            }
        }
        if (t == 0) {
            d->pitch = 0;
        } else {
            // The target pitch comes from climb over horizontal distance and changes by at most
            // pitch_rate per second.
            int32_t p = (int32_t)atan2_angle(t, h);
            change = clamp32(wrap_sub(p, d->pitch), -(int64_t)pitch_rate, pitch_rate);
            d->pitch = (int32_t)((uint32_t)d->pitch + (uint32_t)per_step(change));
        }
    } else {
        d->pitch = 0;
    }
    // The flag is set when the signed pitch change or turn exceeds 80% of its rate, and cleared
    // otherwise.
    if (change > 0.8 * pitch_rate || w > 0.8 * turn_rate)
        d->flags |= DRONE_FLAG_HARD_MANOEUVRE;
    else
        d->flags &= ~DRONE_FLAG_HARD_MANOEUVRE;

    // Speed.
    int32_t wanted = drone_desired_speed(d, aim, t, h);
    int32_t c;
    // Gaps under 4 units snap directly to the wanted speed.
    if (std::llabs((int64_t)wanted - d->speed) < 4) {
        c = wanted - d->speed;
        d->speed = wanted;
    } else {
        // Full acceleration applies when engaging, reacting or following; otherwise 60%, so 4320
        // becomes 2592.
        int32_t limit = (d->flags & (DRONE_FLAG_ENGAGING | DRONE_FLAG_REACTING | DRONE_FLAG_FOLLOW_LEAD)) != 0
                            ? acceleration
                            : truncate_int32(0.6 * acceleration);
        c = clamp32((int64_t)wanted - d->speed, -(int64_t)limit, limit);
        if (d->drone_class == DRONE_CLASS_HELICOPTER)
            c = heli_profile(d, wanted, c, limit);
        int64_t speed = (int64_t)d->speed + speed_change_rounds_to_nothing(c);
        // Within 5 ft of ground level the speed stays between 0 and half the maximum. Airborne,
        // the minimum is enforced only while slowing toward a waypoint above 5 ft, and the maximum
        // only while not slowing, so an out-of-range speed can still ease back.
        if ((int64_t)altitude <= (int64_t)g + NEAR_GROUND) {
            speed = clamp32(speed, 0, maximum_speed / 2);
        } else {
            if (speed < minimum_speed && c <= 0 && cw != nullptr && cw->altitude > NEAR_GROUND)
                speed = minimum_speed;
            if (speed > maximum_speed && c >= 0)
                speed = maximum_speed;
        }
        d->speed = clamp32(speed, INT32_MIN, INT32_MAX);
    }

    // This step's displacement.
    d->velocity[0] = fixed_mul(trig_sine((uint32_t)d->heading), step);
    d->velocity[1] = fixed_mul(trig_cosine((uint32_t)d->heading), step);
    d->velocity[2] = fixed_mul(trig_sine((uint32_t)d->pitch), step);
    // The helicopter's drawn pitch is set only for movement_orient. The flight pitch is restored
    // afterwards so the next step steers from it.
    int32_t drawn_pitch = d->pitch;
    if (d->drone_class == DRONE_CLASS_HELICOPTER) {
        drawn_pitch = heli_pitch_attitude(d, c);
        heli_vertical_control(d, t, aim, &drawn_pitch);
    }
    int32_t pitch = d->pitch;
    d->pitch = drawn_pitch;
    movement_orient(d);
    d->pitch = pitch;
    // The vertical step is cut so the altitude stays between 0 and 50,000 ft.
    d->velocity[2] = (int32_t)(clamp32((int64_t)altitude + d->velocity[2], 0, MAX_ALTITUDE) - (int64_t)altitude);

    // Leaving the world destroys the drone, and the step reports no arrival.
    if (outside_world((int64_t)d->position.x + d->velocity[0], (int64_t)d->position.z + d->velocity[1])) {
        drone_destroyed(d);
        return 0;
    }
    // A take-off notice goes out only when a drone at altitude 0 moves upward.
    if (altitude == 0 && d->velocity[2] > 0)
        notify_send(d, NOTIFY_TAKEOFF);
    drone_world.mobobj_move_by(&d->object, d->velocity[0], d->velocity[1], d->velocity[2]);
    return arrived;
}
