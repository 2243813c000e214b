// The fixed-wing airframe: each step turns a pitch request and a roll
// request into a rotation of the aircraft's orientation, limited by the load
// factor its speed allows, by its roll rate and, in air combat, by the enemy
// skill; a yaw coordinates the turn and a throttle changes the speed. The
// steering toward a point banks into the turn and looks 20 seconds ahead for
// terrain; the move then carries the aircraft along heading and pitch.
#include <cstdlib>

#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/maths/fixed.h"
#include "library/maths/matrix.h"
#include "library/maths/trig.h"
#include "source/drone/drone.h"
#include "source/drone/dstep.h"
#include "source/drone/dweapon.h"
#include "source/drone/dworld.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/drone/skill.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/truncate.h"

namespace {
const char AIRMOVE_PATH[] = "\\source\\drone\\airmove";

constexpr int32_t ONE_DEGREE = 11930465; // binary angle units per degree
constexpr int32_t deg(int32_t degrees)
{
    return degrees * ONE_DEGREE;
}
constexpr int32_t RIGHT_ANGLE = 0x3FFFFFFF;   // the arcsine table's 90 degrees
constexpr int32_t FORMATION_TOP = 345600;     // 800 knots
constexpr int32_t ALTITUDE_TOP = 12800000;    // 50,000 ft
constexpr int32_t FLARE_RANGE = 4055040;      // 3 statute miles
constexpr int32_t GROUND_NEAR = 1280;         // 5 ft
constexpr int32_t ARRIVE_3D = 128000;         // 500 ft
constexpr int32_t WAYPOINT_NEAR = 25600;      // 100 ft
constexpr int32_t SAFE_HIGH = 153600;         // 600 ft over high ground
constexpr int32_t SAFE_LOW = 76800;           // 300 ft
constexpr int32_t ONE_KNOT = 432;
constexpr int32_t ONE_RADIAN_X4096 = 1303;    // 683565275 x 4096 / 2^31
// The shortest step at which the coordinated turn adds a whole 24th of the
// bank: 5 ticks, as the frame clock gives it in 1.31.
constexpr int32_t COORDINATED_TURN_TICKS = 5;
constexpr int32_t COORDINATED_TURN_STEP =
    (int32_t)((double)((float)COORDINATED_TURN_TICKS * FRAME_SECONDS_PER_TICK) * 2147483647.0);

// One row of the manoeuvre table per air performance row.
struct manoeuvre_row {
    double max_load; // g
    int32_t roll_rate; // binary angle per second
    double thrust;
};
// clang-format off
const manoeuvre_row fixed_wing_manoeuvre_table[] = {
    {9.0, deg(90), 1.0}, {9.0, deg(90), 1.0}, {7.5, deg(70), 0.9}, {8.0, deg(110), 0.72},
    {7.5, deg(45), 0.54}, {9.0, deg(90), 1.0}, {6.5, deg(45), 0.54},
};
// clang-format on
constexpr int32_t MANOEUVRE_ROWS = sizeof fixed_wing_manoeuvre_table / sizeof fixed_wing_manoeuvre_table[0];
constexpr double NO_ROW_LIFT_FLOOR = 0.188;
constexpr int32_t NO_ROW_ROLL_RATE = deg(45);

const manoeuvre_row *manoeuvre_of(const drone *d)
{
    int32_t row = objtype_air_row(d->object.shape);
    return row >= 0 && row < MANOEUVRE_ROWS ? &fixed_wing_manoeuvre_table[row] : nullptr;
}

const int32_t *performance_of(const drone *d)
{
    return drone_performance_table[drone_performance_row(d)];
}

int32_t wrap_add(int32_t a, int32_t b)
{
    return (int32_t)((uint32_t)a + (uint32_t)b);
}

int32_t outside_world(int64_t x, int64_t z)
{
    return x < 0 || x > MOVEMENT_WORLD_MAX || z < 0 || z > MOVEMENT_WORLD_MAX;
}

// A signed arcsine of a 1.31 value from the table.
int32_t arcsine(int32_t v)
{
    uint32_t magnitude = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
    int32_t a = (int32_t)trig_arcsin(magnitude);
    return v < 0 ? -a : a;
}

// Heading, pitch and roll read back from the orientation matrix.
void read_angles(drone *d)
{
    const matrix3 &m = d->position.matrix;
    d->pitch = arcsine(m.m[1][2]);
    if (abs32(d->pitch) >= RIGHT_ANGLE) {
        d->heading = d->roll = 0;
        return;
    }
    d->heading = (int32_t)atan2_angle(m.m[1][0], m.m[1][1]);
    d->roll = (int32_t)atan2_angle(fixed_neg(m.m[0][2]), m.m[2][2]);
}

// The bearing from the drone to aim, its heading when aim is straight above
// or below.
int32_t bearing_to(const drone *d, const int32_t aim[3])
{
    int32_t dx = wrap_sub(aim[0], d->position.x);
    int32_t dz = wrap_sub(aim[1], d->position.z);
    return dx == 0 && dz == 0 ? d->heading : (int32_t)atan2_angle(dx, dz);
}

// The highest terrain on the flight path 20 down to 2 seconds ahead (the
// farthest wins a tie), and where it lies.
int32_t terrain_ahead(const drone *d, int32_t at[3])
{
    int32_t u[3];
    velocity_per_second(d, u);
    int32_t best = INT32_MIN;
    for (int32_t tenths = 10; tenths > 0; tenths--) {
        double t = tenths / 10.0;
        int64_t x = (int64_t)d->position.x + truncate_int32(20 * t * u[0]);
        int64_t z = (int64_t)d->position.z + truncate_int32(20 * t * u[1]);
        int32_t px = clamp32(x, 0, MOVEMENT_WORLD_MAX), pz = clamp32(z, 0, MOVEMENT_WORLD_MAX);
        int32_t g = drone_world.terrain_height(px, pz);
        if (g > best) {
            best = g;
            at[0] = px, at[1] = pz, at[2] = g;
        }
    }
    return best;
}
// The coordinated turn's heading change in this step: a 24th of the bank
// times the ramp at every step of 5 ticks or more, but for a step shorter
// than 5 ticks only its share of that (chosen: the 40 steps a second at
// which the drones' flights were tuned). Added whole at every step, the turn
// grew with the step rate: at 200 steps a second (frames of one tick) an
// aircraft turned five times as fast as at 40, faster than its steering
// allows for, overshot and weaved across its course.
int32_t coordinated_turn_step(int32_t roll, int32_t ramp)
{
    const int64_t turn = fixed_mul(roll / 24, ramp);
    if (frame_dt_fixed >= COORDINATED_TURN_STEP)
        return (int32_t)turn;
    return (int32_t)(turn * frame_dt_fixed / COORDINATED_TURN_STEP);
}
} // namespace

int32_t add_saturated(int32_t value, int32_t delta, int32_t low, int32_t high)
{
    return clamp32((int64_t)value + delta, low, high);
}

void velocity_per_second(const drone *d, int32_t out[3])
{
    for (int i = 0; i < 3; i++) {
        int32_t v = d->velocity[i];
        out[i] = frame_dt_fixed > 0 && abs32(v) < frame_dt_fixed
                     ? (int32_t)(((int64_t)v << 31) / frame_dt_fixed)
                     : 0;
    }
}

double airframe_turn_rate(const drone *d)
{
    const manoeuvre_row *row = manoeuvre_of(d);
    double floor = row != nullptr ? 1.7 / row->max_load : NO_ROW_LIFT_FLOOR;
    int32_t v = d->speed / 256;
    double n = 1; // at no speed the wing carries no more than the weight
    if (v != 0) {
        double q = 20000.0 / (0.001 * (double)v * v * 300);
        double lift = q < floor ? floor : q > 1.7 ? 1.7 : q;
        n = 1.7 / lift;
    }
    int32_t vc = v < 170 ? 170 : v > 10000 ? 10000 : v;
    double omega = n * 1845 / vc;
    if (d->air_phase == AIR_PHASE_COMBAT) {
        double s = (forces_type + 1) / 7.0;
        s = s < 0 ? 0 : s > 1 ? 1 : s;
        omega *= 0.25 + 0.375 * s;
    }
    return omega;
}

int32_t airframe_flare_pitch(int32_t distance)
{
    if (distance < 0 || distance >= FLARE_RANGE)
        return 0;
    return (int32_t)((int64_t)deg(15) * (FLARE_RANGE - distance) / FLARE_RANGE);
}

void airframe_pre_move(drone *d, int32_t *pitch_request)
{
    if (d == nullptr || d->air_phase == AIR_PHASE_NONE || d->current_waypoint == nullptr) {
        fatal_error("Drone going thru pre_move hacks with null element", AIRMOVE_PATH, __LINE__);
        return;
    }
    if ((d->air_phase == AIR_PHASE_CRUISE || d->air_phase == AIR_PHASE_COMBAT) && abs32(d->roll) > ONE_DEGREE) {
        int32_t speed = d->speed > 1304 ? d->speed : 1304;
        int32_t rate = (int32_t)(((int64_t)ONE_RADIAN_X4096 << 31) / speed);
        d->pitch = wrap_sub(d->pitch, per_step(rate));
        movement_orient(d);
    }
    if (d->drone_class == DRONE_CLASS_FIXED_WING && d->air_phase == AIR_PHASE_APPROACH &&
        abs32(d->roll) < deg(5)) {
        int32_t at[3], wp[3];
        movement_position_of(d, at);
        movement_waypoint_point(d->current_waypoint, wp);
        *pitch_request = wrap_sub(airframe_flare_pitch(movement_distance2(at, wp)), d->pitch);
    }
}

void airframe_manoeuvre(drone *d, int32_t throttle, int32_t coordinate, int32_t pitch_request, int32_t roll_request,
                        int32_t minimum_speed)
{
    airframe_pre_move(d, &pitch_request);
    if (d == nullptr)
        return;
    const manoeuvre_row *row = manoeuvre_of(d);
    int32_t roll_rate = row != nullptr ? row->roll_rate : NO_ROW_ROLL_RATE;
    int32_t omega = truncate_int32(airframe_turn_rate(d));
    int32_t pitch_max = per_step(clamp32((int64_t)omega * ONE_DEGREE, INT32_MIN, INT32_MAX));
    int32_t pitch_down = pitch_max / 4; // the nose goes down at a quarter of the pull-up rate
    int32_t roll_max = per_step(roll_rate);
    int32_t p = pitch_request >= 0 ? clamp32(pitch_request, 0, pitch_max) : clamp32(pitch_request, -pitch_down, 0);
    int32_t r = clamp32(roll_request, -(int64_t)roll_max, roll_max);

    int32_t climb = d->position.matrix.m[1][2];
    if (throttle > 0 && climb > 0)
        throttle = clamp32((int64_t)throttle - 2 * (int64_t)fixed_mul(throttle, climb), -INT32_MAX, INT32_MAX);

    if (p != 0 || r != 0) {
        matrix_premul_angles(&d->position.matrix, 0, (uint32_t)p, (uint32_t)r);
        read_angles(d);
        int32_t &ramp = d->movement.turn_ramp;
        int32_t change = 2 * (int64_t)frame_dt_fixed > INT32_MAX ? INT32_MAX : 2 * frame_dt_fixed;
        if (coordinate != 0) {
            ramp = d->roll >= 0 ? add_saturated(ramp, change, -INT32_MAX, INT32_MAX)
                                : add_saturated(ramp, -change, -INT32_MAX, INT32_MAX);
            // The yaw turns the way the aircraft banks; the ramp gives how
            // much of it (the ramp's sign only follows the roll's).
            d->heading = wrap_add(d->heading, coordinated_turn_step(d->roll, abs32(ramp)));
        } else if (ramp > 0) {
            ramp = add_saturated(ramp, -change, 0, INT32_MAX);
        } else if (ramp < 0) {
            ramp = add_saturated(ramp, change, -INT32_MAX, 0);
        }
        movement_orient(d);
    }

    const int32_t *perf = performance_of(d);
    int32_t a = row != nullptr ? truncate_int32(perf[PERF_ACCELERATION] * row->thrust) : perf[PERF_ACCELERATION];
    int64_t speed = (int64_t)d->speed + per_step(fixed_mul(a, throttle));
    if (speed < minimum_speed)
        speed = minimum_speed;
    int32_t top = (d->flags & DRONE_FLAG_FOLLOW_LEAD) != 0 ? FORMATION_TOP : perf[PERF_MAX_SPEED];
    if (speed > top)
        speed = top;
    d->speed = clamp32(speed, INT32_MIN, INT32_MAX);
}

void airframe_ground_roll(drone *d, int32_t throttle, int32_t heading_error)
{
    int32_t hp = per_step(deg(5)), rp = per_step(deg(40)), tp = per_step(deg(25));
    int32_t p = clamp32(-(int64_t)d->pitch, -(int64_t)hp, hp);
    int32_t r = clamp32(-(int64_t)d->roll, -(int64_t)rp, rp);
    int32_t h = clamp32(heading_error, -(int64_t)tp, tp);
    matrix_premul_angles(&d->position.matrix, (uint32_t)h, (uint32_t)p, (uint32_t)r);
    read_angles(d);
    const int32_t *perf = performance_of(d);
    int64_t speed = (int64_t)d->speed + per_step(fixed_mul(perf[PERF_ACCELERATION], throttle));
    speed = speed < 0 ? 0 : speed > perf[PERF_MAX_SPEED] ? perf[PERF_MAX_SPEED] : speed;
    // Still turning toward its aim: it keeps rolling at a knot at least.
    if (abs32(heading_error) > deg(2) && speed < ONE_KNOT)
        speed = ONE_KNOT;
    d->speed = (int32_t)speed;
}

void airframe_move(drone *d)
{
    int32_t step = per_step(d->speed);
    int32_t v[3] = {fixed_mul(trig_sine((uint32_t)d->heading), step),
                    fixed_mul(trig_cosine((uint32_t)d->heading), step),
                    fixed_mul(trig_sine((uint32_t)d->pitch), step)};
    int32_t altitude = d->position.altitude;
    if (d->current_waypoint != nullptr && altitude < drone_world.terrain_height(d->position.x, d->position.z)) {
        drone_destroyed(d);
        if (d->destroyed != 0)
            return; // removed: moving it would link it into the grid again
    }
    if (d->air_phase == AIR_PHASE_APPROACH && abs32(d->roll) < deg(5) && d->current_waypoint != nullptr) {
        // The glide: straight down to the touchdown point over the distance left.
        int32_t at[3], wp[3];
        movement_position_of(d, at);
        movement_waypoint_point(d->current_waypoint, wp);
        int64_t e = approx_dist2(v[0], v[1]);
        int64_t r = movement_distance2(at, wp);
        int64_t drop = r <= e || r == 0 ? altitude : (int64_t)altitude * e / r;
        v[2] = clamp32(-drop, INT32_MIN, INT32_MAX);
    } else if (d->air_phase == AIR_PHASE_ROLLOUT) {
        v[2] = -altitude;
    }
    int64_t top = (int64_t)altitude + v[2];
    if (top > ALTITUDE_TOP)
        v[2] = ALTITUDE_TOP - altitude;
    if (outside_world((int64_t)d->position.x + v[0], (int64_t)d->position.z + v[1])) {
        drone_destroyed(d);
        return;
    }
    d->velocity[0] = v[0], d->velocity[1] = v[1], d->velocity[2] = v[2];
    drone_world.mobobj_move_by(&d->object, v[0], v[1], v[2]);
}

int32_t fixed_wing_steer(drone *d, const int32_t aim[3], int32_t pitch_rate, int32_t turn_rate, int32_t minimum_speed,
                         int32_t arrival_distance)
{
    const waypoint *c = d->current_waypoint;
    if (d->speed == 0 && movement_waypoint_speed(c) == 0)
        return 1;
    int32_t step = per_step(d->speed);
    int32_t altitude = d->position.altitude;
    int32_t following = (d->flags & DRONE_FLAG_FOLLOW_LEAD) != 0;
    int32_t dist = approx_dist2(wrap_sub(aim[0], d->position.x), wrap_sub(aim[1], d->position.z));
    int32_t ground_waypoint = c != nullptr && c->altitude == 0;

    int32_t arrived = 0;
    if (dist <= arrival_distance) {
        if (!ground_waypoint) {
            arrived = !following;
        } else if (altitude == 0) {
            arrived = 1;
            drone_level_landed(d);
        }
    }

    int32_t desired = bearing_to(d, aim);
    if (d->air_phase == AIR_PHASE_APPROACH)
        turn_rate = clamp32((int64_t)turn_rate + deg(10), INT32_MIN, INT32_MAX);
    int32_t g = drone_world.terrain_height(d->position.x, d->position.z);
    int32_t error = wrap_sub(desired, d->heading);
    int32_t w = 0, roll_request;
    if (altitude > g) {
        int64_t v = (int64_t)abs32(d->roll) + deg(5);
        if (v > turn_rate)
            v = turn_rate;
        w = clamp32(error, -v, v);
        roll_request = wrap_sub(w, d->roll); // banked as many degrees as it turns per second
    } else {
        roll_request = fixed_neg(d->roll);
    }

    int32_t h = dist;
    if (altitude < obj3d_max_height && g == 0) {
        int32_t top = 0, distance = 0;
        int32_t ahead = steer_obstacle_ahead(d, &top, &distance);
        if (ahead < 0)
            return 0;
        if (ahead > 0)
            h = distance;
    }

    int32_t q[3] = {d->position.x, d->position.z, g};
    int64_t high = terrain_ahead(d, q);
    if (high < g)
        high = g;
    int64_t safe = high;
    if (d->air_phase == AIR_PHASE_CRUISE)
        safe += high > 0 ? SAFE_HIGH : SAFE_LOW;
    int64_t t;
    if (d->air_phase == AIR_PHASE_APPROACH || safe <= altitude) {
        t = (int64_t)aim[2] - altitude;
        if (safe < altitude && abs32(error) > deg(90))
            t = 0; // no climb or descent while turning round
    } else {
        t = safe - altitude;
        int32_t at[3];
        movement_position_of(d, at);
        h = movement_distance2(at, q);
    }
    int32_t climb = clamp32(t, INT32_MIN, INT32_MAX);

    int32_t p = climb == 0 ? fixed_neg(d->pitch) : wrap_sub((int32_t)atan2_angle(climb, h), d->pitch);
    if (d->air_phase == AIR_PHASE_CRUISE && c != nullptr && (int64_t)altitude - c->altitude < WAYPOINT_NEAR &&
        abs32(d->roll) > deg(2)) {
        // Nose up in turns at waypoint height.
        if (p < deg(3))
            p = deg(3);
        if (p > deg(90))
            p = deg(90);
    }
    int32_t limited = clamp32(p, -(int64_t)pitch_rate, pitch_rate);
    int32_t pitch_request = per_step(limited);
    if (limited > 0.8 * pitch_rate || w > 0.8 * turn_rate)
        d->flags |= DRONE_FLAG_HARD_MANOEUVRE;
    else
        d->flags &= ~DRONE_FLAG_HARD_MANOEUVRE;

    int32_t throttle = speed_match_throttle(d, drone_desired_speed(d, aim, climb, h));

    if ((int64_t)altitude - g <= GROUND_NEAR) {
        if (ground_waypoint) {
            d->roll = 0;
            movement_orient(d);
            roll_request = w;
        }
        int32_t d3 = approx_dist3(wrap_sub(aim[0], d->position.x), wrap_sub(aim[1], d->position.z),
                                  wrap_sub(aim[2], altitude));
        arrived = !following && d3 < (step > ARRIVE_3D ? step : ARRIVE_3D);
    }
    airframe_manoeuvre(d, throttle, 1, pitch_request, roll_request, minimum_speed);
    airframe_move(d);
    return arrived;
}
