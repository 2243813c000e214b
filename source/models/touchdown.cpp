/*
 * Judges the player's aircraft when it meets the ground or another object, working through the
 * shared flight_model record. touchdown_assess adds up the per-criterion penalties from
 * landing_penalty and compares the sum with a limit that depends on forces_type. It then crashes,
 * ditches or completes the landing, and records a rating for the debriefing. ground_roll_check
 * runs while the aircraft rolls: it can collapse or damage the gear, and it ends the flight on
 * raised ground or water. collision_check tests mobile objects, ground objects and craters,
 * measuring from the position at the start of the step; a carrier deck under a landing aircraft
 * turns a mobile hit into a deck landing, assessed through touchdown_assess.
 */
#include "source/models/touchdown.h"

#include <cmath>

#include "library/3dvisual/3dbuild.h"
#include "library/3dvisual/clouds.h"
#include "library/3dvisual/fxfeatur.h"
#include "library/3dvisual/fxterr.h"
#include "library/3dvisual/gndobjs.h"
#include "library/3dvisual/mobobjs.h"
#include "library/maths/distance.h"
#include "library/maths/random.h"
#include "library/maths/vector.h"
#include "source/apnet/apnet.h"
#include "source/apnet/apser.h"
#include "source/avionics/msgpanel.h"
#include "source/drone/drone.h"
#include "source/drone/notify.h"
#include "source/drone/ship.h"
#include "source/drone/skill.h"
#include "source/drone/userdr.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/gameplay/gameplay.h"
#include "source/menus/debrief/dbrecord.h"
#include "source/menus/takeoff.h"
#include "source/models/models.h"
#include "source/truncate.h"
#include "source/weapons/apweapon.h"
#include "source/weapons/damage.h"

namespace {

constexpr double RADIANS_TO_DEGREES = 57.29577951307857;
constexpr double BETA_LIMIT = 0.1396263401595556;       // 8 degrees
constexpr double PITCH_LOW = 0.03490658503988889;       // 2 degrees
constexpr double PITCH_HIGH_GENTLE = 0.2617993877991666; // 15 degrees
constexpr double PITCH_HIGH_STRICT = 0.3490658503988889; // 20 degrees
constexpr double ROLL_GENTLE = 0.06981317007977778;     // 4 degrees
constexpr double ROLL_STRICT = 0.05235987755983333;     // 3 degrees
constexpr double PENALTY_FAILS = 0.2;

// The speed, sink-rate and roll rules of the gentle (runway, gear out) and
// the strict assessment.
struct landing_rules {
    double speed_above, speed_offset;            // v x 0.01666 - offset
    double sink_above, sink_slope, sink_offset;  // s x slope - offset
    double roll_above, roll_factor, roll_offset; // factor x degrees^2 - offset
};
// Sink-rate example: at 16 ft/s the gentle rules give 16 x 0.0625 - 0.875 = 0.125, which counts
// but does not fail. The strict rules at 5 ft/s give 5 x 0.25 - 1.0 = 0.25, which fails.
const landing_rules GENTLE_RULES = {320.72, 3.16666, 14.0, 0.0625, 0.875, ROLL_GENTLE, 0.03, 0.48};
const landing_rules STRICT_RULES = {286.96, 2.83333, 4.0, 0.25, 1.0, ROLL_STRICT, 0.0625, 0.5625};

// Surface types under the aircraft.
enum : int32_t { SURFACE_OPEN = 0, SURFACE_RIVER = 1, SURFACE_LAKE = 2, SURFACE_SEA = 3 };

constexpr int32_t GEAR_MESSAGE_PRIORITY = 3, GEAR_MESSAGE_TICKS = 400;
constexpr int32_t LANDING_TIME_OUT_TICKS = 4000;
constexpr int32_t GEAR_COLLAPSE_TICKS = 1000;
constexpr int32_t COLLISION_SWEEP = 7680;  // 30 ft: shorter steps test the point
constexpr int32_t CRATER_OBJECT = 11;      // flight_end_object of a crater
constexpr int32_t FLAG_OBJECT_TYPE = 995;  // the flag drone of capture the flag
constexpr int64_t FLAG_REACH = 51200;      // 200 ft
constexpr int32_t FLAG_TASK = 4;           // the flag is in the fourth task

int32_t runway_surface(int32_t surface)
{
    return surface == 4 || surface == 6 || surface == 7;
}

int32_t water_surface(int32_t surface)
{
    return surface == SURFACE_RIVER || surface == SURFACE_LAKE || surface == SURFACE_SEA;
}

int32_t gear_jammed()
{
    return failure_flags[FAILURE_GEAR_BYTE] & FAILURE_GEAR_BIT;
}

// "Gear Damaged" and the jammed gear, once.
void gear_damage()
{
    if (!gear_jammed()) {
        message_panel_print("Gear Damaged", GEAR_MESSAGE_PRIORITY, GEAR_MESSAGE_TICKS);
        failure_flags[FAILURE_GEAR_BYTE] |= FAILURE_GEAR_BIT;
    }
}

// A penalty counts from 0 up; above 0.2 it fails its criterion.
double penalty(double value, uint8_t bit, uint8_t *fail_bits)
{
    // A negative value adds nothing and never sets the bit. A value above 0.2 sets the bit and
    // still counts in full toward the sum.
    if (value < 0.0)
        return 0.0;
    if (value > PENALTY_FAILS)
        *fail_bits |= bit;
    return value;
}

int32_t user_on_carrier()
{
    return user_drone && (drone_get_flags(user_drone) & DRONE_FLAG_ON_DECK);
}

// The first drone of object type 995 in the fourth task of the task list.
drone *capture_flag_drone()
{
    task *t = task_first();
    // i counts which task t holds, so three steps from the first reach the fourth; a list with
    // fewer tasks gives null.
    for (int32_t i = 1; t && i < FLAG_TASK; i++)
        t = task_next(t);
    if (!t)
        return nullptr;
    for (drone *d = task_first_drone(t); d; d = drone_next(d))
        if (drone_get_object_type(d) == FLAG_OBJECT_TYPE)
            return d;
    return nullptr;
}

int32_t flag_within_reach(const drone *flag)
{
    const obj_position *at = drone_get_position(flag);
    if (!at)
        return 0;
    // The offsets are squared in 64 bits, then the horizontal distance is compared with 51200
    // units, which is 200 ft at 256 units per foot.
    const int64_t dx = (int64_t)at->x - player_position->x, dz = (int64_t)at->z - player_position->z;
    return isqrt64((uint64_t)(dx * dx + dz * dz)) <= FLAG_REACH;
}

void rearm_and_repair()
{
    apweapon_recount();
    if (user_drone)
        userdr_set(user_drone);
    warning_flags_clear();
    failure_flags_clear();
    // The fuel goes back to the amount a rearming gives in the flight start record.
    models_set_fuel(flight_start.fuel);
}

// A deck landing is rated as a runway landing by the aircraft's own
// touchdown values.
void deck_landing_assessed()
{
    const flight_model_state &fm = flight_model;
    touchdown_assess(fm.air.vt, fm.touchdown_beta, fm.touchdown_sink_rate, fm.touchdown_pitch, fm.touchdown_roll);
}

// While the player is parked on a deck, its own carrier is no collision.
bool own_carrier_under_parked_player(const obj_instance *hit)
{
    if (!user_on_carrier())
        return false;
    drone *carrier = ship_carrier_of_user(user_drone);
    // The hit counts as the carrier when it is the carrier's own object or a drone-owned object
    // whose owner is that carrier.
    return carrier != nullptr && (hit == &carrier->object || (hit->owner_kind == OWNER_DRONE && hit->owner == carrier));
}

// Any ground above height 0 under the wheels counts as a crash (airfields
// lie at height 0).
int32_t raised_ground_is_a_crash()
{
    return terrain_height(player_position->x, player_position->z) > 0;
}

// A mobile object hit: a carrier deck under a landing aircraft, else a
// collision.
void mobile_hit(obj_instance *hit, const int32_t from[3])
{
    flight_model_state &fm = flight_model;
    if (own_carrier_under_parked_player(hit))
        return;
    // The hit shape and owner are recorded before the deck test, so a deck landing also leaves
    // them set.
    flight_end_object = hit->shape;
    fm.collision_object = hit->owner;
    // A deck landing is taken only while not already landed; ship_on_deck judges the hit from the
    // point where the step started.
    if (!player_landed && user_drone && ship_on_deck(user_drone, hit, from)) {
        ship_park_user(hit);
        player_roll = 0;
        player_pitch = 0;
        const double h = axes_angle_to_radians(player_heading);
        // The orientation is rebuilt level, keeping only the heading; 2147483647 stands for 1.0 in
        // the 1.31 matrix.
        const double c = std::cos(h) * 2147483647.0, s = std::sin(h) * 2147483647.0;
        matrix3 &m = player_position->matrix;
        m.m[0][0] = truncate_int32(c);
        m.m[0][1] = truncate_int32(-s);
        m.m[0][2] = 0;
        m.m[1][0] = truncate_int32(s);
        m.m[1][1] = truncate_int32(c);
        m.m[1][2] = 0;
        m.m[2][0] = 0;
        m.m[2][1] = 0;
        m.m[2][2] = 2147483647;
        deck_landing_assessed();
        return;
    }
    // Any other mobile hit ends the flight as a collision. Network games also send the crash, and
    // a hit whose owner_kind is 1 takes damage.
    flight_end_request(FLIGHT_END_COLLISION);
    if (connection_type == CONNECTION_NETWORK)
        net_send_crash();
    if (hit->owner_kind == 1)
        damage_mobile(hit, nullptr);
}

} // namespace

double landing_penalty(double v, double beta, double sink, double pitch, double roll, int32_t strict,
                       uint8_t *fail_bits)
{
    // touchdown_assess passes gear_up_flag as strict, so a runway landing with the gear up is
    // judged by the strict rules.
    const landing_rules &rules = strict ? STRICT_RULES : GENTLE_RULES;
    double sum = 0.0;
    if (std::fabs(beta) > BETA_LIMIT)
        sum += penalty(std::fabs(beta) * RADIANS_TO_DEGREES * 0.16666 - 1.33333, LANDING_FAIL_BETA, fail_bits);
    if (v > rules.speed_above)
        sum += penalty(v * 0.01666 - rules.speed_offset, LANDING_FAIL_SPEED, fail_bits);
    if (sink > rules.sink_above)
        sum += penalty(sink * rules.sink_slope - rules.sink_offset, LANDING_FAIL_SINK, fail_bits);
    const double pitch_degrees = pitch * RADIANS_TO_DEGREES;
    // Pitch at or below 2 degrees always counts: 1 degree gives 0.666 - 0.333 = 0.333 and fails,
    // and a nose-down touchdown scores higher still. Above 2 degrees, a penalty applies only past
    // 15 degrees under the gentle rules or at 20 degrees and above under the strict ones.
    if (pitch <= PITCH_LOW)
        sum += penalty(0.666 - 0.333 * pitch_degrees, LANDING_FAIL_PITCH, fail_bits);
    else if (!strict && pitch > PITCH_HIGH_GENTLE)
        sum += penalty(pitch_degrees - 15.0, LANDING_FAIL_PITCH, fail_bits);
    else if (strict && pitch >= PITCH_HIGH_STRICT)
        sum += penalty(pitch_degrees * 0.16 - 3.0, LANDING_FAIL_PITCH, fail_bits);
    if (std::fabs(roll) > rules.roll_above) {
        // Roll is squared in degrees, so its sign does not matter: 5 degrees under the gentle
        // rules gives 0.03 x 25 - 0.48 = 0.27, a fail.
        const double degrees = roll * RADIANS_TO_DEGREES;
        sum += penalty(rules.roll_factor * degrees * degrees - rules.roll_offset, LANDING_FAIL_ROLL, fail_bits);
    }
    return sum;
}

void touchdown_assess(double v, double beta, double sink, double pitch, double roll)
{
    flight_model_state &fm = flight_model;
    // Once a flight end is requested or pending, a later contact is not assessed again.
    if (flight_end_reason || fm.pending_end_reason)
        return;
    fm.landing_time_out = game_time + LANDING_TIME_OUT_TICKS;
    fm.landing_pending = 1;
    player_landed = 1;
    const int32_t surface = feature_type_at(player_position->x, player_position->z);

    double sum;
    // An invulnerable or no-crash aircraft gets a fixed 0.5; with a limit of 2 that is not above
    // 0.3 x 2 = 0.6, so it rates 1.
    if (player_invulnerable || no_crash) {
        sum = 0.5;
    } else if (runway_surface(surface) || user_on_carrier()) {
        sum = landing_penalty(v, beta, sink, pitch, roll, fm.gear_up_flag, &fm.landing_fail_bits);
    } else {
        sum = 0.0;
        // Away from a runway and any deck, a lowered gear breaks first: it is raised, contact is
        // cleared and 0.1 is added. The strict rules are then applied either way.
        if (!fm.gear_up_flag) {
            // Off the runway the gear breaks first.
            gear_damage();
            userdr_set_gear_state(GEAR_UP);
            fm.ground_contact = 0;
            sum += 0.1;
        }
        sum += landing_penalty(v, beta, sink, pitch, roll, 1, &fm.landing_fail_bits);
    }

    // The crash limit falls from 2 toward 1 as forces_type rises: forces_type 3 gives 1.7, 10 or
    // more gives 1, and any negative value gives 2.
    const double limit = std::fmin(std::fmax(2.0 - 0.1 * forces_type, 1.0), 2.0);
    int32_t rating;
    // Water under the aircraft ditches it whatever the sum, unless the user drone is on a carrier
    // deck.
    if (user_on_carrier() || !water_surface(surface)) {
        if (sum >= limit) {
            flight_end_request(FLIGHT_END_CRASH);
            fm.landing_outcome = LANDING_CRASH;
            fm.landing_severity = (float)(sum / limit);
            rating = LANDING_RATING_CRASH;
        } else {
            landing_complete();
            // Example with a limit of 2: a sum of 1.3 is above 0.6 x 2 = 1.2 and rates 3, while
            // 1.7 is above 1.6 and rates 4.
            rating = sum > 0.8 * limit ? 4 : sum > 0.6 * limit ? 3 : sum > 0.3 * limit ? 2 : 1;
        }
    } else {
        flight_end_request(FLIGHT_END_DITCHED);
        rating = LANDING_RATING_DITCHED;
    }
    dbrecord_landing(rating, player_position->x, player_position->z);
    if (game_mode == GAME_PILOT_GUNNER)
        apser_set_packet_value(rating);
}

void landing_complete()
{
    switch (game_mode) {
    case GAME_HEAD_TO_HEAD:
    case GAME_DEATH_MATCH:
        rearm_and_repair();
        break;
    case GAME_CAPTURE_FLAG: {
        const drone *flag = capture_flag_drone();
        if (flag && flag_within_reach(flag)) {
            // A landing within 200 ft of the flag sends flag state 0 and stops the flight instead
            // of rearming.
            net_send_flag_state(0);
            flight_running = 0;
        } else {
            rearm_and_repair();
        }
        break;
    }
    default:
        break;
    }
}

void takeoff_notify()
{
    if (user_drone)
        notify_send(user_drone, NOTIFY_TAKEOFF);
    player_landed = 0;
}

int32_t friendly_landing_test()
{
    if (!user_drone)
        return 0;
    waypoint *current = drone_current_waypoint(user_drone);
    // The friendly runway is judged at the player's position, together with the last waypoint of
    // the user drone's current waypoint when there is one.
    return gameplay_friendly_landing(player_position->x, player_position->z,
                                     current ? waypoint_last(current) : nullptr);
}

void friendly_landing_notice()
{
    if (flight_end_reason || flight_model.pending_end_reason)
        return;
    if (friendly_landing_test())
        exit_question = 1;
}

void ground_roll_check()
{
    flight_model_state &fm = flight_model;
    if (player_invulnerable)
        return;
    if (player_on_ground) {
        // A collapsed gear schedules a crash 1000 ticks later, and only once, through
        // pending_end_reason rather than ending the flight at once.
        if (fm.gear_collapsed && !fm.pending_end_reason) {
            fm.pending_end_reason = FLIGHT_END_CRASH;
            fm.pending_end_time = game_time + GEAR_COLLAPSE_TICKS;
        }
        if (!no_crash && raised_ground_is_a_crash())
            flight_end_request(FLIGHT_END_CRASH);
        const int32_t surface = feature_type_at(player_position->x, player_position->z);
        // player_airspeed is in knots: more than 250 on a runway or more than 50 on open ground,
        // with the gear not up, collapses it.
        const int32_t too_fast = (runway_surface(surface) && player_airspeed > 250) ||
                                 (surface == SURFACE_OPEN && player_airspeed > 50);
        if (too_fast && userdr_gear_state() != GEAR_UP) {
            gear_damage();
            userdr_set_gear_state(GEAR_UP);
            fm.gear_collapsed = 1;
            fm.landing_outcome = LANDING_GEAR_COLLAPSE;
            fm.ground_contact = 0;
        } else if (water_surface(surface)) {
            flight_end_request(FLIGHT_END_DITCHED);
        }
    }
    // Whether or not the aircraft is on the ground, a gear that is not up and not jammed above 300
    // knots is damaged in any step where random_rand() % 70 falls below 3.
    if (userdr_gear_state() != GEAR_UP && !gear_jammed() && player_airspeed > 300 && random_rand() % 70 < 3)
        gear_damage();
}

void collision_check()
{
    flight_model_state &fm = flight_model;
    fm.collision_object = nullptr;
    const int32_t to[3] = {player_position->x, player_position->z, player_position->altitude};
    const int32_t *from = fm.previous_position;
    // After a restart the aircraft jumped: only its new point is tested.
    const int32_t sweep = !fm.collision_point_only &&
                          approx_dist3(view3d_sub(from[0], to[0]), view3d_sub(from[1], to[1]),
                                       view3d_sub(from[2], to[2])) >= COLLISION_SWEEP;
    // This is cleared on every call, so a restart limits only the next single test to a point.
    fm.collision_point_only = 0;

    obj_instance *hit = nullptr;
    if (sweep) {
        hit = mobobj_segment_hit(from, to, player_object, nullptr);
        // A segment hit stands only when the end point is also inside that object's tree.
        if (hit && !mobobj_point_in_tree(hit, to))
            hit = nullptr;
    } else {
        hit = mobobj_point_hit(to, player_object, nullptr);
    }
    if (hit) {
        mobile_hit(hit, from);
        return;
    }

    // Mobile objects are tested first, then ground objects, then craters; the first hit ends the
    // test.
    int32_t at[3];
    gndobj_entry *object = sweep ? gndobj_segment_hit(from, to, at, nullptr) : gndobj_point_hit(to, at, nullptr);
    if (object) {
        flight_end_request(FLIGHT_END_COLLISION);
        flight_end_object = object->shape;
        damage_ground_object(object, at, nullptr);
        return;
    }

    if (sweep ? groundmark_segment_hit(from, to) : groundmark_point_hit(to)) {
        flight_end_request(FLIGHT_END_COLLISION);
        flight_end_object = CRATER_OBJECT;
    }
}
