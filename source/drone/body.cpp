// Soldier body states: stance changes, aiming and firing, diving, walking to
// a point and dying; the animations by soldier type.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "library/debug/fatal.h"
#include "library/maths/trig.h"
#include "library/maths/vector.h"
#include "source/drone/drone.h"
#include "source/drone/dworld.h"
#include "source/drone/human.h"
#include "source/drone/human_p.h"
#include "source/drone/intercept.h"
#include "source/drone/manmanip.h"
#include "source/drone/waypoint.h"
#include "source/fxgloop.h"
#include "source/weapons/targets.h"
#include "source/weapons/winfo.h"

namespace {
// Passed with __LINE__ to each fatal_error call in this file.
const char BODY_PATH[] = "\\source\\drone\\body";

constexpr int32_t ARRIVE_RANGE = 1280;          // units: close enough to the move target
constexpr int32_t ONE_DEGREE = 11930465;        // binary angle units
constexpr int32_t WALK_TURN_PER_SECOND = 1 << 29;  // 45 degrees
// Also the turn rate of a crewed gun.
constexpr int32_t AIM_TURN_PER_SECOND = 1 << 30;   // 90 degrees
constexpr int32_t SPEED_MIN = 432;
constexpr int32_t SPEED_SLOW_MAX = 1728;
constexpr int32_t SPEED_MAX = 6048;
constexpr int32_t SPEED_CHANGE_PER_SECOND = 1296;
constexpr int32_t SPEED_DISTANCE_DIVISOR = 3;  // target speed: a third of the distance x 1.688
constexpr double SPEED_PER_THIRD = 1.688;
constexpr double AHEAD_PER_SPEED = 3 * 0.5924170616113744;
// The aiming clock runs from 0 to this; body_aim moves it by up to 10000 a second, so a full sweep
// takes one second.
constexpr int32_t AIM_CLOCK_MAX = 10000;
constexpr int32_t AIM_ANGLE_PER_CLOCK = 107374;   // 90 degrees over 10000
// The crew clock's range; at CREW_CLOCK_RATE a second a full sweep takes a fifth of a second.
constexpr int32_t CREW_CLOCK_MAX = 1000;
constexpr int32_t CREW_ANGLE_PER_CLOCK = 536870;  // 45 degrees over 1000
constexpr int32_t CREW_CLOCK_RATE = 5000;
// How far behind its gun the crew member is placed.
constexpr int32_t CREW_BEHIND = 1024;
constexpr int32_t DOOR_SIDE = 6144;
constexpr int32_t DOOR_FORWARD = 1792;
// Each seat slot moves the door point back by this, e.g. slot 2 gives 1792 - 512 = 1280 forward.
constexpr int32_t DOOR_FORWARD_PER_SLOT = 256;
constexpr int32_t BOARD_AHEAD = 768;
constexpr int32_t GET_IN_RANGE = 3840;
constexpr int32_t WALKING_SPEED = 432;
constexpr int32_t TO_BOARD_SPEED = 2160;
// Game time a stance, a dive or a leader's position is held before the next change.
constexpr int32_t STANCE_HOLD = 1000;

// Each value is both a row of PICKS and the offset within each triple of fidget animations.
enum anim_set { SET_PLAIN, SET_RIFLE, SET_SPECIAL };

// Stand, into shooting, aiming standing, out of shooting, into kneel, aiming
// kneeling, out of kneel, wave: by set.
const char *const PICKS[3][BODY_PICK_COUNT] = {
    {"default", "ishoot", "shootup", "oshoot", "ikneel", "kneelup", "okneel", "wave"},
    {"r_d", "r_is", "r_su", "r_os", "r_ik", "r_ku", "r_ok", "r_wave"},
    {"s_d", "s_is", "s_su", "s_os", "s_is", "s_su", "s_os", "s_wave"}};

// First of the five walking animations by set.
constexpr int32_t WALK_PLAIN = 1, WALK_MARCH = 6, WALK_RIFLE = 12, WALK_SPECIAL = 18;
// Fidget animations come in triples, one per set, for six fidgets.
constexpr int32_t FIDGET_FIRST = 56;

// Maps a soldier's shape type to its animation set; an unlisted type is fatal and falls back to
// the plain set.
int32_t set_of(int32_t type)
{
    switch (type) {
    case 640: case 743: case 916: case 919: case 984: case 987:
        return SET_PLAIN;
    case 917: case 918: case 920: case 921: case 989:
        return SET_RIFLE;
    case 988:
        return SET_SPECIAL;
    default:
        fatal_error("Unknown", BODY_PATH, __LINE__);
        return SET_PLAIN;
    }
}

int64_t clamp64(int64_t v, int64_t lo, int64_t hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// Turns the heading toward the bearing by at most limit; 1 when it got there.
int32_t turn_toward(int32_t *heading, int32_t bearing, int64_t limit)
{
    // The wrapped signed difference takes the shorter way round: heading 0 and bearing three
    // quarters of a turn give a diff of minus a quarter turn.
    int32_t diff = (int32_t)((uint32_t)bearing - (uint32_t)*heading);
    if ((int64_t)diff >= -limit && (int64_t)diff <= limit) {
        *heading = bearing;
        return 1;
    }
    *heading = (int32_t)((uint32_t)*heading + (uint32_t)(diff > 0 ? limit : -limit));
    return 0;
}

int32_t step_ticks_limit(int64_t per_second)
{
    // Scales a per-second rate by the frame time, clamped to 0..INT32_MAX; e.g. 1 << 30 at a frame
    // time of 0.02 gives 21474836.
    return (int32_t)clamp64(std::llround(per_second * frame_dt), 0, INT32_MAX);
}

int32_t horizontal_distance(int32_t dx, int32_t dz)
{
    // Doubles keep the squares from overflowing; the root is clamped to int32 range.
    return (int32_t)clamp64(std::llround(std::sqrt((double)dx * dx + (double)dz * dz)), 0, INT32_MAX);
}

// The aiming clock moves toward the wanted one (limited to 0..top) by at
// most rate a second; true when it got there this step.
bool clock_toward(int32_t *clock, int32_t wanted, int32_t top, int32_t rate)
{
    // E.g. clock 100, wanted 5000, top and rate 10000 at a frame time of 0.05: the limit is 500,
    // so the clock becomes 600 and false is returned.
    int32_t want = (int32_t)clamp64(wanted, 0, top);
    int32_t limit = step_ticks_limit(rate);
    bool there = std::abs(want - *clock) <= limit;
    *clock = (int32_t)clamp64(there ? want : *clock + (want > *clock ? limit : -limit), 0, top);
    return there;
}

void start_anim(drone *d, int32_t anim, int32_t body)
{
    human_state *s = d->soldier;
    s->anim = anim;
    s->clock = 0;
    s->body = body;
}

bool anim_done(drone *d)
{
    // A step-time result of 2 is taken as the animation having finished.
    return manmanip_step_time(d) == 2;
}

// The door point (+ or - sideways) of the soldier's vehicle nearer to it.
void door_point(const drone *d, const drone *vehicle, int32_t out[3])
{
    int32_t forward = DOOR_FORWARD - DOOR_FORWARD_PER_SLOT * d->soldier->slot;
    int32_t a[3], b[3];
    human_offset_point(vehicle, DOOR_SIDE, forward, a);
    human_offset_point(vehicle, -DOOR_SIDE, forward, b);
    int64_t da = (int64_t)a[0] - d->position.x, dza = (int64_t)a[1] - d->position.z;
    int64_t db = (int64_t)b[0] - d->position.x, dzb = (int64_t)b[1] - d->position.z;
    // Squared distances in 64 bits pick the nearer side; a tie picks the + side.
    const int32_t *p = da * da + dza * dza <= db * db + dzb * dzb ? a : b;
    out[0] = p[0];
    out[1] = p[1];
    out[2] = 0;
}

void arrive(drone *d)
{
    human_state *s = d->soldier;
    // Every arrival first stops the soldier in the standing animation; the move mode then decides
    // what follows.
    body_stand(d);
    switch (s->move_mode) {
    case MOVE_WAYPOINT:
        if (s->leader == d)
            human_leader_at_waypoint(d);
        break;
    case MOVE_DIVE:
        start_anim(d, manmanip_find("idive"), BODY_DIVE_IN);
        break;
    case MOVE_TAKE_POSITION:
        s->anim = body_anim(d->object.shape, BODY_PICK_STAND);
        s->flags |= HUMAN_IN_POSITION;
        if (s->leader == d)
            s->general_timer = game_time + STANCE_HOLD;
        break;
    case MOVE_TO_DOOR:
        // Reaching the door turns into boarding: a walk at a faster speed to a point ahead of the
        // vehicle.
        s->move_mode = MOVE_BOARD;
        s->move_speed = TO_BOARD_SPEED;
        s->body = BODY_WALKING;
        break;
    case MOVE_BOARD:
        human_board(d);
        break;
    case MOVE_ON_TO_WAYPOINT:
        body_walk_to_waypoint(d);
        break;
    case MOVE_WAVE:
        s->action = ACTION_WAVE;
        break;
    default:
        break;
    }
}
} // namespace

void human_offset_point(const drone *d, int32_t side, int32_t forward, int32_t out[3])
{
    // Rotates the (side, forward) offset by the heading and adds it to the position with wrapping
    // arithmetic; out[2] is always 0.
    int64_t sn = trig_sine((uint32_t)d->heading), cs = trig_cosine((uint32_t)d->heading);
    // 1.31 sine and cosine.
    int64_t x = ((int64_t)side * cs + (int64_t)forward * sn) >> 31;
    int64_t z = ((int64_t)forward * cs - (int64_t)side * sn) >> 31;
    out[0] = (int32_t)((uint32_t)d->position.x + (uint32_t)x);
    out[1] = (int32_t)((uint32_t)d->position.z + (uint32_t)z);
    out[2] = 0;
}

int32_t body_anim(int32_t type, int32_t pick)
{
    int32_t set = set_of(type);
    return manmanip_find(PICKS[set][pick]);
}

int32_t body_walk_anim(int32_t type, int32_t gait)
{
    int32_t first = WALK_PLAIN;
    switch (set_of(type)) {
    case SET_PLAIN:
        // Three of the plain types use the marching walks.
        first = type == 916 || type == 919 || type == 987 ? WALK_MARCH : WALK_PLAIN;
        break;
    case SET_RIFLE:
        first = WALK_RIFLE;
        break;
    default:
        first = WALK_SPECIAL;
        break;
    }
    // The gait is clamped to 0..4, picking one of the set's five walks.
    return first + (gait < 0 ? 0 : gait > 4 ? 4 : gait);
}

int32_t body_fidget_anim(drone *soldier)
{
    human_state *s = soldier->soldier;
    // E.g. fidget 2 in the rifle set gives 56 + 6 + 1 = 63, and the next call uses fidget 3; after
    // 5 it wraps to 0.
    int32_t anim = FIDGET_FIRST + 3 * s->fidget + set_of(soldier->object.shape);
    s->fidget = (s->fidget + 1) % 6;
    return anim;
}

void body_stand(drone *d)
{
    human_state *s = d->soldier;
    s->body = BODY_NONE;
    s->anim = body_anim(d->object.shape, BODY_PICK_STAND);
    s->clock = 0;
    d->speed = 0;
    s->flags |= HUMAN_STEPPED;
}

void body_walk_to_waypoint(drone *d)
{
    human_state *s = d->soldier;
    waypoint *wp = d->current_waypoint;
    // Without a waypoint, or with a waypoint speed of zero or less, the soldier's state is left as
    // it is.
    if (wp == nullptr || wp->speed <= 0)
        return;
    int32_t side = 0, forward = 0;
    human_formation_place(d, &side, &forward);
    // The move target is the soldier's formation place about the waypoint.
    human_place_about(d, wp, side, forward, s->move_target);
    s->move_mode = MOVE_WAYPOINT;
    s->move_speed = wp->speed;
    start_anim(d, body_walk_anim(d->object.shape, 0), BODY_WALKING);
    d->speed = WALKING_SPEED;
}

void body_walk_step(drone *d)
{
    human_state *s = d->soldier;
    drone *v = s->vehicle;
    // 1. The move target of a soldier making for a vehicle.
    if (s->move_mode == MOVE_TO_DOOR || s->move_mode == MOVE_BOARD) {
        // A vehicle is followed unless it is the user's drone that has neither arrived nor already
        // put the soldier into its get_in animation.
        bool follow = v != nullptr && (v != user_drone || (s->flags & HUMAN_VEHICLE_ARRIVED) != 0 ||
                                       s->anim == manmanip_find("get_in"));
        if (follow && s->move_mode == MOVE_TO_DOOR) {
            door_point(d, v, s->move_target);
        } else if (follow) {
            human_offset_point(v, 0, BOARD_AHEAD, s->move_target);
            s->move_target[2] = v->position.altitude;
        } else {
            int32_t ahead = (int32_t)std::lround(d->speed * AHEAD_PER_SPEED);
            int32_t p[3];
            human_offset_point(d, 0, ahead, p);
            s->move_target[0] = p[0];
            s->move_target[1] = p[1];
            s->move_mode = MOVE_WAVE;
        }
    }
    // 2. Toward the target.
    int32_t dx = (int32_t)((uint32_t)s->move_target[0] - (uint32_t)d->position.x);
    int32_t dz = (int32_t)((uint32_t)s->move_target[1] - (uint32_t)d->position.z);
    int32_t distance = horizontal_distance(dx, dz);
    d->waypoint_distance = distance;
    // HUMAN_ARRIVE_WANTED is set when a stride finishes and kept during get_in, so arrival inside
    // ARRIVE_RANGE is taken only on a frame following a finished stride.
    if (distance < ARRIVE_RANGE && (s->flags & HUMAN_ARRIVE_WANTED) != 0) {
        arrive(d);
        return;
    }
    int32_t bearing = dx == 0 && dz == 0 ? d->heading : (int32_t)atan2_angle(dx, dz);
    int32_t diff = (int32_t)((uint32_t)bearing - (uint32_t)d->heading);
    // Headings within a degree of the bearing are left as they are.
    if (diff > ONE_DEGREE || diff < -ONE_DEGREE)
        turn_toward(&d->heading, bearing, step_ticks_limit(WALK_TURN_PER_SECOND));
    // The soldier moves along its new heading by speed times frame time.
    int32_t step = (int32_t)std::lround(d->speed * frame_dt);
    int32_t move[3];
    human_offset_point(d, 0, step, move);
    drone_world.mobobj_move_by(&d->object, (int32_t)((uint32_t)move[0] - (uint32_t)d->position.x),
                               (int32_t)((uint32_t)move[1] - (uint32_t)d->position.z), 0);
    // 3. Speed control.
    int64_t want = std::llround(distance / SPEED_DISTANCE_DIVISOR * SPEED_PER_THIRD);
    if ((s->flags & HUMAN_SLOW) != 0 && want > SPEED_SLOW_MAX)
        want = SPEED_SLOW_MAX;
    int64_t speed = d->speed;
    // At or above the wanted speed, except when boarding, the soldier drops straight to it,
    // floored at SPEED_MIN; otherwise speed moves toward the mode's move_speed by 1296 a second.
    if (speed >= want && s->move_mode != MOVE_BOARD) {
        speed = want < SPEED_MIN ? SPEED_MIN : want;
    } else {
        int64_t change = std::llround(SPEED_CHANGE_PER_SECOND * frame_dt);
        speed = s->move_speed > speed ? std::min<int64_t>(speed + change, s->move_speed)
                                      : std::max<int64_t>(speed - change, s->move_speed);
    }
    d->speed = (int32_t)clamp64(speed, 0, SPEED_MAX);
    // The walking animation.
    if (manmanip_step_distance(d) == 2) {
        int32_t gait;
        // Near the vehicle while boarding, the get_in animation replaces the walk and no gait is
        // picked.
        if (s->move_mode == MOVE_BOARD && distance < GET_IN_RANGE) {
            s->anim = manmanip_find("get_in");
            s->flags |= HUMAN_ARRIVE_WANTED;
            return;
        }
        // E.g. speed 3000 gives gait 2 and 4500 gives gait 3.
        gait = d->speed > 5183 ? 4 : d->speed >= 4017.6 ? 3 : d->speed >= 2851.2 ? 2 : d->speed >= 1771.2 ? 1 : 0;
        s->anim = body_walk_anim(d->object.shape, gait);
        s->flags |= HUMAN_ARRIVE_WANTED;
    } else if (s->anim != manmanip_find("get_in")) {
        s->flags &= ~HUMAN_ARRIVE_WANTED;
    }
}

void body_aim(drone *d)
{
    human_state *s = d->soldier;
    if (d->target == nullptr)
        return;
    int32_t from[3] = {d->position.x, d->position.z, d->position.altitude};
    int32_t to[3], direction[3], velocity[3];
    if (!target_get_position(d->target, to))
        return;
    target_get_direction(d->target, direction);
    int64_t speed = target_get_speed(d->target);
    // The target's direction times its speed, shifted down by 31, gives its velocity.
    for (int32_t i = 0; i < 3; i++)
        velocity[i] = (int32_t)((direction[i] * speed) >> 31);
    // The lead uses the weapon's round speed, or 0 when the weapon type is not valid.
    int32_t round_speed = weapon_type_valid(d->weapon_type) ? weapon_info[d->weapon_type].max_speed : 0;
    int32_t aim[3];
    intercept_point(from, round_speed, to, velocity, INT32_MAX, INTERCEPT_EXACT, aim);
    int32_t v[3] = {(int32_t)((uint32_t)aim[0] - (uint32_t)from[0]), (int32_t)((uint32_t)aim[1] - (uint32_t)from[1]),
                    (int32_t)((uint32_t)aim[2] - (uint32_t)from[2])};
    int32_t bearing = v[0] == 0 && v[1] == 0 ? d->heading : (int32_t)atan2_angle(v[0], v[1]);
    vec_normalise(v);
    int32_t elevation = v[2] < 0 ? -(int32_t)trig_arcsin((uint32_t)(-(int64_t)v[2]) << 1)
                                 : (int32_t)trig_arcsin((uint32_t)((uint32_t)v[2] << 1));
    // The elevation maps onto the 0..10000 clock; the soldier fires only on a frame when both
    // clock and heading reached their aims.
    bool clock_there = clock_toward(&s->clock, elevation / AIM_ANGLE_PER_CLOCK, AIM_CLOCK_MAX, AIM_CLOCK_MAX);
    bool heading_there = turn_toward(&d->heading, bearing, step_ticks_limit(AIM_TURN_PER_SECOND)) != 0;
    s->flags |= HUMAN_STEPPED;
    if (clock_there && heading_there)
        brain_fire(d);
}

void body_crew_aim(drone *gun)
{
    human_state *s = gun->soldier;
    if (s == nullptr || gun->target == nullptr)
        return;
    int32_t from[3] = {gun->position.x, gun->position.z, gun->position.altitude};
    int32_t to[3];
    if (!target_get_position(gun->target, to))
        return;
    int32_t v[3] = {(int32_t)((uint32_t)to[0] - (uint32_t)from[0]), (int32_t)((uint32_t)to[1] - (uint32_t)from[1]),
                    (int32_t)((uint32_t)to[2] - (uint32_t)from[2])};
    int32_t bearing = v[0] == 0 && v[1] == 0 ? gun->heading : (int32_t)atan2_angle(v[0], v[1]);
    vec_normalise(v);
    // Downward elevations are aimed at 0, so the crew clock never goes below level.
    int32_t elevation = v[2] < 0 ? 0 : (int32_t)trig_arcsin((uint32_t)((uint32_t)v[2] << 1));
    bool clock_there = clock_toward(&s->clock, elevation / CREW_ANGLE_PER_CLOCK, CREW_CLOCK_MAX, CREW_CLOCK_RATE);
    bool heading_there = turn_toward(&gun->heading, bearing, step_ticks_limit(AIM_TURN_PER_SECOND)) != 0;
    // After mounting the gun, its first member is put CREW_BEHIND behind it with the gun's
    // altitude, heading and clock.
    human_gun_mount(gun);
    drone *crew = gun->first_member;
    if (crew != nullptr && crew->soldier != nullptr) {
        human_offset_point(gun, 0, -CREW_BEHIND, &crew->position.x);
        crew->position.altitude = gun->position.altitude;
        crew->heading = gun->heading;
        crew->soldier->clock = s->clock;
        crew->soldier->flags |= HUMAN_STEPPED;
    }
    if (clock_there && heading_there)
        brain_fire(gun);
}

void body_update(drone *d)
{
    human_state *s = d->soldier;
    int32_t type = d->object.shape;
    switch (s->body) {
    case BODY_NONE:
    case BODY_DEAD:
        break;
    case BODY_INTO_SHOOT:
    case BODY_INTO_KNEEL:
        if (anim_done(d)) {
            // The aiming stance is held for STANCE_HOLD before it ends.
            s->idle_timer = game_time + STANCE_HOLD;
            bool kneel = s->body == BODY_INTO_KNEEL;
            start_anim(d, body_anim(type, kneel ? BODY_PICK_KNEELING : BODY_PICK_SHOOTING),
                       kneel ? BODY_KNEELING : BODY_SHOOTING);
        }
        break;
    case BODY_SHOOTING:
    case BODY_KNEELING:
        brain_target_step(d);
        // Aims only when brain_target_step left a target.
        if (d->target != nullptr)
            body_aim(d);
        // The aiming stance ends once the hold set on entry runs out.
        if (game_time >= s->idle_timer) {
            bool kneel = s->body == BODY_KNEELING;
            start_anim(d, body_anim(type, kneel ? BODY_PICK_OUT_OF_KNEEL : BODY_PICK_OUT_OF_SHOOT),
                       kneel ? BODY_OUT_OF_KNEEL : BODY_OUT_OF_SHOOT);
        }
        break;
    case BODY_OUT_OF_SHOOT:
    case BODY_OUT_OF_KNEEL:
    case BODY_DIVE_OUT:
    case BODY_PLAYING:
        if (anim_done(d))
            body_stand(d);
        break;
    case BODY_DIVE_IN:
        if (anim_done(d)) {
            s->body = BODY_DOWN;
            s->idle_timer = game_time + STANCE_HOLD;
        }
        break;
    case BODY_DOWN:
        if (game_time >= s->idle_timer)
            start_anim(d, manmanip_find("odive"), BODY_DIVE_OUT);
        break;
    case BODY_WALKING:
        // A walker still in the standing animation switches to the slowest walk before stepping.
        if (s->anim == body_anim(type, BODY_PICK_STAND)) {
            s->anim = body_walk_anim(type, 0);
            s->clock = 0;
        }
        body_walk_step(d);
        break;
    case BODY_DYING:
        // HUMAN_DEATH_FINISHED is set once the dying animation ends.
        if (anim_done(d))
            s->flags |= HUMAN_DEATH_FINISHED;
        break;
    default:
        fatal_error("Unknown human state!", BODY_PATH, __LINE__);
    }
}
