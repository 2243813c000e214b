// Round motion: air density, the speed update and the step vector by class.
// Speeds are world units per second; products with the step time use its
// 1.31 form, rounded; angles are binary.
#include "source/weapons/rndmove.h"

#include <cmath>

#include "library/debug/fatal.h"
#include "library/maths/distance.h"
#include "library/maths/fixed.h"
#include "library/maths/random.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "source/drone/drone.h"
#include "source/drone/intercept.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"
#include "source/weapons/guidance.h"
#include "source/weapons/impacts.h"
#include "source/weapons/launch.h"
#include "source/weapons/round_p.h"
#include "source/weapons/rworld.h"

using namespace round_p;

// Chosen: the 1976 US Standard Atmosphere's density ratio at geopotential
// k x 1000 ft, rounded to four decimals, then to three (halves up). It gives
// every value the game states (1.0, 0.971, 0.943, 0.739 at 10000 ft, 0.533,
// 0.374, 0.152, 0.058 at 70000 ft).
const double air_density_table[AIR_DENSITY_STEPS] = {
    1.000, 0.971, 0.943, 0.915, 0.888, 0.862, 0.836, 0.811, 0.786, 0.762, 0.739, 0.716, 0.693, 0.671, 0.650,
    0.629, 0.609, 0.589, 0.570, 0.551, 0.533, 0.515, 0.498, 0.481, 0.464, 0.448, 0.433, 0.417, 0.403, 0.388,
    0.374, 0.361, 0.347, 0.335, 0.322, 0.310, 0.298, 0.284, 0.271, 0.258, 0.246, 0.235, 0.224, 0.213, 0.203,
    0.194, 0.185, 0.176, 0.168, 0.160, 0.152, 0.145, 0.138, 0.132, 0.126, 0.120, 0.114, 0.109, 0.104, 0.099,
    0.094, 0.090, 0.086, 0.082, 0.078, 0.074, 0.071, 0.067, 0.064, 0.061, 0.058};

namespace {
// Passed with UNKNOWN_CLASS_LINE to fatal_error by the default case of round_move, the only fatal
// error this file raises.
const char RNDMOVE_PATH[] = "\\source\\weapons\\rndmove";
constexpr int UNKNOWN_CLASS_LINE = 131;

// One thousand feet in world units; 70000 ft.
constexpr int32_t DENSITY_STEP = 256000;
// Exactly 70 steps of DENSITY_STEP (70 x 256000), so below it altitude / DENSITY_STEP stays in
// 0..69, and at or above it the table's last row, index 70, is used.
constexpr int32_t DENSITY_TOP = 17920000;

// Gravity in units per second squared; the gravity turn's rate constant
// (g x cos(pitch) / v in degrees per second with v in feet per second).
constexpr int32_t GRAVITY = 8192;
constexpr double GRAVITY_TURN = 1845.0;
// World units per foot; DENSITY_STEP is 1000 of these, and GRAVITY is 8192 / 256 = 32 feet per
// second squared.
constexpr int32_t FEET = 256;

// Staged bombs.
constexpr int32_t TICKS_PER_SECOND = 200;
constexpr int32_t RETARDER_OPENS = 100;      // ticks after release
constexpr int32_t RETARDER_VARIANT = 1125;
constexpr int32_t SUBMUNITION_NO_RETARDER = 42;
constexpr int32_t CLUSTER_BOMBLETS = 39;
constexpr int32_t CLUSTER_MINES = 40;
constexpr int32_t CLUSTER_ARMS = 200;        // ticks before a cluster bomb may open
constexpr int32_t BOMBLETS_OPEN_HEIGHT = 102400; // 400 ft
constexpr int32_t MINES_OPEN_HEIGHT = 128000;    // 500 ft
constexpr int32_t BOMBLETS_VARIANT = 1169;
constexpr int32_t MINES_VARIANT = 1172;
constexpr int32_t BOMBLETS = 40;
constexpr int32_t MINES = 20;
constexpr int32_t BOMBLET_TYPE = 42;
constexpr int32_t MINE_TYPE = 11;
constexpr int32_t MINEFIELD_TYPE = 20;
// Multiplied by whole seconds of age and added every step, so the bomblets' roll speeds up as the
// bomb ages.
constexpr int32_t BOMBLETS_ROLL_PER_SECOND_OF_AGE = 119304647; // 10 degrees
constexpr int32_t MINES_ROLL_RATE = 2028179001;                // 170 degrees per second

// The dispenser (type 29): three slowing stages, then its rocket.
constexpr int32_t DISPENSER_STAGE2_AGE = 100;
constexpr int32_t DISPENSER_STAGE3_AGE = 200;
constexpr int32_t DISPENSER_STAGE3_UNTIL = 2000;
constexpr int32_t DISPENSER_DIVE = -238609294; // 20 degrees nose down
constexpr int32_t DISPENSER_ROCKET_STAGE = 4;
constexpr int32_t DISPENSER_ROCKET_SHAPE = 1164;
constexpr int32_t DISPENSER_ROCKET_VARIANT = 495;
constexpr int32_t DISPENSER_ROCKET_ACCEL = 281600;
// Indexed by stage; dispenser_to_stage is only called with stages 1 to 3, so entry 0 is never
// read.
constexpr int32_t DISPENSER_STAGE_VARIANT[4] = {0, 1158, 1160, 1162};

// Guided bombs 36-38 and their guidance shapes.
constexpr int32_t GUIDED_BOMB_FIRST = 36;
// Indexed by type minus GUIDED_BOMB_FIRST, so types 36, 37 and 38 take entries 0, 1 and 2.
constexpr int32_t GUIDANCE_SHAPE[3] = {1131, 1137, 1143};
constexpr int32_t BOMB_DEMAND_LIMIT = 119304647; // 10 degrees

// Missiles.
constexpr int32_t MAVERICK_E = 27; // follows nothing with the laser failed
constexpr int32_t MAVERICK_G = 28; // never takes the pod's laser spot
constexpr int32_t OFFSET_AIM_TYPE = 18;
constexpr int32_t LOW_AIM = 25600; // 100 ft
constexpr int32_t OFF_NOSE_LIMIT = 0x55555555; // 120 degrees
constexpr int32_t HIND_ROW = 607;

// Bit 0x20 of failure_flags[3]. Bomb steering and the Maverick E read it.
bool laser_failed()
{
    return (failure_flags[3] & 0x20) != 0;
}

// Negates through unsigned arithmetic so INT32_MIN cannot overflow; INT32_MIN comes back unchanged
// and negative, which is why callers also test for it.
int32_t abs32(int32_t v)
{
    return v < 0 ? (int32_t)(0u - (uint32_t)v) : v;
}

// The bounds and value are 64-bit, so callers can pass sums such as eh + spread that would
// overflow 32 bits. The result is cast back to 32 bits.
int32_t clamp32(int64_t v, int64_t lo, int64_t hi)
{
    return (int32_t)(v < lo ? lo : v > hi ? hi : v);
}

// The distance for this step is speed x dt, split along the nose axis (row 1 of the orientation
// matrix, a 1.31 unit vector). Example: d = 2560 along a component of 0x40000000 (0.5) gives (2561
// x 2^30) >> 31 = 1280.
void step_forward(const weapon_round *r, int32_t step[3])
{
    int32_t d = times_dt(r->speed);
    for (int32_t i = 0; i < 3; i++)
        step[i] = along(d, r->position.matrix.m[1][i]);
}

// Only gun-launched rounds flagged ROUND_GUIDED bend under gravity here. All other rounds,
// including the dispenser in its rocket stage, fly along the nose.
void round_fly_straight(weapon_round *r, int32_t step[3])
{
    const winfo_row &w = info_of(r);
    if (w.launch_class == LAUNCH_GUN && (r->flags & ROUND_GUIDED) != 0)
        round_gravity_turn(r);
    step_forward(r, step);
}

// ---- Staged bombs ---------------------------------------------------------

void age_step(weapon_round *r)
{
    r->age = wrap_add(r->age, times_dt(TICKS_PER_SECOND));
}

// The round ages until it opens and keeps ageing afterwards in stage 1. Example: age 95 + 10 = 105
// passes RETARDER_OPENS on that same step. Type 42 reaches stage 1 without the retarder shape, but
// its velocity is still reset.
void retarder_stage(weapon_round *r)
{
    if (r->age <= RETARDER_OPENS || r->stage == 1)
        age_step(r);
    if (r->age > RETARDER_OPENS && r->stage == 0) {
        if (r->type != SUBMUNITION_NO_RETARDER)
            round_set_shape(r, info_of(r).round_shape, RETARDER_VARIANT);
        r->stage = 1;
        round_set_velocity(r);
    }
}

void dispenser_to_stage(weapon_round *r, int32_t stage)
{
    r->stage = stage;
    round_set_shape(r, info_of(r).round_shape, DISPENSER_STAGE_VARIANT[stage]);
    round_set_velocity(r);
}

// Stage 1 runs while age < 100, stage 2 from 100 to 199, and stage 3 from 200 to 1999. The rocket
// starts once age >= 200 and the nose is more than 20 degrees down. Each test requires a lower
// stage than its own, so the stage only rises.
void dispenser_stage(weapon_round *r)
{
    if (r->age < DISPENSER_STAGE2_AGE && r->stage <= 0)
        dispenser_to_stage(r, 1);
    if (r->age >= DISPENSER_STAGE2_AGE && r->age < DISPENSER_STAGE3_AGE && r->stage <= 1)
        dispenser_to_stage(r, 2);
    if (r->age >= DISPENSER_STAGE3_AGE && r->age < DISPENSER_STAGE3_UNTIL && r->stage < 3)
        dispenser_to_stage(r, 3);
    if (r->age >= DISPENSER_STAGE3_AGE && r->pitch < DISPENSER_DIVE && r->stage < DISPENSER_ROCKET_STAGE) {
        r->stage = DISPENSER_ROCKET_STAGE;
        round_set_shape(r, DISPENSER_ROCKET_SHAPE, DISPENSER_ROCKET_VARIANT);
        r->flags |= ROUND_MOTOR;
        // The burn time in round_speed_update is counted from ignition, not from release.
        r->launch_time = game_time;
        // This writes the shared type row, so the change applies to every dispenser round until
        // round_motion_reset restores it.
        weapon_info[WEAPON_DISPENSER].motor_accel = DISPENSER_ROCKET_ACCEL;
    }
    age_step(r);
}

// The drop value of a submunition: the sink rate of the player's selected
// weapon when that is a decoy.
int32_t submunition_drop()
{
    int32_t type = weapon_current_type;
    // weapon_type_valid guards the index; any selection that is not a decoy gives a drop of 0.
    return weapon_type_valid(type) && weapon_info[type].round_class == ROUND_CLASS_DECOY ? weapon_info[type].cone : 0;
}

// Each submunition leaves from the bomb's position, is credited to its launcher and is launched
// for user_drone.
void release_submunitions(weapon_round *r, int32_t type, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        round_launched(round_launch_drop(type, &r->position, r->launcher, submunition_drop(), user_drone));
}

// The opened-shape variant and the height above terrain at which the bomb opens.
struct cluster_kind {
    int32_t variant;
    int32_t open_height;
};

// Opens once armed and low enough: the submunitions leave at the bomb's speed
// and the bomb goes (freed by the collision test of this step).
void cluster_open(weapon_round *r, const cluster_kind &k)
{
    // Before arming, this runs once and switches the bomb to its opened shape.
    if (r->age < CLUSTER_ARMS && r->stage <= 0) {
        r->stage = 1;
        round_set_shape(r, info_of(r).round_shape, k.variant);
        round_set_velocity(r);
    }
    // The height above terrain is taken in 64 bits. Example: 110000 units above the ground opens
    // mines (limit 128000) but not bomblets (limit 102400).
    if (r->age >= CLUSTER_ARMS && r->stage < 2 &&
        (int64_t)r->position.altitude - target_world.terrain_height(r->position.x, r->position.z) <= k.open_height) {
        // Roll is zeroed and the matrix rebuilt before release, because the submunitions are
        // launched from r->position, which holds that matrix.
        r->roll = 0;
        // This is shared state, read for the submunitions; round_motion_reset sets it back to 0.
        submunition_speed = r->speed;
        r->stage = 2;
        orientation_from_angles(r);
        if (r->type == CLUSTER_BOMBLETS) {
            release_submunitions(r, BOMBLET_TYPE, BOMBLETS);
        } else {
            release_submunitions(r, MINE_TYPE, MINES);
            // Mines also drop one minefield round, which round_fall handles as a special case.
            release_submunitions(r, MINEFIELD_TYPE, 1);
        }
        r->flags &= (uint8_t)~ROUND_ACTIVE;
    }
    age_step(r);
}

void cluster_open_bomblets(weapon_round *r)
{
    cluster_open(r, {BOMBLETS_VARIANT, BOMBLETS_OPEN_HEIGHT});
    // Whole seconds of age times 10 degrees, using integer division. Example: age 350 gives 1 x 10
    // degrees per step; age 400 gives 20 degrees.
    int64_t turn = (int64_t)(r->age / TICKS_PER_SECOND) * BOMBLETS_ROLL_PER_SECOND_OF_AGE;
    r->roll = wrap_add(r->roll, turn);
}

void cluster_open_mines(weapon_round *r)
{
    cluster_open(r, {MINES_VARIANT, MINES_OPEN_HEIGHT});
    r->roll = wrap_add(r->roll, times_dt(MINES_ROLL_RATE));
}

// A signed binary-angle difference.
int32_t angle_diff(int32_t a, int32_t b)
{
    // Unsigned subtraction wraps, so the result is the shorter signed turn. Example: a = 10
    // degrees and b = 350 degrees gives +20 degrees.
    return (int32_t)((uint32_t)a - (uint32_t)b);
}

// ---- Guided bombs ------------------------------------------------------------

// The aim point of a guided round: the followed record's position when a
// laser lights it, else (when allowed) the pod's laser spot. 1 when found.
bool lit_aim(const target_record *followed, bool pod_spot, int32_t aim[3])
{
    if (followed != nullptr && target_is_lased(followed) && target_get_position(followed, aim))
        return true;
    // A return of 0 from lantirn_laser_spot counts as a spot found.
    return pod_spot && round_world.lantirn_laser_spot(&aim[0], &aim[1], &aim[2]) == 0;
}

// Keeps the velocity's length and points it along heading and pitch. x takes the sine of heading
// and z the cosine, so heading 0 lies along z.
void turn_velocity(weapon_round *r, int32_t heading, int32_t pitch)
{
    int32_t length = length64(r->velocity[0], r->velocity[1], r->velocity[2]);
    int32_t horizontal = fixed_mul(length, trig_cosine((uint32_t)pitch));
    r->velocity[0] = fixed_mul(horizontal, trig_sine((uint32_t)heading));
    r->velocity[1] = fixed_mul(horizontal, trig_cosine((uint32_t)heading));
    r->velocity[2] = fixed_mul(length, trig_sine((uint32_t)pitch));
}

void round_steer_bomb(weapon_round *r, int32_t step[3])
{
    const target_record *followed = round_seek(r);
    int32_t aim[3];
    // The bomb falls freely unless an aim point is found, the nose is below the horizon and the
    // laser works.
    if (!lit_aim(followed, true, aim) || r->pitch >= 0 || laser_failed()) {
        round_fall(r, step);
        return;
    }
    // stage_flag makes the switch to the guidance shape happen only once.
    if (r->stage_flag == 0) {
        int32_t n = r->type - GUIDED_BOMB_FIRST;
        if (n >= 0 && n < 3)
            round_set_shape(r, GUIDANCE_SHAPE[n], 0);
        r->stage_flag = 1;
    }
    r->speed = length64(r->velocity[0], r->velocity[1], r->velocity[2]);
    // Gravity still pulls the steered bomb.
    r->velocity[2] = wrap_add(r->velocity[2], -(int64_t)times_dt(GRAVITY));
    int32_t to_h, to_p;
    direction_angles((int64_t)aim[0] - r->position.x, (int64_t)aim[1] - r->position.z,
                     (int64_t)aim[2] - r->position.altitude, &to_h, &to_p);
    // Each step turns the nose at most 10 degrees toward the aim point, scaled by dt.
    int32_t demand_h = clamp32(angle_diff(to_h, r->heading), -BOMB_DEMAND_LIMIT, BOMB_DEMAND_LIMIT);
    int32_t demand_p = clamp32(angle_diff(to_p, r->pitch), -BOMB_DEMAND_LIMIT, BOMB_DEMAND_LIMIT);
    constexpr double GAIN_ATTITUDE = 0.3, GAIN_VELOCITY = 0.5;
    int32_t vh, vp;
    direction_angles(r->velocity[0], r->velocity[1], r->velocity[2], &vh, &vp);
    // eh and ep measure how far the flight path lags the nose. The nose turns toward the path by
    // 0.3 of that lag.
    int32_t eh = angle_diff(vh, r->heading), ep = angle_diff(vp, r->pitch);
    r->heading = wrap_add(r->heading, times_dt(wrap_add(demand_h, round_int32(GAIN_ATTITUDE * eh))));
    r->pitch = wrap_add(r->pitch, times_dt(wrap_add(demand_p, round_int32(GAIN_ATTITUDE * ep))));
    orientation_from_angles(r);
    // The velocity is rotated to halfway between its own direction and the nose's old direction.
    // Example: a path 4 degrees off the nose is turned 2 degrees.
    turn_velocity(r, wrap_add(vh, -(int64_t)round_int32(GAIN_VELOCITY * eh)),
                  wrap_add(vp, -(int64_t)round_int32(GAIN_VELOCITY * ep)));
    for (int32_t i = 0; i < 3; i++)
        step[i] = times_dt(r->velocity[i]);
}

// ---- Missiles ------------------------------------------------------------------

// The turn limit of one step: arcsine(turn acceleration x dt / speed); a
// ratio above 1, or speed 0, gives a quarter turn.
int32_t turn_limit(const weapon_round *r, const winfo_row &w)
{
    // Example: turn_accel 100000, dt 0.05 and speed 50000 give a ratio of 0.1, about 5.7 degrees.
    // NaN also fails the test at the next check, and the ratio is scaled to a 1.31 value for
    // trig_arcsin.
    if (r->speed <= 0)
        return (int32_t)QUARTER_TURN;
    double ratio = w.turn_accel * frame_dt / r->speed;
    if (!(ratio < 1.0))
        return (int32_t)QUARTER_TURN;
    if (ratio < 0)
        ratio = 0;
    return (int32_t)trig_arcsin((uint32_t)(ratio * 2147483648.0));
}

// The lead point of a round on the followed target.
void lead_point(const weapon_round *r, const target_record *followed, int32_t aim[3])
{
    // If the target gives no position, aim stays as it was. Otherwise intercept_point replaces it
    // using the round's position and speed and the target's position, direction and speed.
    int32_t at[3], direction[3];
    if (!target_get_position(followed, at))
        return;
    target_get_direction(followed, direction);
    intercept_point(position_of(r), r->speed, at, direction, target_get_speed(followed), INTERCEPT_EXACT, aim);
}

// Every drone a missile follows hears of it each step, wherever the round
// points: a computer drone answers with chaff or flares once the round is
// close. The player's own warning is the one exception (warn_player).
void warn_followed(const target_record *followed, weapon_round *r)
{
    // This skips user_drone. The player is warned only where round_steer_missile calls
    // warn_player.
    drone *d = followed != nullptr ? drone_of(followed) : nullptr;
    if (d != nullptr && d != user_drone)
        round_world.drone_missile_warning(d, r);
}

// The player's missile warning sounds while the round flies out to its
// arming distance and, once armed, while he is inside its seeker's cone. A
// round that has dropped its lock or missed no longer comes at him, though
// it may take the lock again.
void warn_player(const target_record *followed, weapon_round *r)
{
    drone *d = followed != nullptr ? drone_of(followed) : nullptr;
    if (d != nullptr && d == user_drone)
        round_world.drone_missile_warning(d, r);
}

// Explodes at the closest point of its last step to the aim point when that
// lies within 3 blast radii; otherwise the lock is lost for good.
bool burst_or_miss(weapon_round *r, const winfo_row &w, const int32_t aim[3])
{
    // Identical end points are handled apart from the rest, so no zero-length segment is passed to
    // closest_point_on_segment.
    int32_t closest[3];
    const int32_t *from = r->last_position;
    const int32_t to[3] = {r->position.x, r->position.z, r->position.altitude};
    if (from[0] == to[0] && from[1] == to[1] && from[2] == to[2]) {
        for (int32_t i = 0; i < 3; i++)
            closest[i] = to[i];
    } else {
        closest_point_on_segment(from, to, aim, closest);
    }
    int64_t miss = length64((int64_t)aim[0] - closest[0], (int64_t)aim[1] - closest[1], (int64_t)aim[2] - closest[2]);
    // Example: a blast radius of 2560 bursts within 7680 units.
    if (miss > 3LL * w.blast_radius) {
        r->next_check = NEVER;
        r->guidance_flags &= (uint8_t)~ROUND_LOCKED;
        r->aim = nullptr;
        return false;
    }
    // The mobile object is moved to the burst point first, so the blast is centred there.
    round_world.mobobj_move_to(&r->mobile, closest[0], closest[1], closest[2]);
    round_world.damage_blast(closest, r);
    r->flags &= (uint8_t)~ROUND_ACTIVE;
    return true;
}

void round_steer_missile(weapon_round *r, int32_t step[3])
{
    const winfo_row &w = info_of(r);
    const target_record *followed = round_seek(r);
    int32_t aim[3] = {0, 0, 0};
    // Only laser rounds take the pod's spot.
    bool lit = lit_aim(followed, w.guidance == GUIDANCE_LASER && r->type != MAVERICK_G, aim);
    // A Maverick E whose laser has failed is treated as having no target and flies out straight.
    if (r->type == MAVERICK_E && laser_failed())
        followed = nullptr;
    // Computer drones are warned before any branch, whatever the round's state.
    warn_followed(followed, r);
    // With no target, or before the arming distance, the round flies along its nose. Only past the
    // arming distance does it bend under gravity.
    if (followed == nullptr || r->distance < w.arming_distance) {
        warn_player(followed, r);
        if (r->distance >= w.arming_distance)
            round_gravity_turn(r);
        step_forward(r, step);
        return;
    }
    // The target has no readable position, so the round flies straight and keeps its lock.
    if (!lit && !target_get_position(followed, aim)) {
        warn_player(followed, r);
        step_forward(r, step);
        return;
    }
    int32_t to_h, to_p;
    direction_angles((int64_t)aim[0] - r->position.x, (int64_t)aim[1] - r->position.z,
                     (int64_t)aim[2] - r->position.altitude, &to_h, &to_p);
    int32_t eh = angle_diff(to_h, r->heading), ep = angle_diff(to_p, r->pitch);
    int32_t cone = w.cone;
    // abs32 leaves INT32_MIN negative, so that value is excluded here by name.
    if (abs32(eh) <= cone && abs32(ep) <= cone && eh != INT32_MIN && ep != INT32_MIN) {
        warn_player(followed, r);
        lead_point(r, followed, aim);
        int64_t dx = (int64_t)aim[0] - r->position.x, dz = (int64_t)aim[1] - r->position.z;
        // The aim is raised to 100 ft only while the horizontal distance is more than twice the
        // speed, that is, more than two seconds of flight away.
        if (aim[2] < LOW_AIM && (double)dx * dx + (double)dz * dz > 4.0 * r->speed * (double)r->speed)
            aim[2] = LOW_AIM;
        if (r->type == OFFSET_AIM_TYPE)
            aim[1] = wrap_add(aim[1], guided_aim_offset);
        int32_t h2, p2;
        direction_angles((int64_t)aim[0] - r->position.x, (int64_t)aim[1] - r->position.z,
                         (int64_t)aim[2] - r->position.altitude, &h2, &p2);
        // The lead turn must stay within 0.7 cone of the pure-pursuit error. Example: cone 10
        // degrees and error 3 degrees allow -4 to 10 degrees, then turn_limit caps the result.
        int64_t spread = round_int32(0.7 * cone);
        int64_t eh2 = angle_diff(h2, r->heading), ep2 = angle_diff(p2, r->pitch);
        eh2 = clamp32(eh2, (int64_t)eh - spread, (int64_t)eh + spread);
        ep2 = clamp32(ep2, (int64_t)ep - spread, (int64_t)ep + spread);
        int64_t c = turn_limit(r, w);
        eh2 = clamp32(eh2, -c, c);
        ep2 = clamp32(ep2, -c, c);
        r->heading = wrap_add(r->heading, eh2);
        r->pitch = wrap_add(r->pitch, ep2);
        orientation_from_angles(r);
        step_forward(r, step);
        // Infrared rounds following type row 607 lose it when two separate draws pass: the first
        // not divisible by 4, the second divisible by 20. The target record is then cleared as
        // well.
        if (w.guidance == GUIDANCE_INFRARED && target_get_type(followed) == HIND_ROW && random_rand() % 4 != 0 &&
            random_rand() % 20 == 0) {
            r->next_check = NEVER;
            r->guidance_flags &= (uint8_t)~ROUND_LOCKED;
            r->target = target_record{};
            r->aim = nullptr;
        }
        return;
    }
    // The target is off the cone but within 120 degrees of the nose. Only the lock bit is dropped,
    // so a later step can take it again.
    if (abs32(eh) <= OFF_NOSE_LIMIT && abs32(ep) <= OFF_NOSE_LIMIT && eh != INT32_MIN && ep != INT32_MIN) {
        r->guidance_flags &= (uint8_t)~ROUND_LOCKED;
        step_forward(r, step);
        return;
    }
    // The target is more than 120 degrees off the nose, so the round has passed it and either
    // bursts or misses.
    if (burst_or_miss(r, w, aim)) {
        step[0] = step[1] = step[2] = 0;
        return;
    }
    step_forward(r, step);
}
} // namespace

// ---- Entry points ----------------------------------------------------------------

double air_density_ratio(int32_t altitude)
{
    // Example: altitude 2600000 / 256000 = 10 gives 0.739, the 10000 ft row.
    if (altitude <= 0)
        return 1.0;
    if (altitude >= DENSITY_TOP)
        return air_density_table[AIR_DENSITY_STEPS - 1];
    return air_density_table[altitude / DENSITY_STEP];
}

void round_speed_update(weapon_round *r)
{
    const winfo_row &w = info_of(r);
    if ((r->flags & ROUND_MOTOR) != 0) {
        // The motor still accelerates the round on the step it burns out.
        if ((int64_t)game_time - r->launch_time > w.burn_time) {
            r->flags &= (uint8_t)~ROUND_MOTOR;
            round_motor_effect_off(r);
        }
        double v = r->speed + (double)w.motor_accel * frame_dt;
        if (v > w.max_speed)
            v = w.max_speed;
        r->speed = round_int32(v);
    }
    if (w.drag != 0) {
        double density = air_density_ratio(r->position.altitude);
        // Drag is quadratic in speed. Example: density 1, drag 1e-6, speed 50000 and dt 0.05 give
        // a loss of 125, so the speed becomes 49875.
        double v = r->speed - r->speed * (density * w.drag * r->speed) * frame_dt;
        r->speed = v < 0 ? 0 : round_int32(v);
    }
    if (r->speed < 0)
        r->speed = 0;
}

void round_gravity_turn(weapon_round *r)
{
    // Integer feet per second, so speeds below 256 units per second make no turn.
    int32_t feet_per_second = r->speed / FEET;
    if (feet_per_second <= 0)
        return;
    double cosine = trig_cosine((uint32_t)r->pitch) / 2147483648.0;
    // Example: level flight, 1000 ft/s and dt 0.05 give 0.09225 degrees, about 1100586 binary
    // units. The result is truncated toward zero and subtracted, so the nose drops.
    double turn = cosine * (frame_dt * GRAVITY_TURN) * ONE_DEGREE / feet_per_second;
    r->pitch = wrap_add(r->pitch, -(int64_t)truncate_int32(turn));
    orientation_from_angles(r);
}

void round_fall(weapon_round *r, int32_t step[3])
{
    const winfo_row &w = info_of(r);
    // A minefield that has landed (next_check set below) stays where it is.
    if (r->type == MINEFIELD_TYPE && r->next_check != 0) {
        step[0] = step[1] = step[2] = 0;
        return;
    }
    if (w.round_class == ROUND_CLASS_DECOY) {
        step_forward(r, step);
        // For decoys the cone field is the sink rate, as in submunition_drop.
        step[2] = wrap_add(step[2], -(int64_t)times_dt(w.cone));
        return;
    }
    // Staging runs before gravity, so a velocity reset there is followed by this step's gravity.
    if (w.round_class == ROUND_CLASS_RETARDED) {
        if (r->type == WEAPON_DISPENSER)
            dispenser_stage(r);
        else
            retarder_stage(r);
    } else if (r->type == CLUSTER_BOMBLETS) {
        cluster_open_bomblets(r);
    } else if (r->type == CLUSTER_MINES) {
        cluster_open_mines(r);
    }
    r->velocity[2] = wrap_add(r->velocity[2], -(int64_t)times_dt(GRAVITY));
    int32_t h, p;
    direction_angles(r->velocity[0], r->velocity[1], r->velocity[2], &h, &p);
    // The dispenser's pitch is set straight to the velocity's climb angle and its roll zeroed,
    // while its heading is left alone. Other bombs close a quarter of the gap per second, scaled
    // by dt.
    if (r->type == WEAPON_DISPENSER) {
        int32_t unit[3] = {r->velocity[0], r->velocity[1], r->velocity[2]};
        vec_normalise(unit);
        uint32_t a = trig_arcsin((uint32_t)abs32(unit[2]));
        r->pitch = unit[2] < 0 ? (int32_t)(0u - a) : (int32_t)a;
        r->roll = 0;
    } else {
        r->heading = wrap_add(r->heading, times_dt(round_int32(0.25 * angle_diff(h, r->heading))));
        r->pitch = wrap_add(r->pitch, times_dt(round_int32(0.25 * angle_diff(p, r->pitch))));
    }
    orientation_from_angles(r);
    for (int32_t i = 0; i < 3; i++)
        step[i] = times_dt(r->velocity[i]);
    // The start point is recorded before the ground test. On a hit, next_check = 1 holds the
    // minefield still from the next step on.
    if (r->type == MINEFIELD_TYPE) {
        collide_start[0] = r->position.x;
        collide_start[1] = r->position.z;
        collide_start[2] = r->position.altitude;
        if (round_ground_hit(step, r)) {
            r->next_check = 1;
            mines_result(r);
        }
    }
}

void round_move(weapon_round *r, int32_t step[3])
{
    // The step is zeroed first, so indirect rounds and a fatal error that returns leave a zero
    // step.
    step[0] = step[1] = step[2] = 0;
    const winfo_row &w = info_of(r);
    switch (w.round_class) {
    case ROUND_CLASS_BALLISTIC:
        round_fly_straight(r, step);
        return;
    case ROUND_CLASS_GUIDED:
        // Guided rounds split by launch class: bombs glide, anything else is steered as a missile.
        if (w.launch_class == LAUNCH_BOMB)
            round_steer_bomb(r, step);
        else
            round_steer_missile(r, step);
        return;
    case ROUND_CLASS_INDIRECT:
        return;
    case ROUND_CLASS_DECOY:
    case ROUND_CLASS_BOMB:
    case ROUND_CLASS_RETARDED:
        // Once its rocket has fired, the dispenser flies straight instead of falling.
        if (r->type == WEAPON_DISPENSER && r->stage >= DISPENSER_ROCKET_STAGE)
            round_fly_straight(r, step);
        else
            round_fall(r, step);
        return;
    default:
        fatal_error("Unknown weapon round type.", RNDMOVE_PATH, UNKNOWN_CLASS_LINE);
        return;
    }
}

void round_motion_reset()
{
    weapon_info_dispenser_reset();
    submunition_speed = 0;
}
