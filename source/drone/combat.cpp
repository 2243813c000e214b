// Air combat pursuit: a fighter drone fighting an aircraft rolls until the
// gun lead point is overhead, pulls toward it, sets its throttle by range
// and by how far the target is off its nose, and keeps clear of the ground.
// Against the player it commits to the player's flight path as it was once
// the player is well off its nose, until its own track lines up with it.
#include <cmath>

#include "library/maths/fixed.h"
#include "library/maths/trig.h"
#include "source/drone/dgeom.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/intercept.h"
#include "source/drone/movement.h"
#include "source/drone/objtype.h"
#include "source/fxgloop.h"
#include "source/truncate.h"
#include "source/weapons/targets.h"

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr double DEGREE = PI / 180;
// Muzzle speed passed to intercept_point for the gun lead.
constexpr int32_t GUN_ROUND_SPEED = 768000; // 3000 ft/s
constexpr int64_t RANGE_FAR = 819200;       // 3200 ft
constexpr int64_t RANGE_MID = 409600;       // 1600 ft
constexpr int64_t RANGE_NEAR = 153600;      // 600 ft
constexpr int64_t RANGE_MIN = 20480;        // 80 ft
constexpr int64_t TRACK_FAR = 2560000;      // 10000 ft
constexpr int64_t TRACK_NEAR = 1280000;     // 5000 ft
// An aircraft nearer than this to the ground below it is not pursued.
constexpr int32_t TARGET_FLOOR = 384000;    // 1500 ft above its ground
constexpr int64_t DIVE_WATCH = 1280000;     // 5000 ft
constexpr int64_t DIVE_STEP = 128000;       // 500 ft
constexpr int32_t ONE_DEGREE = 11930465;
constexpr int32_t TEN_DEGREES = 119304647;
constexpr int32_t FIVE_DEGREES = 59652324;

// Radians to a binary angle (pi is 0x7fffffff).
int32_t binary_angle(double radians)
{
    // Scales so that pi maps to 2^31, truncated to 32 bits.
    return truncate_int32(radians * 2147483648.0 / PI);
}

const drone *drone_of(const target_record *t)
{
    // Only mobile targets whose object is owned by a drone give a drone.
    if (t->kind != TARGET_MOBILE || t->object == nullptr)
        return nullptr;
    const obj_instance *object = static_cast<const obj_instance *>(t->object);
    return object->owner_kind == OWNER_DRONE ? static_cast<const drone *>(object->owner) : nullptr;
}

void lead_point(const drone *d, const int32_t at[3], const int32_t direction[3], int32_t speed, int32_t out[3])
{
    int32_t own[3] = {d->position.x, d->position.z, d->position.altitude};
    int32_t velocity[3];
    // The target velocity is its direction scaled by its speed with fixed_mul.
    for (int i = 0; i < 3; i++)
        velocity[i] = fixed_mul(direction[i], speed);
    intercept_point(own, GUN_ROUND_SPEED, at, velocity, 0x7FFFFFFF, INTERCEPT_EXACT, out);
}

void angles_toward(const drone *d, const int32_t point[3], double *lr, double *ud, double *roll_to)
{
    double v[3] = {(double)point[0] - d->position.x, (double)point[1] - d->position.z,
                   (double)point[2] - d->position.altitude};
    target_angles(d, v, lr, ud, roll_to);
}

// The drone's track has turned to within 5 degrees of the committed
// direction (both horizontal).
int32_t track_lined_up(const drone *d)
{
    double tx = d->velocity[0], tz = d->velocity[1];
    double cx = d->movement.combat_direction[0], cz = d->movement.combat_direction[1];
    double tl = std::hypot(tx, tz), cl = std::hypot(cx, cz);
    if (tl == 0 || cl == 0)
        return 0;
    double dot = (tx * cx + tz * cz) / (tl * cl);
    if (dot <= 0)
        return 0;
    // The cosine is scaled to 2^31 before trig_arccos; a dot at or below 0 (90 degrees or more)
    // has already returned 0.
    uint32_t angle = trig_arccos((uint32_t)truncate_int32(std::fmin(dot, 1.0) * 2147483648.0 - 1));
    return angle < (uint32_t)FIVE_DEGREES;
}

// The vertical speed per second of the last step's displacement.
int64_t vertical_per_second(const drone *d)
{
    // velocity holds the last step's displacement; dividing by the frame time gives the per-second
    // rate, and a zero or negative frame time gives 0.
    if (frame_dt_fixed <= 0)
        return 0;
    return ((int64_t)d->velocity[2] << 31) / frame_dt_fixed;
}
} // namespace

void target_angles(const drone *d, const double v[3], double *angle_lr, double *angle_ud, double *roll_to)
{
    *angle_lr = *angle_ud = *roll_to = 0;
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0)
        return;
    double u[3] = {v[0] / length, v[1] / length, v[2] / length};
    const matrix3 &m = d->position.matrix;
    double axis[3][3];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            axis[r][c] = m.m[r][c] / 2147483648.0;
    // Only the forward row is normalised, so right and up assume unit rows.
    double fl = std::sqrt(axis[1][0] * axis[1][0] + axis[1][1] * axis[1][1] + axis[1][2] * axis[1][2]);
    if (fl == 0)
        return;
    double right = axis[0][0] * u[0] + axis[0][1] * u[1] + axis[0][2] * u[2];
    double forward = (axis[1][0] * u[0] + axis[1][1] * u[1] + axis[1][2] * u[2]) / fl;
    double up = axis[2][0] * u[0] + axis[2][1] * u[1] + axis[2][2] * u[2];
    // Both angles get the full off-nose angle, signed by the right and up components.
    double a = std::acos(std::fmax(-1.0, std::fmin(1.0, forward)));
    *angle_lr = right < 0 ? -a : a;
    *angle_ud = up < 0 ? -a : a;
    double side = std::hypot(right, up);
    if (side == 0)
        return; // dead ahead or behind: no roll
    double l = right / side, h = up / side;
    // Roll is measured from up in the right-up plane: a target straight right gives pi/2, and one
    // below gives an angle beyond plus or minus pi/2.
    double s = std::asin(std::fmax(-1.0, std::fmin(1.0, l)));
    *roll_to = h >= 0 ? s : (l >= 0 ? PI - s : -PI - s);
}

void pursuit_shaping(double *angle, double roll_to, double *throttle)
{
    // Throttle falls with the off-nose angle, e.g. 15 degrees halves it, 30 to 60 gives 0, and 90
    // gives -(30)/120 = -0.25.
    if (*throttle > 0) {
        double a = std::fabs(*angle);
        if (a >= 60 * DEGREE)
            *throttle = -(a - 60 * DEGREE) / (120 * DEGREE);
        else if (a >= 30 * DEGREE)
            *throttle = 0;
        else
            *throttle *= 1 - a / (30 * DEGREE);
    }
    double r = std::fabs(roll_to);
    *angle = r >= 25 * DEGREE ? 0 : *angle * (1 - r / (25 * DEGREE));
}

int32_t speed_match_throttle(const drone *d, int32_t speed)
{
    int64_t step = drone_performance_table[drone_performance_row(d)][PERF_ACCELERATION];
    int64_t difference = (int64_t)speed - d->speed;
    if (step <= 0)
        return 0;
    // Full throttle either way when the speed gap is at least one acceleration step; otherwise
    // scaled, e.g. half a step gives 0x40000000.
    if (difference >= step)
        return 0x7FFFFFFF;
    if (difference <= -step)
        return -0x7FFFFFFF;
    return (int32_t)(difference * 2147483648LL / step);
}

int32_t phase_air_combat(drone *d)
{
    // Returns 0 without moving the drone for air phases 3 and 7, a drone going home, a stopped
    // drone, or no target.
    if (d->air_phase == 3 || d->air_phase == 7 || (d->flags & DRONE_FLAG_GOING_HOME) != 0 || d->speed == 0 ||
        d->target == nullptr)
        return 0;
    const drone *enemy = drone_of(d->target);
    if (target_get_class(d->target) != TARGET_CLASS_AIR || enemy == nullptr || enemy->destroyed != 0 ||
        (enemy->drone_class != DRONE_CLASS_HELICOPTER && enemy->drone_class != DRONE_CLASS_FIXED_WING) ||
        objtype_move_kind(d->object.shape) != MOVE_KIND_FIGHTER)
        return 0;
    if ((int64_t)enemy->position.altitude -
            drone_world.terrain_height(enemy->position.x, enemy->position.z) < TARGET_FLOOR)
        return 0;
    int32_t direction[3];
    target_get_direction(d->target, direction);
    int32_t there[3] = {enemy->position.x, enemy->position.z, enemy->position.altitude};
    int32_t enemy_speed = drone_get_speed(enemy);
    int32_t aim[3];
    lead_point(d, there, direction, enemy_speed, aim);
    int32_t own[3] = {d->position.x, d->position.z, d->position.altitude};
    int64_t range = drone_distance(own, there);
    double lr, ud, roll_to;
    angles_toward(d, aim, &lr, &ud, &roll_to);

    drone_movement_work &w = d->movement;
    // Against the player, each uncommitted call snapshots the flight path, then commits when the
    // lead is 45 degrees or more to the side, or more than 15 degrees below with a roll past 135
    // degrees.
    if (enemy == user_drone) {
        if (w.combat_committed == 0) {
            for (int i = 0; i < 3; i++) {
                w.combat_direction[i] = direction[i];
                w.combat_position[i] = there[i];
            }
            w.combat_speed = enemy_speed;
            if (std::fabs(lr) >= PI / 4 || (ud < -PI / 12 && roll_to > 3 * PI / 4))
                w.combat_committed = 1;
        }
        if (w.combat_committed != 0) {
            // While committed, the aim is the lead on the snapshot, and commitment ends once the
            // drone's track lines up within five degrees.
            lead_point(d, w.combat_position, w.combat_direction, w.combat_speed, aim);
            angles_toward(d, aim, &lr, &ud, &roll_to);
            if (track_lined_up(d))
                w.combat_committed = 0;
        }
    }

    double throttle;
    // Behind the beam means full reverse throttle. Between 1600 and 3200 ft the throttle ramps,
    // e.g. 2400 ft gives 0.5; between 80 and 600 ft it is negative, e.g. 300 ft gives -0.5; below
    // 80 ft the drone breaks off.
    if (std::fabs(lr) >= PI / 2)
        throttle = -1;
    else if (range >= RANGE_FAR)
        throttle = 1;
    else if (range >= RANGE_MID)
        throttle = (double)(range - RANGE_MID) / (double)RANGE_MID;
    else if (range >= RANGE_NEAR)
        throttle = speed_match_throttle(d, enemy_speed) / 2147483648.0;
    else if (range >= RANGE_MIN)
        throttle = (double)(range - RANGE_NEAR) / (double)RANGE_NEAR;
    else
        return 0;
    pursuit_shaping(&ud, roll_to, &throttle);

    int32_t throttle_request = truncate_int32(throttle * 2147483647.0);
    int32_t pitch_request = binary_angle(ud);
    int32_t roll_request = binary_angle(roll_to);
    // A dive is limited when the altitude a second ahead is below 5000 ft: at 2500 ft ahead the
    // limit is (5 - 1) tens, about 40 degrees, and below 500 ft the limit turns negative, forcing
    // a climb of at least ten degrees.
    if (pitch_request < 0) {
        int64_t ahead = (int64_t)d->position.altitude + vertical_per_second(d);
        if (ahead < DIVE_WATCH) {
            int64_t limit = (ahead / DIVE_STEP - 1) * TEN_DEGREES;
            if (pitch_request < -limit)
                pitch_request = (int32_t)-limit;
        }
    }
    // Near dead ahead, pitch and roll are damped by range: by 4 past 10000 ft, 3 between 5000 and
    // 10000, 2 under 5000, and 1 exactly at either bound.
    if (std::fabs((double)binary_angle(lr)) < ONE_DEGREE) {
        int32_t divisor = range > TRACK_FAR ? 4 : range > TRACK_NEAR && range < TRACK_FAR ? 3
                                              : range < TRACK_NEAR                      ? 2
                                                                                        : 1;
        pitch_request /= divisor;
        roll_request /= divisor;
    }
    d->air_phase = 4;
    // No yaw is requested; the turn comes from roll and pitch, with the table's minimum speed as
    // the floor.
    airframe_manoeuvre(d, throttle_request, 0, pitch_request, roll_request,
                       drone_performance_table[drone_performance_row(d)][PERF_MIN_SPEED]);
    airframe_move(d);
    return 1;
}
