// Bomb release computations (see ccwr.h). World units are 1/256 ft;
// gravity is 8192 units/s^2; ticks are 1/200 s. Every conversion truncates
// toward zero, every integer division too.
#include "source/weapons/ccwr.h"

#include <cmath>
#include <cstdlib>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/shapedb.h"
#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/maths/vector.h"
#include "source/avionics/avionics.h"
#include "source/drone/intercept.h"
#include "source/models/models.h"
#include "source/radar/radar.h"
#include "source/truncate.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/ccwr_p.h"
#include "source/weapons/damage.h"
#include "source/weapons/winfo.h"

// Set only by ccwr_time (1 when the time to release is zero or less, or the impact point is on the
// target) and cleared by ccwr_loft_time; release_point_reached reads it, so it reflects whichever
// computation ran last.
int32_t ccwr_passed;

// The default routines: the flight model's world velocity and the terrain height of target_world.
// Every velocity and terrain read in this file goes through this table.
ccwr_routines ccwr_world = {models_get_world_velocity, [](int32_t x, int32_t z) {
                                return target_world.terrain_height(x, z);
                            }};

namespace {

constexpr const char *SOURCE_NAME = "\\source\\weapons\\ccwrcalc";
constexpr const char *WRONG_TARGET = "Incorrect target type for bomb time to release (CCWR)";
// Where each time-to-release computation reports a wrong target.
enum : int32_t { LINE_TIME_TO_RELEASE = 232, LINE_LOFT_RELEASE = 616, LINE_CLUSTER_TIME = 1236 };

// GRAVITY is 32 ft/s^2 in world units (32 x 256). A vertical speed in units per second times TICKS
// / GRAVITY gives the ticks gravity needs to take it away; for example, 8192 gives 200 ticks.
enum : int32_t {
    GRAVITY = 8192,
    TICKS = 200,
    CLUSTER_OPEN = 102400 // 400 ft above the ground
};
// The times to release are held within these bounds, seconds.
constexpr double TIME_MIN = -100.0, TIME_MAX = 3600.0;

// Pi/4 radians, the climb angle of the loft.
constexpr double LOFT_ANGLE = 0.7853981633975;
// A downward angle in radians. Only dispenser_impact_point uses it, through its tangent, sine and
// cosine.
constexpr double DIVE_ANGLE = -0.4014257279587222;

// Wraps the three components so that a velocity can be returned by value.
struct vec {
    int32_t v[3];
};

vec velocity()
{
    vec out;
    ccwr_world.velocity(out.v);
    return out;
}

// Each component is multiplied and then truncated toward zero: k = 0.9 of (1000, -500, 300) gives
// (900, -450, 270).
vec scaled(double k)
{
    vec v = velocity();
    for (int32_t &c : v.v)
        c = truncate_int32(k * c);
    return v;
}

// Callers divide by 256 first, so the squares are of whole feet per second or whole feet.
int64_t sq(int64_t a) { return a * a; }

// Chosen: a negative radicand gives 0.
double root(double a) { return a > 0 ? std::sqrt(a) : 0.0; }

// The share of the aircraft's velocity given to a released store: 0.6 for a retarded round class,
// and 0.9 for any other class or when no valid weapon is current.
double speed_factor()
{
    int32_t type = weapon_current_type;
    return weapon_type_valid(type) && weapon_info[type].round_class == ROUND_CLASS_RETARDED ? 0.6 : 0.9;
}

} // namespace

int32_t ccwr_horizontal_speed(const int32_t w[3])
{
    // Only the two horizontal components count. Each is cut to whole feet per second before
    // squaring, and the root is cut too: (768, 1024, any) gives 3 and 4, root 5, result 1280.
    // Components below 256 count as 0.
    int64_t s = sq(w[0] / 256) + sq(w[1] / 256);
    return truncate_int32(std::trunc(std::sqrt((double)s)) * 256);
}

int32_t ccwr_fall_ticks(int32_t vz, int32_t h)
{
    // Rising: the climb to the top takes |vz| x 200 / 8192 ticks, then the fall starts from h plus
    // the climb's height ((vz in feet)^2 / 64). Here a is that height x 256 / 4096, the square of
    // the fall time in seconds. Example with vz 8192 and h 100: q 1024, a = 116 x 256 / 4096 = 7,
    // root 2.6458 x 200 = 529, plus 200 ticks gives 729.
    if (vz > 0) {
        int64_t q = sq(vz / 256);
        int64_t a = ((q / 64 + h) * 256) / 4096;
        return truncate_int32(std::trunc(root((double)a) * 200.0) + std::llabs((int64_t)vz * TICKS / GRAVITY));
    }
    // Falling or level: s is the speed at the ground, root(v^2 + 64h) feet per second, put back in
    // units, and (s + vz) / g is the time. With vz 0 and h 100: root 6400 = 80, s 20480, and 20480
    // x 200 / 8192 = 500 ticks (2.5 s).
    int64_t s = (int64_t)std::trunc(root((double)(64LL * h + sq(vz / 256)))) * 256;
    return truncate_int32((double)((s + vz) * TICKS / GRAVITY));
}

void ccwr_ground_point(int64_t range, int32_t out[3])
{
    vec u = velocity();
    // The direction is the horizontal track, because the vertical component is zeroed before
    // normalising.
    u.v[2] = 0;
    vec_normalise(u.v);
    const obj_position &p = *player_position;
    // Each product is shifted down 31 bits with rounding, so the normalised components act as
    // fractions of 2^31 of the range.
    out[0] = truncate_int32((double)p.x + (double)((range * u.v[0] + (1LL << 30)) >> 31));
    out[1] = truncate_int32((double)p.z + (double)((range * u.v[1] + (1LL << 30)) >> 31));
    // x and z are set first because the terrain height is looked up at the new point.
    out[2] = cockpit_data.height_above_ground > 0 ? ccwr_world.terrain_height(out[0], out[1]) : p.altitude;
}

double ccwr_time(const int32_t impact[3], const int32_t w[3], int32_t *out_ticks)
{
    int32_t t_pos[3];
    // A mobile target is followed at its current position; every other target uses its stored
    // position.
    if (designated_target.kind == TARGET_MOBILE && designated_target.object != nullptr) {
        const obj_position *p = static_cast<const obj_instance *>(designated_target.object)->position;
        t_pos[0] = p->x, t_pos[1] = p->z, t_pos[2] = p->altitude;
    } else {
        for (int32_t i = 0; i < 3; i++)
            t_pos[i] = designated_target.position[i];
    }
    double dx = (double)impact[0] - t_pos[0], dz = (double)impact[1] - t_pos[1];
    double d2 = dz * dz + dx * dx;
    // x pairs with w[0] and z with w[1]. The impact point is taken to move with velocity w.
    double dot = dz * w[1] + dx * w[0];
    if (dot == 0) {
        // Chosen: on the target the release point is reached now; otherwise
        // (the track across the line to the target, or no speed) it is
        // never reached.
        *out_ticks = -1;
        ccwr_passed = d2 == 0 ? 1 : 0;
        return d2 == 0 ? 0.0 : TIME_MAX;
    }
    // The offset's length over the closing speed along it. An impact 1000 units short of the
    // target (dx -1000) with w (100, 0) gives dot -100000, d2 1000000 and t 10 s. An impact point
    // past the target gives t below zero.
    double t = -d2 / dot;
    if (t < TIME_MIN)
        t = TIME_MIN;
    if (t > TIME_MAX)
        t = TIME_MAX;
    *out_ticks = (int32_t)std::trunc(t) * TICKS;
    ccwr_passed = t <= 0 ? 1 : 0;
    return t;
}

void bomb_impact_point(int32_t out[3])
{
    const obj_position &p = *player_position;
    // The dispenser travels half its 0.9 horizontal speed, then falls at 0.6 of the velocity. The
    // fall starts from the altitude plus the 0.9 vertical speed less 1024 units, in whole feet.
    if (weapon_current_type == WEAPON_DISPENSER) {
        vec w1 = scaled(0.9);
        int32_t run = truncate_int32(0.5 * ccwr_horizontal_speed(w1.v));
        vec w2 = scaled(0.6);
        int64_t h2 = ccwr_horizontal_speed(w2.v);
        int32_t h = (int32_t)(((int64_t)p.altitude + w1.v[2] - 1024) / 256);
        int64_t t = ccwr_fall_ticks(w2.v[2], h);
        ccwr_ground_point(run + h2 * t / TICKS, out);
        return;
    }
    // Other stores fall from the altitude, not the height above the ground. Range = horizontal
    // speed x fall ticks / 200; for example, 256000 x 500 / 200 = 640000 units (2500 ft).
    vec w = scaled(speed_factor());
    int64_t hs = ccwr_horizontal_speed(w.v);
    int64_t t = ccwr_fall_ticks(w.v[2], p.altitude / 256);
    ccwr_ground_point(hs * t / TICKS, out);
}

namespace {

void need_surface_target(int32_t line)
{
    // The line number tells fatal_error which of the three computations found the target wrong.
    if (designated_target.kind == TARGET_NONE || target_get_class(&designated_target) != TARGET_CLASS_SURFACE)
        fatal_error(WRONG_TARGET, SOURCE_NAME, line);
}

} // namespace

double ccwr_time_to_release(int32_t *out_ticks)
{
    need_surface_target(LINE_TIME_TO_RELEASE);
    int32_t impact[3];
    bomb_impact_point(impact);
    // The velocity is scaled by the same factor as the fall, so the impact point moves at the
    // store's speed.
    vec w = scaled(speed_factor());
    return ccwr_time(impact, w.v, out_ticks);
}

double ccwr_loft_release(int32_t *out_ticks)
{
    need_surface_target(LINE_LOFT_RELEASE);
    int32_t impact[3];
    bomb_impact_point(impact);
    int32_t type = weapon_current_type;
    // Unlike speed_factor, this gives the dispenser 0.9 even when its round class is retarded.
    double k = weapon_type_valid(type) && weapon_info[type].round_class == ROUND_CLASS_RETARDED &&
                       type != WEAPON_DISPENSER
                   ? 0.6
                   : 0.9;
    vec w = scaled(k);
    return ccwr_time(impact, w.v, out_ticks);
}

double ccwr_cluster_time(int32_t *out_ticks)
{
    need_surface_target(LINE_CLUSTER_TIME);
    int32_t impact[3];
    cluster_impact_point(impact);
    vec w = scaled(speed_factor());
    return ccwr_time(impact, w.v, out_ticks);
}

// The last ccwr_time result, or 0 after ccwr_loft_time.
int32_t release_point_reached() { return ccwr_passed; }

double ccwr_loft_time(int32_t *out_ticks)
{
    const obj_position &p = *player_position;
    vec w = scaled(0.9);
    int64_t s = vec_length(w.v[0], w.v[1], w.v[2]);
    // f is the square of the speed in whole feet per second over 80, put back in units. The
    // pull-up is an arc of that size up to 45 degrees: forward f sin, rise f (1 - cos).
    int64_t f = std::llabs(sq(s / 256) / 80) * 256;
    int64_t arc_forward = (int64_t)std::trunc(f * std::sin(LOFT_ANGLE));
    int64_t arc_rise = (int64_t)std::trunc(f - f * std::cos(LOFT_ANGLE));
    // Then two seconds of straight climb at the full 0.9 speed along the 45-degree line.
    int64_t line_forward = (int64_t)std::trunc(2 * s * std::cos(LOFT_ANGLE));
    int64_t line_rise = (int64_t)std::trunc(2 * s * std::sin(LOFT_ANGLE));
    vec r = scaled(speed_factor());
    int64_t a = vec_length(r.v[0], r.v[1], r.v[2]);
    // At 45 degrees the release velocity's climb and forward parts are each its length over root
    // 2. c serves as both: the rising speed given to ccwr_fall_ticks and the forward speed of the
    // fall.
    int32_t c = truncate_int32(std::trunc(a / std::sqrt(2.0)));
    int32_t h = truncate_int32((double)((arc_rise + p.altitude + line_rise) / 256));
    int64_t t = ccwr_fall_ticks(c, h);
    int32_t impact[3];
    ccwr_ground_point(line_forward + (int64_t)c * t / TICKS + arc_forward, impact);
    vec v = velocity();
    // The time is measured against the unscaled velocity, since the aircraft itself flies to the
    // pull-up point.
    double result = ccwr_time(impact, v.v, out_ticks);
    // Cleared after ccwr_time, so the loft never reports its pull-up point as reached.
    ccwr_passed = 0;
    return result;
}

void cluster_impact_point(int32_t out[3])
{
    vec v = velocity();
    vec w = scaled(0.9);
    w.v[2] = 0;
    int64_t hs = ccwr_horizontal_speed(w.v);
    int64_t e = truncate_int32(0.9 * v.v[2]);
    int64_t hag = cockpit_data.height_above_ground;
    // Above 400 ft the fall has two stages. The first is free fall down to 400 ft above the ground
    // (b ticks, arriving at speed s); the second covers the rest at speeds derived from s.
    if (hag > CLUSTER_OPEN) {
        int64_t h = (hag - CLUSTER_OPEN) / 256;
        int64_t q = sq(e / 256);
        int64_t s, b;
        // When e is below 1 (falling or level), s comes from root(v^2 + 64h). When rising, b adds
        // the climb ticks to the fall from the top, and s comes from the top's full height.
        if (e < 1) {
            s = (int64_t)std::trunc(root((double)(q + 64 * h))) * 256;
            b = (e + s) * TICKS / GRAVITY;
        } else {
            int64_t a = (h + q / 64) * 256;
            b = std::llabs(e * TICKS / GRAVITY) + (int64_t)std::trunc(root((double)(a / 4096)) * 200.0);
            s = (int64_t)std::trunc(root((double)((a / 256) * 64))) * 256;
        }
        // u and o derive the second stage's starting vertical speed and height from s. n is the
        // speed at the ground and t2 its ticks, worked as in ccwr_fall_ticks.
        int64_t u = (int64_t)std::trunc(-0.6 * (double)(s + 4096));
        int64_t o = (int64_t)std::trunc(-0.5 * (double)s - 1024);
        int64_t n = (int64_t)std::trunc(root((double)(sq(u / 256) + ((o + CLUSTER_OPEN) / 256) * 64))) * 256;
        int64_t t2 = (n + u) * TICKS / GRAVITY;
        // Range covers the first stage at the full scaled speed, the second at 0.6 of it, plus
        // half a second at full speed.
        int64_t range = hs * b / TICKS + (int64_t)std::trunc(0.6 * (double)hs) * t2 / TICKS +
                        (int64_t)std::trunc(0.5 * (double)hs);
        ccwr_ground_point(range, out);
        return;
    }
    // At 400 ft or lower there is a single fall. Its vertical speed is 0.6 of e less 8192 (one
    // second of gravity), and its height is lowered by 0.45 of that and 1024 units. The range adds
    // 1.45 seconds of travel at full speed.
    int64_t l = e - 8192;
    int64_t h1 = hag + e - 4096;
    int64_t big_h1 = (int64_t)std::trunc(0.45 * (double)l - 1024 + (double)h1);
    int64_t e2 = (int64_t)std::trunc(0.6 * (double)l);
    int64_t x = sq(e2 / 256);
    int64_t b;
    if (e2 < 1) {
        x += (big_h1 / 256) * 64;
        int64_t r = x < 0 ? 0 : (int64_t)std::trunc(std::sqrt((double)x));
        b = (r * 256 + e2) * TICKS / GRAVITY;
    } else {
        int64_t a = ((big_h1 / 256 + x / 64) * 256) / 4096;
        b = (int64_t)std::trunc(root((double)a) * 200.0) + std::llabs(e2 * TICKS / GRAVITY);
    }
    int64_t range = (int64_t)std::trunc((double)hs + 0.45 * (double)hs) +
                    (int64_t)std::trunc(0.6 * (double)hs) * b / TICKS;
    ccwr_ground_point(range, out);
}

namespace {

// Horizontal speed in whole feet per second, from a fresh velocity.
int64_t whole_feet_speed(vec &v)
{
    // Fills v with a new read as well as returning, so each stage of dispenser_impact_point starts
    // from the current velocity.
    v = velocity();
    return (int64_t)std::trunc(std::sqrt((double)(sq(v.v[1] / 256) + sq(v.v[0] / 256))));
}

} // namespace

void dispenser_impact_point(int32_t out[3])
{
    int64_t alt = cockpit_data.altitude;
    vec v;
    int64_t vf = whole_feet_speed(v);
    // 230.4, 153.6 and 76.8 are 0.9, 0.6 and 0.3 times 256, putting the whole-feet speed back in
    // units at each stage's share. The first two stages each add half a second of travel forward
    // (f1, f2) and lower the height by half their vertical speed less 1024 units (e1, e2).
    int64_t h1 = (int64_t)std::trunc(230.4 * (double)vf);
    int64_t e1 = (int64_t)std::trunc(0.5 * (double)truncate_int32(0.9 * v.v[2]) - 1024);
    int64_t f1 = (int64_t)std::trunc(0.5 * (double)h1);
    vf = whole_feet_speed(v);
    int64_t h2 = (int64_t)std::trunc(153.6 * (double)vf);
    int64_t e2 = (int64_t)std::trunc(0.5 * (double)truncate_int32(0.6 * v.v[2]) - 1024);
    int64_t f2 = (int64_t)std::trunc(0.5 * (double)h2);
    vf = whole_feet_speed(v);
    int64_t h3 = (int64_t)std::trunc(76.8 * (double)vf);
    int64_t z3 = truncate_int32(0.3 * v.v[2]);
    // In the third stage, e is the vertical speed matching the dive angle at speed h3. j is the
    // seconds gravity needs to bring z3 to e, k the height change over j (v t - 4096 t^2), and g1
    // the distance covered meanwhile.
    int64_t e = (int64_t)std::trunc((double)h3 * std::tan(DIVE_ANGLE));
    double j = (double)(e - z3) * (-1.0 / 8192);
    int64_t k = (int64_t)std::trunc((double)z3 * j - 4096 * j * j);
    int64_t g1 = (int64_t)std::trunc(j * (double)h3);
    const int64_t m = (int64_t)std::trunc(1100.0 * std::sin(DIVE_ANGLE));
    const int64_t q = (int64_t)std::trunc(1100.0 * std::cos(DIVE_ANGLE));
    // m and q are 1100 times the dive angle's sine (negative) and cosine. b's sign picks the sign
    // of the root n, and y = (n - z3) / (256m) sets the last forward distance g2.
    int64_t b = sq(z3 / 256) + ((alt + e1 + e2 + k) / 256) * 2 * m;
    int64_t n = b >= 0 ? (int64_t)std::trunc(std::sqrt((double)b) * 256.0)
                       : -(int64_t)std::trunc(std::sqrt((double)-b) * 256.0);
    double y = (double)(n - z3) / (double)(m * 256);
    int64_t g2 = (int64_t)std::trunc(0.5 * (double)q * 256 * y * y + (double)h3 * y);
    // The range sums the forward distances of all three stages.
    ccwr_ground_point(f2 + f1 + g1 + g2, out);
}

int32_t gun_hit_solution()
{
    // With the head-up display's failure bit set, there is no check at all.
    if ((failure_flags[FAILURE_HUD_BYTE] & FAILURE_HUD_BIT) != 0)
        return 1;
    // Only a mobile air target with an object can be solved; anything else gives 0.
    if (designated_target.kind != TARGET_MOBILE || designated_target.target_class != TARGET_CLASS_AIR ||
        designated_target.object == nullptr)
        return 0;
    const obj_instance *o = static_cast<const obj_instance *>(designated_target.object);
    const obj_position &tp = *o->position;
    const obj_position &p = *player_position;
    int32_t pt[3] = {tp.x, tp.z, tp.altitude};
    int32_t pp[3] = {p.x, p.z, p.altitude};
    int32_t dir[3];
    target_get_direction(&designated_target, dir);
    int32_t sp = target_get_speed(&designated_target);
    int32_t los[3] = {truncate_int32((double)pt[0] - pp[0]), truncate_int32((double)pt[1] - pp[1]),
                      truncate_int32((double)pt[2] - pp[2])};
    vec_normalise(los);
    vec v = velocity();
    int64_t closing = 0;
    for (int32_t i = 0; i < 3; i++) {
        // along is the target's speed along its matrix row 1, rounded from 2^31 fixed point. r is
        // the relative velocity, and closing sums its part along the line of sight, positive when
        // the gap shrinks.
        int64_t along = ((int64_t)sp * tp.matrix.m[1][i] + (1LL << 30)) >> 31;
        int64_t r = (int64_t)v.v[i] - along;
        closing += ((int64_t)los[i] * r + (1LL << 30)) >> 31;
    }
    int32_t type = weapon_current_type;
    // The round's speed is the closing speed plus the weapon's max_speed (0 when no valid weapon
    // is current), passed to intercept_point.
    int64_t speed = closing + (weapon_type_valid(type) ? weapon_info[type].max_speed : 0);
    int32_t aim[3];
    intercept_point(pp, truncate_int32((double)speed), pt, dir, sp, INTERCEPT_EXACT, aim);
    int64_t f = approx_dist3(truncate_int32((double)aim[0] - pp[0]), truncate_int32((double)aim[1] - pp[1]),
                             truncate_int32((double)aim[2] - pp[2]));
    int32_t nose[3];
    for (int32_t i = 0; i < 3; i++)
        nose[i] = truncate_int32((double)pp[i] + (double)((f * p.matrix.m[1][i] + (1LL << 30)) >> 31));
    int64_t miss = vec_length(truncate_int32((double)aim[0] - nose[0]), truncate_int32((double)aim[1] - nose[1]),
                              truncate_int32((double)aim[2] - nose[2]));
    const shape_header *s = obj3d_shape(o->shape);
    int64_t size = s != nullptr ? (s->radius > s->height ? s->radius : s->height) : 0;
    // Hit when the miss is within three times the larger of the shape's radius and height; radius
    // 2560 and height 1024 give a limit of 7680. Without a shape the size is 0, and only an exact
    // aim counts.
    return 3 * size >= miss ? 1 : 0;
}
